/*
 * Tests the class registry end to end against the shared object named by BREVORA_TEST_SERVER:
 * creating its classes through registry entries, errors crossing the library boundary, the cases
 * that end in 429, and in-process registration, replacement and removal. The registrations,
 * registry values and loaded libraries are process-wide and persist from one test to the next.
 * Each test therefore writes the registry entries it needs, and the first test expects 429 only
 * when the library is not yet loaded.
 */
#include "platform/automation/class_registry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/registry/registry.h"
#include "testing/caught_error.h"

namespace brevora {
namespace {

// The path of the test server library, fixed when the test is built.
constexpr const char* kServer = BREVORA_TEST_SERVER;
// The CLSID under which the server library registers its counter class.
constexpr const char* kCounterClsid = "{6A1C0E52-1D3B-4C0A-9E51-0000000000C1}";

using ::brevora::testing::NumberOf;

// RTLD_NOLOAD returns a handle only for a library already loaded and never loads one. The dlclose
// drops just the count that call added.
bool ServerLoaded() {
  void* h = dlopen(kServer, RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);  // drops only the count NOLOAD added
  return h != nullptr;
}

// An in-process class whose one property, Tag, tells which registered factory made an object.
class Local : public Dispatchable<Local> {
 public:
  explicit Local(int tag) : tag(tag) {}
  static const MemberTable<Local>& Members() {
    static const MemberTable<Local> table{
        {"Tag", CallKind::Get, [](Local& l, Args) { return Variant(l.tag); }}};
    return table;
  }
  int tag;
};

TEST(ClassRegistry, CreatesAClassOfAnotherLibraryThroughTheRegistry) {
  const bool loadedBefore = ServerLoaded();
  // Once the library is loaded, its own registrations make the counter creatable in process, so
  // 429 is expected only before that.
  if (!loadedBefore) {
    EXPECT_EQ(NumberOf([] { CreateObject("BrevoraTest.Counter"); }), 429);
  }
  RegisterServer("BrevoraTest.Counter", kCounterClsid, kServer);
  // The lookup matches a lowercased ProgID, and the CLSID comes back as written.
  EXPECT_EQ(ClsidFromProgId("brevoratest.counter"), kCounterClsid);

  Ref<Dispatch> counter = CreateObject("brevoratest.COUNTER");
  ASSERT_TRUE(counter);
  EXPECT_TRUE(ServerLoaded());
  // The library handed over a single reference, and AdoptRef added none.
  EXPECT_EQ(counter->RefCount(), 1);
  CallByName(counter, "Add", CallKind::Method, 5);
  // Expects the member name to match without regard to case and the text "7" to count as 7, so
  // Total is 5 + 7 = 12.
  CallByName(counter, "add", CallKind::Method, "7");
  EXPECT_EQ(CallByName(counter, "Total", CallKind::Get), Variant(12));

  // By-reference argument written back across the library boundary.
  Variant n[1] = {Variant(21)};
  // Invoke gets the array itself, so the callee's write to its element shows here: 21 doubled is
  // 42.
  counter->Invoke("Twice", CallKind::Method, n);
  EXPECT_EQ(n[0], Variant(42));

  // Its other classes are now registered in this process, also those absent
  // from the registry.
  EXPECT_TRUE(CreateObject("BrevoraTest.Side"));
  // Resolved from the in-process table, which the loaded library filled, before any registry
  // lookup.
  EXPECT_TRUE(CreateObjectFromClsid(kCounterClsid));
}

// Number, source and a description with CR LF inside must all cross the library boundary as
// raised.
TEST(ClassRegistry, ErrorRaisedInsideTheLibraryArrivesIntact) {
  RegisterServer("BrevoraTest.Counter", kCounterClsid, kServer);
  Ref<Dispatch> counter = CreateObject("BrevoraTest.Counter");
  try {
    CallByName(counter, "Fail", CallKind::Method, kWrapError, "SDK.TBRToXLSExt",
               "Error converting TBR to XLS.\r\nFile not found");
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), kWrapError);
    EXPECT_EQ(e.source(), "SDK.TBRToXLSExt");
    EXPECT_EQ(e.description(), "Error converting TBR to XLS.\r\nFile not found");
  }
  // An error of a class's creation passes through CreateObject unchanged.
  registry::SetValue(registry::Hive::ClassesRoot, "BrevoraTest.Broken\\CLSID", "",
                     registry::Value::String("{6A1C0E52-1D3B-4C0A-9E51-0000000000C3}"));
  // Only the ProgID-to-CLSID link is written here. The expected number and source come from the
  // class's own creation, not the 429 of CreateObject.
  try {
    CreateObject("BrevoraTest.Broken");
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), kObjectError + 7);
    EXPECT_EQ(e.source(), "Broken.Class_Initialize");
  }
}

// Each name fails at a different step: no entry anywhere, a library path that dlopen cannot load,
// a library that returns null for an unknown CLSID, a CLSID without InprocServer32, names rejected
// by IsKeyName, and one expected to be absent from both tables.
TEST(ClassRegistry, NothingToCreateIs429) {
  const std::string missingSo = std::string(BREVORA_TEST_SERVER) + ".absent.so";
  RegisterServer("BrevoraTest.NoLibrary", "{00000000-0000-0000-0000-0000000000A1}", missingSo);
  // A library that does not know the CLSID it is asked for.
  RegisterServer("BrevoraTest.Unknown", "{00000000-0000-0000-0000-0000000000A2}", kServer);
  registry::SetValue(registry::Hive::ClassesRoot, "BrevoraTest.NoClsidKey\\CLSID", "",
                     registry::Value::String("{00000000-0000-0000-0000-0000000000A3}"));
  for (const char* progId : {"BrevoraTest.Nowhere", "BrevoraTest.NoLibrary", "BrevoraTest.Unknown",
                             "BrevoraTest.NoClsidKey", "", "Bad\\Name", "Excel.Application"}) {
    EXPECT_EQ(NumberOf([&] { CreateObject(progId); }), 429) << progId;
  }
  // An unregistered CLSID with no registry key also ends in 429.
  EXPECT_EQ(NumberOf([] { CreateObjectFromClsid("{00000000-0000-0000-0000-0000000000FF}"); }), 429);
  // Also checks the description text; the earlier loop already showed that this call raises.
  try {
    CreateObject("BrevoraTest.Nowhere");
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.description(), "ActiveX component can't create object");
  }
}

TEST(ClassRegistry, InProcessRegistrationReplaceAndUnregister) {
  RegisterClass("BrevoraTest.Local", "{00000000-0000-0000-0000-0000000000B1}",
                [] { return Ref<Dispatch>(MakeRef<Local>(1)); });
  // An uppercased ProgID finds the class registered in mixed case.
  EXPECT_EQ(CallByName(CreateObject("BREVORATEST.LOCAL"), "Tag", CallKind::Get), Variant(1));
  // Lowercase hex digits in the CLSID match too.
  EXPECT_EQ(CallByName(CreateObjectFromClsid("{00000000-0000-0000-0000-0000000000b1}"), "Tag",
                       CallKind::Get),
            Variant(1));
  // A fake registered again under the same name replaces the first.
  RegisterClass("BrevoraTest.Local", "{00000000-0000-0000-0000-0000000000B2}",
                [] { return Ref<Dispatch>(MakeRef<Local>(2)); });
  EXPECT_EQ(CallByName(CreateObject("BrevoraTest.Local"), "Tag", CallKind::Get), Variant(2));
  // The old CLSID went with the old entry when its ProgID was taken over.
  EXPECT_EQ(NumberOf([] { CreateObjectFromClsid("{00000000-0000-0000-0000-0000000000B1}"); }), 429);
  EXPECT_EQ(ClsidFromProgId("BrevoraTest.Local"), "{00000000-0000-0000-0000-0000000000B2}");

  // What is registered can be had back, to be registered again later.
  const std::optional<RegisteredClass> found = FindRegisteredClass("brevoratest.local");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->progId, "BrevoraTest.Local");
  EXPECT_EQ(found->clsid, "{00000000-0000-0000-0000-0000000000B2}");
  EXPECT_EQ(CallByName(found->factory(), "Tag", CallKind::Get), Variant(2));

  // Both keys are gone afterwards, so neither name creates anything.
  UnregisterClass("BrevoraTest.Local");
  EXPECT_FALSE(FindRegisteredClass("BrevoraTest.Local"));
  EXPECT_EQ(NumberOf([] { CreateObject("BrevoraTest.Local"); }), 429);
  EXPECT_EQ(NumberOf([] { CreateObjectFromClsid("{00000000-0000-0000-0000-0000000000B2}"); }), 429);
  // A factory that gives nothing.
  RegisterClass("BrevoraTest.Null", "", [] { return Ref<Dispatch>(); });
  EXPECT_EQ(NumberOf([] { CreateObject("BrevoraTest.Null"); }), 429);
  // Removed because registrations outlive the test.
  UnregisterClass("BrevoraTest.Null");
}

}  // namespace
}  // namespace brevora
