/*
 * Connects the save window's lists, keys, drags and drops to commands for importing files,
 * managing categories, deleting, renaming and moving documents, and phone sync. Three adapters
 * carry the window to those commands: Lists exposes the category list and the document tree as
 * CategoryList and DocumentList, ImportSide gives the importer the status bar, wait box, file-mode
 * buttons and busy cursor, and RenameDelegate turns a committed label edit into a file rename.
 * SaveFormCommands installs itself as the event filter of the window, both lists and their
 * viewports, and routes each event to a handler. The first activation posts a one-time offer to
 * create a category, which is made only once the window is exposed and no box is open over it. A
 * document drag keeps its state in the form's listDragFlag, listDragSourceIndex and
 * listDragSourceCategory; BeginListDrag sets them and EndListDrag clears them.
 */
#include "frontend/forms/save_form_commands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <optional>
#include <vector>

#include "core/file_mode.h"
#include "core/session.h"
#include "frontend/category_commands.h"
#include "frontend/category_listing.h"
#include "frontend/document_commands.h"
#include "frontend/file_import.h"
#include "frontend/forms/edit_commands.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/frm_save.h"
#include "frontend/forms/window_drawing.h"
#include "frontend/phone_sync.h"
#include "frontend/tabrel_pc.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "platform/services/file_dialog.h"
#include "platform/services/message_box.h"
#include "platform/text/codepage.h"
#include "slides/dialog/frm_slidr_options.h"

namespace brevora::frontend::forms {
namespace {

constexpr const char* kNoFileDialog =
    "No file dialog can be shown here.  To add a file, drop it on the file list or start brevora "
    "with its name.";

// Returns the form's owning application, or raises kObjectVariableNotSet instead of dereferencing
// a null owner, so every command that needs the application fails through the usual error path.
TabrelPC& App(SaveForm& form) {
  if (!form.Owner()) RaiseRuntimeError(kObjectVariableNotSet);
  return *form.Owner();
}

}  // namespace

// The window's two lists as the Qt-free commands see them.
class SaveFormCommands::Lists : public CategoryList {
 public:
  explicit Lists(SaveForm& form) : documents(form), form_(form) {}

  // ---- lstCategory ----
  int Count() const override { return CategoryCount(); }
  // currentRow() is -1 when no row is current, and the category commands read that as no
  // selection.
  int SelectedIndex() const override { return Categories().currentRow(); }
  std::string Text(int row) const override { return FromQt(Categories().item(row)->text()); }
  // The row change is made with signals blocked so the list's own handlers stay silent, and
  // lstCategory_Click is then called once, so a selection made by the commands runs the click code
  // exactly once.
  void Select(int row) override {
    {
      const QSignalBlocker quiet(&Categories());
      Categories().setCurrentRow(row);
    }
    form_.lstCategory_Click();
  }
  void SetText(int row, const std::string& text) override {
    Categories().item(row)->setText(ToQt(text));
  }
  // The row is taken out quietly and the current row is cleared to -1, so after a removal no row
  // is selected and no handler runs for the neighbour that would otherwise become current.
  void RemoveRow(int row) override {
    const QSignalBlocker quiet(&Categories());
    delete Categories().takeItem(row);
    Categories().setCurrentRow(-1);
  }
  void InitCategories() override { form_.InitCategories(); }
  void InitWorkbooks(const std::string& category, bool append) override {
    form_.InitWorkbooks(category, append);
  }
  // Refresh goes through the button's click, so whatever is connected to the button runs as if the
  // user had pressed it.
  void PressRefresh() override { form_.window().btnRefresh->click(); }
  // Only entries 1 and 2 of the category menu are toggled; entry 0, which lstCategory_KeyUp also
  // uses for Insert, stays enabled whatever is selected.
  void EnableRenameAndDelete(bool enabled) override {
    form_.window().mnuCategory[1]->setEnabled(enabled);
    form_.window().mnuCategory[2]->setEnabled(enabled);
  }
  void NameBoxChanged() override { form_.txtWorkbook_Change(); }

  // ---- lstWorkbook ----
  struct Documents : DocumentList {
    explicit Documents(SaveForm& form) : form(form) {}
    QTreeWidget& Tree() const { return *form.window().lstWorkbook; }
    int Count() const override { return Tree().topLevelItemCount(); }
    // A current item that is not selected counts as no selection (-1), so a tree can have a
    // current item and still report nothing selected.
    int SelectedIndex() const override {
      QTreeWidgetItem* item = Tree().currentItem();
      return item && item->isSelected() ? Tree().indexOfTopLevelItem(item) : -1;
    }
    std::string Text(int row) const override { return FromQt(Tree().topLevelItem(row)->text(0)); }
    bool IsSelected(int row) const override { return Tree().topLevelItem(row)->isSelected(); }
    void RemoveRow(int row) override {
      {
        const QSignalBlocker quiet(&Tree());
        delete Tree().takeTopLevelItem(row);
      }
      // An emptied list offers no file command, as a list filled empty.
      if (Count() == 0) {
        form.window().btnLink->setEnabled(false);
        form.window().btnDelete->setEnabled(false);
      }
    }
    // Works like the category Select: the current item changes with signals blocked, then
    // lstWorkbook_ItemClick runs once for that item.
    void Select(int row) override {
      QTreeWidgetItem* item = Tree().topLevelItem(row);
      {
        const QSignalBlocker quiet(&Tree());
        Tree().setCurrentItem(item);
      }
      form.lstWorkbook_ItemClick(item);
    }
    SaveForm& form;
  };
  Documents documents;

 private:
  QListWidget& Categories() const { return *form_.window().lstCategory; }
  int CategoryCount() const { return Categories().count(); }
  SaveForm& form_;
};

// What an import needs of the window.
class SaveFormCommands::ImportSide : public ImportWindow {
 public:
  explicit ImportSide(SaveForm& form) : form_(form) {}
  // Dropping the busy state on destruction keeps an override cursor from outliving the window's
  // import side.
  ~ImportSide() override { SetBusy(false); }

  int FileType(const std::string& path) override { return GetFileType(path); }
  void SwitchFileMode(int button) override {
    // Button numbers start at 1, so button 1 checks fileModeButtons[0]; the button is checked
    // before Toolbar1_ButtonClick runs, so the tool bar already shows the new mode when the click
    // handler runs.
    form_.window().fileModeButtons[static_cast<size_t>(button - 1)]->setChecked(true);
    form_.Toolbar1_ButtonClick(static_cast<int16_t>(button));
  }
  std::string CurrentCategory() override { return form_.CurrentCategory(); }
  void SetStatusText(const std::string& text) override {
    form_.window().StatusBar1->showMessage(ToQt(text));
  }
  void ShowWait(const std::string& text, bool force) override { form_.ShowWait(text, force); }
  void HideWait(bool force) override { form_.HideWait(force); }
  void SetEnabled(bool enabled) override { form_.window().setEnabled(enabled); }
  // QApplication keeps a stack of override cursors, each push needing its own restore; busy_ pairs
  // them, so repeated calls with the same value do nothing and one SetBusy(false) always ends the
  // wait cursor.
  void SetBusy(bool busy) override {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }
  // Shows the modal options dialog over the window with linking offered for pptPath; returns
  // nullopt on cancel, otherwise whether the user chose to link the file.
  std::optional<bool> PresentationOptions(const std::string& pptPath) override {
    slides::dialog::frmSlidr_Options options(&form_.window());
    options.SetShowLinking(true);
    options.SetLinkFile(pptPath);
    options.exec();
    if (options.Cancelled()) return std::nullopt;
    return options.FileLinked();
  }
  // The file list is refilled with the category's files (append false, so it is replaced), then
  // the row named `name` is made current.
  void RefillFiles(const std::string& category, const std::string& name) override {
    form_.InitWorkbooks(category, false);
    SelectListItem(*form_.window().lstWorkbook, name);
  }

 private:
  SaveForm& form_;
  bool busy_ = false;
};

// The in-place rename of a document's label (column 1 only): refused while
// documents are dragged; the typed name is checked and the file renamed on
// commit, the label changing only when the file did.
class SaveFormCommands::RenameDelegate : public QStyledItemDelegate {
 public:
  RenameDelegate(SaveForm& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Returning nullptr refuses the edit for this attempt only: a later attempt asks again once
    // the drag is over.
    if (index.column() != 0 || form_.listDragFlag || !form_.StandAlone()) return nullptr;
    auto* editor =
        qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (editor) editor->setMaxLength(255);  // the maximum is checked on commit, with its message
    return editor;
  }
  // RenameDocument runs inside HandleFormEvent, which handles its errors; the model takes
  // RenameDocument's label, not the typed text, and only when the result says accepted, so a
  // failed or refused rename leaves the old label.
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const std::string oldText = FromQt(index.data().toString());
    const std::string typed = FromQt(line->text());
    LabelEdit edit;
    HandleFormEvent(
        form_, [&] { edit = RenameDocument(App(form_), form_.CurrentCategory(), oldText, typed); });
    if (edit.accepted) model->setData(index, ToQt(edit.label));
  }

 private:
  SaveForm& form_;
};

// The list adapters and the import side are made here; the importer is made later by Importer(),
// on the first import.
SaveFormCommands::SaveFormCommands(SaveForm& form)
    : form_(form),
      lists_(std::make_unique<Lists>(form)),
      importSide_(std::make_unique<ImportSide>(form)) {}

SaveFormCommands::~SaveFormCommands() = default;

void SaveFormCommands::Connect(frmSave& w) {
  // Add File runs only while the form is loaded; Delete and Sync go through HandleFormEvent so
  // their errors are handled, and the Edit menu entries need no form.
  QObject::connect(w.mnuFileAdd, &QAction::triggered, this, [this] {
    if (form_.IsLoaded()) AddExistingFile();
  });
  QObject::connect(w.mnuFileDelete, &QAction::triggered, this,
                   [this] { HandleFormEvent(form_, [this] { DeleteCommand(); }); });
  QObject::connect(w.mnuCut, &QAction::triggered, this, [] { EditCut(); });
  QObject::connect(w.mnuCopy, &QAction::triggered, this, [] { EditCopy(); });
  QObject::connect(w.mnuPaste, &QAction::triggered, this, [] { EditPaste(); });
  QObject::connect(w.cmdSync, &QPushButton::clicked, this,
                   [this] { HandleFormEvent(form_, [this] { cmdSync_Click(); }); });

  // The rows are made editable by the lists' code (InitWorkbooks); their names
  // are edited in place through this delegate.
  w.lstWorkbook->setItemDelegate(new RenameDelegate(form_, w.lstWorkbook));
  // Editing starts only from the platform's edit key or a click on a row that is already selected;
  // other triggers, such as a double-click, do not start a rename.
  w.lstWorkbook->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::SelectedClicked);
  // Qt delivers drag events to the viewport, so both each view and its viewport accept drops, and
  // the filter below handles them on the viewport.
  w.lstWorkbook->setAcceptDrops(true);
  w.lstWorkbook->viewport()->setAcceptDrops(true);
  w.lstCategory->setAcceptDrops(true);
  w.lstCategory->viewport()->setAcceptDrops(true);
  // The window is watched for activation, the two lists for key releases and their viewports for
  // mouse and drag events; the native window is watched only from Form_Activate, once
  // windowHandle() returns it.
  for (QObject* watched :
       {static_cast<QObject*>(&w), static_cast<QObject*>(w.lstWorkbook),
        static_cast<QObject*>(w.lstWorkbook->viewport()), static_cast<QObject*>(w.lstCategory),
        static_cast<QObject*>(w.lstCategory->viewport())}) {
    watched->installEventFilter(this);
  }
}

// Qt calls the filter from the event loop, so no exception may leave it: an error is shown as
// critical and the event is passed on unfiltered.
bool SaveFormCommands::eventFilter(QObject* watched, QEvent* event) {
  if (!form_.Window()) return false;  // the window is going
  try {
    return FilterEvent(watched, event);
  } catch (...) {
    ShowCritical(CurrentError().description());
    return false;
  }
}

// Returns true only for the drag and drop events it accepts; every other event goes on to its
// target.
bool SaveFormCommands::FilterEvent(QObject* watched, QEvent* event) {
  frmSave& w = form_.window();
  const QEvent::Type type = event->type();
  if (watched == &w) {
    // Until the first activation a Show event also counts, so a window shown without being
    // activated still runs Form_Activate once.
    if (type == QEvent::WindowActivate || (type == QEvent::Show && !activated_)) Form_Activate();
    return false;
  }
  if (watched == w.windowHandle()) {
    // While the offer is pending, each exposure posts it again; OfferFirstCategory itself returns
    // early while the window is not exposed.
    if (type == QEvent::Expose && offerPending_) PostFirstCategoryOffer();
    return false;
  }
  // Keys are acted on at release, after the list has already handled the press.
  if ((watched == w.lstWorkbook || watched == w.lstCategory) && type == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == w.lstWorkbook) lstWorkbook_KeyUp(key);
    if (watched == w.lstCategory) lstCategory_KeyUp(key);
    return false;
  }
  if (watched == w.lstWorkbook->viewport()) {
    switch (type) {
      case QEvent::MouseButtonPress:
        // The press position is kept so that a later move can be measured against the drag
        // distance.
        pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
      case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // The drag starts once the pointer has moved far enough with the left button down: with a
        // start distance of 10, a move of 6 right and 5 down (11) starts it, and 4 and 4 (8) does
        // not.
        if ((move->buttons() & Qt::LeftButton) &&
            (move->position().toPoint() - pressedAt_).manhattanLength() >=
                QApplication::startDragDistance()) {
          StartDrag();
        }
        return false;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Files from outside come in as local file addresses; the window's own
        // drag of documents ends here too and only ends the drag.
        if (drag->mimeData()->hasUrls() || drag->mimeData()->hasFormat(kDocumentDragMime)) {
          // Accepting the enter is what makes Qt send the later Drop to this viewport.
          drag->acceptProposedAction();
          return true;
        }
        return false;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(kDocumentDragMime)) {
          // Documents dragged back onto their own list: nothing moves, and
          // the source category is selected again.
          EndListDrag();
        } else {
          // Addresses that are not local files are skipped; a path that fs::SystemPath rejects is
          // reported and skipped too, so the other files still import, in their dropped order.
          std::vector<std::string> paths;
          for (const QUrl& url : drop->mimeData()->urls()) {
            if (!url.isLocalFile()) continue;
            try {
              paths.push_back(fs::SystemPath(url.toLocalFile().toStdString()));
            } catch (...) {
              ShowCritical(CurrentError().description());
            }
          }
          DropFiles(paths);
        }
        // Both kinds of drop are accepted, so the drag source sees the drop as taken.
        drop->acceptProposedAction();
        return true;
      }
      default:
        return false;
    }
  }
  // The category list takes only the window's own document drag; external files dragged over it
  // are not accepted.
  if (watched == w.lstCategory->viewport()) {
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    if (!drag->mimeData()->hasFormat(kDocumentDragMime)) return false;
    if (type == QEvent::Drop) {
      DropOnCategory(drag->position().toPoint());
    } else {
      DragOverCategory(drag->position().toPoint());
    }
    drag->acceptProposedAction();
    return true;
  }
  return false;
}

// ---- Import ----

FileImporter& SaveFormCommands::Importer() {
  // Made on first use, so a form without an owner fails through App only when an import is
  // attempted.
  if (!importer_) importer_ = std::make_unique<FileImporter>(App(form_), *importSide_);
  return *importer_;
}

void SaveFormCommands::BringFileIn(const std::string& path) { Importer().BringFileIn(path); }

// For file modes 0 to 2 the mode picks the title and filter from kDialogs (mode 1, for example,
// asks for documents); any other mode asks nothing. Whatever the import left through ImportSide,
// the window is enabled again and the busy cursor removed at the end, after an error too.
void SaveFormCommands::AddExistingFile() {
  static const struct {
    const char* title;
    const char* filter;
  } kDialogs[] = {
      {"Add existing XLS or TBR spreadsheet to user", "Spreadsheets (*.xls;*.tbr)|*.xls;*.tbr"},
      {"Add existing DOC, SCV, TXT, or PDB(DOC format) document to user",
       "Documents (*.doc;*.txt;*.pdb;*.scv;*.htm;*.html)|*.doc;*.txt;*.pdb;*.scv;*.htm;*.html"},
      {"Add existing presentation to user", "Presentations (*.ppt)|*.ppt"},
  };
  try {
    const int mode = App(form_).Session()->FileMode();
    if (mode >= 0 && mode <= 2) {
      // The dynamic_cast tests which file dialog service is installed.
      if (dynamic_cast<services::NoFileDialog*>(services::CurrentFileDialog().get())) {
        // The default service has nowhere to show a dialog and would only cancel.
        services::ShowMessage(
            {kNoFileDialog, "Brevora", services::MsgButtons::Ok, services::MsgIcon::Information});
      } else if (const std::optional<std::string> file =
                     services::ShowFileDialog({services::FileDialogKind::Open, kDialogs[mode].title,
                                               "", kDialogs[mode].filter});
                 file && !file->empty()) {
        BringFileIn(*file);
      }
    }
  } catch (...) {
    // A cancel is no error; a dialog that failed (a chosen name the code page
    // can't hold) says why.
    ShowCritical(CurrentError().description());
  }
  if (QWidget* window = form_.Window()) window->setEnabled(true);
  importSide_->SetBusy(false);
}

// One Batch spans all the imports and the refill; the list is refilled once at the end, and the
// last dropped file is selected by its name without folder or extension, so ".../Plan.tbr" selects
// "Plan". An empty drop imports nothing and leaves the list as it is.
void SaveFormCommands::DropFiles(const std::vector<std::string>& paths) {
  HandleEvent([&] {
    const FileImporter::Batch batch(Importer());
    for (const std::string& path : paths) BringFileIn(path);
    if (paths.empty()) return;
    const std::string last = fs::StripExtension(fs::FileNamePart(paths.back()));
    form_.InitWorkbooks(form_.CurrentCategory(), false);
    SelectListItem(*form_.window().lstWorkbook, last);
  });
  importSide_->SetBusy(false);
}

// ---- Categories ----

void SaveFormCommands::ManageCategory(int action) {
  HandleEvent(
      [&] { frontend::ManageCategory(App(form_), *lists_, static_cast<CategoryAction>(action)); });
}

// Insert always runs entry 0 of the category menu; Delete runs entry 2 only when a category row is
// current.
void SaveFormCommands::lstCategory_KeyUp(int key) {
  if (key == Qt::Key_Insert) form_.mnuCategory_Click(0);
  if (key == Qt::Key_Delete && form_.window().lstCategory->currentRow() != -1)
    form_.mnuCategory_Click(2);
}

void SaveFormCommands::Form_Activate() {
  frmSave& w = form_.window();
  // To the front, unless a box is open over the window: the box stays in front.
  if (!BoxOver(w)) w.raise();
  // The drag flag is cleared on every activation, before the first-activation check.
  form_.listDragFlag = false;
  if (activated_) return;
  activated_ = true;
  offerPending_ = true;
  // Its native window tells when it is on the screen.
  if (QWindow* native = w.windowHandle()) native->installEventFilter(this);
  PostFirstCategoryOffer();
}

void SaveFormCommands::PostFirstCategoryOffer() {
  // A zero-delay shot runs after the current event, from the event loop; with the window as
  // context it is dropped if the window is destroyed first.
  QTimer::singleShot(0, &form_.window(),
                     [this] { HandleFormEvent(form_, [this] { OfferFirstCategory(); }); });
}

void SaveFormCommands::OfferFirstCategory() {
  frmSave& w = form_.window();
  const QWindow* native = w.windowHandle();
  // offerPending_ stays set here, so the window's next Expose event posts the offer again.
  if (!offerPending_ || !native || !native->isExposed()) return;  // the next exposure posts it
  if (QWidget* box = BoxOver(w)) {
    // While a box is open over the window, offerWait_ posts the offer again once the box has
    // closed.
    offerWait_.After(*box, w, [this] { PostFirstCategoryOffer(); });
    return;
  }
  // The flag is cleared before anything else, so the offer is made at most once, even when the
  // window has categories and no question is asked.
  offerPending_ = false;
  if (w.lstCategory->count() != 0) return;
  const services::MsgResult answer =
      services::ShowMessage({"Files are grouped in categories.  You do not have any categories "
                             "defined.  Do you want to create a new "
                             "category now?",
                             "Tabulyn", services::MsgButtons::YesNo, services::MsgIcon::Question});
  if (answer == services::MsgResult::Yes) form_.mnuCategory_Click(0);
}

// ---- Files ----

void SaveFormCommands::DeleteCommand() {
  frontend::DeleteCommand(App(form_), form_.CurrentCategory(), lists_->documents);
}

void SaveFormCommands::lstWorkbook_KeyUp(int key) {
  // The Delete key deletes only when the form is stand-alone; otherwise the key is ignored.
  if (key != Qt::Key_Delete || !form_.StandAlone()) return;
  HandleEvent([&] { DeleteKey(App(form_), form_.CurrentCategory(), lists_->documents); });
}

// Refuses a second drag, an empty list and a list with nothing selected; otherwise records the
// source row and category name, which DropOnCategory moves from and EndListDrag selects again.
bool SaveFormCommands::BeginListDrag() {
  QTreeWidget& list = *form_.window().lstWorkbook;
  if (form_.listDragFlag || list.topLevelItemCount() == 0 || lists_->documents.SelectedIndex() < 0)
    return false;
  form_.listDragFlag = true;
  form_.listDragSourceIndex = static_cast<int16_t>(form_.window().lstCategory->currentRow());
  form_.listDragSourceCategory = form_.CurrentCategory();
  return true;
}

void SaveFormCommands::DragOverCategory(const QPoint& position) {
  if (!form_.listDragFlag) return;
  QListWidget& categories = *form_.window().lstCategory;
  // The row under the cursor, as the list itself finds it.
  const QModelIndex under = categories.indexAt(position);
  // A point over no row, such as one below the last row, leaves the current row as it was.
  if (under.isValid()) categories.setCurrentRow(under.row());
}

// The target is whatever row is current after the last DragOverCategory. Dragging from row 0 and
// dropping on row 1 moves the selected documents to row 1's category; dropping on the source row,
// or below the last row while the source row is current, moves nothing.
void SaveFormCommands::DropOnCategory(const QPoint& position) {
  if (!form_.listDragFlag) return;
  DragOverCategory(position);
  QListWidget& categories = *form_.window().lstCategory;
  if (categories.currentRow() != form_.listDragSourceIndex) {
    const std::string target =
        categories.currentItem() ? FromQt(categories.currentItem()->text()) : std::string();
    HandleEvent([&] {
      MoveDocuments(App(form_), form_.listDragSourceCategory, target, lists_->documents);
    });
  }
  EndListDrag();
}

// Does nothing unless a drag is on. Selecting the source row again goes through Lists::Select,
// which runs lstCategory_Click, so the file list shows the source category's files afresh; the
// bounds check skips this when that row no longer exists.
void SaveFormCommands::EndListDrag() {
  if (!form_.listDragFlag) return;
  form_.listDragFlag = false;
  // The source category again, with its files read afresh.
  if (form_.listDragSourceIndex >= 0 &&
      form_.listDragSourceIndex < form_.window().lstCategory->count()) {
    lists_->Select(form_.listDragSourceIndex);
  }
}

// exec runs the drag to its end, a drop or a cancel; the EndListDrag after it ends a drag dropped
// anywhere else, and returns at once when a drop handler has already ended it.
void SaveFormCommands::StartDrag() {
  if (!form_.StandAlone() || !BeginListDrag()) return;
  frmSave& w = form_.window();
  auto* drag = new QDrag(w.lstWorkbook);
  auto* data = new QMimeData;
  // The payload is empty: only its format marks the drag as the window's own.
  data->setData(kDocumentDragMime, QByteArray());
  drag->setMimeData(data);
  SetDragIcon(*drag);
  drag->exec(Qt::MoveAction);
  EndListDrag();
}

void SaveFormCommands::SetDragIcon(QDrag& drag) {
  HandleEvent([&] {
    // Only the two modes named here get a pixmap, with the mode as the index into picDragIcon; any
    // other mode keeps Qt's default drag image.
    const int mode = App(form_).Session()->FileMode();
    if (mode == core::kTabulynMode || mode == core::kScrivaneMode) {
      drag.setPixmap(form_.window().picDragIcon[static_cast<size_t>(mode)]->pixmap());
      drag.setHotSpot(QPoint(kDragIconSize / 2, kDragIconSize / 2));  // the page under the pointer
    }
  });
}

// ---- Phone sync ----

void SaveFormCommands::cmdSync_Click() {
  frmSave& w = form_.window();
  // Each progress report from the sync replaces the status bar message with the text
  // SyncProgressText builds from the message and percentage.
  const auto sink = MakeRef<SyncProgressSink>([&w](const std::string& message, int16_t percentage) {
    w.StatusBar1->showMessage(ToQt(SyncProgressText(message, percentage)));
  });
  // The user to synchronise is the name shown in the user box.
  SynchronizePhone(FromQt(w.cboUser->currentText()), sink);
}

}  // namespace brevora::frontend::forms

namespace brevora::frontend::forms {

// The window's members of these topics.
void SaveForm::mnuCategory_Click(int index) { commands_->ManageCategory(index); }
// These SaveForm members only forward to the window's SaveFormCommands.
void SaveForm::AddExistingFile() { commands_->AddExistingFile(); }
void SaveForm::DeleteCommand() { commands_->DeleteCommand(); }

}  // namespace brevora::frontend::forms
