/*
 * Checks ShowDialog in three cases: the user confirms, the user cancels, and the load itself asks
 * to abort. Each case records the form's calls and the module's cancelled flag on a fresh fake
 * form factory inside core::OnFreshThread.
 */
#include "frontend/show_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/module_state.h"
#include "core/on_fresh_thread.h"
#include "frontend/testing/frontend_test_support.h"

namespace brevora::frontend {
namespace {

using ::testing::ElementsAre;
using testing::RecordingForm;

TEST(ShowDialog, ShowsModallyUnlessTheLoadAborts) {
  const struct {
    const char* name;
    bool abortLoad;
    bool cancelledByUser;
    std::vector<std::string> log;
    bool cancelled;
  } cases[] = {
      {"OK",
       false,
       false,
       {"frmNewCategory.Load", "frmNewCategory.Show(modal)", "frmNewCategory.Unload"},
       false},
      {"Cancel",
       false,
       true,
       {"frmNewCategory.Load", "frmNewCategory.Show(modal)", "frmNewCategory.Unload"},
       true},
      {"load aborted", true, false, {"frmNewCategory.Load", "frmNewCategory.Unload"}, true},
  };
  for (const auto& c : cases) {
    core::OnFreshThread([&] {
      test::FakeForms forms;
      core::ModuleState& module = core::Module();
      // Flags left over from an earlier dialog do not count.
      module.gDialogCancelled = !c.cancelled;
      // True before the call so the check in onLoad shows that ShowDialog cleared the abort mark
      // before Load ran.
      module.gDialogAbort = true;
      Ref<Form> form = forms->Create("frmNewCategory");
      auto& fake = static_cast<RecordingForm&>(*form);
      fake.onLoad = [&](RecordingForm&) {
        // The mark must already be false here; the case then decides whether this load aborts.
        EXPECT_FALSE(module.gDialogAbort);
        module.gDialogAbort = c.abortLoad;
      };
      // Runs only while the form is shown modally, so in the aborted case the user's answer never
      // applies.
      fake.onModal = [&](RecordingForm&) { module.gDialogCancelled = c.cancelledByUser; };
      forms->ClearLog();
      Utility::ShowDialog(*form);
      // ShowDialog calls Unload itself only when the load aborted, so the Unload after Show(modal)
      // in the other cases is logged by the form's own close.
      EXPECT_EQ(forms->Log(), c.log) << c.name;
      // In the aborted case cancelled comes out true even though onModal never ran.
      EXPECT_EQ(module.gDialogCancelled, c.cancelled) << c.name;
    });
  }
}

}  // namespace
}  // namespace brevora::frontend
