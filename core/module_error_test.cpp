/*
 * Checks that RaiseModuleError and AsModuleError give an error "tabrelpc" as its source and keep
 * its description. RaiseModuleError's 0x112 comes back as 0x80040112, read as a signed 32-bit
 * number.
 */
#include "core/module_error.h"

#include <gtest/gtest.h>

namespace brevora::core {
namespace {

TEST(ModuleError, ObjectErrorsCarryTheModulesName) {
  try {
    RaiseModuleError(0x112, "Cannot add new record.");
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040112u));
    EXPECT_EQ(e.source(), "tabrelpc");
    EXPECT_EQ(e.description(), "Cannot add new record.");
  }
}

TEST(ModuleError, TheModulesNameBecomesTheSource) {
  // AsModuleError keeps the number 1004 and replaces only the source "Db".
  const AutomationError e = AsModuleError(AutomationError(1004, "Db", "Refused."));
  EXPECT_EQ(e.number(), 1004);
  EXPECT_EQ(e.source(), "tabrelpc");
  EXPECT_EQ(e.description(), "Refused.");
  // A wrapped error keeps what failed first.
  EXPECT_EQ(
      AsModuleError(WrapAlways(AutomationError(61, "", "Disk full"), "Db", "Could not write."))
          .innermostNumber(),
      61);
}

}  // namespace
}  // namespace brevora::core
