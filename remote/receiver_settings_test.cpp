/*
 * Checks that LoadComPort and SaveComPort round-trip a port. It checks that the port lands as text
 * under the settings key of the current user's hive. It also checks that a DWORD stored there
 * reads back as no port.
 */
#include "remote/receiver_settings.h"

#include <gtest/gtest.h>

#include "platform/registry/registry.h"

namespace brevora::remote {
namespace {

TEST(ReceiverSettings, KeepsThePortUnderTheCompanyKey) {
  EXPECT_EQ(LoadComPort(), "");
  SaveComPort("/dev/rfcomm0");
  EXPECT_EQ(LoadComPort(), "/dev/rfcomm0");
  const auto stored = registry::QueryValue(registry::Hive::CurrentUser,
                                           "Software\\Keelbrook\\VantaPC\\Settings", "ComPort");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->text, "/dev/rfcomm0");
  // A value of another type reads as no port.
  registry::SetValue(registry::Hive::CurrentUser, kSettingsKey, kComPortValue,
                     registry::Value::DWord(3));
  EXPECT_EQ(LoadComPort(), "");
}

}  // namespace
}  // namespace brevora::remote
