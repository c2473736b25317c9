/*
 * Binds a converter object by its ProgID and calls its methods by name. Every failure is turned
 * into a status number and a description. The constructor creates the object and checks its
 * members, and Call makes each call. Both send every exception through Failed, so status_ and
 * error_ always describe the last failed step or hold 0 after the last success.
 */
#include "conduits/framework/converter_bridge.h"

#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::conduit {
namespace {

// Anything a converter or its library may throw counts as a failed step.
constexpr int32_t kUnknownFailure = static_cast<int32_t>(0x80004005u);

}  // namespace

void AutomationConverterBridge::Failed(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const AutomationError& e) {
    // A raised error with number 0 would look like success, so it is recorded as the general
    // failure instead.
    status_ = e.number() != 0 ? e.number() : kUnknownFailure;
    error_ = e.description();
  } catch (const std::exception& e) {
    status_ = kUnknownFailure;
    error_ = e.what();
  } catch (...) {
    status_ = kUnknownFailure;
    error_.clear();
  }
}

AutomationConverterBridge::AutomationConverterBridge(Names names) : names_(std::move(names)) {
  try {
    const auto clsid = ClsidFromProgId(names_.progId);
    if (clsid) converter_ = CreateObjectFromClsid(*clsid);
    // A ProgID that can't be resolved, or an object that can't be created, both end here with the
    // same error.
    if (!converter_) RaiseRuntimeError(kCannotCreateObject);
    // Every name the bridge will call, one look-up each, before it is ready:
    // a converter without one of them is told at once, not at its first call.
    for (const std::string* name : {&names_.toDesktop, &names_.toOffice, &names_.refresh}) {
      if (!converter_->HasMember(*name)) {
        RaiseError(kMemberNotSupported, names_.progId,
                   RuntimeErrorText(kMemberNotSupported) + ": " + *name);
      }
    }
  } catch (...) {
    // Clearing the object marks the bridge as not ready, so every later Call returns false at
    // once.
    converter_ = nullptr;
    Failed(std::current_exception());
  }
}

AutomationConverterBridge::~AutomationConverterBridge() = default;

template <class... Texts>
bool AutomationConverterBridge::Call(const std::string& method, const Texts&... texts) {
  if (!converter_) return false;
  try {
    CallByName(*converter_, method, CallKind::Method, texts...);
    // A success clears any earlier failure.
    status_ = 0;
    error_.clear();
    return true;
  } catch (...) {
    Failed(std::current_exception());
    return false;
  }
}

bool AutomationConverterBridge::OfficeToDesktop(const std::string& office,
                                                const std::string& desktop,
                                                const std::string& options) {
  return Call(names_.toDesktop, office, desktop, options);
}

bool AutomationConverterBridge::DesktopToOffice(const std::string& desktop,
                                                const std::string& office,
                                                const std::string& options) {
  return Call(names_.toOffice, desktop, office, options);
}

int32_t AutomationConverterBridge::Refresh() {
  Call(names_.refresh);
  // When the bridge is not ready, Call changes nothing, so this returns the status of the failed
  // construction.
  return status_;
}

}  // namespace brevora::conduit
