/*
 * Reads a text table from XML and hands each key with its text to the sink. The outermost element
 * picks the layout: Dataroot holds flat rows, Workbook nests Worksheet, Table, Row, Cell and Data.
 * Each level runs ReadChildren with a handler for its child elements, so the nesting of calls
 * follows the nesting of the document. The first error is kept and ends the parse, but entries
 * delivered before it have already reached the sink.
 */
#include "resources/PropertiesParser.h"

#include <utility>

#include "core/StringUtils.h"
#include "resources/XMLParser.h"

namespace Tesmi {
namespace {

std::string Quoted(const char* before, const XMLElement& e, const char* after = "'") {
    return std::string(before) + (e.GetName() ? e.GetName() : "") + after;
}

}  // namespace

PropertiesParser::PropertiesParser(TextSink setText) : mSetText(std::move(setText)) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParseFile(const std::string& path) {
    mParser = std::make_unique<XMLParser>();
    mFileFound = mParser->OpenFile(path, UTFReader::kEncodingUtf8Bom, false);
    if (!mFileFound) {
        mParser.reset();
        // Set directly, because Fail asks mParser for the line and file name and it has just been
        // released.
        mHasError = true;
        mErrorMessage = "Text table not found: " + path;
        return false;
    }
    mParser->SetIgnoreAttributes(true);
    if (!mParser->HasError()) ParseDocument();
    // Has to run before mParser is released. When a section error is already recorded, Fail keeps
    // that one.
    if (mParser->HasError()) Fail(mParser->GetErrorText());
    mParser.reset();
    return !mHasError;
}

void PropertiesParser::ParseDocument() {
    XMLElement e;
    while (!mHasError && mParser->NextElement(e)) {
        if (e.GetType() == XMLElement::TYPE_START) {
            if (e.IsNamed("Dataroot")) ParseDataroot();
            else if (e.IsNamed("Workbook")) ParseWorkbook();
            else Fail(Quoted("Invalid Section '", e));
        } else if (e.GetType() == XMLElement::TYPE_TEXT) {
            Fail("Element Not Expected ''");
        }
    }
}

// Reads the content of the current element up to the first end tag. Text
// directly inside is an error or, with kTake, the element's text.
bool PropertiesParser::ReadChildren(const StartHandler& onStart, TextRule textRule,
                                    std::wstring* text) {
    XMLElement e;
    while (mParser->NextElement(e)) {
        switch (e.GetType()) {
            case XMLElement::TYPE_START:
                // The handler must read through its element's own end tag. Otherwise that tag
                // would be taken below for the end of the current element: after a Row, the next
                // end tag seen has to be the Table's.
                if (!onStart(e)) return false;
                break;
            case XMLElement::TYPE_TEXT:
                if (textRule == TextRule::kTake) *text = e.GetValue();
                else if (textRule == TextRule::kUnexpectedElement) return Fail("Unexpected Element: ''");
                else return Fail("Element Not Expected ''");
                break;
            case XMLElement::TYPE_END:
                return true;
        }
        if (mHasError) return false;
    }
    // The input stopped before the end tag. No message is set here, since ParseFile picks up the
    // parser's own error if there is one.
    return false;
}

// Serves as the handler for elements that carry no table text, so unknown content in a Workbook is
// passed over rather than refused.
bool PropertiesParser::SkipSection(const char* name) { return mParser->SkipToEndOf(name); }

bool PropertiesParser::ParseWorkbook() {
    return ReadChildren([this](const XMLElement& e) {
        return e.IsNamed("Worksheet") ? ParseWorksheet() : SkipSection(e.GetName());
    }, TextRule::kNotExpected);
}

bool PropertiesParser::ParseWorksheet() {
    return ReadChildren([this](const XMLElement& e) {
        return e.IsNamed("Table") ? ParseTable() : SkipSection(e.GetName());
    }, TextRule::kNotExpected);
}

bool PropertiesParser::ParseTable() {
    return ReadChildren([this](const XMLElement& e) {
        if (!e.IsNamed("Row")) return SkipSection(e.GetName());
        std::wstring key, value;
        if (!ParseRow(key, value)) return false;
        // Rows without a key, such as blank ones, are dropped; a key with an empty text is still
        // passed on.
        if (!key.empty()) SetEntry(key, value);
        return true;
    }, TextRule::kNotExpected);
}

// The first cell is the key, the second the text; later cells are ignored.
bool PropertiesParser::ParseRow(std::wstring& key, std::wstring& value) {
    key.clear();
    value.clear();
    int cells = 0;
    return ReadChildren([&](const XMLElement& e) {
        if (!e.IsNamed("Cell")) return SkipSection(e.GetName());
        // Only Cell elements count, by order: cells A, B, C give key A and text B, and C is
        // skipped.
        ++cells;
        if (cells == 1) return ParseCell(key);
        if (cells == 2) return ParseCell(value);
        return SkipSection("Cell");
    }, TextRule::kNotExpected);
}

bool PropertiesParser::ParseCell(std::wstring& text) {
    // A cell without Data leaves the text empty, as ParseRow cleared it.
    return ReadChildren([&](const XMLElement& e) {
        return e.IsNamed("Data") ? ParseData(text) : SkipSection(e.GetName());
    }, TextRule::kNotExpected);
}

// Text only: formatted content (a child element) is refused. Also reads the
// "Id" and "String" elements of the flat layout.
bool PropertiesParser::ParseData(std::wstring& text) {
    // Cleared first because an element without text may never reach the assignment in ReadChildren
    // and would keep an earlier value.
    text.clear();
    return ReadChildren([this](const XMLElement& e) {
        return Fail(Quoted("Unexpected Section: '", e));
    }, TextRule::kTake, &text);
}

// Stricter than the Workbook layout: an unknown element fails the parse, and a row without an Id
// still reaches the sink, with an empty key.
bool PropertiesParser::ParseDataroot() {
    return ReadChildren([this](const XMLElement& e) {
        if (!e.IsNamed("Row")) return Fail(Quoted("Invalid Section '", e));
        std::wstring key, value;
        if (!ParseDatarootRow(key, value)) return false;
        SetEntry(key, value);
        return true;
    }, TextRule::kNotExpected);
}

bool PropertiesParser::ParseDatarootRow(std::wstring& key, std::wstring& value) {
    return ReadChildren([&](const XMLElement& e) {
        if (e.IsNamed("Id")) return ParseData(key);
        if (e.IsNamed("String")) return ParseData(value);
        return Fail(Quoted("Invalid Section '", e));
    }, TextRule::kUnexpectedElement);
}

void PropertiesParser::SetEntry(const std::wstring& key, const std::wstring& value) {
    // Without a sink the document is still parsed and checked. The key is narrowed while the text
    // stays wide.
    if (mSetText) mSetText(WStringToString(key), value);
}

bool PropertiesParser::Fail(const std::string& message) {
    if (mHasError) return false;
    mHasError = true;
    mErrorMessage = message + StrFormat(" on Line %d", mParser->GetCurrentLineNum());
    if (!mParser->GetFileName().empty())
        mErrorMessage += StrFormat(" in File '%s'", mParser->GetFileName().c_str());
    return false;
}

}  // namespace Tesmi
