/*
 * Takes the program's arguments apart into a run with its operands, a help request or a refused
 * line, and holds the usage text that main prints for the last two. ParseProgramArguments walks
 * the arguments once, left to right, and the first option that decides ends the walk. ProgramUsage
 * returns a string literal, so its pointer stays valid for the whole run and is never freed.
 */
#include "frontend/brevora/program_arguments.h"

namespace brevora::frontend::program {

ProgramArguments ParseProgramArguments(const std::vector<std::string>& arguments) {
  ProgramArguments line;
  // Stays true until the first "--"; after it every argument, even another "--" or "--help", is an
  // operand, so {"--", "--"} gives the one operand "--".
  bool options = true;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "-h" || argument == "--help")) {
      // A help option returns at once and drops the operands gathered so far: {"a.txt", "--help"}
      // gives kHelp with no operands.
      return {ProgramArguments::Kind::kHelp, {}, {}};
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      // The walk stops at the first unknown option, so {"--bogus", "--help"} is refused before the
      // help option is reached.
      return {ProgramArguments::Kind::kUsage, {}, "unknown option " + argument};
    } else {
      line.operands.push_back(argument);
    }
  }
  // No option decided, so line keeps its default kRun, with the operands in their given order and
  // an empty problem; no arguments at all gives kRun with no operands.
  return line;
}

const char* ProgramUsage() {
  // The text ends with a line break; main writes it unchanged with fputs, to stdout for help and
  // to stderr after the problem for a refused line.
  return "usage: brevora [FILE] [SERVERCONDUIT=NAME]\n"
         "       brevora -h | --help\n"
         "Opens the Brevora Desktop window: the workbooks, documents and presentations\n"
         "of each handheld user, by category. The first run on a desktop without Palm\n"
         "Desktop or the phone suite sets up an example user \"Example\" with a few files,\n"
         "and every run registers what HotSync and the other programs need of Brevora.\n"
         "\n"
         "  FILE                imports the file into the category shown: a workbook\n"
         "                      (.tbr, .xls), a document (.scv, .doc, .txt, .htm, .html,\n"
         "                      .pdb), a presentation (.pdb, .ppt); .xls, .doc and .ppt\n"
         "                      need Office, which Linux lacks\n"
         "  SERVERCONDUIT=NAME  opens the window in server mode under NAME\n"
         "  --                  ends the options (for a FILE whose name starts with '-')\n"
         "  -h, --help          prints this text and exits\n"
         "\n"
         "A second brevora while the window is open brings that window to the front.\n"
         "Data and settings are kept under $BREVORA_HOME when it is set, else under\n"
         "~/.local/share/brevora and the XDG folders. BREVORA_SNAPSHOT=FILE.png saves a\n"
         "picture of the window to that file once it is shown, then closes it.\n"
         "\n"
         "Exit status:\n"
         "  0  the window was closed, or an open Brevora window was brought to the front\n"
         "  1  the window could not be shown, its picture could not be saved, the first\n"
         "     run's set-up failed, or FILE was not imported: an open window was brought\n"
         "     to the front instead, or its name has characters the code page can't hold;\n"
         "     or a folder for the user's files can't be used (stderr names it)\n"
         "  2  bad usage, or no display to show the window on\n";
}

}  // namespace brevora::frontend::program
