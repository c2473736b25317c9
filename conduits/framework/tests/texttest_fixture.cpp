/*
 * Builds the TextTest conduit's handheld databases and desktop files as plain values, and reads
 * them back, for the framework's tests. A handheld text database carries one record, "-\n"
 * followed by the body, and a four-byte app-info block: category ID, modified flag, server-sync
 * flag and a zero byte. ReadHandheld undoes HandheldDatabase. TextTest puts and reads these values
 * through the shared ConduitTest fixture built on the TextTest product. HostTest runs the base
 * SetUp before registering the plug-in.
 */
#include "conduits/framework/tests/texttest_fixture.h"

#include <span>

#include "conduits/framework/category_block.h"
#include "conduits/framework/test_conduit/text_conduit.h"

namespace brevora::texttest::testing {

// First line is the modified flag ("1" or "0"), second is "2", third is the link, then the body:
// DesktopText("hi", true) gives "1\n2\n-\nhi".
std::string DesktopText(const std::string& body, bool modified, const std::string& link) {
  return std::string(modified ? "1" : "0") + "\n2\n" + link + "\n" + body;
}

TestDatabase HandheldDatabase(const std::string& name, const Handheld& h) {
  TestDatabase db =
      brevora::testing::Database(name, {{static_cast<uint8_t>(h.category), 1, "-\n" + h.body}});
  db.type = "Text";
  db.creator = "TxtT";
  db.version = h.version;
  // The four app-info bytes in order: category, modified (0 or 1), server sync (0 or 1), then a
  // zero byte.
  db.appInfo = std::string{static_cast<char>(h.category), static_cast<char>(h.modified ? 1 : 0),
                           static_cast<char>(h.serverSync ? 1 : 0), 0};
  return db;
}

std::optional<Handheld> ReadHandheld(const TestDatabase& db) {
  // Anything with a different type or creator, an app-info size other than 4, or other than one
  // record is not a text database here.
  if (db.type != "Text" || db.creator != "TxtT" || db.appInfo.size() != 4 ||
      db.records.size() != 1) {
    return std::nullopt;
  }
  const std::string& data = db.records[0].data;
  // The body is everything after the first LF, and the line before it is dropped unread; a record
  // with no LF at all is refused.
  const std::size_t lf = data.find('\n');
  if (lf == std::string::npos) return std::nullopt;
  Handheld h;
  h.category = static_cast<uint8_t>(db.appInfo[0]);
  h.modified = db.appInfo[1] != 0;
  h.serverSync = db.appInfo[2] != 0;
  h.body = data.substr(lf + 1);
  h.version = db.version;
  return h;
}

TextTest::TextTest() : conduit::testing::ConduitTest(TextTestProduct()) {}

void TextTest::PutHandheld(const std::string& name, const Handheld& handheld) {
  PutHandheld(testing::HandheldDatabase(name, handheld));
}

std::optional<Handheld> TextTest::HandheldCopy(const std::string& name) const {
  const auto db = HandheldDatabase(name);
  if (!db) return std::nullopt;
  return ReadHandheld(*db);
}

void TextTest::AddHandheldCategory(std::size_t slot, const std::string& label) {
  // Precondition: the main database exists and its app-info parses as a category block, since both
  // results are dereferenced directly.
  TestDatabase main = *HandheldDatabase("MainTextTestDB");
  auto block = *conduit::CategoryBlock::Parse(
      std::span(reinterpret_cast<const uint8_t*>(main.appInfo.data()), main.appInfo.size()));
  block.labels[slot] = label;
  const auto bytes = block.Bytes();
  main.appInfo.assign(bytes.begin(), bytes.end());
  // The whole database is put back with the rewritten block, so its other parts stay as they were
  // read.
  PutHandheld(main);
}

void HostTest::SetUp() {
  // The base setup runs first so the host is registered on a fixture that is already in place.
  TextTest::SetUp();
  UseHost(TEXTTEST_PLUGIN);
}

}  // namespace brevora::texttest::testing
