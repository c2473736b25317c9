/*
 * Main window of the picture album editor: it builds the menus, the file list, the preview and the
 * Picture Info frame, wires their signals to the handler methods, and keeps every control in step
 * with album_. Each handler changes album_ first and then redraws from it: RebuildList refills the
 * list in entry order, ShowCurrent shows the current entry's preview and refills the title and
 * number controls, and Form_Resize lays the controls out and draws the held picture shown_ fitted
 * to the preview. The flag filling_ and QSignalBlocker keep the window's own changes to controls
 * from coming back as user edits. Handlers that can fail run inside Guarded, which reports any
 * error in a message box.
 */
#include "album/app/ab_main.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "album/album_presentation.h"
#include "album/app/about_box.h"
#include "album/app/album_file_list.h"
#include "album/app/dib_qimage.h"
#include "album/app/picture_box.h"
#include "album/image_pipeline.h"
#include "platform/error/error.h"
#include "platform/qt/named.h"
#include "platform/services/file_dialog.h"
#include "platform/services/message_box.h"
#include "platform/text/codepage.h"

namespace brevora::album {
namespace {

using services::MsgButtons;
using services::MsgIcon;
using services::MsgResult;

// The window's design size, and the frame's controls, in twips.
constexpr int32_t kFormWidth = 9600;
constexpr int32_t kFormHeight = 7200;
// Applied through setMinimumSize in the constructor, so the layout rules never see a window
// smaller than this.
constexpr int32_t kMinFormWidth = 8400;
constexpr int32_t kMinFormHeight = 6000;
// Left edge shared by the frame and the preview in Form_Resize; at the 15 twips per pixel the
// tests assume, it is 4 pixels.
constexpr int32_t kPreviewLeft = 60;
struct TwipsRect {
  int32_t left, top, width, height;
};
// Fixed positions inside fraPictureInfo, set once in the constructor; only the frame itself moves
// when the window is resized.
constexpr TwipsRect kSlideNumLabel{120, 405, 900, 285};
constexpr TwipsRect kSlideNumCombo{1080, 360, 1200, 345};
constexpr TwipsRect kTitleLabel{120, 945, 900, 285};
constexpr TwipsRect kTitleBox{1080, 900, 3600, 345};

// Integer division drops any remainder, so Twips(Pixels(x)) can be less than x; at 15 twips per
// pixel, kSlideNumCombo becomes 72, 24, 80, 23 pixels.
int Pixels(int32_t twips) { return twips / kTwipsPerPixel; }
int32_t Twips(int pixels) { return pixels * kTwipsPerPixel; }
// Geometry is relative to the parent, so the frame's controls are placed inside fraPictureInfo,
// not the form.
void Place(QWidget* w, int32_t left, int32_t top, int32_t width, int32_t height) {
  w->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}
void Place(QWidget* w, const TwipsRect& r) { Place(w, r.left, r.top, r.width, r.height); }

// Titles are held in the album in a code page, so every title shown in a control passes through
// this conversion to UTF-8.
QString ToQt(const std::string& codePage) {
  return QString::fromStdString(text::CpToUtf8(codePage));
}
// Reverse of ToQt, used when a typed title is stored back into the album.
std::string CodePage(const QString& text) { return text::Utf8ToCp(text.toStdString()); }

using qt::Named;

// The object name lets findChild and the tests locate each action by name.
QAction* MenuItem(QMenu* menu, const char* name, const char* text) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

// The frame's controls are placed here once; the list, frame and preview are placed by
// Form_Resize, which runs at the end after ClearEditor has emptied every control.
AB_Main::AB_Main(std::unique_ptr<PresentationChooser> chooser, QWidget* parent)
    : QMainWindow(parent), chooser_(std::move(chooser)) {
  setObjectName(QStringLiteral("AB_Main"));
  setWindowTitle(QString::fromLatin1(kProgramTitle));

  mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuNew = MenuItem(mnuFile, "mnuNew", "&New");
  mnuOpen = MenuItem(mnuFile, "mnuOpen", "&Open");
  mnuSaveAs = MenuItem(mnuFile, "mnuSaveAs", "Save &As");
  mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  mnuDeleteImage = MenuItem(mnuEdit, "mnuDeleteImage", "&Delete Image");
  mnuAlbum = menuBar()->addMenu(QStringLiteral("&Album"));
  mnuAlbum->setObjectName(QStringLiteral("mnuAlbum"));
  mnuAddImage = MenuItem(mnuAlbum, "mnuAddImage", "&Add Image");
  mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuAbout = MenuItem(mnuHelp, "mnuAbout", "&About");

  auto* form = new QWidget;
  form->setObjectName(QStringLiteral("form"));
  setCentralWidget(form);
  AB_FileListBox = Named<AlbumFileList>("AB_FileListBox", form);
  AB_PicPreview = Named<PictureBox>("AB_PicPreview", form);
  fraPictureInfo = Named<QGroupBox>("fraPictureInfo", QStringLiteral("Picture Info"), form);
  lblSlideNum = Named<QLabel>("lblSlideNum", QStringLiteral("Slide #:"), fraPictureInfo);
  combo_SlideNum = Named<QComboBox>("combo_SlideNum", fraPictureInfo);
  lblTitle = Named<QLabel>("lblTitle", QStringLiteral("Title:"), fraPictureInfo);
  txtBox_SlideTitle = Named<QLineEdit>("txtBox_SlideTitle", fraPictureInfo);
  lblSlideNum->setBuddy(combo_SlideNum);
  lblTitle->setBuddy(txtBox_SlideTitle);
  Place(lblSlideNum, kSlideNumLabel);
  Place(combo_SlideNum, kSlideNumCombo);
  Place(lblTitle, kTitleLabel);
  Place(txtBox_SlideTitle, kTitleBox);

  // Each lambda has this as its context object, so Qt drops the connection when the window is
  // destroyed.
  connect(mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(); });
  connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
  connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
  connect(mnuDeleteImage, &QAction::triggered, this, [this] { mnuDeleteImage_Click(); });
  connect(mnuAddImage, &QAction::triggered, this, [this] { mnuAddImage_Click(); });
  connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });
  // currentRowChanged also fires when code changes the row, which is why RebuildList, AddImage and
  // ClearEditor block the list's signals.
  connect(AB_FileListBox, &QListWidget::currentRowChanged, this,
          [this](int line) { AB_FileListBox_Click(line); });
  connect(AB_FileListBox, &AlbumFileList::filesDropped, this,
          [this](const std::vector<std::string>& paths) { AB_FileListBox_OLEDragDrop(paths); });
  // activated fires only on a user's choice, not on setCurrentIndex, so refilling the combo never
  // moves an entry.
  connect(combo_SlideNum, &QComboBox::activated, this,
          [this](int index) { combo_SlideNum_Click(index); });
  // textEdited, unlike textChanged, does not fire on setText, so showing a title never rewrites
  // it.
  connect(txtBox_SlideTitle, &QLineEdit::textEdited, this,
          [this](const QString& text) { txtBox_SlideTitle_Change(text); });

  setMinimumSize(Pixels(kMinFormWidth), Pixels(kMinFormHeight));
  resize(Pixels(kFormWidth), Pixels(kFormHeight));
  ClearEditor();
  Form_Resize();
}

// The picture library shuts down with library_, the opened pictures' folder
// goes with openedPictures_.
AB_Main::~AB_Main() = default;

// Any exception is turned into an AutomationError through CurrentError and shown; work done before
// the throw is not undone.
void AB_Main::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    ShowError(CurrentError());
  }
}

// For a picture error the library's own message is appended on a new line, unless the description
// already contains it or it is empty.
void AB_Main::ShowError(const AutomationError& error) {
  std::string text = error.description();
  const std::string detail = PictureMessage();
  if (error.number() == kPictureError && !detail.empty() &&
      text.find(detail) == std::string::npos) {
    text += "\r\n" + detail;
  }
  services::ShowCritical(text, kProgramTitle);
}

// Runs outside Guarded and asks nothing: the album is emptied first, then the controls.
void AB_Main::mnuNew_Click() {
  album_.ClearAlbum();
  ClearEditor();
}

void AB_Main::mnuOpen_Click() {
  Guarded([&] {
    // Cleared first so a picture message left by an earlier operation is not appended to this
    // one's error.
    ClearPictureMessage();
    // A false result leaves the list and the controls as they were.
    if (!OpenAlbum(album_, *chooser_, openedPictures_)) return;
    RebuildList();
    ShowCurrent();
  });
}

void AB_Main::mnuSaveAs_Click() {
  Guarded([&] {
    ClearPictureMessage();
    SaveAlbumAs(album_, *chooser_, &shown_);
  });
}

// Without a current entry nothing is asked. After the delete the album picks the new current entry
// (the line before, or the new first line), and RebuildList selects that row.
void AB_Main::mnuDeleteImage_Click() {
  if (!album_.CurrentNode()) return;
  const MsgResult answer = services::ShowMessage(
      {"Really delete current image?", "Delete Image", MsgButtons::YesNo, MsgIcon::Question});
  if (answer != MsgResult::Yes) return;
  album_.DeleteCurrentEntry();
  RebuildList();
  ShowCurrent();
}

void AB_Main::mnuAddImage_Click() {
  Guarded([&] {
    const std::optional<std::string> path = services::ShowFileDialog(
        {services::FileDialogKind::Open, "Select Image to Add...", "", ""});
    // A cancelled dialog returns silently; an unsupported file gets a message and adds nothing.
    if (!path) return;
    if (!IsSupportedImageFile(*path)) {
      services::ShowMessage({"File type is not supported for import.", "Invalid File",
                             MsgButtons::Ok, MsgIcon::None});
      return;
    }
    AddImage(*path);
  });
}

void AB_Main::mnuAbout_Click() {
  frmAbout about(this);
  about.exec();
}

// line is -1 when the list has no current row; Select(-1) leaves no current entry, and ShowCurrent
// then clears the Picture Info.
void AB_Main::AB_FileListBox_Click(int line) {
  if (filling_) return;
  album_.Select(line);
  ShowCurrent();
}

// Unsupported files are skipped without a message; an error on one path ends the loop, and
// pictures added before it stay.
void AB_Main::AB_FileListBox_OLEDragDrop(const std::vector<std::string>& paths) {
  Guarded([&] {
    for (const std::string& path : paths) {
      if (IsSupportedImageFile(path)) AddImage(path);
    }
  });
}

// Combo indexes start at 0 and slide numbers at 1, hence +1. The move can reorder entries, so the
// list is rebuilt; the picture is unchanged, so no new preview is decoded.
void AB_Main::combo_SlideNum_Click(int index) {
  if (filling_ || !album_.CurrentNode()) return;
  album_.MoveCurrentTo(index + 1);
  RebuildList();
  FillSlideNumberCombo();
}

void AB_Main::txtBox_SlideTitle_Change(const QString& text) {
  if (filling_ || !album_.CurrentNode()) return;
  album_.SetCurrentTitle(CodePage(text));
  // The list mirrors Entries in order, so the current entry's row equals Current; only that item
  // is retitled, and item returns null when there is no such row.
  if (QListWidgetItem* item = AB_FileListBox->item(album_.Current())) item->setText(text);
}

void AB_Main::AddImage(const std::string& path) {
  // If the album throws (no number or key left), it does so before the list is touched, so the
  // list and album stay matched.
  const SlideNode& node = album_.AddImage(path);
  auto* item = new QListWidgetItem(ToQt(node.title));
  item->setData(Qt::UserRole, node.uniqueId);
  {
    const QSignalBlocker block(AB_FileListBox);
    // The album appends the new entry last, so appending the item keeps rows equal to entry
    // indexes; the current entry is left as it was.
    AB_FileListBox->addItem(item);
  }
  // The drop-down offers the new number too.
  if (album_.CurrentNode()) FillSlideNumberCombo();
}

// Each item carries the entry's uniqueId under Qt::UserRole; the row is set inside the blocker, so
// no click handler runs, and Current of -1 leaves no row selected.
void AB_Main::RebuildList() {
  const QSignalBlocker block(AB_FileListBox);
  AB_FileListBox->clear();
  for (const SlideNode& node : album_.Entries()) {
    auto* item = new QListWidgetItem(ToQt(node.title));
    item->setData(Qt::UserRole, node.uniqueId);
    AB_FileListBox->addItem(item);
  }
  AB_FileListBox->setCurrentRow(album_.Current());
}

void AB_Main::ShowCurrent() {
  if (!album_.CurrentNode()) {
    ClearPictureInfo();
    return;
  }
  ShowPreview();
  FillSlideNumberCombo();
}

// A file that is not a supported image, or no current entry, leaves nothing held; Form_Resize then
// does the drawing, or leaves the box empty.
void AB_Main::ShowPreview() {
  AB_PicPreview->Clear();
  const SlideNode* node = album_.CurrentNode();
  if (!node || !IsSupportedImageFile(node->fullPath)) {
    shown_.Clear();
  } else {
    // The picture held is kept when it is this one, unchanged.
    try {
      shown_.Decode(node->fullPath);
    } catch (...) {
      shown_.Clear();  // a picture that fails to load shows no preview
    }
  }
  Form_Resize();
}

// For an album opened with numbers 2 and 5, NumberLimit is 5, so the combo lists 1 to 5 and slide
// 5 sits at index 4.
void AB_Main::FillSlideNumberCombo() {
  const SlideNode* node = album_.CurrentNode();
  if (!node) return;
  filling_ = true;
  txtBox_SlideTitle->setText(ToQt(node->title));
  combo_SlideNum->clear();
  // 1 to n, and on to the highest number when an opened album has gaps.
  for (int32_t n = 1; n <= album_.NumberLimit(); ++n) combo_SlideNum->addItem(QString::number(n));
  combo_SlideNum->setCurrentIndex(node->slideNumber - 1);
  filling_ = false;
}

// Leaves album_'s entries alone and only drops the current entry; mnuNew_Click empties the album
// before calling this.
void AB_Main::ClearEditor() {
  album_.Select(-1);
  {
    const QSignalBlocker block(AB_FileListBox);
    AB_FileListBox->clear();
  }
  ClearPictureInfo();
}

void AB_Main::ClearPictureInfo() {
  filling_ = true;
  txtBox_SlideTitle->clear();
  combo_SlideNum->clear();
  shown_.Clear();
  AB_PicPreview->Clear();
  filling_ = false;
}

void AB_Main::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

// The window's size goes into twips for ResizeLayout; the list's top and width and the frame's
// height stay at the design values. The preview is cleared and drawn again on each call, fitted by
// FitPreview to the box's inside, so a failed fit or render leaves it empty.
void AB_Main::Form_Resize() {
  const ResizedLayout l = ResizeLayout(Twips(width()), Twips(height()), kDesign);
  Place(AB_FileListBox, l.listLeft, kDesign.listTop, kDesign.listWidth, l.listHeight);
  Place(fraPictureInfo, kPreviewLeft, l.frameTop, l.previewWidth, kDesign.frameHeight);
  Place(AB_PicPreview, kPreviewLeft, kDesign.previewTop, l.previewWidth, l.previewHeight);

  AB_PicPreview->Clear();
  const DibSection* picture = shown_.Held();
  if (!album_.CurrentNode() || !picture) return;
  const QSize box = AB_PicPreview->InsideSize();
  const std::optional<DibSection> shown = FitPreview(*picture, box.width(), box.height());
  QImage image;
  if (shown && RenderDib(*shown, image)) AB_PicPreview->SetPicture(std::move(image));
}

}  // namespace brevora::album
