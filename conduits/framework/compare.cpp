/*
 * Compare walks the entries in name order and lets the sync mode clear local or remote. Clearing
 * local means the handheld's copy is written over the desktop's; clearing remote means the
 * reverse. Entries that need nothing done are erased. In Synchronize mode each entry goes through
 * Synchronize, which adds a log line for each server-sync skip and each conflict. A handheld copy
 * below the minimum version is treated as absent before any of this.
 */
#include "conduits/framework/compare.h"

#include "conduits/framework/conduit_log.h"
#include "platform/text/case.h"

namespace brevora::conduit {
namespace {

enum class Decision { Keep, Drop };

Decision Synchronize(FileEntry& e, const CompareSettings& s, std::vector<std::string>& log) {
  if (e.serverSync) {
    log.push_back("Skipped workbook '" + LoggedName(e.name) + "' because set to server sync");
    return Decision::Drop;
  }
  if (e.local && e.remote) {
    const bool sameCategory = text::EqualsNoCase(e.localCategory, e.remoteCategory);
    const bool neither = !e.localModified && !e.remoteModified;
    // Unchanged on both sides and in the same category: dropped unless the sync is slow.
    if (neither && sameCategory) {
      if (!s.slow) return Decision::Drop;
      e.local = false;  // row 2: the handheld's copy is written over the desktop's
      return Decision::Keep;
    }
    // Both sides modified, or neither modified but the categories differ: prevail 0 lets the
    // desktop win, any other value the handheld.
    if ((e.localModified && e.remoteModified) || neither) {
      if (s.prevail == 0) {
        e.remote = false;
        log.push_back(LoggedName(e.name) +
                      " modified on desktop and device.  Desktop overwriting device.");
      } else {
        e.local = false;
        log.push_back(LoggedName(e.name) +
                      " modified on desktop and device.  Device overwriting desktop.");
      }
      return Decision::Keep;
    }
    if (e.localModified) {
      e.remote = false;
    } else {
      e.local = false;
    }
    return Decision::Keep;
  }
  // From here the file is on one side only; on a first sync it is kept as it stands.
  if (s.firstSync) return Decision::Keep;
  if (e.local) {
    if (!e.localModified) e.local = false;  // row 9: deleted on the desktop
    return Decision::Keep;
  }
  // A handheld-only file keeps its flag when it was modified or the sync is slow.
  if (e.remote && !(s.slow || e.remoteModified)) e.remote = false;  // row 12
  return Decision::Keep;
}

}  // namespace

std::vector<std::string> Compare(std::map<std::string, FileEntry>& entries,
                                 const CompareSettings& settings) {
  std::vector<std::string> log;
  for (auto it = entries.begin(); it != entries.end();) {
    FileEntry& e = it->second;
    bool tooOld = false;
    if (e.remote && e.remoteVersion < settings.minimumHandheldVersion) {
      e.remote = false;
      tooOld = true;
    }
    Decision decision = Decision::Keep;
    switch (settings.mode) {
      case SyncMode::DesktopOverwrites:
        e.remote = false;
        break;
      case SyncMode::HandheldOverwrites:
        e.local = false;
        break;
      case SyncMode::Synchronize:
        decision = Synchronize(e, settings, log);
        break;
      case SyncMode::DoNothing:
        decision = Decision::Drop;
        break;
    }
    // Only an entry whose handheld copy was too old is dropped for having no side left; other
    // entries with neither flag stay.
    if (decision == Decision::Keep && tooOld && !e.local && !e.remote) decision = Decision::Drop;
    // erase returns the next iterator, which lets the loop remove entries while it walks the map.
    it = decision == Decision::Drop ? entries.erase(it) : std::next(it);
  }
  return log;
}

}  // namespace brevora::conduit
