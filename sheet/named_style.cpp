/*
 * Exposes named styles and their collection to automation callers through member tables. A style
 * carries a name and a CellFormat reference. The collection answers Item by key, Count and an
 * enumeration, and Add checks its limits before it creates, names and files a style under its
 * name.
 */
#include "sheet/named_style.h"

#include "core/module_error.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::sheet {

const MemberTable<NamedStyle>& NamedStyle::Members() {
  using M = CallKind;
  // Format is set with Set and must be an object. SetFormat raises kObjectVariableNotSet for a
  // null one and keeps the previous format.
  static const MemberTable<NamedStyle> table{
      {"name", M::Get, [](NamedStyle& s, Args) { return Variant(s.name()); }},
      {"name", M::Let, [](NamedStyle& s, Args a) { s.Setname(CStr(a[0])); }},
      {"Format", M::Set, [](NamedStyle& s, Args a) { s.SetFormat(ObjectArg<CellFormat>(a[0])); }},
      {"Format", M::Get, [](NamedStyle& s, Args) { return Variant(s.FormatRef()); }}};
  return table;
}

NamedStyle::~NamedStyle() = default;

void NamedStyle::SetFormat(Ref<CellFormat> format) {
  if (!format) RaiseRuntimeError(kObjectVariableNotSet);
  format_ = std::move(format);
}

const MemberTable<NamedStyleCollection>& NamedStyleCollection::Members() {
  using M = CallKind;
  using C = NamedStyleCollection;
  // The unnamed entry answers a call that names no member the same way Item does; both take one
  // argument.
  static const MemberTable<NamedStyleCollection> table{
      {"Item", M::Get, [](C& c, Args a) { return Variant(Ref<NamedStyle>(&c.Item(a[0]))); }, 1},
      {"", M::Get, [](C& c, Args a) { return Variant(Ref<NamedStyle>(&c.Item(a[0]))); }, 1},
      {"Count", M::Get, [](C& c, Args) { return Variant(c.Count()); }},
      {"NewEnum", M::Get, [](C& c, Args) {
         // Enumeration hands out a snapshot of the references held at the time of the call.
         std::vector<Variant> items;
         for (const Ref<NamedStyle>& style : c) items.emplace_back(style);
         return Variant(std::move(items));
       }}};
  return table;
}

NamedStyleCollection::~NamedStyleCollection() = default;

NamedStyle& NamedStyleCollection::Add(std::string_view name) {
  try {
    Ref<NamedStyle> style = MakeRef<NamedStyle>();
    // Adding fails once Count() has reached kMaxStyles, before the name is looked at.
    if (Count() >= kMaxStyles) {
      core::RaiseModuleError(core::kTooManyStylesError,
                             "There can only be " + std::to_string(kMaxStyles - 1) + " styles");
    }
    if (name.size() > kMaxNameLength)
      core::RaiseModuleError(core::kStyleNameTooLongError,
                             "Named styles can only be 15 characters");
    style->Setname(std::string(name));
    items_.Add(style, name);
    return *style;
  } catch (...) {
    throw core::AsModuleError(CurrentError());
  }
}

}  // namespace brevora::sheet
