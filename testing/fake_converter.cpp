/*
 * Provides a fake converter object for each converter kind. The fake journals every conversion to
 * a file under the config folder, then copies its first path onto its second. Both kinds read
 * their names from one table indexed by the enum. RegisterFakeConverter puts an in-process factory
 * under the kind's ProgID and CLSID, while RegisterFakeConverterServer points them at a library
 * for other processes. Because the journal and the fail flag are both files, FakeConverterCalls
 * and SetFakeConverterFails see and steer calls from any process that shares that folder.
 */
#include "testing/fake_converter.h"

#include <fstream>
#include <iterator>

#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/automation/variant.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::testing {
namespace {

struct KindNames {
  const char* progId;
  const char* clsid;
  const char* toDesktop;
  const char* toOffice;
};

// Indexed by FakeConverterKind, so the rows must stay in the enum's order: Spreadsheet first,
// Document second.
constexpr KindNames kNames[] = {
    {"TabulynPC.SDK", "{5F3C1D20-7E44-4B1A-9D3E-FA0C0FFEE001}", "XLSToTBRExt_Sync",
     "TBRToXLSExt_Sync"},
    {"TabulynPC.SDK_Document", "{5F3C1D20-7E44-4B1A-9D3E-FA0C0FFEE002}", "DOCToSCVExt_Sync",
     "SCVToDOCExt_Sync"},
};

const KindNames& NamesOf(FakeConverterKind kind) { return kNames[static_cast<int>(kind)]; }

std::string Folder() { return fs::JoinPath(fs::ConfigDir(), "fake_converter"); }
std::string JournalPath() { return fs::JoinPath(Folder(), "calls.txt"); }
std::string FailPath() { return fs::JoinPath(Folder(), "fail"); }

class FakeConverter : public Dispatch {
 public:
  explicit FakeConverter(FakeConverterKind kind) : names_(NamesOf(kind)) {}

  Variant Invoke(std::string_view name, CallKind kind, Args args) override {
    // Refresh answers 0 to a Get or a Method call. Assigning to it falls through to the next check
    // and raises as an unsupported member.
    if (text::EqualsNoCase(name, "Refresh") && kind != CallKind::Let && kind != CallKind::Set)
      return Variant(0);
    const bool toDesktop = text::EqualsNoCase(name, names_.toDesktop);
    // Only the kind's two conversion names pass, and only when called as methods, so a property
    // get of either one raises too.
    if ((!toDesktop && !text::EqualsNoCase(name, names_.toOffice)) || kind != CallKind::Method) {
      RaiseRuntimeError(kMemberNotSupported);
    }
    if (args.size() != 3) RaiseRuntimeError(kWrongArgumentCount);
    // The journal records the table's spelling of the name, not the caller's casing.
    const std::string method(toDesktop ? names_.toDesktop : names_.toOffice);
    const std::string a = CStr(args[0]), b = CStr(args[1]), c = CStr(args[2]);
    fs::MakeFolder(Folder());
    // A temporary stream appends one tab-separated line and closes at the end of the statement.
    // The call is journalled before the fail check, so failed conversions are recorded too.
    std::ofstream(fs::NativePath(JournalPath()), std::ios::app)
        << method << '\t' << a << '\t' << b << '\t' << c << '\n';
    if (fs::FileExists(FailPath())) {
      RaiseError(kWrapError, std::string("SDK.") + method, "The fake converter was told to fail.");
    }
    // Copying the first path onto the second stands in for the conversion; the third argument is
    // only journalled.
    fs::CopyFile(a, b, true);
    return Variant(true);
  }
  bool HasMember(std::string_view name) const override {
    return text::EqualsNoCase(name, "Refresh") || text::EqualsNoCase(name, names_.toDesktop) ||
           text::EqualsNoCase(name, names_.toOffice);
  }

 private:
  // Refers into kNames, which lives for the whole program.
  const KindNames& names_;
};

}  // namespace

const char* FakeConverterClsid(FakeConverterKind kind) { return NamesOf(kind).clsid; }

void RegisterFakeConverter(FakeConverterKind kind) {
  RegisterClass(NamesOf(kind).progId, NamesOf(kind).clsid,
                [kind] { return Ref<Dispatch>(MakeRef<FakeConverter>(kind)); });
}

void RegisterFakeConverterServer(FakeConverterKind kind, const std::string& library) {
  RegisterServer(NamesOf(kind).progId, NamesOf(kind).clsid, fs::SystemPath(library));
}

// Each line splits at its first three tabs, and the fourth field takes the rest, so a tab inside
// the last argument survives. A line with fewer tabs leaves its later fields empty. A missing
// journal gives an empty list.
std::vector<ConverterCall> FakeConverterCalls() {
  std::vector<ConverterCall> calls;
  std::ifstream in(fs::NativePath(JournalPath()));
  for (std::string line; std::getline(in, line);) {
    ConverterCall call;
    std::string* fields[] = {&call.method, &call.first, &call.second, &call.third};
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const std::size_t tab = i < 3 ? line.find('\t', start) : std::string::npos;
      *fields[i] = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

// The flag is the file's presence, not its content. Removing the file only when it exists makes
// clearing an unset flag do nothing.
void SetFakeConverterFails(bool fails) {
  fs::MakeFolder(Folder());
  if (fails) {
    fs::AtomicWrite(FailPath(), std::string_view("1"));
  } else if (fs::FileExists(FailPath())) {
    fs::RemoveFile(FailPath());
  }
}

}  // namespace brevora::testing
