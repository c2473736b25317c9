/*
 * Turns a host command line, whose first element is the command, into a HostCommandLine.
 * ParseHostCommandLine picks the command. Each command's function gives ParseOptions its own
 * valued options and switches, then requires options, checks numbers with Number and converts
 * names to the code page. Syntax faults come back as kUsage with a problem and a help request as
 * kHelp. A value the syntax allows but the command refuses comes back as kFailure.
 */
#include "hotsync/host/host_arguments.h"

#include <charconv>
#include <map>
#include <set>
#include <string_view>

#include "platform/text/codepage.h"

namespace brevora::hotsync::host {
namespace {

using Kind = HostCommandLine::Kind;

HostCommandLine Usage(std::string problem) {
  HostCommandLine line;
  line.kind = Kind::kUsage;
  line.problem = std::move(problem);
  return line;
}

HostCommandLine Help() {
  HostCommandLine line;
  line.kind = Kind::kHelp;
  return line;
}

bool IsHelp(const std::string& argument) { return argument == "-h" || argument == "--help"; }

// "--name value" options and "--flag" switches after the command; `help` when
// -h or --help came before anything refused (the rest is not read then).
struct Options {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  bool help = false;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    const std::set<std::string>& valued,
                                    const std::set<std::string>& switches, std::string& problem) {
  Options options;
  // The scan starts at 1 to skip the command. Help stops it at once, so in "sync --help --bogus"
  // the unknown option is never seen, but one before the help is still refused.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (IsHelp(arg)) {
      options.help = true;
      return options;
    }
    if (switches.contains(arg)) {
      // A repeated switch just stays in the set; only valued options refuse repetition.
      options.flags.insert(arg);
    } else if (valued.contains(arg)) {
      if (i + 1 >= arguments.size()) {
        problem = arg + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as the value whatever it looks like, so "--user --help" names
      // the user "--help". A second occurrence makes emplace fail and is refused.
      if (!options.values.emplace(arg, arguments[++i]).second) {
        problem = arg + " is given twice";
        return std::nullopt;
      }
    } else {
      problem = (arg.starts_with('-') ? "unknown option " : "unexpected argument ") + arg;
      return std::nullopt;
    }
  }
  return options;
}

template <class T>
std::optional<T> Number(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits within range: "12x", " 12" and "+12" are refused, so is "-1" for
  // unsigned types, and so is a value past the type's maximum.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Code-page text of a UTF-8 argument; nullopt when the code page can't hold it.
std::optional<std::string> CodePage(const std::string& utf8) { return text::Utf8ToCpExact(utf8); }

HostCommandLine SyncLine(const std::vector<std::string>& arguments) {
  std::string problem;
  const auto args = ParseOptions(
      arguments,
      {"--device", "--user", "--fail-call", "--device-full", "--cut-list", "--kill-call"}, {},
      problem);
  if (!args) return Usage(problem);
  if (args->help) return Help();
  HostCommandLine line;
  line.kind = Kind::kSync;
  SyncOptions& options = line.sync;
  const auto& v = args->values;
  if (!v.contains("--device")) return Usage("sync needs --device");
  options.device = v.at("--device");
  if (v.contains("--user")) {
    // --user is converted and checked before the fault options, so a bad name is reported even
    // when the numbers are bad too.
    const auto user = CodePage(v.at("--user"));
    if (!user) return Usage("--user needs a name the code page can hold");
    // An empty name is a name the user list refuses, as it refuses a long one
    // (an empty user would otherwise read as no --user at all).
    if (user->empty()) {
      HostCommandLine refused;
      refused.kind = Kind::kFailure;
      refused.problem = "A HotSync user needs a name.";
      return refused;
    }
    options.user = *user;
  }
  if (v.contains("--fail-call")) {
    options.faults.failCall = Number<uint64_t>(v.at("--fail-call"));
    // Zero is refused for --fail-call and --kill-call, while --device-full and --cut-list accept
    // 0.
    if (!options.faults.failCall || *options.faults.failCall == 0)
      return Usage("--fail-call needs a number from 1");
  }
  if (v.contains("--device-full")) {
    options.faults.deviceFullAfter = Number<uint64_t>(v.at("--device-full"));
    if (!options.faults.deviceFullAfter) return Usage("--device-full needs a number of bytes");
  }
  if (v.contains("--cut-list")) {
    // uint32_t bounds the entry count, so "4294967296" is refused.
    options.faults.cutListAfter = Number<uint32_t>(v.at("--cut-list"));
    if (!options.faults.cutListAfter) return Usage("--cut-list needs a number of entries");
  }
  if (v.contains("--kill-call")) {
    options.faults.killCall = Number<uint64_t>(v.at("--kill-call"));
    if (!options.faults.killCall || *options.faults.killCall == 0)
      return Usage("--kill-call needs a number from 1");
  }
  return line;
}

HostCommandLine ConfigureLine(const std::vector<std::string>& arguments) {
  std::string problem;
  const auto args = ParseOptions(arguments, {"--user", "--conduit", "--choice"},
                                 {"--default", "--cancel"}, problem);
  if (!args) return Usage(problem);
  if (args->help) return Help();
  const auto& v = args->values;
  if (!v.contains("--user") || !v.contains("--conduit"))
    return Usage("configure needs --user and --conduit");
  const auto user = CodePage(v.at("--user"));
  const auto conduit = CodePage(v.at("--conduit"));
  if (!user || !conduit) return Usage("names must be ones the code page can hold");
  const bool cancel = args->flags.contains("--cancel");
  // The pairing rules are checked before --choice is parsed, so "--cancel --choice x" reports that
  // --cancel goes alone.
  if (cancel && (v.contains("--choice") || args->flags.contains("--default"))) {
    return Usage("--cancel goes alone");
  }
  if (args->flags.contains("--default") && !v.contains("--choice"))
    return Usage("--default goes with --choice");

  HostCommandLine line;
  line.kind = Kind::kConfigure;
  ConfigureRequest& request = line.configure;
  request.user = *user;
  request.conduit = *conduit;
  // A cancel or a choice makes the request scripted; with neither, no answer is set.
  request.scripted = cancel || v.contains("--choice");
  if (v.contains("--choice")) {
    const auto choice = Number<int32_t>(v.at("--choice"));
    // Valid choices run from 0 up to kActionChoices minus one.
    if (!choice || *choice < 0 || *choice >= kActionChoices)
      return Usage("--choice needs 0, 1, 2 or 3");
    request.answer = ScriptedActionDialog::Answer{*choice, args->flags.contains("--default")};
  }
  return line;
}

HostCommandLine RegisterLine(const std::vector<std::string>& arguments,
                             const LibraryResolver& resolve) {
  std::string problem;
  const auto args =
      ParseOptions(arguments, {"--name", "--library", "--directory", "--creator"}, {}, problem);
  if (!args) return Usage(problem);
  if (args->help) return Help();
  const auto& v = args->values;
  // The options are checked in this order, so the problem names the first one missing.
  for (const char* key : {"--name", "--library", "--directory", "--creator"}) {
    if (!v.contains(key)) return Usage(std::string("register needs ") + key);
  }
  // The library by its absolute path, so a HotSync finds it from any folder.
  const std::optional<std::string> resolved = resolve(v.at("--library"));
  // The resolver runs before any code-page conversion, so a library it can't find fails as
  // kFailure even when other names could not be converted.
  if (!resolved) {
    HostCommandLine line;
    line.kind = Kind::kFailure;
    // Named as the lines name files: no control character reaches the terminal.
    line.problem = text::CpToUtf8(text::Utf8ToCpEscaped(v.at("--library"))) + ": no such library";
    return line;
  }
  const auto name = CodePage(v.at("--name"));
  // The resolved path, not the one given, is the one converted and stored.
  const auto library = CodePage(*resolved);
  const auto directory = CodePage(v.at("--directory"));
  const auto creator = CodePage(v.at("--creator"));
  if (!name || !library || !directory || !creator)
    return Usage("names must be ones the code page can hold");
  HostCommandLine line;
  line.kind = Kind::kRegister;
  line.conduit = {*name, *library, *directory, *creator};
  return line;
}

}  // namespace

HostCommandLine ParseHostCommandLine(const std::vector<std::string>& arguments,
                                     const LibraryResolver& resolve) {
  // An empty line and anything unrecognised are usage problems; help is recognised in the
  // command's place.
  if (arguments.empty()) return Usage("a command is needed: sync, configure or register");
  const std::string& command = arguments[0];
  if (IsHelp(command)) return Help();
  if (command == "sync") return SyncLine(arguments);
  if (command == "configure") return ConfigureLine(arguments);
  if (command == "register") return RegisterLine(arguments, resolve);
  // A leading '-' where the command should be is reported as an option, so "--sync" gives "unknown
  // option --sync".
  if (command.starts_with('-')) return Usage("unknown option " + command);
  return Usage("unknown command " + command);
}

}  // namespace brevora::hotsync::host
