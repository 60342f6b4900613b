/*
 * Writes small XML documents to a temporary file, runs the text table parser over them and checks
 * what comes back: the result flag, the entries handed to the callback and the error message. Two
 * table shapes are covered, spreadsheet rows made of cells and flat rows with an id and a text.
 * Most cases go through one helper that strips the file name from the message; the tests for a
 * missing file and for the full message use the parser directly. The failure cases also pin that
 * rows completed before an error have already reached the callback.
 */
#include "resources/PropertiesParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/TestSupport.h"

using namespace Tesmi;

namespace {

// A repeated key shows up in entries only with its last text, because a map holds one value per
// key. ok has no initial value and is valid once ParseFile has returned.
struct Outcome {
    bool ok;
    std::map<std::string, std::wstring> entries;
    std::string message;
};

Outcome ParseDocument(const std::string& document) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("table.xml");
    TestSupport::WriteFile(path, document);
    Outcome out;
    // The lambda writes into out by reference, so out must exist before the parser and through the
    // whole of ParseFile.
    PropertiesParser parser([&](const std::string& key, const std::wstring& text) {
        out.entries[key] = text;
    });
    out.ok = parser.ParseFile(path);
    out.message = parser.ErrorMessage();
    // The file part is checked once below; keep the messages short here.
    const size_t file = out.message.find(" in File '" + path + "'");
    if (file != std::string::npos) out.message.erase(file);
    return out;
}

using Entries = std::map<std::string, std::wstring>;

}  // namespace

TEST(PropertiesParser, ReadsSpreadsheetRows) {
    const Outcome out = ParseDocument(
        "<?xml version=\"1.0\"?>\n"
        "<Workbook xmlns=\"urn:x\"><Styles><Style ID=\"s1\"/></Styles>\n"
        " <Worksheet Name=\"S\"><Names/><Table>\n"
        "  <Column Width=\"3\"/>\n"
        "  <Row><Cell Index=\"4\"><Data Type=\"String\">HELLO</Data></Cell>"
        "<Cell><Data>Hi &amp; bye</Data></Cell><Cell><Data>third</Data></Cell></Row>\n"
        "  <Row><Cell><Data></Data></Cell><Cell><Data>no key</Data></Cell></Row>\n"
        "  <Row><Cell><Data>ONLY_KEY</Data></Cell></Row>\n"
        "  <Row><Cell><Data>HELLO</Data></Cell><Cell><Data>later wins</Data></Cell></Row>\n"
        " </Table><WorksheetOptions><Selected/></WorksheetOptions></Worksheet>\n"
        "</Workbook>\n");
    EXPECT_TRUE(out.ok) << out.message;
    // Index="4" does not shift the columns: HELLO is still the key, the next cell is its text and
    // the third cell is ignored. A row with an empty first cell gives no entry, while a key
    // without a second cell gets an empty text.
    EXPECT_EQ(out.entries, (Entries{{"HELLO", L"later wins"}, {"ONLY_KEY", L""}}));
}

TEST(PropertiesParser, ReadsFlatRowsIncludingAnEmptyId) {
    const Outcome out = ParseDocument(
        "<Dataroot>\n"
        " <Row><Id>A</Id><String>first</String></Row>\n"
        " <Row><String>no id</String><Id></Id></Row>\n"
        " <Row><Id>B</Id></Row>\n"
        " <Row><Id>A</Id><String>second</String></Row>\n"
        "</Dataroot>");
    EXPECT_TRUE(out.ok) << out.message;
    // Unlike in the spreadsheet form, an empty id makes an entry here. Id and String may come in
    // either order within a row.
    EXPECT_EQ(out.entries, (Entries{{"A", L"second"}, {"", L"no id"}, {"B", L""}}));
}

TEST(PropertiesParser, ReportsOnlyTheFirstErrorWithItsLine) {
    const struct { const char* doc; const char* message; Entries entries; } cases[] = {
        {"<Dataroot>\n<Row><Id>K</Id><String>v</String></Row>\n<Row><Bad/></Row>\n<Other/></Dataroot>",
         "Invalid Section 'Bad' on Line 3", {{"K", L"v"}}},
        {"<Dataroot><Extra/></Dataroot>", "Invalid Section 'Extra' on Line 1", {}},
        {"<Dataroot><Row>loose</Row></Dataroot>", "Unexpected Element: '' on Line 1", {}},
        {"<Dataroot><Row><Id>a<b/></Id></Row></Dataroot>", "Unexpected Section: 'b' on Line 1", {}},
        {"<Workbook>\n<Worksheet><Table><Row><Cell><Data><B>x</B></Data>", "Unexpected Section: 'B' on Line 2", {}},
        {"<Workbook>text</Workbook>", "Element Not Expected '' on Line 1", {}},
        {"<Strings/>", "Invalid Section 'Strings' on Line 1", {}},
        {"<Dataroot><!-- open", "XML syntax error: the file ends inside a tag on Line 1", {}},
    };
    for (const auto& c : cases) {
        const Outcome out = ParseDocument(c.doc);
        EXPECT_FALSE(out.ok) << c.doc;
        EXPECT_EQ(out.message, c.message) << c.doc;
        EXPECT_EQ(out.entries, c.entries) << c.doc;
    }
}

// A table cut short fails with its line, wherever the cut falls; the rows
// read before it stay entered.
TEST(PropertiesParser, TruncatedDocumentFailsKeepingRowsAndMissingFileFails) {
    const std::string rows = "<Dataroot>\n<Row><Id>K</Id><String>v</String></Row>\n";
    const struct { std::string doc; const char* message; } cuts[] = {
        {rows + "<Row><Id>L", "XML syntax error: the file ends before its elements are closed on Line 3"},
        {rows + "<Row><Id>L</Id><Str", "XML syntax error: the file ends inside a tag on Line 3"},
        {rows, "XML syntax error: the file ends before its elements are closed on Line 3"},
        {"<Workbook>\n<Worksheet><Table>\n<Row><Cell><Data>K</Data></Cell><Cell><Data>v</Data></Cell></Row>\n<Row>",
         "XML syntax error: the file ends before its elements are closed on Line 4"},
    };
    for (const auto& c : cuts) {
        const Outcome cut = ParseDocument(c.doc);
        EXPECT_FALSE(cut.ok) << c.doc;
        EXPECT_EQ(cut.message, c.message) << c.doc;
        // L never becomes an entry, since its row was not closed before the cut.
        EXPECT_EQ(cut.entries, (Entries{{"K", L"v"}})) << c.doc;
    }

    TestSupport::TempDir dir;
    TestSupport::WriteFile(dir.File("e.xml"), "<Dataroot>\n<x/>");
    // Neither file used from here on holds a row, so no entry needs a callback.
    PropertiesParser parser(nullptr);
    EXPECT_FALSE(parser.ParseFile(dir.File("e.xml")));
    EXPECT_EQ(parser.ErrorMessage(), "Invalid Section 'x' on Line 2 in File '" + dir.File("e.xml") + "'");

    PropertiesParser missing(nullptr);
    EXPECT_FALSE(missing.ParseFile(dir.File("none.xml")));
    EXPECT_EQ(missing.ErrorMessage(), "Text table not found: " + dir.File("none.xml"));
    // FileFound separates a table that is absent from one that was opened and then rejected.
    EXPECT_FALSE(missing.FileFound());
    EXPECT_TRUE(parser.FileFound());
}

TEST(PropertiesParser, ReadsUtf16TablesAndWideTexts) {
    std::string doc = "\xFF\xFE";
    // Each character is written low byte first to match the FF FE mark, so U+20AC becomes AC 20.
    // Only 16 bits of a character are kept, which limits the test text to characters up to U+FFFF.
    for (wchar_t c : std::wstring(L"<Dataroot><Row><Id>K</Id><String>\u0105\u20ac</String></Row></Dataroot>"))
        doc += std::string{char(c & 0xFF), char(c >> 8)};
    const Outcome out = ParseDocument(doc);
    EXPECT_TRUE(out.ok) << out.message;
    EXPECT_EQ(out.entries, (Entries{{"K", L"\u0105\u20ac"}}));
}
