/*
 * Tests how Document imports plain text, e-texts and HTML into blocks and writes blocks out as a
 * text file. It checks the joined block text, the path, name and flags set on import, and the
 * automation errors raised for a missing source or an unnamed target.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/document.h"
#include "document/testing/document_test_support.h"
#include "testing/temp_home.h"

namespace brevora::doc {
namespace {

using testing::ErrorOf;
using testing::ReadFile;
using testing::WriteFile;

// Joins every block's text in order, so the expectations do not depend on where the text was cut
// into blocks.
std::string Text(Document& doc) {
  std::string text;
  for (const Ref<DocumentBlock>& block : doc.DocumentBlocks()) text += block->Text();
  return text;
}

TEST(DocumentTextTest, PlainText) {
  const std::string path = ::brevora::testing::MakeTempDir("in") + "/notes.txt";
  WriteFile(path, "Price: 5 < 7 & done\na\tb\r\n");
  Ref<Document> doc = MakeRef<Document>();
  EXPECT_TRUE(doc->OpenFromTextFile(path));
  // The markup characters become entities, each LF becomes <br> and the tab becomes four blanks.
  // Of the CRLF only the LF is replaced, so the CR stays in the text.
  EXPECT_EQ(Text(*doc), "Price: 5 &lt; 7 &amp; done<br>a    b\r<br>");
  EXPECT_EQ(doc->FullPath(), path);
  // Traced: the first 31 characters of the block text end at the "a" after the first <br>.
  // Dropping the two entities and the tag from them leaves this name.
  EXPECT_EQ(doc->DocName(), "Price: 5  7  donea");  // the first 31 characters, markup dropped
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->IsCompressed());
  EXPECT_TRUE(doc->IsEditable());
}

TEST(DocumentTextTest, ETexts) {
  const std::string dir = ::brevora::testing::MakeTempDir("in");
  WriteFile(dir + "/book.txt", "The Project Gutenberg EBook\r\nlicence\r\n*END*\r\nChapter 1\r\n");
  WriteFile(dir + "/nomarker.txt", "Gutenberg edition\r\nChapter 1\r\n");
  WriteFile(dir + "/lower.txt", "a gutenberg mention\nline\n");
  Ref<Document> doc = MakeRef<Document>();
  doc->OpenFromTextFile(dir + "/book.txt");
  // The preamble up to and including the *END* line is dropped. E-text lines end in <br> and LF,
  // where plain-text lines end in <br> alone.
  EXPECT_EQ(Text(*doc), "Chapter 1<br>\n");
  doc->OpenFromTextFile(dir + "/nomarker.txt");
  // The first line names Gutenberg but no end line follows, so the whole file is re-flowed as an
  // e-text.
  EXPECT_EQ(Text(*doc), "Gutenberg edition<br>\nChapter 1<br>\n");
  doc->OpenFromTextFile(dir + "/lower.txt");  // plain text
  EXPECT_EQ(Text(*doc), "a gutenberg mention<br>line<br>");
}

TEST(DocumentTextTest, HtmlKeepsItsMarkup) {
  const std::string path = ::brevora::testing::MakeTempDir("in") + "/page.htm";
  WriteFile(path, "<h1>Head</h1>\r\n<p>a &amp; b</p>\r\n");
  Ref<Document> doc = MakeRef<Document>();
  EXPECT_TRUE(doc->OpenFromHTMLFile(path));
  // HTML keeps its tags and entities as they are; of each CRLF only the CR is left.
  EXPECT_EQ(Text(*doc), "<h1>Head</h1>\r<p>a &amp; b</p>\r");
  EXPECT_EQ(doc->DocName(), "Head");
}

TEST(DocumentTextTest, ImportErrors) {
  const std::string missing = ::brevora::testing::MakeTempDir("in") + "/such.txt";
  Ref<Document> doc = MakeRef<Document>();
  AutomationError e = ErrorOf([&] { doc->OpenFromTextFile(missing); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "Document.OpenFromTextFile");
  EXPECT_EQ(e.description(), "Could not open Document '" + missing + "'.\r\nFile not found");
  e = ErrorOf([&] { doc->OpenFromHTMLFile("/no/such.htm"); });
  EXPECT_EQ(e.source(), "Document.OpenFromHTMLFile");
}

TEST(DocumentTextTest, WriteToTextFile) {
  const std::string path = ::brevora::testing::MakeTempDir("out") + "/out.txt";
  WriteFile(path, "replaced");
  Ref<Document> doc = MakeRef<Document>();
  doc->SetBlocks({"one\rtwo\n", "three"});
  doc->WriteToTextFile(path);
  // Both the lone CR and the LF come out as CRLF, and the file's earlier content is replaced.
  EXPECT_EQ(ReadFile(path), "one\r\ntwo\r\nthree");
  EXPECT_EQ(doc->FullPath(), path);

  Ref<Document> unnamed = MakeRef<Document>();
  const AutomationError e = ErrorOf([&] { unnamed->WriteToTextFile(""); });
  EXPECT_EQ(e.source(), "Document.WriteToTextFile");
  EXPECT_EQ(e.description(),
            "Could not save Document ''.\r\nPlease name the Document before saving it.");
}

}  // namespace
}  // namespace brevora::doc
