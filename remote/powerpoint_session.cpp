/*
 * Drives PowerPoint through the Ppt automation wrappers. It attaches by creating the application
 * object, finds an open presentation by name or asks the user through the prompts for another,
 * runs its slide show, moves to and reports slides, and ends the show. OpenPresentationShow sets
 * up the state that the members keep between calls. After a Release, GotoShowSlide can attach
 * again using index_ or the file to reopen.
 */
#include "remote/powerpoint_session.h"

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "platform/services/event_log.h"
#include "platform/text/case.h"
#include "remote/receiver_strings.h"

namespace brevora::remote {
namespace {

using services::MsgButtons;
using services::MsgResult;

// Runs one step of ending the session; its error is logged, not raised.
template <class F>
void EndStep(const char* what, F&& step) {
  // Any exception is caught, not only AutomationError; CurrentError turns it into the number and
  // description written to the event log.
  try {
    step();
  } catch (...) {
    const AutomationError error = CurrentError();
    services::WriteToEventLog(std::string("VantaPC: ") + what + ": error " +
                              std::to_string(error.number()) + ": " + error.description());
  }
}

}  // namespace

bool PresentationNameMatches(std::string_view presentationName, std::string_view requested) {
  // Matches ignoring case, with or without a trailing .ppt: "Talk.PPT" matches "talk" but
  // "Talk.pptx" does not. A name no longer than ".ppt" matches only by the plain comparison.
  if (text::EqualsNoCase(presentationName, requested)) return true;
  constexpr std::string_view kExtension = ".ppt";
  if (presentationName.size() <= kExtension.size()) return false;
  const std::string_view tail =
      presentationName.substr(presentationName.size() - kExtension.size());
  return text::EqualsNoCase(tail, kExtension) &&
         text::EqualsNoCase(presentationName.substr(0, presentationName.size() - kExtension.size()),
                            requested);
}

PowerPointSession::PowerPointSession(ShowPrompts& prompts) : prompts_(prompts) {}

PowerPointSession::~PowerPointSession() { Release(); }

void PowerPointSession::ResetPowerPointState(std::string name) {
  requestedName_ = std::move(name);
  chosenFile_.clear();
  attached_ = false;
  index_ = 0;
}

void PowerPointSession::Release() {
  // Released innermost first. requestedName_, chosenFile_, index_ and startedByUs_ survive, which
  // is what lets GotoShowSlide attach again.
  current_.Reset();
  presentations_.Reset();
  application_.Reset();
  attached_ = false;
}

bool PowerPointSession::AttachPowerPoint() {
  if (attached_) return true;
  PptApplication application;
  try {
    application = PptApplication::Create();
  } catch (const AutomationError& e) {
    // Only a failure to create the object yields false; other automation errors reach the caller.
    if (e.number() == kCannotCreateObject) return false;
    throw;
  }
  PptPresentations presentations = application.GetPresentations();
  // The members change only after both calls succeeded, so a throw leaves the session as it was.
  application_ = std::move(application);
  presentations_ = std::move(presentations);
  current_.Reset();
  attached_ = true;
  startedByUs_ = false;
  return true;
}

bool PowerPointSession::OpenChosenFile() {
  // The prompt starts from the file-name part of the requested name; a cancelled choice returns
  // false with nothing opened.
  const std::optional<std::string> file = prompts_.ChooseFile(fs::FileNamePart(requestedName_));
  if (!file) return false;
  current_ = presentations_.Open(*file);
  chosenFile_ = *file;
  return true;
}

bool PowerPointSession::OpenPresentationShow(const std::string& name) {
  // Already on a matching presentation: its show is simply run again, with no new attach.
  if (attached_ && current_ && presentations_.GetCount() > 0 &&
      PresentationNameMatches(current_.GetName(), name)) {
    current_.GetSlideShowSettings().Run();
    return true;
  }
  EndPowerPointSession();
  requestedName_ = name;
  chosenFile_.clear();
  index_ = 0;

  if (!AttachPowerPoint()) return false;
  const int32_t count = presentations_.GetCount();
  for (int32_t i = 1; i <= count; ++i) {
    PptPresentation presentation = presentations_.Item(i);
    if (PresentationNameMatches(presentation.GetName(), requestedName_)) {
      current_ = std::move(presentation);
      index_ = i;
      break;
    }
  }

  if (!current_) {
    // Nothing matches. With others open, Yes takes the first, No lets the user pick a file, and
    // Cancel or a cancelled pick ends the session.
    if (count > 0) {
      const MsgResult answer = prompts_.Ask(kMsgUseActivePresentation, MsgButtons::YesNoCancel);
      if (answer == MsgResult::Yes) {
        current_ = presentations_.Item(1);
        index_ = 1;
      } else if (answer != MsgResult::No || !OpenChosenFile()) {
        EndPowerPointSession();
        return false;
      }
    } else {
      // No presentation was open, so EndPowerPointSession will also quit PowerPoint when this show
      // ends.
      startedByUs_ = true;
      if (prompts_.Ask(kMsgSelectPresentation, MsgButtons::OkCancel) != MsgResult::Ok ||
          !OpenChosenFile()) {
        EndPowerPointSession();
        return false;
      }
    }
  }
  current_.GetSlideShowSettings().Run();
  return true;
}

std::string PowerPointSession::FileToReopen() const {
  // A file the user picked wins; otherwise a requested "talk.ppt" is reopened, but a requested
  // path is not.
  if (!chosenFile_.empty()) return chosenFile_;
  // A name from the handheld opens only as a plain file name, never a path.
  return fs::IsPlainName(requestedName_) ? requestedName_ : std::string();
}

bool PowerPointSession::ShowWindowOpen() const {
  return application_.GetSlideShowWindows().GetCount() > 0;
}

bool PowerPointSession::GotoShowSlide(uint32_t target, uint32_t mode) {
  if (!attached_) {
    if (!AttachPowerPoint()) return false;
    // A positive index_ points back at an already open presentation; if fewer are open now, the
    // session ends instead.
    if (index_ > 0) {
      if (presentations_.GetCount() < index_) {
        EndPowerPointSession();
        return false;
      }
      current_ = presentations_.Item(index_);
    } else {
      const std::string file = FileToReopen();
      if (file.empty()) {
        EndPowerPointSession();
        return false;
      }
      current_ = presentations_.Open(file);
    }
    current_.GetSlideShowSettings().Run();
  }
  if (!current_ || !ShowWindowOpen()) {
    EndPowerPointSession();
    return false;
  }

  const PptSlides slides = current_.GetSlides();
  const int64_t count = slides.GetCount();
  int64_t index = 0;
  // A non-zero mode treats `target` as a 1-based position, while mode 0 looks for the slide with
  // that ID. With mode 1, target 3 on a 10-slide show goes to slide 3; target 0 or 11 returns
  // false and keeps the session.
  if (mode != 0) {
    index = target;
  } else {
    for (int32_t i = 1; i <= count; ++i) {
      if (static_cast<uint32_t>(slides.Item(i).GetSlideID()) == target) {
        index = i;
        break;
      }
    }
  }
  if (index < 1 || index > count) return false;
  current_.GetSlideShowWindow().GetView().GotoSlide(static_cast<int32_t>(index));
  return true;
}

uint32_t PowerPointSession::GetCurrentShowSlide(uint32_t mode) {
  if (!attached_) return 0;
  if (!current_ || !ShowWindowOpen()) {
    EndPowerPointSession();
    return 0;
  }
  const PptSlideShowView view = current_.GetSlideShowWindow().GetView();
  const int32_t position = view.GetCurrentShowPosition();
  // 0 stands for no slide: not attached, no show window, or a position outside the slides.
  if (position < 1 || position > current_.GetSlides().GetCount()) return 0;
  if (mode != 0) return static_cast<uint32_t>(position);
  return static_cast<uint32_t>(view.GetSlide().GetSlideID());
}

void PowerPointSession::EndPowerPointSession() {
  if (attached_) {
    EndStep("ending the slide show", [&] {
      // The show is exited only while a show window is open; failures here and in Quit are only
      // logged, and Release runs regardless.
      if (current_ && ShowWindowOpen()) current_.GetSlideShowWindow().GetView().Exit();
    });
    if (startedByUs_) EndStep("quitting PowerPoint", [&] { application_.Quit(); });
  }
  Release();
}

}  // namespace brevora::remote
