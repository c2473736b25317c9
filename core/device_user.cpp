/*
 * Exposes DeviceUser's five properties to the automation layer by name, as a get and a let entry
 * per property. It also converts a Variant back into a DeviceUser and registers the class so it
 * can be created from its ProgID or CLSID.
 */
#include "core/device_user.h"

#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {

const MemberTable<DeviceUser>& DeviceUser::Members() {
  using U = DeviceUser;
  // The table is built once, on the first call. Each let entry converts a[0] with CStr, CLng or
  // CInt before calling the setter, and each get entry wraps the result in a Variant.
  static const MemberTable<DeviceUser> table{
      {"IDString", CallKind::Let, [](U& u, Args a) { u.SetIDString(CStr(a[0])); }},
      {"IDString", CallKind::Get, [](U& u, Args) { return Variant(u.IDString()); }},
      {"UID", CallKind::Let, [](U& u, Args a) { u.SetUID(CLng(a[0])); }},
      {"UID", CallKind::Get, [](U& u, Args) { return Variant(u.UID()); }},
      {"Path", CallKind::Let, [](U& u, Args a) { u.SetPath(CStr(a[0])); }},
      {"Path", CallKind::Get, [](U& u, Args) { return Variant(u.Path()); }},
      {"UserName", CallKind::Let, [](U& u, Args a) { u.SetUserName(CStr(a[0])); }},
      {"UserName", CallKind::Get, [](U& u, Args) { return Variant(u.UserName()); }},
      {"UserType", CallKind::Let, [](U& u, Args a) { u.SetUserType(CInt(a[0])); }},
      {"UserType", CallKind::Get, [](U& u, Args) { return Variant(u.UserType()); }},
  };
  return table;
}

Ref<DeviceUser> DeviceUserOf(const Variant& v) {
  if (!v.IsObject()) RaiseRuntimeError(kObjectRequired);
  Ref<DeviceUser> user = RefCast<DeviceUser>(v.AsObject());
  // A Variant holding a null object yields a null Ref without an error; only an object of another
  // class is a type mismatch.
  if (v.AsObject() && !user) RaiseRuntimeError(kTypeMismatch);
  return user;
}

namespace {
// This namespace-scope object registers the factory during static initialisation, before any
// lookup by ProgID.
const ClassRegistration registration(DeviceUser::kProgId, DeviceUser::kClsid,
                                     [] { return Ref<Dispatch>(MakeRef<DeviceUser>()); });
}  // namespace

}  // namespace brevora::core
