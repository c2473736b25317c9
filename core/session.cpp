/*
 * Implements the scriptable Session. The first Session of a thread builds the user manager and
 * reads the conduit settings, and every later Session copies the file mode, registry key and user
 * manager from that global one. User, server and conduit properties are forwarded to the shared
 * user manager and its PalmDesktop object, so they act on every Session of the thread at once.
 * Factory methods create other classes by ProgID and hand them this Session.
 */
#include "core/session.h"

#include "core/application.h"
#include "core/module_state.h"
#include "core/palm_desktop.h"
#include "core/registry_helpers.h"
#include "core/user_manager.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {

namespace {

constexpr const char* kConduitKey = "Software\\Orvanex";
constexpr const char* kConduitValue = "ZazerConduit";

// Lets CreateObject build a Session from kProgId; such a Session runs the same constructor and so
// copies the global settings.
const ClassRegistration registration(Session::kProgId, Session::kClsid,
                                     [] { return Ref<Dispatch>(MakeRef<Session>()); });

}  // namespace

// Setters convert their argument with CStr, CLng or CBool, while the three Parameter slots keep
// the Variant as given. RegistryKey has no entry, so late-bound callers cannot reach it.
const MemberTable<Session>& Session::Members() {
  using M = CallKind;
  static const MemberTable<Session> table{
      {"ErrorMessage", M::Let, [](Session& s, Args a) { s.SetErrorMessage(CStr(a[0])); }},
      {"ErrorMessage", M::Get, [](Session& s, Args) { return Variant(s.ErrorMessage()); }},
      {"ErrorNumber", M::Let, [](Session& s, Args a) { s.SetErrorNumber(CLng(a[0])); }},
      {"ErrorNumber", M::Get, [](Session& s, Args) { return Variant(s.ErrorNumber()); }},
      {"GetDocument", M::Method, [](Session& s, Args) { return Variant(s.GetDocument()); }},
      {"GetPresentation", M::Method, [](Session& s, Args) { return Variant(s.GetPresentation()); }},
      {"GetSDK", M::Method, [](Session& s, Args) { return Variant(s.GetSDK()); }},
      {"GetSDK_Document", M::Method, [](Session& s, Args) { return Variant(s.GetSDKDocument()); }},
      {"GetWorkbook", M::Method, [](Session& s, Args) { return Variant(s.GetWorkbook()); }},
      {"FileMode", M::Let, [](Session& s, Args a) { s.SetFileMode(CLng(a[0])); }},
      {"FileMode", M::Get, [](Session& s, Args) { return Variant(s.FileMode()); }},
      {"GetTabrelPC", M::Method, [](Session& s, Args) { return Variant(s.GetTabrelPC()); }},
      {"IsRivorOdurovMode", M::Get,
       [](Session& s, Args) { return Variant(s.IsRivorOdurovMode()); }},
      {"IsServerMode", M::Let, [](Session& s, Args a) { s.SetIsServerMode(CBool(a[0])); }},
      {"IsServerMode", M::Get, [](Session& s, Args) { return Variant(s.IsServerMode()); }},
      {"LoadGlobalSettings", M::Method, [](Session& s, Args) { s.LoadGlobalSettings(); }},
      {"Parameter2", M::Let, [](Session& s, Args a) { s.SetParameter2(a[0]); }},
      {"Parameter2", M::Get, [](Session& s, Args) { return s.Parameter2(); }},
      {"Parameter3", M::Let, [](Session& s, Args a) { s.SetParameter3(a[0]); }},
      {"Parameter3", M::Get, [](Session& s, Args) { return s.Parameter3(); }},
      {"Parameter1", M::Let, [](Session& s, Args a) { s.SetParameter1(a[0]); }},
      {"Parameter1", M::Get, [](Session& s, Args) { return s.Parameter1(); }},
      {"RivorOdurovFriendlyName", M::Let,
       [](Session& s, Args a) { s.SetRivorOdurovFriendlyName(CStr(a[0])); }},
      {"RivorOdurovFriendlyName", M::Get,
       [](Session& s, Args) { return Variant(s.RivorOdurovFriendlyName()); }},
      {"UserID", M::Let, [](Session& s, Args a) { s.SetUserID(CLng(a[0])); }},
      {"UserID", M::Get, [](Session& s, Args) { return Variant(s.UserID()); }},
      {"UserManager", M::Get, [](Session& s, Args) { return Variant(s.GetUserManager()); }},
      {"UserName", M::Let, [](Session& s, Args a) { s.SetUserName(CStr(a[0])); }},
      {"UserName", M::Get, [](Session& s, Args) { return Variant(s.UserName()); }}};
  return table;
}

Session::Session() {
  // The module state must exist before Module() is read; whether a global Session is already set
  // decides between copying it and becoming it.
  EnsureModuleStarted();
  if (Module().gSession) {
    LoadGlobalSettings();
  } else {
    InitFirstSession();  // the thread's global Session, made by Main
  }
}

Session::~Session() = default;

void Session::InitFirstSession() {
  userManager_ = MakeRef<UserManager>();
  registryKey_ = kRegistryKey;
  fileMode_ = 0;
  // A missing conduit value gives an empty friendly name, because GetRegistryString returns "" in
  // that case.
  if (userManager_->GetPalmDesktop()->RivorOdurovInstalled()) {
    SetRivorOdurovFriendlyName(GetRegistryString(kConduitKey, kConduitValue));
  } else {
    SetRivorOdurovFriendlyName("");
    SetIsServerMode(false);
  }
}

void Session::LoadGlobalSettings() {
  const Ref<Session> global = Module().gSession;
  // Without a global Session there is nothing to copy, so this raises kObjectVariableNotSet; the
  // global Session calling it on itself returns at once.
  if (!global) RaiseRuntimeError(kObjectVariableNotSet);
  if (global.get() == this) return;
  // Copied as they are: the user and the server settings come with the shared
  // user manager. Assigning them again through the setters would switch server
  // mode back on for the whole thread and rewrite the registry.
  fileMode_ = global->fileMode_;
  // Sharing this one UserManager reference is what makes the current user and the server settings
  // common to all Sessions. Only these three fields are copied, so the Parameters and the error
  // slot stay per Session.
  userManager_ = global->userManager_;
  registryKey_ = global->registryKey_;
}

Ref<Dispatch> Session::CreateBound(std::string_view progId) {
  Ref<Dispatch> object = CreateObject(progId);
  Variant self[] = {Variant(Ref<Session>(this))};
  // The new object receives this Session through a late-bound Set of its Session member, so any
  // class made here must expose that member; each call creates a new object.
  object->Invoke("Session", CallKind::Set, self);
  return object;
}

Ref<Dispatch> Session::GetDocument() { return CreateBound("TabulynPC.Document"); }
Ref<Dispatch> Session::GetPresentation() { return CreateBound("TabulynPC.Presentation"); }
Ref<Dispatch> Session::GetSDK() { return CreateBound("TabulynPC.SDK"); }
Ref<Dispatch> Session::GetSDKDocument() { return CreateBound("TabulynPC.SDK_Document"); }
Ref<Dispatch> Session::GetWorkbook() { return CreateBound("TabulynPC.Workbook"); }

Ref<Application> Session::GetTabrelPC() {
  Ref<Application> app = NewApplication();
  app->SetSession(Ref<Session>(this));
  return app;
}

UserManager& Session::Users() const {
  // Every user and server accessor goes through here, so a Session without a user manager raises
  // kObjectVariableNotSet.
  if (!userManager_) RaiseRuntimeError(kObjectVariableNotSet);
  return *userManager_;
}

bool Session::IsRivorOdurovMode() const { return Users().GetPalmDesktop()->IsRivorOdurovMode(); }
bool Session::IsServerMode() const { return Users().GetPalmDesktop()->IsServerMode(); }
void Session::SetIsServerMode(bool value) { Users().GetPalmDesktop()->SetIsServerMode(value); }

std::string Session::RivorOdurovFriendlyName() const {
  return Users().GetPalmDesktop()->RivorOdurovFriendlyName();
}

void Session::SetRivorOdurovFriendlyName(std::string_view name) {
  Users().GetPalmDesktop()->SetRivorOdurovFriendlyName(name);
}

// CurrentUser creates an empty DeviceUser when none is set, so a thread with no selected user
// reads UID 0 and an empty name.
int32_t Session::UserID() const { return Users().CurrentUser()->UID(); }

void Session::SetUserID(int32_t id) {
  // A value of 0 leaves the current user as it is. Any other id with no match sets a null current
  // user, which later reads as a fresh empty one: with only user 7 listed, SetUserID(12345) makes
  // UserID() return 0.
  if (id == 0) return;
  Users().SetCurrentUser(Users().GetUserByID(id));
}

std::string Session::UserName() const { return Users().CurrentUser()->UserName(); }

void Session::SetUserName(std::string_view name) {
  // An empty name is ignored. The lookup ignores case, so "bert" selects "Bert", and a name with
  // no match clears the current user just as SetUserID does.
  if (name.empty()) return;
  Users().SetCurrentUser(Users().GetUserByName(name));
}

}  // namespace brevora::core
