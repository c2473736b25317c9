// SaveForm: how each role of frmSave is built, its properties, its unload,
// the file-mode switch and help.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include "core/module_state.h"
#include "core/session.h"
#include "frontend/forms/button_control.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/form_utility.h"
#include "frontend/forms/frm_save.h"
#include "frontend/forms/qt_form_factory.h"
#include "frontend/forms/save_form_commands.h"
#include "frontend/forms/window_registration.h"
#include "frontend/tabrel_pc.h"
#include "frontend/window_placement.h"
#include "frontend/window_role.h"
#include "frontend/window_theme.h"
#include "office/desktop_windows.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/registry/registry.h"
#include "platform/services/help.h"
#include "platform/services/message_box.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::forms {
namespace {

// Registers the maker under "frmSave" while the library loads. FormRegistration stores the name in
// lower case, so QtFormFactory::Create matches it in any case, and each Create returns a new
// SaveForm.
const FormRegistration registration("frmSave", [] { return Ref<QtForm>(MakeRef<SaveForm>()); });

// Program key under which every registry setting of this file is read and written.
constexpr const char* kProgram = "tabrelpc";
// Class name given to WindowRegistration for the stand-alone window; the button class below goes
// with its single Refresh entry.
constexpr const char* kMainWindowClass = "ThunderRT5Form";
constexpr const char* kButtonClass = "ThunderRT5CommandButton";

// Pixel rectangle to twips. Each part is widened to int64_t before the multiply, so large
// coordinates cannot overflow int.
TwipRect Twips(const QRect& r) {
  return {int64_t{r.x()} * kTwipsPerPixel, int64_t{r.y()} * kTwipsPerPixel,
          int64_t{r.width()} * kTwipsPerPixel, int64_t{r.height()} * kTwipsPerPixel};
}

}  // namespace

// commands_ works on this form. refreshRequests_ gets three callbacks: run the refresh, ask
// whether refreshing is held, and retry later.
SaveForm::SaveForm()
    : QtForm("frmSave"),
      commands_(std::make_unique<SaveFormCommands>(*this)),
      refreshRequests_({[this] { btnRefresh_Click(); }, [this] { return RefreshHeld(); },
                        [this] { RetryRefreshLater(); }}) {}

SaveForm::~SaveForm() = default;

// Raises kObjectVariableNotSet while no window is loaded. The cast holds because MakeWindow only
// ever makes a frmSave.
frmSave& SaveForm::window() const {
  QWidget* w = Window();
  if (!w) RaiseRuntimeError(kObjectVariableNotSet);
  return *static_cast<frmSave*>(w);
}

// reused is worked out before owner_ is replaced. It is true only for a loaded stand-alone window
// getting a non-null owner, so clearing the owner or setting it before load re-applies nothing.
void SaveForm::SetOwner(Ref<TabrelPC> owner) {
  const bool reused = IsLoaded() && standAlone_ && owner;
  owner_ = std::move(owner);
  // A main window shown again for a new caller keeps its view: the Session's
  // file mode (which the caller reset) is made that of the view again.
  if (reused) {
    // ShownFileMode is 0-based and ApplyFileMode takes a 1-based button index. A checked second
    // button gives 1, so ApplyFileMode(2) runs and the Session gets mode 1.
    if (const std::optional<int16_t> mode = ShownFileMode())
      ApplyFileMode(static_cast<int16_t>(*mode + 1));
  }
}

// Called by QtForm::Load before FormLoad runs, so all handlers and command connections exist
// before InitializeForm touches any control.
QWidget* SaveForm::MakeWindow() {
  auto* w = new frmSave;
  Connect(*w);
  ConnectLook(*w);
  commands_->Connect(*w);
  return w;
}

void SaveForm::Connect(frmSave& w) {
  // The user's actions; changes the form makes itself run their handlers
  // directly, with the controls' signals blocked.
  for (int16_t i = 0; i < 4; ++i) {
    // Buttons pass 1-based indexes 1 to 4. ApplyFileMode switches modes only for 1 to 3, so the
    // fourth button only reselects the file name.
    QObject::connect(w.fileModeButtons[i], &QAction::triggered, [this, i] {
      HandleFormEvent(*this, [this, i] { Toolbar1_ButtonClick(static_cast<int16_t>(i + 1)); });
    });
  }
  // Each button's objectName is the key Toolbar_ButtonClick receives, captured once when the
  // connection is made.
  for (QAction* button :
       {w.btnLink, w.btnAdd, w.btnDelete, w.btnExcel, w.btnWord, w.btnPowerPoint}) {
    const std::string key = button->objectName().toStdString();
    QObject::connect(button, &QAction::triggered, [this, key] {
      HandleFormEvent(*this, [this, key] { Toolbar_ButtonClick(key); });
    });
  }
  QObject::connect(w.lstCategory, &QListWidget::currentRowChanged,
                   [this](int) { HandleFormEvent(*this, [this] { lstCategory_Click(); }); });
  // Qt passes the new current item, which may be null when the current item is cleared; the
  // previous item is ignored.
  QObject::connect(w.lstWorkbook, &QTreeWidget::currentItemChanged,
                   [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                     HandleFormEvent(*this, [this, item] { lstWorkbook_ItemClick(item); });
                   });
  QObject::connect(w.lstWorkbook, &QTreeWidget::itemSelectionChanged,
                   [this] { HandleFormEvent(*this, [this] { lstWorkbook_SelectionChanged(); }); });
  QObject::connect(w.lstWorkbook, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem*, int) {
    HandleFormEvent(*this, [this] { lstWorkbook_DblClick(); });
  });
  // activated fires only on the user's choice, not on setCurrentIndex, so the form's own changes
  // to the user box never reach cboUser_Click through this signal.
  QObject::connect(w.cboUser, &QComboBox::activated,
                   [this](int) { HandleFormEvent(*this, [this] { cboUser_Click(); }); });
  ConnectUsers(w);
  QObject::connect(w.txtWorkbook, &QLineEdit::textChanged, [this](const QString&) {
    HandleFormEvent(*this, [this] { txtWorkbook_Change(); });
  });
  // Index 0 is OK and 1 is Cancel. The Open and Exit menu entries below reuse these two handlers.
  for (int i = 0; i < 2; ++i) {
    QObject::connect(w.cmdOkCancel[i], &QPushButton::clicked,
                     [this, i] { HandleFormEvent(*this, [this, i] { cmdOkCancel_Click(i); }); });
  }
  // The button and the menu entry go through RequestRefresh; the direct btnRefresh_Click call sits
  // only inside refreshRequests_.
  QObject::connect(w.btnRefresh, &QPushButton::clicked,
                   [this] { HandleFormEvent(*this, [this] { RequestRefresh(); }); });
  QObject::connect(w.cmdExplore, &QPushButton::clicked,
                   [this] { HandleFormEvent(*this, [this] { cmdExplore_Click(); }); });
  QObject::connect(w.mnuOpen, &QAction::triggered,
                   [this] { HandleFormEvent(*this, [this] { cmdOkCancel_Click(0); }); });
  QObject::connect(w.mnuExit, &QAction::triggered,
                   [this] { HandleFormEvent(*this, [this] { cmdOkCancel_Click(1); }); });
  QObject::connect(w.mnuRefresh, &QAction::triggered,
                   [this] { HandleFormEvent(*this, [this] { RequestRefresh(); }); });
  QObject::connect(w.mnuHelpTopics, &QAction::triggered,
                   [this] { HandleFormEvent(*this, [this] { DoHelp(); }); });
  // Esc presses Cancel in the dialogs.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &w);
  // The stand-alone window ignores Esc, so it never closes itself through Cancel.
  QObject::connect(escape, &QShortcut::activated, [this] {
    if (!standAlone_) HandleFormEvent(*this, [this] { cmdOkCancel_Click(1); });
  });
  // Category menu entries pass 0-based indexes 0 to 2.
  for (int i = 0; i < 3; ++i) {
    QObject::connect(w.mnuCategory[i], &QAction::triggered,
                     [this, i] { HandleFormEvent(*this, [this, i] { mnuCategory_Click(i); }); });
  }
}

// The Session's 0-based file mode, also used directly as an index into fileModeButtons. Raises
// when there is no owner or the owner has no Session.
int16_t SaveForm::FileMode() const {
  if (!owner_ || !owner_->Session()) RaiseRuntimeError(kObjectVariableNotSet);
  return static_cast<int16_t>(owner_->Session()->FileMode());
}

std::string SaveForm::Home() const {
  if (!owner_) RaiseRuntimeError(kObjectVariableNotSet);
  return owner_->HomeDirectory();
}

// The OK and Cancel buttons, the name box and its label are shown or hidden together. The
// stand-alone window hides them and the dialogs show them.
void SaveForm::FileModeVisible(bool visible) {
  frmSave& w = window();
  w.cmdOkCancel[0]->setVisible(visible);
  w.cmdOkCancel[1]->setVisible(visible);
  w.txtWorkbook->setVisible(visible);
  w.lblName->setVisible(visible);
}

void SaveForm::FormLoad() {
  // The message pump and the desktop registration are set before initialising, so they stay in
  // place even when InitializeForm fails.
  office::SetMessagePump(ProcessWindowMessages);
  office::RegisterDesktopWindow(Ref<Dispatch>(this));
  // A failed initialisation is reported, not rethrown, so Load keeps the form loaded.
  // initializing_ is reset here because the reset near the end of InitializeForm was skipped.
  try {
    InitializeForm();
  } catch (...) {
    initializing_ = false;
    services::ShowMessage({CurrentError().description(), "Brevora", services::MsgButtons::Ok,
                           services::MsgIcon::Critical});
  }
  // The stand-alone window registers itself even after a failed initialisation.
  if (standAlone_) RegisterWindow();
}

// Builds the window for its role: stand-alone main window, or Open or Save dialog. It also serves
// as a late-bound method, so it can be run again on a loaded form.
void SaveForm::InitializeForm() {
  frmSave& w = window();
  // Holds building_ true for the whole call and resets it on every exit, exceptions included.
  struct Building {
    bool& flag;
    explicit Building(bool& f) : flag(f) { flag = true; }
    ~Building() { flag = false; }
  } building(building_);
  initializing_ = true;
  // Held true until just before LoadUsers, so user-list work asked for earlier can tell the list
  // is not filled yet.
  usersPending_ = true;
  Utility::DoLocalizeControls(w);
  InitializeLook();

  // The owner is checked only after localising and the look, so a missing owner raises with those
  // already applied.
  if (!owner_) RaiseRuntimeError(kObjectVariableNotSet);
  TabrelPC& app = *owner_;
  // Only the first three mode buttons depend on an installed program; the fourth is never disabled
  // here.
  installed[0] = app.InstalledTabulyn();
  installed[1] = app.InstalledScrivane();
  installed[2] = app.InstalledSlidora();
  for (int i = 0; i < 3; ++i) {
    if (!installed[i]) w.fileModeButtons[i]->setEnabled(false);
  }

  const int16_t mode = FileMode();
  // A mode without a view leaves the buttons, tooltips, columns and name limit as they were.
  if (const std::optional<FileModeView> view = FileModeViewOf(mode)) {
    w.fileModeButtons[mode]->setChecked(true);
    w.btnAdd->setToolTip(ToQt(view->addTip));
    w.btnDelete->setToolTip(ToQt(view->deleteTip));
    w.SetColumns(view->column1, true);
    w.txtWorkbook->setMaxLength(view->nameMaximum);
    w.cmdOptions->setVisible(OptionsVisible(standAlone_, mode));
    // The Office button of the mode only, as every later switch leaves them.
    w.btnExcel->setEnabled(view->excel);
    w.btnWord->setEnabled(view->word);
    w.btnPowerPoint->setEnabled(view->powerPoint);
  }

  const RoleView role = RoleViewOf(standAlone_, role_ == kSave, mode, app.ApplicationTitle());
  SetCaption(role.caption);
  w.Toolbar1->setVisible(role.fileModeBar);
  w.cmdOkCancel[0]->setText(ToQt(role.okCaption));
  // The Save role hides the template box here. In a dialog, role.openAsTemplate decides its
  // visibility again below.
  if (role_ == kSave) w.cbxOpenAsTemplate->hide();

  if (standAlone_) {
    FileModeVisible(false);
    w.btnAdd->setEnabled(true);
    w.btnDelete->setEnabled(true);
  } else {
    // Falls back to a "Workbook" column when the mode has no view.
    const std::optional<FileModeView> view = FileModeViewOf(mode);
    w.SetColumns(view ? view->column1 : std::string("Workbook"), false);
    // Disables all six buttons. ApplyFileMode then re-enables Word, Excel and PowerPoint from the
    // mode's view, so Link, Add and Delete stay off in dialogs.
    for (QAction* button :
         {w.btnLink, w.btnAdd, w.btnDelete, w.btnWord, w.btnExcel, w.btnPowerPoint}) {
      button->setEnabled(false);
    }
    FileModeVisible(true);
    w.cmdOkCancel[1]->setText(QStringLiteral("Cancel"));
    w.cbxOpenAsTemplate->setVisible(role.openAsTemplate);
    w.picOutlook->hide();
    // The dialog drops the Outlook bar and status bar and shrinks the window by a fixed amount in
    // twips, converted to pixels.
    w.Picture2->setFixedHeight(1000 / kTwipsPerPixel);
    w.StatusBar1->hide();
    w.resize(w.width(), w.height() - 800 / kTwipsPerPixel);
    ApplyFileMode(static_cast<int16_t>(mode + 1));
  }

  // Runs the name handler once for the name box's current state.
  txtWorkbook_Change();
  usersPending_ = false;
  LoadUsers();
  // The Save dialog starts with an empty name, cleared after the users are loaded.
  if (!standAlone_ && role_ == kSave) w.txtWorkbook->clear();

  // Never smaller than its controls need in this role (a stored or default
  // placement narrower than that would cut the lists at the window's edge).
  w.ensurePolished();
  // The size hint counts only after polishing, and expandedTo keeps any larger minimum already
  // set.
  w.setMinimumSize(w.minimumSize().expandedTo(w.minimumSizeHint()));

  Utility::CenterForm(w);
  w.raise();

  // With a custom home directory, no user applies: the box is emptied without signals, disabled,
  // and its handler is run directly.
  if (app.IsCustomHomeDirectory()) {
    {
      const QSignalBlocker quiet(w.cboUser);
      w.cboUser->setCurrentIndex(-1);
    }
    w.cboUser->setEnabled(false);
    w.lblUser->setEnabled(false);
    cboUser_Click();
  }
  if (!standAlone_) PreselectRequestedFile();

  // Cleared before FinishLook, so the look is finished as for a built window.
  initializing_ = false;
  FinishLook();

  if (standAlone_) {
    RestoreWindowPlacement();
    // LastFileMode holds the 1-based button written by SaveWindowPlacement. "0" is read when
    // nothing is stored.
    const std::string stored = registry::GetSetting(kProgram, "General", "LastFileMode", "0");
    if (const std::optional<int16_t> button =
            StartFileModeButton(stored, installed, app.ApplicationTitle())) {
      w.lstWorkbook->clear();
      w.lstWorkbook->repaint();
      // Pending events may include a close. Unloading clears owner_, which ApplyFileMode needs, so
      // the switch is skipped once the form is gone.
      ProcessWindowMessages();
      if (!IsLoaded()) return;  // closed while its messages ran
      w.fileModeButtons[*button - 1]->setChecked(true);
      Toolbar1_ButtonClick(*button);
      w.Toolbar1->repaint();
    }
  }
}

// Stored values are passed as text, and RestoredPlacement combines them with the current geometry
// and the screens.
void SaveForm::RestoreWindowPlacement() {
  frmSave& w = window();
  const StoredPlacement stored{registry::GetSetting(kProgram, "WindowSize", "Top", "0"),
                               registry::GetSetting(kProgram, "WindowSize", "Left", "0"),
                               registry::GetSetting(kProgram, "WindowSize", "Width", "9300"),
                               registry::GetSetting(kProgram, "WindowSize", "Height", "0")};
  std::vector<TwipRect> screens;
  // The primary screen goes first and each other screen follows once.
  if (QScreen* primary = QGuiApplication::primaryScreen())
    screens.push_back(Twips(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen())
      screens.push_back(Twips(screen->availableGeometry()));
  }
  const TwipRect placed = RestoredPlacement(stored, Twips(w.geometry()), screens);
  // Twips back to pixels by integer division, so fractions of a pixel are dropped.
  w.setGeometry(static_cast<int>(placed.left / kTwipsPerPixel),
                static_cast<int>(placed.top / kTwipsPerPixel),
                static_cast<int>(placed.width / kTwipsPerPixel),
                static_cast<int>(placed.height / kTwipsPerPixel));
}

void SaveForm::SaveWindowPlacement() {
  frmSave& w = window();
  // Only the normal state is stored, so a maximised or full-screen size never replaces the normal
  // placement.
  if (!w.isMinimized() && !w.isMaximized() && !w.isFullScreen()) {
    const QRect r = w.geometry();
    registry::SaveSetting(kProgram, "WindowSize", "Top",
                          std::to_string(int64_t{r.y()} * kTwipsPerPixel));
    registry::SaveSetting(kProgram, "WindowSize", "Left",
                          std::to_string(int64_t{r.x()} * kTwipsPerPixel));
    registry::SaveSetting(kProgram, "WindowSize", "Width",
                          std::to_string(int64_t{r.width()} * kTwipsPerPixel));
    registry::SaveSetting(kProgram, "WindowSize", "Height",
                          std::to_string(int64_t{r.height()} * kTwipsPerPixel));
  }
  // Written 1-based. When none of the first three buttons is checked, the last mode is left as
  // stored.
  if (const std::optional<int16_t> mode = ShownFileMode()) {
    registry::SaveSetting(kProgram, "General", "LastFileMode", std::to_string(*mode + 1));
  }
}

void SaveForm::RegisterWindow() {
  frmSave& w = window();
  try {
    // The entry carries the window's class, its caption and one button; other programs find the
    // window through it.
    registration_ = std::make_unique<WindowRegistration>(
        w, kMainWindowClass, Caption(),
        std::vector<WindowRegistration::Button>{{kButtonClass, "Refresh", w.btnRefresh}});
    // Keeps the entry's title in step with the caption in the code page. The callback checks
    // registration_ because it stays connected after the entry is reset at unload.
    QObject::connect(&w, &QWidget::windowTitleChanged, [this](const QString& title) {
      if (!registration_) return;
      try {
        registration_->SetTitle(text::Utf8ToCp(title.toStdString()));
      } catch (...) {
        // A title other programs can't hold: they keep finding the old one.
      }
    });
  } catch (...) {
    // Without its entry the window works; only other programs can't find it.
    services::ShowMessage({CurrentError().description(), "Brevora", services::MsgButtons::Ok,
                           services::MsgIcon::Critical});
  }
}

// QtForm::Unload ignores any exception from here. The steps after the try still run when saving
// fails, while an exception from NotifyFinished onward skips the remaining steps.
void SaveForm::FormUnload() {
  if (standAlone_) {
    try {
      SaveWindowPlacement();
      SetTheme(iTheme);
    } catch (...) {
      // The placement is a convenience: the window closes regardless.
    }
    // Only the stand-alone window tells its host that it is finished: closing
    // an Open or Save dialog must not end the program that asked for it.
    if (owner_) owner_->NotifyFinished();
  }
  // The entry for other programs and the desktop registration go before owner_ is dropped, while
  // the window still exists.
  HideWait(true);
  registration_.reset();
  office::UnregisterDesktopWindow(Ref<Dispatch>(this));
  owner_ = nullptr;
}

// The close box, Alt+F4 and close() all act as Cancel. Whether the window then goes depends on
// cmdOkCancel_Click.
void SaveForm::QueryClose() { cmdOkCancel_Click(1); }

// Returns the first checked button among the first three, 0-based, or nothing while unloaded or
// when none of them is checked.
std::optional<int16_t> SaveForm::ShownFileMode() const {
  const QWidget* w = Window();
  if (!w) return std::nullopt;
  const frmSave& s = *static_cast<const frmSave*>(w);
  for (int16_t i = 0; i < 3; ++i) {
    if (s.fileModeButtons[i]->isChecked()) return i;
  }
  return std::nullopt;
}

void SaveForm::Toolbar1_ButtonClick(int16_t index) { ApplyFileMode(index); }

// Drag state is reset for every index. Only 1 to 3 switch the Session's mode, the buttons, the
// columns, the name limit and the help file that DoHelp later reads.
void SaveForm::ApplyFileMode(int16_t index) {
  frmSave& w = window();
  listDragSourceIndex = -1;
  listDragFlag = false;
  if (index >= 1 && index <= 3) {
    const int16_t mode = static_cast<int16_t>(index - 1);
    owner_->SetFileMode(mode);
    const FileModeView view = *FileModeViewOf(mode);
    w.fileModeButtons[mode]->setChecked(true);
    w.btnAdd->setToolTip(ToQt(view.addTip));
    w.btnDelete->setToolTip(ToQt(view.deleteTip));
    w.btnWord->setEnabled(view.word);
    w.btnExcel->setEnabled(view.excel);
    w.btnPowerPoint->setEnabled(view.powerPoint);
    w.cmdOptions->setVisible(OptionsVisible(standAlone_, mode));
    w.SetColumns(view.column1, standAlone_);
    core::Module().gHelpFile = view.helpFile;
    w.txtWorkbook->setMaxLength(view.nameMaximum);
  }
  SelectFileName();
}

// Help comes from the role and the help file set by the last mode switch. A failure is shown as
// information and never raised.
void SaveForm::DoHelp() {
  try {
    const RoleHelp help = HelpOf(standAlone_, role_, core::Module().gHelpFile);
    services::ShowHelp({help.file, help.command, help.data});
  } catch (...) {
    services::ShowMessage({CurrentError().description(), "Brevora", services::MsgButtons::Ok,
                           services::MsgIcon::Information});
  }
}

// The window's late-bound members: its properties, the methods the
// application object and the tests call, and those of the look (banner,
// drawing, theme).
const MemberTable<SaveForm>& SaveForm::Members() {
  using F = SaveForm;
  // Built once, on first use. Entries are name, call kind and handler. A trailing number is the
  // count of arguments the handler reads, and entries without one read none.
  static const MemberTable<SaveForm> table{
      {"FileName", CallKind::Get, [](F& f, Args) { return Variant(f.fileName_); }},
      {"FileName", CallKind::Let,
       [](F& f, Args a) {
         f.fileName_ = CStr(a[0]);
         // A file name given before load is also kept as the requested file, which dialogs
         // preselect during InitializeForm.
         if (!f.IsLoaded()) f.requestedFile_ = f.fileName_;
       }},
      {"SaveMode", CallKind::Get, [](F& f, Args) { return Variant(f.SaveMode()); }},
      {"SaveMode", CallKind::Let, [](F& f, Args a) { f.SetSaveMode(CBool(a[0])); }},
      {"StandAlone", CallKind::Get, [](F& f, Args) { return Variant(f.standAlone_); }},
      {"StandAlone", CallKind::Let, [](F& f, Args a) { f.standAlone_ = CBool(a[0]); }},
      {"OpenAsTemplate", CallKind::Get, [](F& f, Args) { return Variant(f.openAsTemplate_); }},
      {"OpenAsTemplate", CallKind::Let, [](F& f, Args a) { f.openAsTemplate_ = CBool(a[0]); }},
      {"oTabrelPC", CallKind::Get, [](F& f, Args) { return Variant(Ref<Dispatch>(f.owner_)); }},
      {"oTabrelPC", CallKind::Set,
       [](F& f, Args a) {
         Ref<TabrelPC> owner;
         // Nothing clears the owner, a non-object raises kObjectRequired, and an object that is
         // not a TabrelPC raises kTypeMismatch. Each outcome then passes through SetOwner.
         if (!a[0].IsObject()) RaiseRuntimeError(kObjectRequired);
         if (a[0].AsObject()) {
           owner = RefCast<TabrelPC>(a[0].AsObject());
           if (!owner) RaiseRuntimeError(kTypeMismatch);
         }
         f.SetOwner(std::move(owner));
       }},
      {"btnRefresh", CallKind::Get,
       [](F& f, Args) {
         // While unloaded, the returned control wraps no button.
         return Variant(
             Ref<Dispatch>(MakeRef<ButtonControl>(f.IsLoaded() ? f.window().btnRefresh : nullptr)));
       }},
      {"FileModeVisible", CallKind::Method, [](F& f, Args a) { f.FileModeVisible(CBool(a[0])); },
       1},
      {"InitializeForm", CallKind::Method, [](F& f, Args) { f.InitializeForm(); }},
      {"Refresh1", CallKind::Method, [](F& f, Args) { f.Refresh1(); }},
      {"CurrentCategory", CallKind::Method,
       [](F& f, Args) { return Variant(f.CurrentCategory()); }},
      {"BringFileIn", CallKind::Method, [](F& f, Args a) { f.commands_->BringFileIn(CStr(a[0])); },
       1},
      {"InitWorkbooks", CallKind::Method,
       [](F& f, Args a) { f.InitWorkbooks(CStr(a[0]), CBool(a[1])); }, 2},
      {"ShowAllCategories", CallKind::Method, [](F& f, Args) { f.ShowAllCategories(); }},
      {"DoHelp", CallKind::Method, [](F& f, Args) { f.DoHelp(); }},
      {"SelectFileName", CallKind::Method, [](F& f, Args) { f.SelectFileName(); }},
      {"LoadAdGraphic", CallKind::Method, [](F& f, Args) { f.LoadAdGraphic(); }},
      {"DrawBanner", CallKind::Method, [](F& f, Args) { f.DrawBanner(); }},
      {"DrawCategoryFrame", CallKind::Method, [](F& f, Args) { f.DrawCategoryFrame(); }},
      {"DrawOutlookBar", CallKind::Method, [](F& f, Args) { f.DrawOutlookBar(); }},
      {"DrawToolbar", CallKind::Method, [](F& f, Args) { f.DrawToolbar(); }},
      {"EditFileProperties", CallKind::Method, [](F& f, Args) { f.EditFileProperties(); }},
      {"DownloadComplete", CallKind::Method,
       [](F& f, Args a) { f.DownloadComplete(CStr(a[1]), CBool(a[2])); }, 3},
      // The three colour parts are handed back by reference.
      {"LongToRGB", CallKind::Method,
       [](F&, Args a) {
         // The red, green and blue parts are written back into the second, third and fourth
         // arguments.
         const Rgb rgb = LongToRGB(CLng(a[0]));
         a[1] = Variant(rgb.red);
         a[2] = Variant(rgb.green);
         a[3] = Variant(rgb.blue);
       },
       4},
      {"IsBannerEnabled", CallKind::Method,
       [](F& f, Args) { return Variant(f.IsBannerEnabled()); }},
      {"GetTheme", CallKind::Method, [](F& f, Args) { return Variant(f.GetTheme()); }},
      {"SetTheme", CallKind::Method, [](F& f, Args a) { f.SetTheme(CInt(a[0])); }, 1}};
  return table;
}

// Reached for every member except caption, tag and visible, which QtForm::Invoke handles first;
// name lookup and checks are left to the member table.
Variant SaveForm::InvokeMember(std::string_view name, CallKind kind, Args args) {
  return Members().Invoke(*this, name, kind, args);
}

}  // namespace brevora::frontend::forms
