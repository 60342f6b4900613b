#pragma once
// The pull XML reader: the whole file is read into memory and parsed in
// place; the caller asks for one element after another. Only local syntax is
// checked: end tags are not matched against start tags, but they are
// counted, and a text that ends inside a tag or with an element still open
// is an error (a file cut short is never read as a shorter whole file).
#include <string>

#include "core/UTFReader.h"
#include "resources/PakInterface.h"
#include "resources/XMLElement.h"

namespace Tesmi {

class XMLParser {
public:
    XMLParser() = default;
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Reads the file (mode "rb" through the file API). The encoding is that
    // of UTFReader; unless forced, a byte-order prefix selects it. UTF-16
    // text is turned into UTF-8 on loading. False, with the error flag set,
    // when the file does not open.
    bool OpenFile(const std::string& path, int encoding, bool forceEncoding);
    // The next element; false at the end of the text or on an error (the
    // end of the text inside a tag or with an element open is one).
    bool NextElement(XMLElement& element);
    // Reads the next element, which should be an end tag, without handing
    // it out; false when it is something else or there is none.
    bool SkipEndTag();
    // Reads up to the end tag named exactly name (nesting is not counted).
    bool SkipToEndOf(const char* name);

    bool HasError() const { return mHasError; }
    void SetError() { mHasError = true; }
    // 1 + the line feeds before the read position.
    int GetCurrentLineNum() const;
    const std::string& GetFileName() const { return mFileName; }
    // What went wrong, without line or file (callers add those): empty
    // without an error.
    std::string GetErrorText() const;
    void SetIgnoreAttributes(bool ignore) { mIgnoreAttributes = ignore; }

private:
    enum State { kTagNext = 0, kSelfClosedEndNext = 1, kAfterStartTag = 2 };

    void LoadUtf16AsUtf8();
    bool ReadTag(XMLElement& element);
    bool SkipIfAt(const char* text);
    bool SkipDeclaration();
    bool ReadStartTag(XMLElement& element);
    bool ReadAttributeList(XMLElement& element);
    bool SkipAttributeText();
    bool ReadTagName(XMLElement& element);
    bool ReadText(XMLElement& element);
    // One character of text in the reader's encoding; false at the end, or
    // with error set for a malformed sequence (which is consumed).
    bool ReadChar(wchar_t& ch, bool& error);
    bool Fail();
    // Fail with `text` as the error's description.
    bool Fail(const char* text);
    // The end of the text where a tag may begin: an error while an element
    // is open, else the plain end (false either way).
    bool AtTextEnd();
    // A start tag ended by ">": its content follows.
    bool OpenElement();
    bool AtEnd() const { return mCursor >= mEnd; }

    // The scanning works straight on the text in memory: mCursor is the
    // read position, mEnd the end of the text (a zero byte follows it).
    // What stops a scan is consumed, as by the text reader's scans.
    bool SkipToByte(char byte);
    bool SkipPast(const char* text);
    // Bytes of `set` are marked in a table, built once per set.
    bool SkipToAnyOf(const bool* set, char& found);
    void SkipWhileAnyOf(const bool* set, char& found);
    // Ends the name or value that precedes the byte just consumed.
    void TerminateBeforeCursor() { mCursor[-1] = 0; }
    void SelfClose(XMLElement& element);

    UTFReader mReader;
    std::string mFileName;
    PFILE* mFile = nullptr;
    bool mHasError = false;
    const char* mPendingName = nullptr;
    bool mIgnoreAttributes = false;
    int mState = kTagNext;
    // Start tags read minus end tags read (never below zero).
    int mOpenElements = 0;
    // The error's description; null for a plain syntax error.
    const char* mErrorText = nullptr;
    char* mCursor = nullptr;
    char* mEnd = nullptr;
    // Bytes below this are characters of their own (all bytes when the text
    // is read byte by byte, those below 0x80 in UTF-8, none otherwise).
    unsigned mPlainCharLimit = 0;
};

}  // namespace Tesmi
