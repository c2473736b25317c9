/*
 * Registers the suite's conduits from kSuiteConduits, each pointing at its library in the given
 * folder. The registrations are read once before the loop, so each conduit is checked against what
 * was there before the call. One already registered by creator or name with a library file present
 * is left as it is; otherwise it is registered, or its missing library is reported. Problems come
 * back as one string, never raised.
 */
#include "frontend/brevora/suite_conduits.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "hotsync/host/conduit_registry.h"
#include "platform/error/error.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::program {
namespace {

using hotsync::host::ConduitRegistration;

// Only a regular file counts; a filesystem error during the check gives false instead of an
// exception.
bool LibraryExists(const ConduitRegistration& conduit) {
  std::error_code error;
  return std::filesystem::is_regular_file(fs::NativePath(conduit.library), error);
}

// Whether the user's registrations already hold `suite` (see the header).
bool AlreadyRegistered(const std::vector<ConduitRegistration>& registered,
                       const SuiteConduit& suite) {
  return std::any_of(registered.begin(), registered.end(), [&](const ConduitRegistration& r) {
    // A match by creator alone or by name regardless of case is enough, so a user's conduit for
    // the same creator under another name keeps its place; one whose library is gone does not
    // count, and the suite's conduit is registered again.
    return (r.creator == suite.creator || text::EqualsNoCase(r.name, suite.name)) &&
           LibraryExists(r);
  });
}

}  // namespace

std::string RegisterSuiteConduits(const std::string& libraryFolder) {
  std::string problems;
  try {
    const std::vector<ConduitRegistration> registered = hotsync::host::RegisteredConduits();
    for (const SuiteConduit& suite : kSuiteConduits) {
      if (AlreadyRegistered(registered, suite)) continue;
      const std::string library = (std::filesystem::path(libraryFolder) / suite.library).string();
      std::error_code error;
      // An empty folder is refused outright, as joining it would give a bare relative file name;
      // each missing library adds one sentence, joined by a space, and the loop goes on to the
      // next conduit.
      if (libraryFolder.empty() || !std::filesystem::is_regular_file(library, error)) {
        problems += std::string(problems.empty() ? "" : " ") + "the conduit library " + library +
                    " is not there.";
        continue;
      }
      hotsync::host::RegisterConduit(
          {suite.name, fs::SystemPath(library), suite.directory, suite.creator});
    }
  } catch (...) {
    // A registry file that can't be read is reported, not registered over.
    problems +=
        std::string(problems.empty() ? "" : " ") + text::CpToUtf8(CurrentError().description());
  }
  // Empty when every conduit was registered or already there; after a caught error the sentences
  // gathered before it are kept, and conduits registered before it stay registered.
  return problems;
}

}  // namespace brevora::frontend::program
