/*
 * Tests pin the error chain rules: WrapOnce wraps a plain error once and passes a 32760 through,
 * WrapAlways prefixes every error, and both keep the innermost number. RunWrapped and
 * RunWrappedAlways apply them around a body, CurrentError maps any exception, and the run-time
 * numbers keep their fixed texts. Each expected description is built by hand from the message, CR
 * LF and the inner description.
 */
#include "platform/error/error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace brevora {
namespace {

// Three levels of operations, each wrapping what fails inside it, as the
// object models do: the message reads from the outside in, one line per level.
void ReadCell() { RaiseError(13, "", "Type mismatch"); }

// Turns ReadCell's 13 into 32760 with this source and message, innermost 13.
void ReadSheet() {
  try {
    ReadCell();
  } catch (...) {
    throw WrapOnce(CurrentError(), "Workbook.ReadSheet", "Could not read sheet 'A'.");
  }
}

// Receives a 32760 already, so WrapOnce passes it unchanged and this level's message never reaches
// the caller.
void OpenWorkbook() {
  try {
    ReadSheet();
  } catch (...) {
    throw WrapOnce(CurrentError(), "Workbook.OpenFromDisk", "Could not open Workbook 'x.tbr'.");
  }
}

TEST(WrapOnce, ChainReadsOutsideInOneLinePerLevel) {
  try {
    OpenWorkbook();
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 32760);
    // An inner 32760 passes unchanged, so the innermost wrapping's source stays.
    EXPECT_EQ(e.source(), "Workbook.ReadSheet");
    EXPECT_EQ(e.description(), "Could not read sheet 'A'.\r\nType mismatch");
    // What failed first is still known through the messages.
    EXPECT_EQ(e.innermostNumber(), 13);
  }
}

TEST(WrapOnce, WrapsOtherNumbersAndPassesA32760On) {
  // kObjectError + 3 is not 32760, so the first WrapOnce wraps it.
  const AutomationError inner(kObjectError + 3, "tabrelpc", "Bad value.");
  const AutomationError once = WrapOnce(inner, "Cell.Value", "Could not set value.");
  EXPECT_EQ(once.number(), kWrapError);
  EXPECT_EQ(once.source(), "Cell.Value");
  EXPECT_EQ(once.description(), "Could not set value.\r\nBad value.");

  // once is already 32760, so its number, source and description all come back unchanged, and the
  // Workbook.Save message is dropped.
  const AutomationError twice = WrapOnce(once, "Workbook.Save", "Could not save.");
  EXPECT_EQ(twice.number(), once.number());
  EXPECT_EQ(twice.source(), once.source());
  EXPECT_EQ(twice.description(), once.description());
}

TEST(WrapAlways, PutsItsMessageInFrontOfEveryError) {
  const AutomationError inner32760(kWrapError, "Cell.Value", "Could not set value.\r\nBad value.");
  const AutomationError other(53, "fs", "File not found");
  // inner32760 is made fresh, so its innermost is 32760 itself; 53 keeps 53. Both must get the
  // prefix, unlike with WrapOnce.
  for (const AutomationError& inner : {inner32760, other}) {
    const AutomationError outer =
        WrapAlways(inner, "Document.OpenFromDisk", "Could not open Document 'a'.");
    EXPECT_EQ(outer.number(), kWrapError);
    EXPECT_EQ(outer.source(), "Document.OpenFromDisk");
    EXPECT_EQ(outer.description(), "Could not open Document 'a'.\r\n" + inner.description());
    EXPECT_EQ(outer.innermostNumber(), inner.innermostNumber());
  }
  // Two nested WrapAlways calls still report 61, the first failure.
  const AutomationError twice =
      WrapAlways(WrapAlways(AutomationError(61, "fs", "Disk full"), "A", "Could not write."), "B",
                 "Could not save.");
  EXPECT_EQ(twice.innermostNumber(), 61);
}

TEST(RunWrapped, ReturnsTheResultOrRaisesTheWrappedError) {
  // With no exception the body's value passes straight through, int and std::string alike.
  EXPECT_EQ(RunWrapped("S", "m", [] { return 7; }), 7);
  EXPECT_EQ(RunWrappedAlways("S", "m", [] { return std::string("x"); }), "x");
  const AutomationError inner32760(kWrapError, "Inner", "inner.");
  // Each case throws `thrown` through RunWrapped or RunWrappedAlways; only the WrapOnce path with
  // a thrown 32760 keeps the inner source and description.
  const struct {
    AutomationError thrown;
    bool always;
    std::string source;
    std::string description;
  } cases[] = {
      {AutomationError(53, "fs", "File not found"), false, "SDK.Open",
       "Could not open.\r\nFile not found"},
      {inner32760, false, "Inner", "inner."},
      {AutomationError(53, "fs", "File not found"), true, "SDK.Open",
       "Could not open.\r\nFile not found"},
      {inner32760, true, "SDK.Open", "Could not open.\r\ninner."},
  };
  for (const auto& c : cases) {
    try {
      // The lambda's return type is void, so RunWrapped here returns nothing and only its throw is
      // tested.
      const auto body = [&] { throw c.thrown; };
      if (c.always) {
        RunWrappedAlways("SDK.Open", "Could not open.", body);
      } else {
        RunWrapped("SDK.Open", "Could not open.", body);
      }
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), kWrapError);
      EXPECT_EQ(e.source(), c.source) << c.always;
      EXPECT_EQ(e.description(), c.description) << c.always;
    }
  }
  // A std::runtime_error first becomes error 5 with its what() text through CurrentError, then
  // gets wrapped.
  try {
    RunWrapped("SDK.Open", "Could not open.", [] { throw std::runtime_error("boom"); });
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.description(), "Could not open.\r\nboom") << "any exception is wrapped";
  }
}

TEST(CurrentError, TurnsAnyExceptionIntoAnAutomationError) {
  // CurrentError is called from inside the catch, where an exception is active; the error numbered
  // 0 after it is returned only when the thrower throws nothing.
  auto errorOf = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return CurrentError();
    }
    return AutomationError(0, "", "");
  };
  AutomationError e = errorOf([] { throw AutomationError(53, "fs", "File not found"); });
  EXPECT_EQ(e.number(), 53);
  EXPECT_EQ(e.source(), "fs");
  e = errorOf([] { throw std::bad_alloc(); });
  EXPECT_EQ(e.number(), 7);
  e = errorOf([] { throw std::runtime_error("boom"); });
  EXPECT_EQ(e.number(), 5);
  EXPECT_EQ(e.description(), "boom");
}

TEST(RaiseObjectError, AddsVbObjectErrorWithModuleSource) {
  try {
    // 12 plus kObjectError gives 0x8004000C as an int32_t; the source is passed through as given.
    RaiseObjectError(12, "tabrelpc", "Invalid index.");
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x8004000C));
    EXPECT_EQ(e.source(), "tabrelpc");
    EXPECT_EQ(e.description(), "Invalid index.");
  }
}

TEST(RuntimeError, CarriesVisualBasicText) {
  EXPECT_EQ(RuntimeError(13).description(), "Type mismatch");
  EXPECT_EQ(RuntimeError(429).description(), "ActiveX component can't create object");
  // 12345 has no case in RuntimeErrorText, so the default text comes back.
  EXPECT_EQ(RuntimeError(12345).description(), "Application-defined or object-defined error");
  EXPECT_EQ(RuntimeError(6).source(), "");
}

TEST(RuntimeError, KnowsTheFileAndFormatTexts) {
  // Raised by number alone (RaiseRuntimeError) by the file layer and the readers.
  const std::pair<int32_t, const char*> texts[] = {
      {52, "Bad file name or number"},
      {53, "File not found"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {70, "Permission denied"},
      {74, "Can't rename with different drive"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {321, "Invalid file format"},
      {380, "Invalid property value"},
  };
  // The number is streamed into the failure message so that a mismatch names the entry that
  // failed.
  for (const auto& [number, text] : texts) EXPECT_EQ(RuntimeErrorText(number), text) << number;
}

}  // namespace
}  // namespace brevora
