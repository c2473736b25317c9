/*
 * Implements a cell's scriptable members and the setters that keep it in step with its collection.
 * Members maps each automation name and call kind to a lambda that converts its arguments, and the
 * table is built once. A change of row or column is range-checked and then reported to the owning
 * collection before the field changes, so the collection's position index can refuse a place
 * already taken. The format object is made lazily from the stored word; once it exists, it holds
 * the format bits.
 */
#include "sheet/cell.h"

#include "core/module_error.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "sheet/cell_collection.h"
#include "sheet/format_word.h"

namespace brevora::sheet {

const MemberTable<Cell>& Cell::Members() {
  using M = CallKind;
  static const MemberTable<Cell> table{
      {"Key", M::Let, [](Cell& c, Args a) { c.Key = CStr(a[0]); }},
      {"Key", M::Get, [](Cell& c, Args) { return Variant(c.Key); }},
      {"Format2", M::Let, [](Cell& c, Args a) { c.SetFormat2(CDbl(a[0])); }},
      {"Format2", M::Get, [](Cell& c, Args) { return Variant(c.Format2()); }},
      {"ValueText", M::Let, [](Cell& c, Args a) { c.SetValueText(CBool(a[0])); }},
      {"ValueIsText", M::Get, [](Cell& c, Args) { return Variant(c.ValueIsText()); }},
      {"IsCalculated", M::Let, [](Cell& c, Args a) { c.SetIsCalculated(CBool(a[0])); }},
      {"IsCalculated", M::Get, [](Cell& c, Args) { return Variant(c.IsCalculated()); }},
      {"IsError", M::Let, [](Cell& c, Args a) { c.SetIsError(CBool(a[0])); }},
      {"IsError", M::Get, [](Cell& c, Args) { return Variant(c.IsError()); }},
      {"IsChart", M::Let, [](Cell& c, Args a) { c.SetIsChart(CBool(a[0])); }},
      {"IsChart", M::Get, [](Cell& c, Args) { return Variant(c.IsChart()); }},
      {"Format", M::Set, [](Cell& c, Args a) { c.SetFormat(ObjectArg<CellFormat>(a[0])); }},
      {"Format", M::Get, [](Cell& c, Args) { return Variant(c.Format()); }},
      {"Value", M::Let, [](Cell& c, Args a) { c.SetValue(CStr(a[0])); }},
      {"Value", M::Get, [](Cell& c, Args) { return Variant(c.Value()); }},
      {"Formula", M::Let, [](Cell& c, Args a) { c.SetFormula(CStr(a[0])); }},
      {"Formula", M::Get, [](Cell& c, Args) { return Variant(c.Formula()); }},
      {"Col", M::Let, [](Cell& c, Args a) { c.SetCol(CInt(a[0])); }},
      {"Col", M::Get, [](Cell& c, Args) { return Variant(c.Col()); }},
      {"Row", M::Let, [](Cell& c, Args a) { c.SetRow(CInt(a[0])); }},
      {"Row", M::Get, [](Cell& c, Args) { return Variant(c.Row()); }}};
  return table;
}

Cell::~Cell() = default;

void Cell::SetRow(int32_t row) {
  if (row < 1 || row > kMaxRow)
    core::RaiseModuleError(core::kInvalidRowError, "Invalid row value.");
  // Move runs first; if the new place is taken it raises and row_ keeps its old value. An
  // unchanged row skips the call.
  if (owner_ && row != row_) owner_->Move(*this, row, col_);
  row_ = static_cast<int16_t>(row);
}

void Cell::SetCol(int32_t col) {
  if (col < 1 || col > kMaxCol)
    core::RaiseModuleError(core::kInvalidColumnError, "Invalid column value.");
  // Same order as SetRow: the collection must accept the new column before col_ changes.
  if (owner_ && col != col_) owner_->Move(*this, row_, col);
  col_ = static_cast<int16_t>(col);
}

void Cell::SetFormula(std::string formula) {
  // The limit counts the string's bytes, not its characters.
  if (formula.size() > kMaxFormulaLength) {
    core::RaiseModuleError(
        core::kFormulaTooLongError,
        "Formula can only be " + std::to_string(kMaxFormulaLength) + " characters.");
  }
  formula_ = std::move(formula);
}

const Ref<CellFormat>& Cell::Format() {
  // The first access wraps word_ in a new CellFormat, and later calls return that same object.
  if (!format_) format_ = MakeRef<CellFormat>(word_);
  return format_;
}

void Cell::SetFormat(Ref<CellFormat> format) {
  // Setting no object raises kObjectVariableNotSet and keeps the old format.
  if (!format) RaiseRuntimeError(kObjectVariableNotSet);
  format_ = std::move(format);
}

void Cell::SetFormatBits(uint32_t word) {
  // Once a format object exists the bits must go to it, because Format() returns the object and no
  // longer reads word_.
  if (format_) {
    format_->SetBits(word);
  } else {
    word_ = word;
  }
}

// The word arrives as a double, the form the line readers produce, and WordBits turns it into
// bits.
void Cell::SetFormatRaw(double word) { SetFormatBits(WordBits(word)); }

}  // namespace brevora::sheet
