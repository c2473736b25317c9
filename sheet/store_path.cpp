/*
 * Works out the folder and file path of a workbook in the handheld store. It switches the
 * application to Tabulyn file mode, optionally selects a user and checks that the switch took. It
 * validates the category and workbook names, then builds the path from the home directory. Every
 * error is raised with the caller's source.
 */
#include "sheet/store_path.h"

#include "core/application.h"
#include "core/file_mode.h"
#include "core/session.h"
#include "core/text_cleanup.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::sheet {

namespace {

// A category or workbook name that names exactly one entry of its folder.
void CheckStoreName(std::string_view what, std::string_view name, const std::string& source) {
  if (!fs::IsPlainName(name)) {
    RaiseError(
        kWrapError, source,
        "The " + std::string(what) + " name '" + std::string(name) +
            "' cannot be used: it is empty or holds a separator, '..' or a control character.");
  }
}

}  // namespace

StorePlace StoreFilePlace(core::Application& app, std::string_view user, std::string_view category,
                          std::string_view name, const std::string& source) {
  // The mode is set before the session check; the file's extension later comes from the session's
  // file mode.
  app.SetFileMode(core::kTabulynMode);
  if (!app.Session()) RaiseRuntimeError(kObjectVariableNotSet);
  if (!user.empty()) {
    app.SetCurrentUser(user);
    // SetCurrentUser does not report failure, so the session's user is compared, ignoring case,
    // with the trimmed name asked for.
    if (!text::EqualsNoCase(app.Session()->UserName(), core::Trim(user))) {
      RaiseError(kWrapError, source,
                 "There is no handheld user named '" + std::string(user) + "'.");
    }
  }
  // Both names are checked before any path is built, so neither can reach outside its folder.
  CheckStoreName("category", category, source);
  CheckStoreName("workbook", name, source);
  StorePlace place;
  place.folder = app.HomeDirectory() + std::string(category);
  place.file = place.folder + "/" +
               core::AddFileModeExtension(name, static_cast<int16_t>(app.Session()->FileMode()));
  return place;
}

}  // namespace brevora::sheet
