/*
 * Keeps a sheet's cells in insertion order in cells_ and indexes them by packed (row, col) in
 * byPosition_; both must always name the same cells. Each cell's owner_ points back here from Add
 * until the cell is removed or the collection dies, so a cell that outlives the collection stops
 * reporting moves. Cells are reached by 1-based index, by an eight-digit key from CellKey, or by
 * row and column. A second cell at one place raises kKeyAlreadyAssociated.
 */
#include "sheet/cell_collection.h"

#include <cstdio>

#include "core/module_error.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::sheet {

namespace {

// The (row, col) a key names; false for a text that is no cell key.
bool ParseKey(std::string_view key, int32_t& row, int32_t& col) {
  // A key is exactly eight digits: the first four are the row and the last four the column, so
  // "00120003" gives row 12, column 3. Signs and blanks are refused.
  if (key.size() != 8) return false;
  int32_t value[2] = {0, 0};
  for (size_t i = 0; i < 8; ++i) {
    if (key[i] < '0' || key[i] > '9') return false;
    value[i / 4] = value[i / 4] * 10 + (key[i] - '0');
  }
  row = value[0];
  col = value[1];
  return true;
}

}  // namespace

std::string CellKey(int32_t row, int32_t col) {
  char buffer[24];
  // Zero-padded to four digits each: row 12, column 3 gives "00120003". A number above 9999 gives
  // a longer key, which ParseKey refuses.
  std::snprintf(buffer, sizeof buffer, "%04d%04d", static_cast<int>(row), static_cast<int>(col));
  return buffer;
}

const MemberTable<CellCollection>& CellCollection::Members() {
  using M = CallKind;
  using C = CellCollection;
  static const MemberTable<CellCollection> table{
      {"Add", M::Method,
       [](C& c, Args a) { return Variant(Ref<Cell>(&c.Add(CInt(a[0]), CInt(a[1])))); }, 2},
      {"ItemDirect", M::Get,
       [](C& c, Args a) { return Variant(Ref<Cell>(&c.ItemDirect(CInt(a[0]), CInt(a[1])))); }, 2},
      {"Item", M::Get, [](C& c, Args a) { return Variant(Ref<Cell>(&c.Item(a[0]))); }, 1},
      {"", M::Get, [](C& c, Args a) { return Variant(Ref<Cell>(&c.Item(a[0]))); }, 1},
      {"Count", M::Get, [](C& c, Args) { return Variant(c.Count()); }},
      {"Remove", M::Method, [](C& c, Args a) { c.Remove(a[0]); }, 1},
      {"NewEnum", M::Get, [](C& c, Args) {
         std::vector<Variant> items;
         items.reserve(c.cells_.size());
         // The enumerator gets an array copied in insertion order, so removing cells while
         // enumerating does not change it.
         for (const Ref<Cell>& cell : c.cells_) items.emplace_back(cell);
         return Variant(std::move(items));
       }}};
  return table;
}

CellCollection::~CellCollection() {
  // Surviving cells must stop calling Move on a collection that is gone.
  for (const Ref<Cell>& cell : cells_) cell->owner_ = nullptr;
}

Cell& CellCollection::Add(int32_t row, int32_t col) {
  if (row < 1 || row > kMaxRow)
    core::RaiseModuleError(core::kInvalidRowError, "Invalid row value.");
  // The collection has always refused a bad column with the row's number.
  if (col < 1 || col > kMaxCol)
    core::RaiseModuleError(core::kInvalidRowError, "Invalid col value.");
  const uint32_t key = Pack(row, col);
  // The duplicate check comes before the cell is made, so a refused Add changes nothing.
  if (byPosition_.Find(key)) RaiseRuntimeError(kKeyAlreadyAssociated);
  Ref<Cell> cell(new Cell(static_cast<int16_t>(row), static_cast<int16_t>(col)));
  cells_.push_back(cell);
  // If the index insert throws, the cell is popped again so cells_ and byPosition_ stay in step.
  try {
    byPosition_.Insert(key, cell.get());
  } catch (...) {
    cells_.pop_back();
    throw;
  }
  // owner_ is set only once both containers hold the cell.
  cell->owner_ = this;
  return *cell;
}

Cell* CellCollection::Find(int32_t row, int32_t col) { return byPosition_.Find(Pack(row, col)); }

Cell& CellCollection::ItemDirect(int32_t row, int32_t col) {
  // A negative row or column is refused before the lookup; zero reaches Find and is never found,
  // because Add stores no such cell.
  Cell* cell = (row >= 0 && col >= 0) ? Find(row, col) : nullptr;
  if (!cell) RaiseRuntimeError(kInvalidProcedureCall);
  return *cell;
}

Cell& CellCollection::Item(int32_t index) {
  if (index < 1 || index > Count()) RaiseRuntimeError(kSubscriptOutOfRange);
  return *cells_[static_cast<size_t>(index - 1)];
}

Cell& CellCollection::Item(std::string_view key) {
  int32_t row = 0, col = 0;
  if (!ParseKey(key, row, col)) RaiseRuntimeError(kInvalidProcedureCall);
  return ItemDirect(row, col);
}

Cell& CellCollection::Item(const Variant& indexOrKey) {
  // A string is taken as a key and anything else as an index: the text "3" fails as a key, while
  // the number 3 is the third cell.
  if (indexOrKey.type() == VarType::String) return Item(std::string_view(indexOrKey.AsString()));
  return Item(CLng(indexOrKey));
}

void CellCollection::Remove(int32_t index) {
  if (index < 1 || index > Count()) RaiseRuntimeError(kSubscriptOutOfRange);
  RemoveAt(static_cast<size_t>(index - 1));
}

void CellCollection::Remove(std::string_view key) {
  // Item raises for an unknown key, so the cell it returns is in cells_ and the loop finds it.
  const Cell* cell = &Item(key);
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].get() == cell) return RemoveAt(i);
  }
}

void CellCollection::Remove(const Variant& indexOrKey) {
  if (indexOrKey.type() == VarType::String) return Remove(std::string_view(indexOrKey.AsString()));
  Remove(CLng(indexOrKey));
}

void CellCollection::Reserve(size_t count) {
  cells_.reserve(count);
  byPosition_.Reserve(count);
}

void CellCollection::Move(Cell& cell, int32_t row, int32_t col) {
  const uint32_t key = Pack(row, col);
  if (Cell* there = byPosition_.Find(key)) {
    if (there == &cell) return;
    RaiseRuntimeError(kKeyAlreadyAssociated);
  }
  // Insert comes before Erase, so a throwing insert leaves the cell findable at its old place.
  byPosition_.Insert(key, &cell);
  // cell.row_ and cell.col_ still hold the old place here, because the setters change them only
  // after Move returns.
  byPosition_.Erase(Pack(cell.row_, cell.col_));
}

void CellCollection::RemoveAt(size_t slot) {
  // Take the cell out first: dropping the last reference ends it.
  Ref<Cell> cell = std::move(cells_[slot]);
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(slot));
  // The local reference keeps the cell alive until its index entry and owner_ are cleared.
  byPosition_.Erase(Pack(cell->row_, cell->col_));
  cell->owner_ = nullptr;
}

}  // namespace brevora::sheet
