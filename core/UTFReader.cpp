/*
 * Reads text as bytes or decoded characters, either straight from a PFILE or from a copy in
 * memory. Open attaches a file, LoadAll then swaps it for a buffer, and the OpenAndLoadAll pair
 * goes to the buffer directly. Read and Seek hide which source is in use, so the decoders and the
 * skipping methods above them work with both. mAtStart records that a byte order mark may still
 * come, and mSwap that 16-bit units have their bytes exchanged.
 */
#include "core/UTFReader.h"

#include "resources/PakFileApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Tesmi {

namespace {

constexpr wchar_t kByteOrderMark = 0xFEFF;
// What the mark looks like when its two bytes are read in the wrong order.
constexpr unsigned int kSwappedByteOrderMark = 0xFFFE;

bool InSet(const char* set, unsigned char byte) {
    // strchr also matches the terminator, so a zero byte has to be ruled out first.
    return byte != 0 && std::strchr(set, byte) != nullptr;
}

bool InSet(const wchar_t* set, wchar_t ch) {
    for (; *set; ++set) {
        if (*set == ch) return true;
    }
    return false;
}

// Whether the last characters seen end with the wanted text. The window keeps
// only as many characters as the wanted text has.
template <typename Char>
bool EndsWithAfterAdding(std::basic_string<Char>& window, Char ch, const std::basic_string<Char>& wanted) {
    // Sliding the window finds overlapping starts: looking for "aab" in "aaab" passes through
    // "aaa" and still matches. The callers have already dealt with an empty wanted text.
    window += ch;
    if (window.size() > wanted.size()) window.erase(0, 1);
    return window == wanted;
}

}  // namespace

UTFReader::UTFReader(PFILE* file, int encoding) {
    Open(file, encoding);
}

UTFReader::~UTFReader() {
    Close();
}

void UTFReader::Open(PFILE* file, int encoding) {
    // Drops the previous source, and its byte swapping with it, before the new one is attached.
    Close();
    mPosition = 0;
    if (!file) {
        mAtStart = true;
        return;
    }
    mFile = file;
    mEncoding = encoding;
    // A mark counts only at offset 0; a reader attached further on treats it as an ordinary
    // character.
    mAtStart = p_ftell(file) == 0;
    // A recognised mark overrides the encoding passed in.
    DetectEncoding();
}

bool UTFReader::EncodingOfPrefix(const unsigned char* prefix) {
    if (prefix[0] == 0xEF && prefix[1] == 0xBB && prefix[2] == 0xBF) {
        mEncoding = kEncodingUtf8Bom;
    } else if (prefix[0] == 0xFE && prefix[1] == 0xFF) {
        mEncoding = kEncodingUtf16Be;
    } else if (prefix[0] == 0xFF && prefix[1] == 0xFE) {
        mEncoding = kEncodingUtf16Le;
    } else {
        return false;
    }
    return true;
}

bool UTFReader::DetectEncoding() {
    // The position is restored below, so detection does not consume input. A file shorter than
    // three bytes keeps the caller's encoding.
    int previous = p_ftell(mFile);
    p_fseek(mFile, 0, SEEK_SET);
    unsigned char prefix[3] = {};
    const bool found = p_fread(prefix, 1, 3, mFile) == 3 && EncodingOfPrefix(prefix);
    p_fseek(mFile, previous, SEEK_SET);
    return found;
}

// Frees the buffer but only forgets the file, which stays open and remains the caller's to close.
void UTFReader::Close() {
    mBuffer.reset();
    mSize = 0;
    mFile = nullptr;
    mSwap = false;
}

void UTFReader::LoadAll() {
    if (!mFile) return;
    if (!mBuffer) {
        p_fseek(mFile, 0, SEEK_END);
        int length = std::max(p_ftell(mFile), 0);
        p_fseek(mFile, 0, SEEK_SET);
        // One spare zero byte keeps C-string scans of the text inside it; the
        // rest is not cleared first, as the read fills it.
        mBuffer.reset(new unsigned char[static_cast<std::size_t>(length) + 1]);
        // Only bytes that really came count as text.
        int got = static_cast<int>(p_fread(mBuffer.get(), 1, static_cast<std::size_t>(length), mFile));
        mSize = std::clamp(got, 0, length);
        mBuffer[mSize] = 0;
    }
    p_fseek(mFile, 0, SEEK_SET);
    mPosition = 0;
    // From here on reads come from the buffer, and a second call does nothing.
    mFile = nullptr;
}

void UTFReader::OpenAndLoadAll(PFILE* file, int encoding) {
    // The position has to be taken before LoadWhole seeks to measure the length.
    LoadWhole(file, encoding, file && p_ftell(file) == 0);
}

void UTFReader::OpenAndLoadAllFromStart(PFILE* file, int encoding) {
    // Allows a mark to be skipped wherever the file position stood.
    LoadWhole(file, encoding, true);
}

// Never stores the file pointer, so the caller may close the file once this returns.
void UTFReader::LoadWhole(PFILE* file, int encoding, bool atStart) {
    Close();
    mPosition = 0;
    if (!file) {
        mAtStart = true;
        return;
    }
    mEncoding = encoding;
    mAtStart = atStart;
    p_fseek(file, 0, SEEK_END);
    const int length = std::max(p_ftell(file), 0);
    p_fseek(file, 0, SEEK_SET);
    // Not cleared first: the read fills it, and only what was read counts.
    mBuffer.reset(new unsigned char[static_cast<std::size_t>(length) + 1]);
    const int got = static_cast<int>(p_fread(mBuffer.get(), 1, static_cast<std::size_t>(length), file));
    mSize = std::clamp(got, 0, length);
    mBuffer[mSize] = 0;
    // As Open finds it: from the first three bytes of the file.
    if (mSize >= 3) EncodingOfPrefix(mBuffer.get());
}

// Returns bytes, not elements. With 3 bytes left and two 2-byte elements wanted, the buffer gives
// 3, while a file counts only the whole element and gives 2. The decoders ask for 1-byte elements,
// where both agree.
int UTFReader::Read(void* destination, int elementSize, int count) {
    if (elementSize <= 0 || count <= 0) return 0;
    if (mBuffer) {
        long long wanted = static_cast<long long>(elementSize) * count;
        int bytes = static_cast<int>(std::min<long long>(wanted, mSize - mPosition));
        std::memcpy(destination, mBuffer.get() + mPosition, static_cast<std::size_t>(bytes));
        mPosition += bytes;
        return bytes;
    }
    if (!mFile) return 0;
    std::size_t elements = p_fread(destination, static_cast<std::size_t>(elementSize), static_cast<std::size_t>(count), mFile);
    return static_cast<int>(elements) * elementSize;
}

int UTFReader::Seek(int offset, int origin) {
    if (!mBuffer) return mFile ? p_fseek(mFile, offset, origin) : -1;
    long long position = mPosition;
    switch (origin) {
        case SEEK_SET: position = offset; break;
        case SEEK_CUR: position += offset; break;
        case SEEK_END: position = static_cast<long long>(mSize) - offset; break;
        default: break;
    }
    // Clamping keeps mPosition within 0 to mSize, so Read never computes a negative remainder.
    mPosition = static_cast<int>(std::clamp<long long>(position, 0, mSize));
    return 0;
}

int UTFReader::SetByte(int index, unsigned char value) {
    // Only loaded text can be changed; without a buffer or with an index out of range nothing
    // happens, and the index is returned either way.
    if (mBuffer && index >= 0 && index < mSize) mBuffer[index] = value;
    return index;
}

void UTFReader::SkipBom() {
    // Three bytes are read to cover the longest mark, and whatever does not belong to one is given
    // back.
    unsigned char prefix[3];
    int got = Read(prefix, 1, 3);
    if (got < 3) {
        Seek(-got, SEEK_CUR);
    } else if (prefix[0] == 0xEF && prefix[1] == 0xBB && prefix[2] == 0xBF) {
        // the whole UTF-8 prefix is skipped
    } else if ((prefix[0] == 0xFE && prefix[1] == 0xFF) || (prefix[0] == 0xFF && prefix[1] == 0xFE)) {
        // A UTF-16 mark has two bytes, so the third is returned.
        Seek(-1, SEEK_CUR);
    } else {
        Seek(-3, SEEK_CUR);
    }
}

bool UTFReader::ReadByte(unsigned char& byte, bool& error) {
    byte = 0;
    error = false;
    // Skipping waits until the first byte is wanted, and happens once.
    if (mAtStart) {
        SkipBom();
        mAtStart = false;
    }
    return Read(&byte, 1, 1) == 1;
}

bool UTFReader::ReadChar(wchar_t& ch, bool& error) {
    bool read = false;
    switch (mEncoding) {
        case kEncodingBytes: {
            unsigned char byte = 0;
            read = ReadByte(byte, error);
            // Bytes widen as Latin-1, so 0x80-0xFF stay in the 0-255 range
            // that narrow conversion maps back.
            ch = static_cast<wchar_t>(byte);
            break;
        }
        case kEncodingUtf8:
        case kEncodingUtf8Bom:
            read = ReadUtf8Char(ch, error);
            break;
        case kEncodingUtf16Le:
        case kEncodingUtf16:
        case kEncodingUtf16Be:
            read = ReadUtf16LeChar(ch, error);
            break;
        default:
            return false;
    }
    // Once a character has been asked for, a later mark is no longer special.
    mAtStart = false;
    return read;
}

bool UTFReader::ReadUtf8Char(wchar_t& ch, bool& error) {
    // Assumes malformed input until proven otherwise; only a clean end of input or a finished
    // character clears the flag. Bytes already read stay consumed after a failure.
    error = true;
    unsigned char lead = 0;
    if (Read(&lead, 1, 1) != 1) {
        error = false;
        return false;
    }
    unsigned int value = lead;
    if (lead >= 0x80) {
        if ((lead & 0xC0) != 0xC0) return false;  // a continuation byte cannot start
        // Continuation count and payload from the lead byte's prefix bits.
        static const unsigned char kMasks[] = {0xE0, 0xF0, 0xF8, 0xFC};
        int continuations = 0;
        for (int i = 0; i < 4 && continuations == 0; ++i) {
            unsigned char mask = kMasks[i];
            // Matches a run of ones followed by a zero. E2 masked with F0 gives E0, so two
            // continuations follow and the payload is 2.
            if ((lead & mask) == static_cast<unsigned char>(mask << 1)) {
                continuations = i + 1;
                value = lead & static_cast<unsigned char>(~mask);
            }
        }
        if (continuations == 0) return false;  // FC-FF
        unsigned char second = 0;
        for (int i = 0; i < continuations; ++i) {
            unsigned char next = 0;
            if (Read(&next, 1, 1) != 1 || (next & 0xC0) != 0x80) return false;
            if (i == 0) second = next;
            // Each continuation adds six bits: E2 82 AC goes 2, 130, 8364, which is 0x20AC.
            value = value * 64 + (next & 0x3F);
        }
        // Rejects values that would fit in fewer bytes, such as C0 80 for zero.
        bool overlong = (continuations == 1 && lead < 0xC2) || (lead == 0xE0 && second < 0xA0) ||
                        (lead == 0xF0 && second < 0x90) || (lead == 0xF8 && second < 0x88);
        if (overlong) return false;
    }
    // Surrogate halves and the two noncharacters are not accepted as characters.
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return false;
    if (value == kByteOrderMark && mAtStart) {
        // Cleared before reading on, so the nested call returns a second mark as a character
        // instead of skipping again.
        mAtStart = false;
        return ReadChar(ch, error);
    }
    // Characters beyond the 16-bit range keep their low 16 bits.
    ch = static_cast<wchar_t>(value & 0xFFFF);
    error = false;
    return true;
}

bool UTFReader::ReadUnit(unsigned int& unit) {
    unsigned char bytes[2];
    if (Read(bytes, 1, 2) != 2) return false;
    // Low byte first; a trailing single byte counts as the end of input.
    unit = bytes[0] | (bytes[1] << 8);
    return true;
}

// Serves all three UTF-16 encodings, as the byte order is taken from the mark and not from
// mEncoding. FE FF reads as 0xFFFE and sets mSwap; the following 00 41 reads as 0x4100 and is
// swapped to 0x0041.
bool UTFReader::ReadUtf16LeChar(wchar_t& ch, bool& error) {
    error = false;
    unsigned int unit = 0;
    if (!ReadUnit(unit)) return false;
    if (mAtStart) {
        mAtStart = false;
        if (unit == kByteOrderMark || unit == kSwappedByteOrderMark) {
            mSwap = unit == kSwappedByteOrderMark;
            if (!ReadUnit(unit)) return false;
        }
    }
    if (mSwap) unit = ((unit & 0xFF) << 8) | (unit >> 8);
    ch = static_cast<wchar_t>(unit);
    return true;
}

// The matching byte is consumed, so the next read starts after it.
bool UTFReader::SkipToByte(unsigned char byte) {
    unsigned char read = 0;
    bool error = false;
    while (ReadByte(read, error)) {
        if (read == byte) return true;
    }
    return false;
}

bool UTFReader::SkipToChar(wchar_t ch) {
    wchar_t read = 0;
    bool error = false;
    // The loop ends on malformed text as well as at the end of input; both give false.
    while (ReadChar(read, error)) {
        if (read == ch) return true;
    }
    return false;
}

// On success `found` tells which member of the set stopped the search, and that byte is consumed.
bool UTFReader::SkipToAnyOf(const char* set, unsigned char& found) {
    bool error = false;
    while (ReadByte(found, error)) {
        if (InSet(set, found)) return true;
    }
    return false;
}

bool UTFReader::SkipToAnyOfW(const wchar_t* set, wchar_t& found) {
    bool error = false;
    while (ReadChar(found, error)) {
        if (InSet(set, found)) return true;
    }
    return false;
}

// The first byte outside the set is consumed too, so callers must use `found` to see it; 0 means
// the input ended.
void UTFReader::SkipWhileAnyOf(const char* set, unsigned char& found) {
    bool error = false;
    while (ReadByte(found, error)) {
        if (!InSet(set, found)) return;
    }
    found = 0;
}

void UTFReader::SkipWhileAnyOfW(const wchar_t* set, wchar_t& found) {
    bool error = false;
    while (ReadChar(found, error)) {
        if (!InSet(set, found)) return;
    }
}

// Leaves the position just after the text. An empty text matches at once without reading.
bool UTFReader::SkipPast(const char* text) {
    const std::string wanted(text);
    if (wanted.empty()) return true;
    std::string window;
    unsigned char byte = 0;
    bool error = false;
    while (ReadByte(byte, error)) {
        if (EndsWithAfterAdding(window, static_cast<char>(byte), wanted)) return true;
    }
    return false;
}

// Compares decoded characters, so the match does not depend on the encoding of the source.
bool UTFReader::SkipPastW(const wchar_t* text) {
    const std::wstring wanted(text);
    if (wanted.empty()) return true;
    std::wstring window;
    wchar_t ch = 0;
    bool error = false;
    while (ReadChar(ch, error)) {
        if (EndsWithAfterAdding(window, ch, wanted)) return true;
    }
    return false;
}

// Appends to `text` without clearing it. The stopping character goes to `found` only, and when the
// input ends first, what was collected stays in `text`.
bool UTFReader::ReadToAnyOfW(std::wstring& text, wchar_t& found, const wchar_t* set) {
    bool error = false;
    while (ReadChar(found, error)) {
        if (InSet(set, found)) return true;
        text += found;
    }
    return false;
}

}  // namespace Tesmi
