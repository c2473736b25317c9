#pragma once
// The receiver's settings and what a start asks for.
//
// "ComPort" (text, default empty) under HKEY_CURRENT_USER
// "Software\Keelbrook\VantaPC\Settings": the port last started, as a system path.
//
// A start shows the window, starts listening at once (in the running
// instance, when there is one) or stops the running instance and starts
// nothing (the command line: receiver_command_line.h).
#include <string>
#include <string_view>

namespace brevora::remote {

inline constexpr const char* kSettingsKey = "Software\\Keelbrook\\VantaPC\\Settings";
inline constexpr const char* kComPortValue = "ComPort";

std::string LoadComPort();
void SaveComPort(std::string_view port);

enum class StartupAction { kShow, kStart, kStop };

}  // namespace brevora::remote
