/*
 * Keeps a process-wide table of classes, keyed by lowercased ProgID and by lowercased CLSID, and
 * creates objects from it. When a name is not registered in process, it falls back to
 * HKEY_CLASSES_ROOT and a shared object loaded with dlopen. CreateObject looks up the ProgID;
 * otherwise it resolves the CLSID through ClsidFromProgId and passes it to CreateObjectFromClsid.
 * That function tries the CLSID table, then reads the InprocServer32 path, loads the library and
 * calls its BrevoraCreateObject. Loading runs the library's static ClassRegistrations, which call
 * RegisterClass, so the ExportObject that the exported function calls can find the class by CLSID.
 * One mutex guards the tables and the library map, factories run with it released, and every
 * failure to find or create raises through CannotCreate.
 */
#include "platform/automation/class_registry.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/case.h"

namespace brevora {
namespace {

using CreateFn = Dispatch* (*)(const char*);

// One registration as given. Both keys are lowercased on demand, so the stored names keep the
// caller's case, and FindRegisteredClass hands them back that way.
struct ClassEntry {
  std::string progId;
  std::string clsid;
  Factory factory;
  std::string progIdKey() const { return text::LCase(progId); }
  std::string clsidKey() const { return text::LCase(clsid); }
};

// The process's classes and loaded libraries. Never destroyed: factories point
// into libraries whose code must not be torn down before them at exit.
struct Classes {
  std::mutex mu;
  // Each entry is the same object under both of its keys, and an empty name is never a key. The
  // entries are const shared pointers, so an entry that Lookup returned stays alive after it is
  // replaced or unregistered.
  std::unordered_map<std::string, std::shared_ptr<const ClassEntry>> byProgId;
  std::unordered_map<std::string, std::shared_ptr<const ClassEntry>> byClsid;
  std::unordered_map<std::string, void*> libraries;  // native path -> handle
};

Classes& TheClasses() {
  // Built on first use, so registrations made by static initializers of a library loaded at any
  // time find the table ready.
  static Classes* classes = new Classes;
  return *classes;
}

[[noreturn]] void CannotCreate() { RaiseRuntimeError(kCannotCreateObject); }

// A name usable as one registry key name.
bool IsKeyName(std::string_view name) {
  // A backslash would split the name into nested key names. Such names therefore skip the registry
  // fallback, and "Bad\\Name" ends in 429.
  return !name.empty() && name.find('\\') == std::string_view::npos;
}

// The pointer-to-member picks the table, so one function serves both ProgID and CLSID lookups. The
// shared copy it returns outlives the lock.
std::shared_ptr<const ClassEntry> Lookup(
    std::unordered_map<std::string, std::shared_ptr<const ClassEntry>> Classes::*map,
    std::string_view name) {
  Classes& c = TheClasses();
  std::lock_guard lock(c.mu);
  auto it = (c.*map).find(text::LCase(name));
  return it == (c.*map).end() ? nullptr : it->second;
}

// The factory runs with no lock held. Anything it raises passes through unchanged, and only a null
// result becomes 429.
Ref<Dispatch> Run(const ClassEntry& entry) {
  Ref<Dispatch> object = entry.factory();
  if (!object) CannotCreate();
  return object;
}

// Reads the key's unnamed default value. Anything other than a nonempty String or ExpandString
// counts as absent.
std::optional<std::string> ClassesRootDefault(const std::string& key) {
  std::optional<registry::Value> v = registry::QueryValue(registry::Hive::ClassesRoot, key, "");
  if (!v ||
      (v->type != registry::ValueType::String && v->type != registry::ValueType::ExpandString) ||
      v->text.empty()) {
    return std::nullopt;
  }
  return v->text;
}

// A path loaded before returns its cached handle. If two threads load the same path at once, both
// call dlopen, and emplace keeps the handle stored first.
void* LoadLibrary(const std::string& nativePath) {
  Classes& c = TheClasses();
  {
    std::lock_guard lock(c.mu);
    auto it = c.libraries.find(nativePath);
    if (it != c.libraries.end()) return it->second;
  }
  // Loading runs the library's static registrations, which take the lock.
  void* handle = dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A failed load is not cached, so a later call tries dlopen again.
  if (!handle) return nullptr;
  std::lock_guard lock(c.mu);
  c.libraries.emplace(nativePath, handle);
  return handle;
}

}  // namespace

void RegisterClass(std::string_view progId, std::string_view clsid, Factory factory) {
  auto entry = std::make_shared<const ClassEntry>(
      ClassEntry{std::string(progId), std::string(clsid), std::move(factory)});
  // Keys are folded before the lock is taken, so the lowercasing does not run under it.
  const std::string progIdKey = entry->progIdKey(), clsidKey = entry->clsidKey();
  Classes& c = TheClasses();
  std::lock_guard lock(c.mu);
  // A class registered again replaces the old one under both of its names.
  std::vector<std::shared_ptr<const ClassEntry>> old;
  // Example: registering "A" with "{1}" over an entry "A" with "{0}" finds the old entry by ProgID
  // and drops its "{0}" key too, so "{0}" no longer creates anything. An old entry found under
  // both names is pushed twice, and the second erase finds nothing.
  if (auto it = c.byProgId.find(progIdKey); it != c.byProgId.end()) old.push_back(it->second);
  if (auto it = c.byClsid.find(clsidKey); it != c.byClsid.end()) old.push_back(it->second);
  for (const auto& o : old) {
    c.byProgId.erase(o->progIdKey());
    c.byClsid.erase(o->clsidKey());
  }
  // An empty ProgID or CLSID leaves that table untouched.
  if (!progIdKey.empty()) c.byProgId[progIdKey] = entry;
  if (!clsidKey.empty()) c.byClsid[clsidKey] = entry;
}

// The CLSID key is erased only while it still maps to the entry being removed, so another class
// held under that CLSID stays.
void UnregisterClass(std::string_view progId) {
  Classes& c = TheClasses();
  std::lock_guard lock(c.mu);
  auto it = c.byProgId.find(text::LCase(progId));
  if (it == c.byProgId.end()) return;
  std::shared_ptr<const ClassEntry> old = it->second;
  c.byProgId.erase(it);
  auto byClsid = c.byClsid.find(old->clsidKey());
  if (byClsid != c.byClsid.end() && byClsid->second == old) c.byClsid.erase(byClsid);
}

// Copies the names and factory out, so a caller can register them again after putting a different
// class in their place.
std::optional<RegisteredClass> FindRegisteredClass(std::string_view progId) {
  const std::shared_ptr<const ClassEntry> entry = Lookup(&Classes::byProgId, progId);
  if (!entry) return std::nullopt;
  return RegisteredClass{entry->progId, entry->clsid, entry->factory};
}

// The in-process entry wins. One with an empty CLSID falls through to the registry's
// <ProgID>\CLSID default value.
std::optional<std::string> ClsidFromProgId(std::string_view progId) {
  if (auto entry = Lookup(&Classes::byProgId, progId); entry && !entry->clsid.empty()) {
    return entry->clsid;
  }
  if (!IsKeyName(progId)) return std::nullopt;
  return ClassesRootDefault(std::string(progId) + "\\CLSID");
}

// A class registered in process by ProgID is created directly, even when it has no CLSID.
Ref<Dispatch> CreateObject(std::string_view progId) {
  if (auto entry = Lookup(&Classes::byProgId, progId)) return Run(*entry);
  std::optional<std::string> clsid = ClsidFromProgId(progId);
  if (!clsid) CannotCreate();
  return CreateObjectFromClsid(*clsid);
}

Ref<Dispatch> CreateObjectFromClsid(std::string_view clsid) {
  if (auto entry = Lookup(&Classes::byClsid, clsid)) return Run(*entry);
  if (!IsKeyName(clsid)) CannotCreate();
  std::optional<std::string> path =
      ClassesRootDefault("CLSID\\" + std::string(clsid) + "\\InprocServer32");
  if (!path) CannotCreate();
  // The registry holds the path as fs::SystemPath wrote it in RegisterServer; fs::NativePath turns
  // it back for dlopen.
  void* library = LoadLibrary(fs::NativePath(*path));
  if (!library) CannotCreate();
  auto create = reinterpret_cast<CreateFn>(dlsym(library, "BrevoraCreateObject"));
  if (!create) CannotCreate();
  const std::string name(clsid);
  // AdoptRef takes over the one reference the library handed out without adding another, so the
  // new object's count is 1.
  Ref<Dispatch> object = AdoptRef(create(name.c_str()));
  if (!object) CannotCreate();
  return object;
}

void RegisterServer(std::string_view progId, std::string_view clsid, std::string_view soPath) {
  // Names that are empty or hold a backslash raise kInvalidProcedureCall before anything is
  // written.
  if (!IsKeyName(progId) || !IsKeyName(clsid)) RaiseRuntimeError(kInvalidProcedureCall);
  using registry::Hive;
  using registry::Value;
  registry::SetValue(Hive::ClassesRoot, std::string(progId) + "\\CLSID", "",
                     Value::String(std::string(clsid)));
  registry::SetValue(Hive::ClassesRoot, "CLSID\\" + std::string(clsid) + "\\InprocServer32", "",
                     Value::String(fs::SystemPath(soPath)));
}

// Returns null for a null or unknown CLSID, which the caller turns into 429. Detach passes the
// factory's single reference to the caller.
Dispatch* ExportObject(const char* clsid) {
  if (!clsid) return nullptr;
  std::shared_ptr<const ClassEntry> entry = Lookup(&Classes::byClsid, clsid);
  if (!entry) return nullptr;
  Ref<Dispatch> object = entry->factory();
  return object.Detach();
}

}  // namespace brevora
