/*
 * Reports the modal box over a window and reruns queued work once that box is destroyed.
 */
#include "frontend/forms/box_wait.h"

#include <QApplication>

namespace brevora::frontend::forms {

QWidget* BoxOver(const QWidget& window) {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != &window ? modal : nullptr;
}

void BoxWait::After(QWidget& box, QWidget& window, std::function<void()> then) {
  // A repeat request for a box still waited on connects nothing; QPointer turns null when the box
  // dies, so a later box at the same address is still waited for.
  if (box_ == &box) return;
  box_ = &box;
  QObject::connect(&box, &QObject::destroyed, &window, std::move(then));
}

}  // namespace brevora::frontend::forms
