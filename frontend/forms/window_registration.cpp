/*
 * Registers a Qt window in a window directory under a class name, a title and its child buttons,
 * and carries out the messages posted to that entry on the window's own thread. The constructor
 * builds the directory entry, keeps each button's widget beside its class and caption, and watches
 * the entry's descriptor with a socket notifier, so the event loop calls HandleMessages when
 * messages are waiting. HandleMessages drains the pending messages one by one into Handle, which
 * brings the window forward, minimizes it, retitles it, or clicks a matching button.
 */
#include "frontend/forms/window_registration.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSocketNotifier>
#include <QString>

#include "platform/text/case.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::forms {
namespace {

// Keeps only each button's class and caption for the directory entry; the widgets stay out of it.
std::vector<windows::ChildButton> ChildButtons(
    const std::vector<WindowRegistration::Button>& buttons) {
  std::vector<windows::ChildButton> children;
  for (const auto& b : buttons) children.push_back({b.windowClass, b.caption});
  return children;
}

}  // namespace

WindowRegistration::WindowRegistration(QWidget& window, std::string windowClass, std::string title,
                                       std::vector<Button> buttons)
    : window_(&window), entry_(std::move(windowClass), std::move(title), ChildButtons(buttons)) {
  // Pairs each button's class and caption with its widget; Handle skips a pair whose widget is
  // null.
  for (const auto& b : buttons)
    buttons_.emplace_back(windows::ChildButton{b.windowClass, b.caption}, b.button);
  // entry_ is already built in the initializer list, so its descriptor is valid here.
  notifier_ = std::make_unique<QSocketNotifier>(entry_.fd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { HandleMessages(); });
}

WindowRegistration::~WindowRegistration() = default;

void WindowRegistration::HandleMessages() {
  entry_.HandlePending([this](const windows::WindowMessage& message) { Handle(message); });
}

void WindowRegistration::Handle(const windows::WindowMessage& message) {
  if (!window_) return;
  switch (message.kind) {
    case windows::WindowMessage::Kind::Activate:
      // show alone leaves a minimized window minimized; showNormal restores it first.
      if (window_->isMinimized()) window_->showNormal();
      window_->show();
      window_->raise();
      window_->activateWindow();
      // A box the window is waiting on stays in front of it: raised over its
      // own box, the window would hide the one thing that takes input.
      if (QWidget* box = QApplication::activeModalWidget(); box && box != window_) {
        box->raise();
        box->activateWindow();
      }
      break;
    case windows::WindowMessage::Kind::Minimize:
      window_->showMinimized();
      break;
    case windows::WindowMessage::Kind::Title:
      // Message text arrives in the code page and is turned into UTF-8 for Qt.
      window_->setWindowTitle(QString::fromStdString(text::CpToUtf8(message.text)));
      break;
    case windows::WindowMessage::Kind::Click:
      // The directory only hands over clicks on registered buttons.
      for (auto& [child, button] : buttons_) {
        // Class and caption are compared without regard to case, so a click on "REFRESH" reaches
        // the button registered as "Refresh"; only the first match is clicked.
        if (button && text::LCase(child.windowClass) == text::LCase(message.childClass) &&
            text::LCase(child.caption) == text::LCase(message.caption)) {
          button->click();
          break;
        }
      }
      break;
  }
}

}  // namespace brevora::frontend::forms
