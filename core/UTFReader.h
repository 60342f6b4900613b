#pragma once
// Reads a text file byte by byte or character by character. A byte-order
// prefix tells UTF-8 from UTF-16 in either byte order; UTF-8 is decoded with
// full validity checks. The usual life is: Open on a file, LoadAll to copy
// the whole text into memory, then read and scan only from memory.
#include <memory>
#include <string>

namespace Tesmi {

struct PFILE;

class UTFReader {
public:
    // Decoding used by ReadChar.
    enum Encoding {
        kEncodingUtf8 = 0,
        kEncodingBytes = 1,    // each byte is the character of the same value
        kEncodingUtf8Bom = 2,  // found a UTF-8 prefix
        kEncodingUtf16Le = 3,  // found the prefix FF FE
        kEncodingUtf16 = 4,
        kEncodingUtf16Be = 5,  // found the prefix FE FF; units are still read
                               // little-endian, the prefix switches the order
    };

    UTFReader() = default;
    // The reader never closes the file; its owner does.
    UTFReader(PFILE* file, int encoding);
    ~UTFReader();
    UTFReader(const UTFReader&) = delete;
    UTFReader& operator=(const UTFReader&) = delete;

    // Starts reading a file: the encoding is taken, then replaced by what a
    // byte-order prefix announces. Without a file only the position resets.
    void Open(PFILE* file, int encoding);
    // Frees the text and forgets the file without closing it.
    void Close();
    // Copies the whole file into memory and forgets the file.
    void LoadAll();
    // Open and LoadAll with one read of the file: the byte-order prefix is
    // looked for in the text once it is in memory. The file is left where
    // the read ended.
    void OpenAndLoadAll(PFILE* file, int encoding);
    // OpenAndLoadAll for a file just opened, known to be at its start: its
    // position is not asked, which saves a call into the system.
    void OpenAndLoadAllFromStart(PFILE* file, int encoding);

    void SetEncoding(int encoding) { mEncoding = encoding; }
    int GetEncoding() const { return mEncoding; }

    // Raw access. Read answers the number of bytes delivered; Seek takes the
    // C runtime's origins (0 start, 1 current, 2 end, counting back from it)
    // and clamps to the text.
    int Read(void* destination, int elementSize, int count);
    int Seek(int offset, int origin);
    // The text in memory (null before LoadAll), followed by one zero byte
    // that is not counted in the size.
    char* GetData() const { return reinterpret_cast<char*>(mBuffer.get()); }
    int GetSize() const { return mSize; }
    int GetPosition() const { return mPosition; }
    // Writes one byte of the text in memory; out-of-range indices are ignored.
    int SetByte(int index, unsigned char value);

    // Reading. Each answers false at the end of the text with error false,
    // and false with error true for a malformed UTF-8 sequence.
    bool ReadByte(unsigned char& byte, bool& error);
    bool ReadChar(wchar_t& ch, bool& error);
    bool ReadUtf8Char(wchar_t& ch, bool& error);
    bool ReadUtf16LeChar(wchar_t& ch, bool& error);

    // Scanning. What stops a scan is consumed; false at the end of the text.
    bool SkipToByte(unsigned char byte);
    bool SkipToChar(wchar_t ch);
    bool SkipToAnyOf(const char* set, unsigned char& found);
    bool SkipToAnyOfW(const wchar_t* set, wchar_t& found);
    // Skip while what is read is in the set; found is what ended the run
    // (0, or the last character read, at the end of the text).
    void SkipWhileAnyOf(const char* set, unsigned char& found);
    void SkipWhileAnyOfW(const wchar_t* set, wchar_t& found);
    // True once the whole text has been read; the position is just after it.
    bool SkipPast(const char* text);
    bool SkipPastW(const wchar_t* text);
    // Appends characters to text up to one in the set, which is consumed and
    // given back in found but not appended.
    bool ReadToAnyOfW(std::wstring& text, wchar_t& found, const wchar_t* set);

private:
    void LoadWhole(PFILE* file, int encoding, bool atStart);
    bool DetectEncoding();
    // The encoding a prefix of three bytes announces; false for none.
    bool EncodingOfPrefix(const unsigned char* prefix);
    void SkipBom();
    // Reads one little-endian 16-bit unit; false when two bytes do not come.
    bool ReadUnit(unsigned int& unit);

    PFILE* mFile = nullptr;
    int mSize = 0;
    std::unique_ptr<unsigned char[]> mBuffer;
    int mPosition = 0;
    bool mAtStart = true;
    bool mSwap = false;
    int mEncoding = kEncodingUtf8;
};

}  // namespace Tesmi
