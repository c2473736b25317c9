/*
 * Clears the form's two marks, loads it, then shows it modally unless loading marked it aborted.
 */
#include "frontend/show_dialog.h"

namespace brevora::frontend::Utility {

void ShowDialog(Form& form) {
  form.SetDialogCancelled(false);
  form.SetDialogAborted(false);
  form.Load();
  if (form.DialogAborted()) {
    form.SetDialogCancelled(true);
    form.Unload();
    return;
  }
  form.Show(/*modal=*/true);
}

}  // namespace brevora::frontend::Utility
