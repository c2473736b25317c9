// The window entry points of the application object, on the recording form
// factory: what is set on frmSave and in which order, reuse and activation of
// main windows, the modal results, and errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <string>
#include <vector>

#include "core/module_state.h"
#include "core/on_fresh_thread.h"
#include "core/session.h"
#include "core/testing/users_test_support.h"
#include "frontend/tabrel_pc.h"
#include "frontend/testing/frontend_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/fs/files.h"
#include "platform/windows/window_directory.h"
#include "testing/temp_home.h"

namespace brevora::frontend {
namespace {

using core::OnFreshThread;
using test::ErrorOf;
using test::FakeForms;
using test::RecordedMessages;
using ::testing::ElementsAre;
using testing::RecordingForm;

// The host's callback object: counts its Finished calls, and may fail them.
class Host : public Dispatchable<Host> {
 public:
  // Incremented on every Finished call, before any failure is raised, so the count includes calls
  // whose error NotifyFinished drops.
  int finished = 0;
  // When set, Finished raises error 5 after counting. This checks that NotifyFinished swallows the
  // host's error.
  bool fail = false;
  static const MemberTable<Host>& Members() {
    // Late-bound calls reach Host only through this table. NotifyFinished calls "Finished" by name
    // as a method with no arguments.
    static const MemberTable<Host> table{{"Finished", CallKind::Method, [](Host& h, Args) {
                                            ++h.finished;
                                            if (h.fail) RaiseError(5, "Host", "host failure");
                                          }}};
    return table;
  }
};

// A main window of another program (or this one) in the window directory.
windows::RegisteredWindow MainWindowNamed(const std::string& title) {
  // Uses the same window class that TabrelPC searches for, so windows::Find with this title
  // returns this window. Activate and Minimize messages posted to it can be read back with
  // Received.
  return windows::RegisteredWindow("ThunderRT5Form", title,
                                   {{"ThunderRT5CommandButton", "Refresh"}});
}

// Returns the messages posted to `window` so far without blocking. poll with a zero timeout checks
// its descriptor, and pending messages are drained only when it is readable. An empty vector means
// nothing was posted.
std::vector<windows::WindowMessage> Received(windows::RegisteredWindow& window) {
  std::vector<windows::WindowMessage> messages;
  pollfd p{window.fd(), POLLIN, 0};
  if (poll(&p, 1, 0) == 1) {
    window.HandlePending([&](const windows::WindowMessage& m) { messages.push_back(m); });
  }
  return messages;
}

TEST(DoOpenStandAloneEX, SetsUpTheMainWindowThenImportsTheFile) {
  // On disk the file is named Budget.tbr. The command below spells it differently, to check that
  // the stored case is restored.
  const std::string file = testing::MakeTempDir("in") + "/Budget.tbr";
  fs::AtomicWrite(file, std::string_view("2"));
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // A non-zero mode is set first, so the check below shows that OpenStandAlone switches the mode
    // itself.
    app->Session()->SetFileMode(2);
    Ref<Host> host = MakeRef<Host>();
    // Quotes are dropped and the last component takes the name on disk.
    std::string lowerCase = file;
    // "Budget.tbr" is 10 characters. Replacing the last 10 gives the same path ending in
    // budget.TBR, yet BringFileIn must still receive `file` as stored.
    lowerCase.replace(lowerCase.size() - 10, 10, "budget.TBR");
    // The path is quoted, as on a command line.
    app->DoOpenStandAloneEX("\"" + lowerCase + "\"", host);

    // Order counts here. Every member is set before Load, the window is shown modeless, and the
    // file is imported only after DoEvents.
    EXPECT_THAT(forms->Log(),
                ElementsAre("Create(frmSave)", "frmSave.SaveMode=False", "frmSave.StandAlone=True",
                            "frmSave.oTabrelPC=<object>", "frmSave.Caption=Brevora Desktop",
                            "frmSave.Tag=Brevora Desktop", "frmSave.Load", "frmSave.Show(modeless)",
                            "DoEvents", "frmSave.BringFileIn(" + file + ")"));
    // OpenStandAlone sets the Tabulyn mode, 0 here, whatever mode was set before.
    EXPECT_EQ(app->Session()->FileMode(), 0);
    EXPECT_FALSE(app->Session()->IsServerMode());
    // The module-wide session is now this object's session.
    EXPECT_EQ(core::Module().gSession, app->Session());
    Ref<RecordingForm> window = forms->Created().at(0);
    EXPECT_EQ(window->Property("oTabrelPC"), Variant(Ref<Dispatch>(app)));
    // Unloading removes the window from the loaded forms.
    window->Unload();
  });
}

TEST(DoOpenStandAloneEX, ReusesTheVisibleWindowOfTheSameModeAndCallsFinishedOnce) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    Ref<Host> host = MakeRef<Host>();
    // Each created form calls NotifyFinished when it unloads, standing in for frmSave's own unload
    // handler.
    forms->onCreate = [&](RecordingForm& form) {
      // frmSave tells its owner when the main window unloads.
      form.onUnload = [&](RecordingForm&) { app->NotifyFinished(); };
    };
    app->DoOpenStandAloneEX("", host);
    forms->ClearLog();
    // The second call finds the first window through FindMainWindow, since it is visible and in
    // desktop mode, and reuses it.
    app->DoOpenStandAloneEX("", host);
    // No Create and no Load this time; the same form just gets its members set again and is shown.
    // With no file in the command there is no BringFileIn.
    EXPECT_THAT(forms->Log(),
                ElementsAre("frmSave.SaveMode=False", "frmSave.StandAlone=True",
                            "frmSave.oTabrelPC=<object>", "frmSave.Caption=Brevora Desktop",
                            "frmSave.Tag=Brevora Desktop", "frmSave.Show(modeless)", "DoEvents"));
    EXPECT_EQ(forms->Created().size(), 1u);
    // Reusing the window does not notify the host; only unloading does.
    EXPECT_EQ(host->finished, 0);
    forms->Created().at(0)->Unload();
    EXPECT_EQ(host->finished, 1);
    // A host that fails in Finished does not stop the window from closing.
    host->fail = true;
    // The first window is unloaded, so this call creates a second one, hence Created().at(1).
    app->DoOpenStandAloneEX("", host);
    forms->Created().at(1)->Unload();
    // The call is counted even though Finished raised, because NotifyFinished drops the host's
    // error.
    EXPECT_EQ(host->finished, 2);
  });
}

// Without a main window of its own thread, a main window found by class and
// title (another program's) is brought to the front instead, the server one
// first; no window is made and the file is not imported.
TEST(DoOpenStandAloneEX, ActivatesAnExistingMainWindowAndImportsNothing) {
  // Imports a user registry key before the server switch is used. TellsItsHostWhatItCameTo has no
  // such import and gets the no-server error.
  registry::ImportRegedit(core::test::kRivorOdurovUserKey);
  OnFreshThread([&] {
    FakeForms forms;
    RecordedMessages messages;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // Only a desktop window is registered, so the search for a server title finds nothing and
    // falls through to the desktop title.
    windows::RegisteredWindow desktop = MainWindowNamed("Brevora Desktop");
    // The server switch both names the server and puts the session in server mode. This thread has
    // no window, so the desktop window is activated instead.
    app->DoOpenStandAloneEX("SERVERCONDUIT=\"Main Server\" /tmp/in.tbr", nullptr);
    // No form was created or set up, so the file is not imported.
    EXPECT_TRUE(forms->Log().empty());
    EXPECT_THAT(Received(desktop), ElementsAre(windows::WindowMessage::Activate()));
    EXPECT_TRUE(app->Session()->IsServerMode());
    EXPECT_EQ(app->Session()->RivorOdurovFriendlyName(), "Main Server");
    // The application title follows server mode.
    EXPECT_EQ(app->ApplicationTitle(), "Brevora Server");

    windows::RegisteredWindow server = MainWindowNamed("Brevora Server");
    // Both titles are registered now and the command has no server switch. ActivateExistingWindow
    // still tries the server title first, so the server window is activated and the desktop one
    // gets nothing.
    app->DoOpenStandAloneEX("/tmp/in.tbr", nullptr);
    // Each call resets server mode from its own command line.
    EXPECT_FALSE(app->Session()->IsServerMode());
    EXPECT_THAT(Received(server), ElementsAre(windows::WindowMessage::Activate()));
    EXPECT_TRUE(Received(desktop).empty());
    EXPECT_TRUE(forms->Log().empty());
    // Activating another window is not an error, so no box is shown.
    EXPECT_TRUE(messages->shown().empty());
  });
}

TEST(DoOpenStandAloneEX, ShowsErrorsInsteadOfRaisingThem) {
  OnFreshThread([&] {
    FakeForms forms;
    RecordedMessages messages;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // Every method call on the created form raises, so BringFileIn fails after the window is
    // already shown.
    forms->onCreate = [](RecordingForm& form) {
      form.onMethod = [](RecordingForm&, std::string_view, Args) -> Variant {
        RaiseError(32760, "frmSave.BringFileIn", "Could not import the file.");
      };
    };
    // DoOpenStandAloneEX catches the error and shows it instead of raising it.
    EXPECT_NO_THROW(app->DoOpenStandAloneEX("/tmp/none.tbr", nullptr));
    ASSERT_EQ(messages->shown().size(), 1u);
    // The box shows only the error's description, captioned Brevora, with an OK button and the
    // critical icon.
    EXPECT_EQ(messages->shown()[0],
              (services::Message{"Could not import the file.", "Brevora", services::MsgButtons::Ok,
                                 services::MsgIcon::Critical}));
  });
}

// A host learns what the call came to: its window shown, another one brought
// to the front, or what kept the window from being shown (the server switch
// without a server installed, a window that can't be made), raised for the
// host to tell, and shown by DoOpenStandAloneEX. A file the shown window
// can't import is told in a box; the window is shown all the same.
TEST(DoOpenStandAloneEX, TellsItsHostWhatItCameTo) {
  using Result = TabrelPC::StandAloneResult;
  const std::string noServer =
      "You must install Zizizo RivorOdurov or Palm HotSync Server before using Brevora Server";
  OnFreshThread([&] {
    FakeForms forms;
    RecordedMessages messages;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // OpenStandAlone raises the error to its caller rather than showing it, and no window is made.
    EXPECT_EQ(ErrorOf([&] { app->OpenStandAlone("SERVERCONDUIT=Main", nullptr); }).description(),
              noServer);
    EXPECT_TRUE(forms->Created().empty());
    EXPECT_TRUE(messages->shown().empty());
    // The same command through DoOpenStandAloneEX shows the error in exactly one box.
    app->DoOpenStandAloneEX("SERVERCONDUIT=Main", nullptr);
    EXPECT_TRUE(forms->Created().empty());
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0],
              (services::Message{noServer, "Brevora", services::MsgButtons::Ok,
                                 services::MsgIcon::Critical}));

    // With no window on this thread and none in the directory, a new window is made and shown.
    EXPECT_EQ(app->OpenStandAlone("", nullptr), Result::kShown);
    ASSERT_EQ(forms->Created().size(), 1u);
    forms->Created().at(0)->Unload();

    {
      // While this window is registered, OpenStandAlone reports that it activated another window.
      // The registration ends with the block.
      windows::RegisteredWindow other = MainWindowNamed("Brevora Desktop");
      EXPECT_EQ(app->OpenStandAlone("", nullptr), Result::kActivatedOther);
    }

    // Only BringFileIn fails now. The window still counts as shown, and the import failure goes to
    // a box.
    forms->onCreate = [](RecordingForm& form) {
      form.onMethod = [](RecordingForm&, std::string_view name, Args) -> Variant {
        if (name == "BringFileIn") RaiseError(32760, "frmSave.BringFileIn", "Could not import.");
        return Variant();
      };
    };
    EXPECT_EQ(app->OpenStandAlone("/tmp/none.tbr", nullptr), Result::kShown);
    EXPECT_EQ(messages->shown().back().text, "Could not import.");
    ASSERT_EQ(forms->Created().size(), 2u);
    // The window stays visible after the failed import.
    EXPECT_TRUE(forms->Created().at(1)->Visible());
    forms->Created().at(1)->Unload();

    // Load raising stands for a window that can't be made. The error leaves OpenStandAlone without
    // adding a box.
    forms->onCreate = [](RecordingForm& form) {
      form.onLoad = [](RecordingForm&) { RaiseError(429, "frmSave", "No display is available."); };
    };
    const AutomationError e = ErrorOf([&] { app->OpenStandAlone("", nullptr); });
    EXPECT_EQ(e.number(), 429);
    EXPECT_EQ(e.description(), "No display is available.");
    // Still only the two boxes shown earlier.
    EXPECT_EQ(messages->shown().size(), 2u);
  });
}

TEST(DoOpenStandAloneEX, WithoutWindowsSaysThatNoDisplayIsAvailable) {
  OnFreshThread([&] {
    RecordedMessages messages;
    // With no form factory installed, loading forms from a library that isn't there must fail with
    // error 429.
    const auto previous = InstallFormFactory(nullptr);
    // A library that is not there stands for any machine without the windows.
    const AutomationError e = ErrorOf([] { LoadForms("/nonexistent/libtabrel_forms.so"); });
    EXPECT_EQ(e.number(), 429);
    EXPECT_TRUE(e.description().ends_with("No display is available.")) << e.description();
    // Restores the previous factory for the rest of this thread.
    InstallFormFactory(previous);
  });
}

TEST(DoOpenStandAlone, IsWithdrawn) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // Called late-bound by name with one argument, the way an older host would call it.
    const AutomationError e =
        ErrorOf([&] { CallByName(app, "DoOpenStandAlone", CallKind::Method, "x"); });
    EXPECT_EQ(e.number(), 380);
    EXPECT_EQ(e.source(), "Tabrelpc");
    EXPECT_EQ(e.description(),
              "Depreciated Function.  Please get updated version of Brevora Desktop");
    // No window was touched.
    EXPECT_TRUE(forms->Log().empty());
  });
}

// Calls `member` late-bound with (file, template) by reference.
struct DialogCall {
  Variant result;
  Variant file;
  Variant openAsTemplate;
};
// Invoke takes the arguments by reference. The last two, file and template flag, are read back
// after the call, so at least two arguments are needed.
DialogCall CallOpen(TabrelPC& app, const char* member, std::vector<Variant> args) {
  DialogCall call;
  call.result = app.Invoke(member, CallKind::Method, Args(args));
  call.file = args[args.size() - 2];
  call.openAsTemplate = args.back();
  return call;
}

TEST(GetFileToOpenEX, OkReturnsTheWindowsFileAndTemplateAnswer) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // A desktop main window is registered so it can receive the Minimize message.
    windows::RegisteredWindow desktop = MainWindowNamed("Brevora Desktop");
    forms->onCreate = [](RecordingForm& form) {
      // Stands for the user picking a file, ticking the template box and pressing OK.
      form.onModal = [](RecordingForm& f) {
        f.SetProperty("FileName", Variant("/home/a/tabrel/Unfiled/Plan.tbr"));
        f.SetProperty("OpenAsTemplate", Variant(true));
        f.SetDialogCancelled(false);
      };
    };
    const DialogCall call =
        CallOpen(*app, "GetFileToOpenEX", {Variant(int16_t{0}), Variant("Plan"), Variant(false)});
    EXPECT_EQ(call.result, Variant(true));
    EXPECT_EQ(call.file, Variant("/home/a/tabrel/Unfiled/Plan.tbr"));
    EXPECT_EQ(call.openAsTemplate, Variant(true));
    // Unlike the main window, Load is logged after DoEvents, just before the minimise box is
    // removed. The dialog is unloaded after its modal show.
    EXPECT_THAT(forms->Log(),
                ElementsAre("Create(frmSave)", "frmSave.FileName=Plan", "frmSave.SaveMode=False",
                            "frmSave.StandAlone=False", "frmSave.oTabrelPC=<object>", "DoEvents",
                            "frmSave.Load", "frmSave.RemoveMinimizeBox", "frmSave.Show(modal)",
                            "frmSave.Unload"));
    // The main windows were minimised first, so the dialog is not hidden behind one.
    EXPECT_THAT(Received(desktop), ElementsAre(windows::WindowMessage::Minimize()));
  });
}

TEST(GetFileToOpenEX, CancelReturnsNothing) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    forms->onCreate = [&](RecordingForm& form) {
      form.onModal = [](RecordingForm& f) {
        f.SetProperty("FileName", Variant("/not/this.tbr"));
        f.SetDialogCancelled(true);
      };
    };
    // One open wrapper and one save wrapper; the mode check below shows which mode each one sets.
    for (const char* member : {"GetFileToOpen_Slidora", "GetFileToSave_Scrivane"}) {
      forms->ClearLog();
      const bool open = std::string(member).starts_with("GetFileToOpen");
      // Save wrappers take only the file, while open wrappers also take the template flag.
      std::vector<Variant> args = {Variant("/suggested.pdb")};
      if (open) args.push_back(Variant(true));
      EXPECT_EQ(app->Invoke(member, CallKind::Method, Args(args)), Variant(false)) << member;
      // Cancelling clears the file in place, whatever FileName the window held.
      EXPECT_EQ(args[0], Variant("")) << member;
      if (open) {
        // Cancelling also resets the template flag to false.
        EXPECT_EQ(args[1], Variant(false));
      }
      const std::vector<std::string> log = forms->Log();
      // Looks at the last two log lines: the dialog is unloaded after the modal show even on
      // cancel.
      EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()),
                  ElementsAre("frmSave.Show(modal)", "frmSave.Unload"))
          << member;
      // Slidora wrappers set mode 2 and Scrivane wrappers set mode 1, as the wrapper table in the
      // next test also shows.
      EXPECT_EQ(app->Session()->FileMode(), open ? 2 : 1);
    }
  });
}

TEST(GetFileToSaveEx, OkAndTheWrappers) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    forms->onCreate = [](RecordingForm& form) {
      form.onModal = [](RecordingForm& f) {
        f.SetProperty("FileName", Variant("/home/a/scriv/Unfiled/Notes.scv"));
        f.SetDialogCancelled(false);
      };
    };
    std::string file = "Notes";
    // Mode 1. SaveMode is checked on the form that was made last.
    EXPECT_TRUE(app->GetFileToSaveEx(1, file));
    EXPECT_EQ(file, "/home/a/scriv/Unfiled/Notes.scv");
    EXPECT_EQ(forms->Created().back()->Property("SaveMode"), Variant(true));
    // Each wrapper's name gives its mode and whether it saves. onModal answers OK with the same
    // file every time.
    const struct {
      const char* member;
      int mode;
    } wrappers[] = {{"GetFileToSave", 0},          {"GetFileToSave_Scrivane", 1},
                    {"GetFileToSave_Slidora", 2},  {"GetFileToOpen", 0},
                    {"GetFileToOpen_Scrivane", 1}, {"GetFileToOpen_Slidora", 2}};
    for (const auto& w : wrappers) {
      // Only the file is passed, since the template flag is optional even for the open wrappers.
      std::vector<Variant> args = {Variant("x")};  // the template flag is optional
      EXPECT_EQ(app->Invoke(w.member, CallKind::Method, Args(args)), Variant(true)) << w.member;
      EXPECT_EQ(args[0], Variant("/home/a/scriv/Unfiled/Notes.scv")) << w.member;
      EXPECT_EQ(app->Session()->FileMode(), w.mode) << w.member;
      // SaveMode is true exactly for the GetFileToSave wrappers.
      EXPECT_EQ(forms->Created().back()->Property("SaveMode"),
                Variant(std::string(w.member).starts_with("GetFileToSave")))
          << w.member;
    }
  });
}

TEST(GetFileToOpenEX, AnInvalidModeFailsBeforeAnyWindow) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    std::string file = "x";
    bool openAsTemplate = true;
    // Mode 5 is rejected by SetFileMode, the first step of ShowFileDialog. Its error comes out
    // with SetFileMode as the source, and no form is made.
    AutomationError e = ErrorOf([&] { app->GetFileToOpenEX(5, file, openAsTemplate); });
    EXPECT_EQ(e.number(), 32760);
    EXPECT_EQ(e.source(), "TabrelPC.SetFileMode");
    EXPECT_EQ(e.description(), "Invalid File Mode.");
    e = ErrorOf([&] { app->GetFileToSaveEx(5, file); });
    EXPECT_EQ(e.description(), "Invalid File Mode.");
    EXPECT_TRUE(forms->Log().empty());
    // The file is left untouched.
    EXPECT_EQ(file, "x");
  });
}

TEST(GetFileToOpenEX, OtherErrorsAreWrapped) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    forms->onCreate = [](RecordingForm& form) {
      // The modal show raising stands for any failure inside the dialog.
      form.onModal = [](RecordingForm&) { RaiseError(7, "", "Out of memory"); };
    };
    std::string file;
    bool openAsTemplate = false;
    AutomationError e = ErrorOf([&] { app->GetFileToOpenEX(0, file, openAsTemplate); });
    EXPECT_EQ(e.number(), 32760);
    EXPECT_EQ(e.source(), "TabrelPC.GetFileToOpenEx");
    // The wrapper raises 32760 with its own source and its message, followed by CRLF and the
    // original description.
    EXPECT_EQ(e.description(), "Could not get file to open\r\nOut of memory");
    e = ErrorOf([&] { app->GetFileToSaveEx(0, file); });
    EXPECT_EQ(e.source(), "TabrelPC.GetFileToSaveEx");
    EXPECT_EQ(e.description(), "Could not get file to save\r\nOut of memory");
  });
}

TEST(RefreshDisplay, PressesTheRefreshButtonOfThisModesVisibleMainWindow) {
  OnFreshThread([&] {
    FakeForms forms;
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // With no window yet, FindMainWindow returns null and nothing is logged.
    app->RefreshDisplay();  // no window: nothing
    app->DoOpenStandAloneEX("", nullptr);
    forms->ClearLog();
    CallByName(app, "RefreshDisplay", CallKind::Method);
    // The window's refresh button is pressed by setting its Value to True.
    EXPECT_THAT(forms->Log(), ElementsAre("frmSave.btnRefresh.Value=True"));

    forms->ClearLog();
    forms->Created().at(0)->Unload();
    app->RefreshDisplay();
    // After the unload the window is no longer found, so the only log entry is the unload itself.
    EXPECT_THAT(forms->Log(), ElementsAre("frmSave.Unload"));
  });
}

}  // namespace
}  // namespace brevora::frontend
