/*
 * Keeps the session and application one converter works in, along with the steps converters share
 * around them. The application is taken from a held session, or else made on first use. The
 * operation's session is demanded from that application. A failed desktop refresh is rewrapped
 * with the application's title, and a stored file is removed whatever its letter case.
 */
#include "office/converter.h"

#include "core/application.h"
#include "core/session.h"
#include "office/desktop_windows.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"

namespace brevora::office {

Converter::Converter() = default;
Converter::~Converter() = default;

void Converter::HoldSession(Ref<core::Session> session) {
  // The application is read before the move empties `session`; a null session leaves any earlier
  // application in place.
  Ref<core::Application> app = session ? session->GetTabrelPC() : nullptr;
  session_ = std::move(session);
  if (session_) app_ = std::move(app);
}

core::Application& Converter::App() {
  if (!app_) app_ = core::NewApplication();
  return *app_;
}

core::Session& Converter::OperationSession() {
  const Ref<core::Session>& session = App().Session();
  if (!session) RaiseRuntimeError(kObjectVariableNotSet);
  return *session;
}

void Converter::RefreshDesktop(const std::string& source, std::string_view reopen) {
  try {
    RefreshDesktopWindows();
  } catch (...) {
    const AutomationError inner = CurrentError();
    std::string title = "Brevora Desktop";
    try {
      // If the application cannot name itself, the fixed title above stays in the message.
      title = App().ApplicationTitle();
    } catch (const AutomationError&) {
      // The title is only for the message.
    }
    throw WrapOnce(inner, source,
                   "Could not refresh " + title + "." + std::string(reopen) + title + ".");
  }
}

void Converter::RemoveStoredFile(const std::string& path) {
  if (const auto found = fs::FindFileNoCase(path)) fs::RemoveFile(*found);
}

}  // namespace brevora::office
