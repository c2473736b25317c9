/*
 * Holds sheets in a keyed, 1-based list. Each sheet keeps a back-pointer owner_ while it belongs
 * to the collection, so that renaming it rekeys its entry. The pointer is cleared on Remove and
 * when the collection is destroyed. "Item" and the default member "" do the same lookup. NewEnum
 * hands out a copy of the current sheets.
 */
#include "sheet/sheet_collection.h"

#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/text/case.h"

namespace brevora::sheet {

const MemberTable<SheetCollection>& SheetCollection::Members() {
  using M = CallKind;
  using C = SheetCollection;
  static const MemberTable<SheetCollection> table{
      {"Add", M::Method, [](C& c, Args a) { return Variant(Ref<Sheet>(&c.Add(CStr(a[0])))); }, 1},
      {"Item", M::Get, [](C& c, Args a) { return Variant(Ref<Sheet>(&c.Item(a[0]))); }, 1},
      {"", M::Get, [](C& c, Args a) { return Variant(Ref<Sheet>(&c.Item(a[0]))); }, 1},
      {"Count", M::Get, [](C& c, Args) { return Variant(c.Count()); }},
      {"Remove", M::Method, [](C& c, Args a) { c.Remove(a[0]); }, 1},
      {"NewEnum", M::Get, [](C& c, Args) {
         std::vector<Variant> items;
         for (const Ref<Sheet>& sheet : c) items.emplace_back(sheet);
         return Variant(std::move(items));
       }}};
  return table;
}

SheetCollection::~SheetCollection() {
  // Sheets can outlive the collection, so their owner_ is cleared to stop Setname from calling
  // into a destroyed collection.
  for (const Ref<Sheet>& sheet : items_) sheet->owner_ = nullptr;
}

Sheet& SheetCollection::Add(std::string_view key) {
  Ref<Sheet> sheet = MakeRef<Sheet>();
  sheet->name_ = std::string(key);
  items_.Add(sheet, key);
  // owner_ is set only after items_.Add returns, so a sheet whose insertion raised is never owned.
  sheet->owner_ = this;
  return *sheet;
}

void SheetCollection::Remove(const Variant& indexOrKey) {
  // The Ref keeps the sheet alive after its entry is removed, until owner_ is cleared.
  Ref<Sheet> sheet(&Item(indexOrKey));
  items_.Remove(indexOrKey);
  sheet->owner_ = nullptr;
}

void SheetCollection::Rekey(Sheet& sheet, std::string_view name) {
  // Names that differ only in case count as the same key, so the entry keeps its old key.
  if (text::EqualsNoCase(sheet.name_, name)) return;  // the same key
  if (items_.Find(name)) RaiseRuntimeError(kKeyAlreadyAssociated);
  int32_t position = 0;
  // Scans positions 1 to Count for the entry that holds this very sheet.
  for (int32_t i = 1; i <= items_.Count(); ++i) {
    if (items_.Item(i).get() == &sheet) position = i;
  }
  if (position == 0) return;
  // Add under the new key in front of the old entry, then drop the old entry.
  items_.Add(Ref<Sheet>(&sheet), name, Variant(position));
  // For a sheet at position 3, the new entry goes in at 3 and pushes the old one to 4, which is
  // removed. The sheet keeps its place in the order.
  items_.Remove(position + 1);
}

}  // namespace brevora::sheet
