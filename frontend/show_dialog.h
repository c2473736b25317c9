#pragma once
// Utility.ShowDialog: how every modal dialog of the front end is shown. The
// result travels in the form itself (Form::DialogCancelled) and in the dialog's
// own properties, which stay readable after it has been unloaded.
#include "frontend/form.h"

namespace brevora::frontend::Utility {

// Clears the form's cancelled and aborted marks and loads it. When its load
// marked it aborted the dialog can't run: it is marked cancelled and unloaded
// unseen. Otherwise it is shown modally; the call returns when it closes.
// Errors of the load or the show are raised.
void ShowDialog(Form& form);

}  // namespace brevora::frontend::Utility
