#pragma once
// What a window does while a modal box is open over it: a modal window other
// than the window itself (a message box, a dialog) holds it, and work that
// would open a box of its own (a refresh that reports, a question) waits, as a
// box opened inside another box's loop stacks over it. BoxOver says whether a
// box holds the window; BoxWait calls its work again once that box is gone
// (its window is destroyed after its loop has returned to the code that
// showed it), once per box however often it is asked.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace brevora::frontend::forms {

// The modal window open over `window`, or null when the window is free.
QWidget* BoxOver(const QWidget& window);

class BoxWait {
 public:
  // Calls `then` once `box` is gone, unless `window` is gone first. Asked
  // again while it waits for the same box, it arranges nothing more.
  void After(QWidget& box, QWidget& window, std::function<void()> then);

 private:
  QPointer<QWidget> box_;
};

}  // namespace brevora::frontend::forms
