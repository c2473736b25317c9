#include "conduits/framework/conduit_log.h"

#include "conduits/framework/product.h"
#include "hotsync/hotsync_log.h"
#include "platform/text/codepage.h"

namespace brevora::conduit {
namespace {

// The capture of this thread's lines, when one lives.
thread_local LogCapture* capture = nullptr;

}  // namespace

void Log(int32_t activity, std::string text) {
  if (capture) {
    capture->lines_.push_back({activity, std::move(text)});
  } else {
    LogAddEntry(text.c_str(), activity, 0);
  }
}

LogCapture::LogCapture() : outer_(capture) { capture = this; }
LogCapture::~LogCapture() { capture = outer_; }

void LogLines(const std::vector<LogLine>& lines) {
  for (const LogLine& line : lines) Log(line.activity, line.text);
}

void LogHotSync(const Product& product, std::string_view text) {
  Log(kLogText, product.name + " - " + std::string(text));
}

void LogFileError(std::string_view text) { Log(kLogFileError, std::string(text)); }

void RunErrors::Refuse(std::string_view text) {
  LogHotSync(product_, text);
  any_ = true;
}

void RunErrors::RefuseUnrepresentable(const std::vector<std::string>& nativeNames,
                                      std::string_view extension) {
  for (const std::string& native : nativeNames) {
    const std::string_view name = std::string_view(native).substr(
        0, native.size() >= extension.size() ? native.size() - extension.size() : 0);
    Refuse(text::Utf8ToCp(name) +
           ": this name has characters the handheld can't hold (shown here as ?) -- left as it "
           "is.");
  }
}

}  // namespace brevora::conduit
