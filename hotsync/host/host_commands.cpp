#include "hotsync/host/host_commands.h"

#include <sys/random.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "hotsync/action_dialog.h"
#include "hotsync/conduit_api.h"
#include "hotsync/device_file_io.h"
#include "hotsync/device_identity.h"
#include "hotsync/host/conduit_library.h"
#include "hotsync/hotsync_log.h"
#include "hotsync/root_record.h"
#include "hotsync/run_lock.h"
#include "hotsync/user_list.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"

namespace brevora::hotsync::host {
namespace {

using registry::Hive;

// A failure the command reports in one line and ends with status 1.
struct Failure {
  std::string reason;  // code page
};

// A line on stderr never holds a control byte but its end, whatever a reason
// brings (an error's description, say): the guard the log file has too.
std::string Shown(const std::string& cp) {
  return text::CpToUtf8(text::CpControlsEscaped(cp, false));
}

int Fail(std::FILE* err, const std::string& reason) {
  std::fprintf(err, "hotsync: %s\n", Shown(reason).c_str());
  return 1;
}

// The reason of the failure being handled, for its line on stderr.
std::string FailureBeingHandled() {
  try {
    throw;
  } catch (const Failure& f) {
    return f.reason;
  } catch (const AutomationError& e) {
    return e.description();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "An unknown failure.";
  }
}

// Runs `write`, a write of the host's own state; its failure becomes a Failure
// that names `what` was not saved.
template <class Write>
void Saving(const std::string& what, Write write) {
  try {
    write();
  } catch (const AutomationError& e) {
    throw Failure{what + " could not be saved: " + e.description()};
  }
}

// Another run holds a lock this one needs: nothing was done.
int Busy(std::FILE* err, const std::string& who) {
  std::fprintf(err, "hotsync: %s Nothing was synchronized; try again when it has finished.\n",
               Shown(who).c_str());
  return kBusyStatus;
}

void CopyText(const std::string& text, char* field, std::size_t size) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

uint32_t Code(const std::string& four) {
  uint32_t code = 0;
  for (const char c : four) code = code << 8 | static_cast<uint8_t>(c);
  return code;
}

std::string SyncTypeText(int32_t type) {
  switch (type) {
    case kSyncTypeSynchronize:
      return ActionChoiceText(0);
    case kSyncTypeDesktopOverwrites:
      return ActionChoiceText(1);
    case kSyncTypeHandheldOverwrites:
      return ActionChoiceText(2);
    case kSyncTypeDoNothing:
      return ActionChoiceText(3);
    default:
      return "sync type " + std::to_string(type);
  }
}

// Whether a conduit takes `type` for a fast synchronize: 0, and any number that is
// none of the other types (the registry may hold any), which a conduit runs as
// its default, a synchronize.
bool IsFastSynchronize(int32_t type) {
  switch (type) {
    case kSyncTypeSlow:
    case kSyncTypeHandheldOverwrites:
    case kSyncTypeDesktopOverwrites:
    case kSyncTypeInstall:
    case kSyncTypeDoNothing:
      return false;
    default:
      return true;
  }
}

// The recorded HotSync folder, before a command uses it: the folders the
// desktop set up by itself, as earlier builds recorded them, are recorded
// again to follow the data folder; then a recorded folder that is not there
// (removed, or on a disk that is not mounted) ends the command before it
// touches anything, naming the folder: no other folder is taken for it.
// The folder recorded; nullopt when none is.
std::optional<std::string> CheckRecordedRoot() {
  UpdateRecordedRootDirectory();
  auto root = RootDirectory();
  if (!root || fs::FolderExists(*root)) return root;
  throw Failure{"The HotSync folder '" + fs::ShownPath(*root) + "' is not present."};
}

// The users of the HotSync folder `root`; none when no folder is recorded.
std::vector<PalmUser> UsersOf(const std::optional<std::string>& root) {
  return root ? ReadUsers(*root) : std::vector<PalmUser>{};
}

std::optional<PalmUser> UserNamed(const std::vector<PalmUser>& users, const std::string& name) {
  for (const PalmUser& u : users) {
    if (text::EqualsNoCase(u.name, name)) return u;
  }
  return std::nullopt;
}

// A new user of this desktop, added to the HotSync users (or the user of
// that name that another HotSync added meanwhile). A user the list can't take
// is refused before anything is written for it.
PalmUser AddNewUser(const std::string& name, std::optional<int32_t> wantedId) {
  try {
    return hotsync::AddNewUser(name, wantedId);
  } catch (const AutomationError& e) {
    if (e.number() != kInvalidProcedureCall) throw;
    throw Failure{e.description() + " Nothing was synchronized."};
  }
}

// The handheld's user among `users`: named by --user or by the identity,
// added when new.
PalmUser HandheldUser(const SyncOptions& options, const std::optional<DeviceIdentity>& identity,
                      const std::vector<PalmUser>& users) {
  if (!options.user.empty()) {
    if (identity && !text::EqualsNoCase(identity->userName, options.user)) {
      throw Failure{"This handheld belongs to " + text::CpEscaped(identity->userName) + ", not " +
                    text::CpEscaped(options.user) + "."};
    }
    if (auto user = UserNamed(users, options.user)) return *user;
    return AddNewUser(options.user, identity ? std::optional(identity->userId) : std::nullopt);
  }
  if (!identity) throw Failure{"This handheld has no user yet: name one with --user."};
  for (const PalmUser& u : users) {
    if (u.id == identity->userId && text::EqualsNoCase(u.name, identity->userName)) return u;
  }
  if (auto user = UserNamed(users, identity->userName)) return *user;
  return AddNewUser(identity->userName, identity->userId);
}

// The handheld's user, refused when the identity could not hold it: every user
// the list takes fits the identity; one put in the list by hand may not, and
// is refused before anything runs for it.
PalmUser SyncedUser(const SyncOptions& options, const std::optional<DeviceIdentity>& identity,
                    const std::vector<PalmUser>& users) {
  const PalmUser user = HandheldUser(options, identity, users);
  static_assert(kMaxUserNameLength <= kMaxIdentityUserName);
  if (!FormatIdentity({user.name, user.id, {}})) {
    throw Failure{
        "The handheld's identity can't hold this user name or id. Nothing was "
        "synchronized."};
  }
  return user;
}

// The user's folder in the HotSync folder (`recorded`, else the one set up
// for the user's addition), made when missing.
std::string MakeUserFolder(const PalmUser& user, const std::optional<std::string>& recorded) {
  const std::string root = recorded ? *recorded : SetUpRootDirectory();
  const std::string userFolder = fs::JoinPath(root, user.directory);
  fs::MakeFolder(userFolder);
  return userFolder;
}

// One run of the registered conduits for a user, and what failed in it.
struct ConduitsRun {
  DeviceSession& session;
  const PalmUser& user;
  const std::string& userFolder;
  bool sameDesktop;  // the identity names this desktop and this user
  std::FILE* err;
  bool hostFailed = false;
};

// Saves a conduit's sync action, a write of the host's own state.
void SaveSyncAction(const ConduitsRun& run, const ConduitRegistration& conduit,
                    const SyncAction& action) {
  Saving(text::CpEscaped(conduit.name) + "'s HotSync settings",
         [&] { WriteSyncAction(run.user.id, conduit.name, action); });
}

// A conduit that could not be run: logged as failed, as one that failed in
// its run is, and said on stderr. The handheld will name this desktop: a
// synchronize with an alternate desktop this run owed it stays owed.
void SkipConduit(ConduitsRun& run, const ConduitRegistration& conduit, SyncAction action,
                 bool alternate, const std::string& why) {
  LogAddEntry((text::CpEscaped(conduit.name) + " - " + why).c_str(), kLogConduitFailed, 0);
  Fail(run.err, text::CpEscaped(conduit.name) + ": " + why);
  if (alternate && !action.alternateDesktop) {
    action.alternateDesktop = true;
    SaveSyncAction(run, conduit, action);
  }
}

// The sync type the conduit is called with. With an alternate desktop a
// synchronize is the slow one: the other desktop cleared the handheld's marks
// of change, and a fast one would take what it put on the handheld for
// deleted here.
int32_t SyncTypeFor(const SyncAction& action, bool alternate) {
  const int32_t type = action.Next();
  return alternate && IsFastSynchronize(type) ? kSyncTypeSlow : type;
}

// Calls the conduit's OpenConduit with `type` in `folder`; true when the
// handheld failed it (or it ended with an exception). What it left open on the
// device is closed.
bool CallConduit(ConduitsRun& run, const ConduitRegistration& conduit,
                 const ConduitLibrary& library, int32_t type, const std::string& folder) {
  SyncProperties properties{};
  properties.syncType = type;
  CopyText(folder, properties.localDirectory, sizeof properties.localDirectory);
  const uint64_t failuresBefore = run.session.failures();
  bool threw = false;
  try {
    library.openConduit(nullptr, &properties);
  } catch (...) {
    threw = true;
    LogAddEntry((text::CpEscaped(conduit.name) + " - the conduit ended with an exception.").c_str(),
                kLogConduitFailed, 0);
  }
  run.session.CloseLeftOpen();
  return threw || run.session.failures() != failuresBefore;
}

// The conduit was called with `type`: its one-time choice is used up. A
// conduit repeats a run it could not finish from the state it keeps on the
// handheld; but when the handheld failed it, that state may not have been
// written: a synchronize with an alternate desktop stays owed until one runs
// with the handheld answering.
void SettleSyncAction(const ConduitsRun& run, const ConduitRegistration& conduit, int32_t type,
                      bool alternate, bool handheldFailed) {
  SyncAction action = ReadSyncAction(run.user.id, conduit.name);
  const bool synchronized = type != kSyncTypeInstall && type != kSyncTypeDoNothing;
  const bool owed = synchronized ? alternate && handheldFailed : action.alternateDesktop;
  if (action.once || owed != action.alternateDesktop) {
    action.once.reset();
    action.alternateDesktop = owed;
    SaveSyncAction(run, conduit, action);
  }
}

// One conduit's turn: its library loaded, called with the type its action
// gives, its action settled.
void RunConduit(ConduitsRun& run, const ConduitRegistration& conduit) {
  const SyncAction action = ReadSyncAction(run.user.id, conduit.name);
  const bool alternate = !run.sameDesktop || action.alternateDesktop;
  std::string error;
  const auto library = ConduitLibrary::Load(fs::NativePath(conduit.library), error);
  const std::string folder = fs::JoinPath(run.userFolder, conduit.directory) + "/";
  if (!library || folder.size() >= kConduitPathSize) {
    SkipConduit(run, conduit, action, alternate,
                library ? "its folder's path is too long: " + fs::ShownPath(folder)
                        : "it could not be loaded: " + text::Utf8ToCpEscaped(error));
    return;
  }
  const int32_t type = SyncTypeFor(action, alternate);
  const bool handheldFailed = CallConduit(run, conduit, *library, type, folder);
  SettleSyncAction(run, conduit, type, alternate, handheldFailed);
}

// Every registered conduit in order, then the handheld's identity naming this
// desktop. Once the log is open, what fails in the host itself (a full disk
// for a conduit's settings or the handheld's identity) is said on stderr and
// ends the run, without hiding what the conduits logged.
void RunConduits(ConduitsRun& run, const SyncOptions& options,
                 const std::optional<DeviceIdentity>& identity, const std::string& desktop) {
  try {
    for (const ConduitRegistration& conduit : RegisteredConduits()) RunConduit(run, conduit);
    // The conduits were reached: the handheld names this desktop now. A
    // conduit that failed takes up again from its own pending state, which it
    // keeps on the handheld; one that could not run, or that the handheld
    // failed, is owed its alternate desktop's synchronize (above).
    const DeviceIdentity next{run.user.name, run.user.id, desktop};
    if (identity != next)
      Saving("The handheld's identity", [&] { WriteIdentity(options.device, next); });
  } catch (...) {
    Fail(run.err, FailureBeingHandled());
    run.hostFailed = true;
  }
}

constexpr const char* kDesktopIdValue = "DesktopID";

// A new random desktop id: 16 lower-case hex digits.
std::string NewDesktopId() {
  uint8_t bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    RaiseError(kInvalidProcedureCall, "DesktopId", "No random bytes for this desktop's id.");
  }
  std::string id;
  static constexpr char kHex[] = "0123456789abcdef";
  for (const uint8_t b : bytes) {
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 0xF]);
  }
  return id;
}

// The line on stderr of a run with injected faults: the calls made and
// whether the faults were reached.
void ReportFaults(const Faults& f, const DeviceSession& session, std::FILE* err) {
  if (!(f.failCall || f.deviceFullAfter || f.cutListAfter || f.killCall)) return;
  std::string report =
      "fault injection: " + std::to_string(session.calls()) + " Sync Manager calls";
  if (f.failCall) {
    report += session.faultReached() ? "; call " + std::to_string(*f.failCall) + " failed"
                                     : "; call " + std::to_string(*f.failCall) + " was not reached";
  }
  if (f.killCall) report += "; call " + std::to_string(*f.killCall) + " was not reached";
  std::fprintf(err, "hotsync: %s\n", report.c_str());
}

}  // namespace

std::string DesktopId() {
  // HotSyncs that start at once on a new desktop must all name it by one id:
  // an id is recorded only where none (or none of this form) is, in one
  // locked step, and the one recorded is what every run takes.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto value = registry::QueryValue(Hive::CurrentUser, kHotSyncKey, kDesktopIdValue);
    if (value && value->type == registry::ValueType::String && IsDesktopId(value->text))
      return value->text;
    const registry::Value id = registry::Value::String(NewDesktopId());
    const bool recorded =
        value ? registry::ReplaceValue(Hive::CurrentUser, kHotSyncKey, kDesktopIdValue, *value, id)
              : registry::SetValueIfMissing(Hive::CurrentUser, kHotSyncKey, kDesktopIdValue, id);
    if (recorded) return id.text;
  }
  RaiseError(kInvalidProcedureCall, "DesktopId", "This desktop's id could not be recorded.");
}

int Sync(const SyncOptions& options, std::FILE* err) {
  try {
    const std::optional<std::string> root = CheckRecordedRoot();
    DeviceSession session(options.device, options.faults);
    // One HotSync of this handheld at a time; the run that holds the lock
    // clears what killed runs left.
    const auto deviceLock = RunLock::TryTake(options.device);
    if (!deviceLock) return Busy(err, "Another HotSync of this handheld is running.");
    session.RemoveLeftovers();
    std::string identityProblem;
    const std::optional<DeviceIdentity> identity = ReadIdentity(options.device, &identityProblem);
    // An identity that names a user this desktop can't take refuses the run,
    // saying what is wrong with the name; --user gives such a handheld a user
    // of this desktop, as it does a new handheld (the identity counts as none).
    if (!identityProblem.empty() && options.user.empty()) {
      throw Failure{identityProblem +
                    " Give the handheld a user of this desktop with --user <name>. Nothing was "
                    "synchronized."};
    }
    const PalmUser user = SyncedUser(options, identity, UsersOf(root));
    const std::string userFolder = MakeUserFolder(user, root);
    // And one at a time of this user's desktop folders (another handheld of
    // the same user syncs them too).
    const std::string nativeUserFolder = fs::NativePath(userFolder);
    const auto userLock = RunLock::TryTake(nativeUserFolder);
    if (!userLock)
      return Busy(err, "Another HotSync of " + text::CpEscaped(user.name) + " is running.");
    RemoveAbandonedWholeFiles(nativeUserFolder,
                              [](std::string_view target) { return target == kLogFileName; });
    const std::string desktop = DesktopId();
    const bool sameDesktop =
        identity && identity->userId == user.id && identity->desktop == desktop;

    bool hostFailed = false;
    bool conduitFailed = false;
    std::string logPath;
    {
      // The user's name as the lines write names (text::CpEscaped).
      LogRun log(userFolder, "of " + text::CpEscaped(user.name));
      logPath = log.path();
      ConduitsRun run{session, user, userFolder, sameDesktop, err};
      RunConduits(run, options, identity, desktop);
      hostFailed = run.hostFailed;
      conduitFailed = log.anyFailure();
    }
    ReportFaults(options.faults, session, err);
    // A conduit's failure, the log's "Failed" line, is the run's outcome,
    // whatever its cause (the conduit's own, or a conduit that could not be
    // run) and whatever else failed; the host's failures are said on stderr
    // above.
    if (conduitFailed) {
      std::fprintf(err, "hotsync: a conduit failed; %s says which and why\n",
                   text::CpToUtf8(fs::ShownPath(logPath)).c_str());
      return kConduitFailedStatus;
    }
    return hostFailed ? 1 : 0;
  } catch (const Failure& f) {
    return Fail(err, f.reason);
  } catch (const AutomationError& e) {
    return Fail(err, e.description());
  } catch (const std::exception& e) {
    return Fail(err, e.what());
  }
}

int Configure(const std::string& userName, const std::string& conduitName, std::FILE* out,
              std::FILE* err) {
  try {
    const auto user = UserNamed(UsersOf(CheckRecordedRoot()), userName);
    if (!user) return Fail(err, "No HotSync user is named " + text::CpEscaped(userName) + ".");
    const auto conduit = FindConduit(conduitName);
    if (!conduit)
      return Fail(err, "No conduit is registered as " + text::CpEscaped(conduitName) + ".");
    std::string error;
    const auto library = ConduitLibrary::Load(fs::NativePath(conduit->library), error);
    // The conduit's name as the lines write names, and so the loader's text,
    // which names the library.
    const std::string shownName = text::CpEscaped(conduit->name);
    if (!library) return Fail(err, shownName + ": " + text::Utf8ToCpEscaped(error));

    SyncAction action = ReadSyncAction(user->id, conduit->name);
    int32_t type = 0;
    int32_t preference = 0;
    int32_t rc = 0;
    if (library->cfgConduit) {
      CfgConduitRecord record{};
      record.version = 1;
      record.size = sizeof record;
      record.creator = Code(conduit->creator);
      record.userId = static_cast<uint32_t>(user->id);
      CopyText(user->name, record.userName, sizeof record.userName);
      record.syncType = action.Next();
      uint32_t size = sizeof record;
      rc = library->cfgConduit(0, &record, &size);
      type = record.newSyncType;
      preference = record.preference;
    } else if (library->configureConduit) {
      SyncPreference request{};
      const std::string folder =
          fs::JoinPath(fs::JoinPath(SetUpRootDirectory(), user->directory), conduit->directory) +
          "/";
      CopyText(folder, request.path, sizeof request.path);
      CopyText(std::string(kHotSyncKey) + "\\Conduits\\" + conduit->name, request.registryPath,
               sizeof request.registryPath);
      request.syncType = action.Next();
      rc = library->configureConduit(&request);
      type = request.syncType;
      preference = request.preference;
    } else {
      return Fail(err, shownName + " has no settings to change.");
    }
    if (rc == -1) {
      std::fprintf(out, "%s: nothing changed.\n", text::CpToUtf8(shownName).c_str());
      return 0;
    }
    if (rc != 0)
      return Fail(err, shownName + " refused its settings (" + std::to_string(rc) + ").");
    if (preference == kPreferencePermanent) {
      action.permanent = type;
      action.once.reset();
    } else if (preference == kPreferenceTemporary) {
      action.once = type;
    } else {
      return Fail(err,
                  shownName + " answered with no preference (" + std::to_string(preference) + ").");
    }
    WriteSyncAction(user->id, conduit->name, action);
    std::fprintf(out, "%s: %s %s.\n", text::CpToUtf8(shownName).c_str(), SyncTypeText(type).c_str(),
                 preference == kPreferencePermanent ? "for every HotSync" : "for the next HotSync");
    return 0;
  } catch (const Failure& f) {
    return Fail(err, f.reason);
  } catch (const AutomationError& e) {
    return Fail(err, e.description());
  } catch (const std::exception& e) {
    return Fail(err, e.what());
  }
}

int Register(const ConduitRegistration& conduit, std::FILE* out, std::FILE* err) {
  try {
    const std::string problem = RegistrationProblem(conduit);
    if (!problem.empty()) return Fail(err, problem);
    std::string error;
    if (!ConduitLibrary::Load(fs::NativePath(conduit.library), error))
      return Fail(err, text::Utf8ToCpEscaped(error));
    RegisterConduit(conduit);
    std::fprintf(out, "%s: registered.\n", text::CpToUtf8(text::CpEscaped(conduit.name)).c_str());
    return 0;
  } catch (const AutomationError& e) {
    return Fail(err, e.description());
  }
}

}  // namespace brevora::hotsync::host
