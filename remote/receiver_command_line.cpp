/*
 * Turns the argument list into a run, help or usage result in one pass, with no side effects.
 */
#include "remote/receiver_command_line.h"

namespace brevora::remote {

ReceiverCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  using Kind = ReceiverCommandLine::Kind;
  bool start = false;
  bool stop = false;
  for (const std::string& argument : arguments) {
    // Help returns at once, so only arguments before it can refuse the line: "--bogus --help" is a
    // usage error, while "--help --bogus" is help.
    if (argument == "-h" || argument == "--help") return {Kind::kHelp, StartupAction::kShow, {}};
    // Case-sensitive substring tests: "--start" and "x-starty" count as start, but "-Stop" does
    // not.
    const bool holdsStart = argument.find("-start") != std::string::npos;
    const bool holdsStop = argument.find("-stop") != std::string::npos;
    if (!holdsStart && !holdsStop) {
      // A lone "-" is not an option, so it is reported as an unexpected argument.
      const bool option = argument.size() > 1 && argument[0] == '-';
      return {Kind::kUsage, StartupAction::kShow,
              (option ? "unknown option " : "unexpected argument ") + argument};
    }
    // Both flags may appear; start wins below, whatever their order.
    start = start || holdsStart;
    stop = stop || holdsStop;
  }
  // "-stop -start" gives kStart, "-stop" alone gives kStop, and no arguments give kShow.
  return {Kind::kRun,
          start  ? StartupAction::kStart
          : stop ? StartupAction::kStop
                 : StartupAction::kShow,
          {}};
}

const char* ReceiverUsage() {
  return "usage: vantapc [-start | -stop]\n"
         "       vantapc -h | --help\n"
         "Receives the handheld's remote control of a slide show on a serial port (the\n"
         "port of an incoming Bluetooth connection) and sits in the notification area.\n"
         "One VantaPC runs per user: a later start hands its command to the running one\n"
         "and ends (that needs no display).\n"
         "\n"
         "  (nothing)   shows the window\n"
         "  -start      starts listening at once on the port last started, the window\n"
         "              hidden in the notification area (with no port yet, the window\n"
         "              asks for one)\n"
         "  -stop       ends the running VantaPC; starts nothing\n"
         "  -h, --help  prints this text and exits\n"
         "\n"
         "Exit status:\n"
         "  0  done (also -stop when none runs)\n"
         "  1  the running VantaPC did not take the command: nothing was done; or a\n"
         "     folder for the user's files can't be used (stderr names it)\n"
         "  2  bad usage, or no display to show the window on\n";
}

}  // namespace brevora::remote
