#include "frontend/show_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
      Ref<Form> form = forms->Create("frmNewCategory");
      // Marks left over from an earlier showing do not count.
      form->SetDialogCancelled(!c.cancelled);
      form->SetDialogAborted(true);
      auto& fake = static_cast<RecordingForm&>(*form);
      fake.onLoad = [&](RecordingForm& f) {
        EXPECT_FALSE(f.DialogAborted());
        f.SetDialogAborted(c.abortLoad);
      };
      fake.onModal = [&](RecordingForm& f) { f.SetDialogCancelled(c.cancelledByUser); };
      forms->ClearLog();
      Utility::ShowDialog(*form);
      EXPECT_EQ(forms->Log(), c.log) << c.name;
      EXPECT_EQ(form->DialogCancelled(), c.cancelled) << c.name;
    });
  }
}

}  // namespace
}  // namespace brevora::frontend
