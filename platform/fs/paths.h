#pragma once
// Paths as the system composes them: code-page strings with '\' or '/' as
// separators. NativePath turns one into the Linux path (UTF-8, '/'); every
// function of platform/fs takes system paths and converts at the edge.
#include <initializer_list>
#include <string>
#include <string_view>

namespace brevora::fs {

std::string NativePath(std::string_view systemPath);
// The system form of a Linux path (UTF-8 -> code page, exact); raises
// AutomationError 52 "Bad file name or number" when it cannot be represented.
std::string SystemPath(std::string_view nativePath);

// Name helpers on system paths; both separators count.
std::string FileNamePart(std::string_view path);   // after the last separator
std::string FolderPart(std::string_view path);     // up to and with the last separator
std::string ExtensionPart(std::string_view path);  // ".tbr" of the name part, "" if none
std::string JoinPath(std::string_view folder, std::string_view name);  // one separator between
// `folder` ending with a separator: a '/' is added unless it ends with one
// already (the empty text becomes "/").
std::string WithSeparator(std::string_view folder);
// The path with every '\' written '/', the separator of this system: how a
// message shows a path and how a folder read from a stored value (a registry
// value or property file written with '\', a user's typing) is handed on. Only
// the separators change, so the path names the same file.
std::string WithSlashes(std::string_view path);
// A system path as a line a person reads shows it (a message, the HotSync
// log, stderr): with '/' and escaped as names are (text::CpEscaped), so that
// no control character breaks the line.
std::string ShownPath(std::string_view path);
bool IsSeparator(char c);
// The same pieces as the desktop front end takes them apart: on the whole text,
// and the whole text when the mark is missing (a name without a full stop is
// its own extension; a full stop in a folder name counts).
std::string PathPartOrWhole(std::string_view path);   // up to and with the last separator
std::string StripExtension(std::string_view text);    // before the last full stop
std::string ExtensionOrWhole(std::string_view text);  // after the last full stop
// The text without any double quote (a path as a command line quotes it).
std::string StripQuotes(std::string_view text);
// True when `name` is a plain file or folder name: not empty, not "." or "..",
// no separator, no control character (text::IsControlByte: NUL included, and
// the code page's undefined bytes, which are C1 controls).
// Names from files, the handheld or callers must pass this before they are
// joined to a folder.
bool IsPlainName(std::string_view name);

// The per-user roots: $BREVORA_HOME (config, state and runtime all inside it) when
// set, else $XDG_CONFIG_HOME/brevora, $XDG_STATE_HOME/brevora,
// $XDG_RUNTIME_DIR/brevora (with the XDG defaults). Created on demand; read from
// the environment on every call (never cached). Returned without a trailing
// separator. With $BREVORA_HOME, config and state are that folder itself and
// runtime is its "run" folder; without $XDG_RUNTIME_DIR, runtime is StateDir()/run.
// A root that UserFoldersProblem refuses raises its sentence (error 52);
// without $BREVORA_HOME and $HOME where one is needed, 76 "Path not found".
std::string ConfigDir();
std::string StateDir();
std::string RuntimeDir();
// The user's data (the desktop files of a first-run example): $BREVORA_HOME
// when set, else $XDG_DATA_HOME/brevora (~/.local/share/brevora).
std::string DataDir();
// The system temporary folder ($TMPDIR or /tmp), with a trailing '/'. A
// $TMPDIR holding a backslash or characters the code page can't hold raises
// error 52 with a sentence that names it, as the roots do.
std::string TempDir();
// The per-user roots above, as a program names those its run uses.
enum class UserRoot { kConfig, kState, kData, kRuntime };
// Why one of `roots` can't be used, as one sentence that names the variable
// and its folder ("" when they can): a path holding a backslash, which would
// be taken for a separator and put files in another folder, characters the
// code page can't hold, or a relative path, which would name a different
// folder from each working folder. It looks at $BREVORA_HOME when set, else at the
// XDG variables and the $HOME they default to (the runtime root at the state
// root's when it falls back to it); it creates nothing. The roots raise the
// same sentence (error 52) rather than make such a folder; a program asks
// first, at its start, for the roots it uses, and ends there. The temporary
// folder is not among them: TempDir refuses its own where a temporary file is
// made, so that a run that makes none is not stopped by it.
std::string UserFoldersProblem(std::initializer_list<UserRoot> roots);
// The same at a program's start: true when `roots` can be used, else false
// with the line "<program>: <sentence>" on stderr.
bool UserFoldersUsable(std::string_view program, std::initializer_list<UserRoot> roots);

}  // namespace brevora::fs
