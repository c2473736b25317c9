#include "platform/automation/dispatch.h"

#include "platform/automation/call_by_name.h"
#include "platform/automation/variant.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora {

// Out of line so the class's identity (vtable, typeinfo) lives in this library only.
Dispatch::~Dispatch() = default;

Variant Dispatch::Invoke(std::string_view, CallKind, Args) {
  RaiseRuntimeError(kMemberNotSupported);
}

bool Dispatch::HasMember(std::string_view) const { return false; }

Dispatch& ObjectOf(const Variant& v) {
  if (!v.IsObject()) RaiseRuntimeError(kObjectRequired);
  const Ref<Dispatch>& object = v.AsObject();
  if (!object) RaiseRuntimeError(kObjectVariableNotSet);
  return *object;
}

}  // namespace brevora
