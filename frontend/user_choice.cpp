/*
 * Fills the user box from the user manager and picks which entry starts selected. It then applies
 * the chosen entry to the application object, and if the chosen user can't be loaded it moves on
 * to the entries after it. Entries with an unreadable collection or null users are left out, and a
 * choice never goes back before the index it was given. The error helpers give load failures one
 * number, with the failing step appended to the description.
 */
#include "frontend/user_choice.h"

#include "core/session.h"
#include "frontend/tabrel_pc.h"
#include "platform/error/error.h"
#include "platform/services/message_box.h"
#include "platform/text/case.h"

namespace brevora::frontend {

// A null collection gives an empty list, and null users are skipped, so the list can be shorter
// than the collection.
std::vector<UserEntry> UserEntries(core::UserManager& users) {
  std::vector<UserEntry> entries;
  const Ref<core::UserCollection> list = users.GetUsers();
  if (!list) return entries;
  for (const Ref<core::DeviceUser>& user : *list) {
    if (user) entries.push_back({user->UserName(), user->UID()});
  }
  return entries;
}

// Each entry that matches by id, or by name ignoring case, overwrites the result, so the last
// match wins. With {Anna 7, Smith J 3, anna 9}, id 0 and name "ANNA" match rows 0 and 2, giving 2.
// An empty list gives -1; a list with no match gives 0.
int SelectedUserIndex(const std::vector<UserEntry>& entries, int32_t currentId,
                      const std::string& currentName) {
  if (entries.empty()) return -1;
  int selected = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].uid == currentId || text::EqualsNoCase(entries[i].name, currentName)) {
      selected = static_cast<int>(i);
    }
  }
  return selected;
}

UserChoice ChooseUser(TabrelPC& app, const std::vector<UserEntry>& entries, int index) {
  UserChoice choice;
  if (index < 0 || index >= static_cast<int>(entries.size())) {
    choice.done = true;  // nothing selected: the lists are refilled all the same
    return choice;
  }
  // Entries are tried from index to the end and never before it. The first entry whose lookup
  // raises no error is applied and returned.
  for (int i = index; i < static_cast<int>(entries.size()); ++i) {
    const UserEntry& entry = entries[i];
    try {
      core::Session& session = *app.Session();
      const Ref<core::DeviceUser> user = session.GetUserManager()->GetUserByName(entry.name);
      choice.index = i;
      // A phone user sets both name and id and reports phone. In the other mode the name is set
      // with id 0. Otherwise only the id changes.
      if (user && user->UserType() == core::DeviceUser::kPhoneDevice) {
        app.SetUserName(entry.name);
        app.SetUserID(entry.uid);
        choice.phone = true;
      } else if (session.IsRivorOdurovMode()) {
        app.SetUserName(entry.name);
        app.SetUserID(0);
      } else {
        app.SetUserID(entry.uid);
      }
      choice.done = true;
      return choice;
    } catch (...) {
      const AutomationError error = CurrentError();
      const std::string id =
          "This user id '" + std::to_string(entry.uid) + "' is not properly installed.  ";
      // Any error other than kTabrelPcError is shown and ends the search at once, with the choice
      // not done.
      if (error.number() != kTabrelPcError) {
        services::ShowCritical(error.description());
        return {i, false, false};
      }
      // On the last entry, the message asks the user to pick by hand and the choice is returned
      // not done. Before the last entry, the message says the next entry will be tried and the
      // loop goes on. When every entry fails, each one gives exactly one message.
      if (i + 1 == static_cast<int>(entries.size())) {
        services::ShowCritical(
            id +
            "Please manually choose another user in the 'User:' list and check your Users in "
            "Palm Desktop.");
        return {i, false, false};
      }
      services::ShowCritical(id + "Automatically switching to the next user in the 'User:' list.");
    }
  }
  return choice;
}

AutomationError LoadUsersError(const AutomationError& error, const std::string& step) {
  // An error that is already kWrapError keeps its source and only gains the step: "Inner failed"
  // with step "step" becomes "Inner failed\r\nstep". Any other error gets this window's source and
  // the "Error in Load Users." prefix.
  if (error.number() == kWrapError) {
    return Retold(error, kWrapError, error.source(), error.description() + "\r\n" + step);
  }
  return Retold(error, kWrapError, "frmSave.LoadUsers",
                "Error in Load Users.\r\n" + error.description() + "\r\n" + step);
}

// This always raises, so a caller never continues past it.
void RaiseNoUsers() {
  RaiseError(kWrapError, "frmSave.LoadUsers",
             "There are no users defined to use Brevora Server.  Please use RivorOdurov Management "
             "Console to "
             "associate users with the Brevora Server Conduit.  See the Brevora Server "
             "documentation for more "
             "details.");
}

}  // namespace brevora::frontend
