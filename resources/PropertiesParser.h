#pragma once
// Reads a string-table file (a spreadsheet saved as XML, rooted in
// "Workbook", or a flat list rooted in "Dataroot") and enters each row as a
// key and a wide text.
#include <functional>
#include <memory>
#include <string>

namespace Tesmi {

class XMLElement;
class XMLParser;

class PropertiesParser {
public:
    // Receives every row read; a later row with the same key replaces the
    // text (the application's text table does so).
    using TextSink = std::function<void(const std::string& key, const std::wstring& text)>;

    explicit PropertiesParser(TextSink setText);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // True when no error was recorded; rows read before an error stay entered.
    bool ParseFile(const std::string& path);
    // The first error with its line and file; empty when there was none.
    const std::string& ErrorMessage() const { return mErrorMessage; }
    // Whether the last file parsed was there to be read (a missing table
    // fails with no line).
    bool FileFound() const { return mFileFound; }

private:
    // Start tags seen directly inside the element being read.
    using StartHandler = std::function<bool(const XMLElement&)>;
    enum class TextRule { kNotExpected, kUnexpectedElement, kTake };

    void ParseDocument();
    bool ReadChildren(const StartHandler& onStart, TextRule textRule, std::wstring* text = nullptr);
    bool ParseWorkbook();
    bool ParseWorksheet();
    bool ParseTable();
    bool ParseRow(std::wstring& key, std::wstring& value);
    bool ParseCell(std::wstring& text);
    bool ParseData(std::wstring& text);
    bool ParseDataroot();
    bool ParseDatarootRow(std::wstring& key, std::wstring& value);
    bool SkipSection(const char* name);
    void SetEntry(const std::wstring& key, const std::wstring& value);
    bool Fail(const std::string& message);

    TextSink mSetText;
    std::unique_ptr<XMLParser> mParser;
    std::string mErrorMessage;
    bool mHasError = false;
    bool mFileFound = false;
};

}  // namespace Tesmi
