// The phone sync call with a fake engine registered under the engine's class
// identifier, and without one.
#include "frontend/phone_sync.h"

#include <gtest/gtest.h>

#include "frontend/testing/frontend_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"

namespace brevora::frontend {
namespace {

// Records the late-bound call and reports progress through the sink it got.
class FakeEngine : public Dispatch {
 public:
  // Records the call as "Name(arg0, arg1, <object>)" and then reports one progress step through
  // the sink passed third. This is how the test sees both the arguments and the window's sink
  // working. It never checks the argument count, so it expects exactly the three SynchronizePhone
  // passes.
  Variant Invoke(std::string_view name, CallKind kind, Args args) override {
    calls.push_back(std::string(name) + "(" + CStr(args[0]) + ", " + std::to_string(CLng(args[1])) +
                    ", " + (args[2].IsObject() ? "<object>" : "?") + ")");
    // The percentage is passed as a 16-bit integer, the type the sink's callback takes.
    CallByName(ObjectOf(args[2]), "Update", CallKind::Method, "Sending Review.pdb", int16_t{100});
    (void)kind;
    return Variant();
  }
  std::vector<std::string> calls;
};

// Registers a factory under kPhoneSyncEngineClsid that hands back this one engine, so
// SynchronizePhone's late-bound creation reaches the fake. It is unregistered before the checks,
// so a failing check can't leave it registered for the next test.
TEST(PhoneSync, TheEngineGetsTheUserDirectionZeroAndTheWindowsSink) {
  const auto engine = MakeRef<FakeEngine>();
  RegisterClass("Test.FakeBVSyncEngine", kPhoneSyncEngineClsid,
                [&] { return Ref<Dispatch>(engine); });
  std::vector<std::string> status;
  const auto sink = MakeRef<SyncProgressSink>([&](const std::string& message, int16_t percentage) {
    status.push_back(SyncProgressText(message, percentage));
  });
  // Captures the message boxes shown meanwhile; none expected means the sync reported no error.
  test::RecordedMessages messages;
  SynchronizePhone("Nokia 6600", sink);
  UnregisterClass("Test.FakeBVSyncEngine");
  EXPECT_EQ(engine->calls, std::vector<std::string>{"Synchronize(Nokia 6600, 0, <object>)"});
  // The sink's text is the message, two blanks, the percentage and "% complete.".
  EXPECT_EQ(status, std::vector<std::string>{"Sending Review.pdb  100% complete."});
  EXPECT_TRUE(messages->shown().empty());
}

// With no engine registered under the class identifier, creation fails. The failure becomes one Ok
// box: the fixed lead text, a CRLF, and the automation error's description.
TEST(PhoneSync, AnEngineThatCannotBeCreatedIsReported) {
  test::RecordedMessages messages;
  SynchronizePhone("Nokia 6600", MakeRef<SyncProgressSink>([](const std::string&, int16_t) {}));
  EXPECT_EQ(messages->shown(),
            (std::vector<services::Message>{
                {"Error synchronizing for Nokia device.  \r\nActiveX component can't "
                 "create object",
                 "", services::MsgButtons::Ok}}));
}

}  // namespace
}  // namespace brevora::frontend
