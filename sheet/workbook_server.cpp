// The exchange of a WorkbookModel with a server database object of the
// RivorOdurov host (sheet/server_layout.h).
#include <string>
#include <vector>

#include "core/module_error.h"
#include "office/server_database.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "sheet/byte_helpers.h"
#include "sheet/cell_line.h"
#include "sheet/server_layout.h"
#include "sheet/workbook_storage.h"

namespace brevora::sheet {

namespace layout = server_layout;

namespace {

// Sets the application-info items one after the other, from item 0.
class ItemWriter {
 public:
  // Holds the database by reference, so the writer must not outlive that object; the index starts
  // at 0 and each Set takes the next one.
  explicit ItemWriter(Dispatch& database) : database_(database) {}

  // Passes the current index and the value to SetAppInfoItem and only then advances. The order of
  // calls is therefore the item layout, and a call that raises does not use up an index.
  void Set(Variant value) {
    Variant args[] = {Variant(next_), std::move(value)};
    database_.Invoke("SetAppInfoItem", CallKind::Method, args);
    ++next_;
  }
  void Word(int16_t value) { Set(Variant(value)); }
  void Number(double value) { Set(Variant(value)); }
  // Sends the text as bytes sized by n. The tests show n + 1 bytes, zero padded, with longer text
  // cut to n characters: "EUR" in the 2-byte currency item becomes "EU".
  void Text(std::string_view text, size_t n) { Set(Variant(StringToBytes(text, n))); }

 private:
  Dispatch& database_;
  int16_t next_ = 0;
};

// The order here must match layout::AppInfoLayout one for one. The tests count 900 items, with the
// per-sheet blocks from item 41, the category at 859 and the style pairs from 862.
void WriteItems(ItemWriter& items, const WorkbookHeader& h, int16_t category, bool modified) {
  items.Word(32767);
  for (int s = 0; s < layout::kSheetSlots; ++s)
    items.Text(h.SheetNames[static_cast<size_t>(s)], layout::kNameBytes);
  for (int16_t i = 1; i <= layout::kSheetSlots; ++i) items.Word(i);
  for (int i = 0; i < 4; ++i) items.Word(0);
  items.Number(h.Properties);
  items.Number(h.DefaultFormat);
  items.Text(h.Currency, layout::kCurrencyBytes);
  items.Word(h.CurrentSheet);
  for (int s = 0; s < layout::kSheetSlots; ++s) {
    const SheetParamsEntry& p = h.SheetParams[static_cast<size_t>(s)];
    for (int16_t v : p.Frozen) items.Word(v);
    for (int16_t v : p.Current) items.Word(v);
    items.Word(p.OverflowColumn);
    items.Word(p.Fixed47);
    for (size_t j = 0; j < kHeaderWidths; ++j) items.Word(p.ColumnWidths[j]);
    items.Word(0);
  }
  items.Word(0);
  items.Word(0);
  items.Word(category);
  // The modified flag is sent as a Boolean variant, not as a word.
  items.Set(Variant(modified));
  items.Word(0);
  for (const StyleSlot& slot : h.Styles) {
    items.Number(slot.Format);
    items.Text(slot.Name, layout::kNameBytes);
  }
  items.Number(h.Extra);
  items.Word(0);
  items.Text(h.LinkedFileName, layout::kLinkedFileNameBytes);
  items.Word(h.SyncMethod);
  items.Word(h.SyncOption);
  items.Number(h.LinkedFileTime);
}

// "Equals False" as the host's answer is compared: Null is no answer and so
// no refusal; Empty and 0 are False; what is no truth value raises 13.
bool IsRefusal(const Variant& answer) { return !answer.IsNull() && !CBool(answer); }

}  // namespace

void WriteWorkbookServerDatabase(WorkbookModel& model, const Variant& database) {
  try {
    // A database that is not an object raises here, before any call on it; the tests see 91 for
    // Nothing.
    const Ref<Dispatch> target(&ObjectOf(database));
    // The layout text is built before the object is called, so a version the layout refuses (7 in
    // the tests) raises with nothing passed.
    const std::string appInfoLayout = layout::AppInfoLayout(model.version);
    const Variant answer =
        CallByName(target, "SetLayouts", CallKind::Method, appInfoLayout, layout::kRecordLayout);
    if (IsRefusal(answer))
      core::RaiseModuleError(core::kLayoutRefusedError, "Could not set layout for database object");
    CallByName(target, "Parse", CallKind::Method);
    CallByName(target, "setVersion", CallKind::Method, model.version);
    // Setting the flag before HeaderFromModel puts the IsServerSync bit into the Properties item,
    // so 4118 becomes 4118 + 0x2000 in the tests. A failure in the three calls above leaves the
    // flag unset.
    model.SetFlag(workbook_flags::kIsServerSync, true);
    WorkbookHeader header;
    HeaderFromModel(model, header);
    ItemWriter items(*target);
    WriteItems(items, header, model.category, model.isModified);
    CallByName(target, "MoveFirst", CallKind::Method);
    // Each cell line becomes one new record whose item 0 holds the line. A refused record raises
    // and leaves the earlier records in the object.
    ForEachCellLine(model.Sheets(), [&](std::string_view line) {
      office::AddServerRecord(*target);
      CallByName(target, "SetRecordItem", CallKind::Method, int16_t{0}, std::string(line));
    });
    office::SetServerCreationTime(*target);
  } catch (...) {
    throw core::AsModuleError(CurrentError());
  }
}

void ReadWorkbookServerDatabase(const Variant&, WorkbookModel&) {
  core::RaiseModuleError(core::kNotImplementedError, "Not implemented.");
}

}  // namespace brevora::sheet
