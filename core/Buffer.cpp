/*
 * Keeps a byte vector that is written and read bit by bit, lowest bit first, with separate write
 * and read positions. mDataBits marks how far the data reaches, and the reading methods check
 * against it before they take anything. Strings and blocks are stored as a count followed by their
 * content, with no type marks, so a reader must ask for values in the order and widths they were
 * written. A read that runs short calls Exhaust. The whole content can also be turned into
 * printable text and back.
 */
#include "core/Buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Crc32.h"
#include "core/Utf8Decode.h"

namespace Tesmi {

namespace {

// A character's index is the 6-bit value it stands for, so '.' is 0, 'A' is 12 and 'z' is 63;
// reordering it would make existing text decode differently.
constexpr char kPrintableAlphabet[] =
    ".-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kMaxCount16 = 0xFFFF;

// Shifting a 32-bit value by 32 is undefined in C++, hence the separate case for full width.
std::uint32_t LowBits(int count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u; }

// Appends the one to three UTF-8 bytes of a 16-bit unit.
void AppendUtf8(std::uint32_t unit, std::vector<std::uint8_t>& out) {
    if (unit < 0x80) {
        out.push_back(static_cast<std::uint8_t>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    } else {
        // For example 0x20AC becomes E2 82 AC.
        out.push_back(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
}

}  // namespace

// Fills the current byte before moving to the next. Writing 5 (binary 101) in 3 bits at bit 6 puts
// 01 into bits 6 and 7, then the remaining 1 into bit 0 of the next byte. The mask leaves
// neighbouring bits as they were.
void Buffer::WriteNumBits(std::uint32_t value, int bitCount) {
    bitCount = std::clamp(bitCount, 0, 32);
    while (bitCount > 0) {
        const std::size_t byteIndex = mWriteBitPos / 8;
        const int offset = static_cast<int>(mWriteBitPos % 8);
        const int take = std::min(8 - offset, bitCount);
        if (mData.size() <= byteIndex) mData.resize(byteIndex + 1, 0);
        const std::uint32_t mask = LowBits(take) << offset;
        mData[byteIndex] = static_cast<std::uint8_t>((mData[byteIndex] & ~mask) | ((value << offset) & mask));
        value = take < 32 ? value >> take : 0;
        bitCount -= take;
        mWriteBitPos += static_cast<std::size_t>(take);
    }
    // Writing over earlier bits must not shorten the data, so the end only moves forward.
    mDataBits = std::max(mDataBits, mWriteBitPos);
}

void Buffer::WriteBool(bool value) { WriteByte(value ? 1 : 0); }

void Buffer::WriteBytes(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) WriteByte(p[i]);
}

void Buffer::WriteString(const std::string& text) {
    // The count has 16 bits, so longer text is cut at 65535 bytes to keep count and content in
    // step.
    const std::size_t length = std::min(text.size(), kMaxCount16);
    WriteShort(static_cast<std::uint16_t>(length));
    WriteBytes(text.data(), length);
}

void Buffer::WriteWString(const std::wstring& text) {
    const std::size_t count = std::min(text.size(), kMaxCount16);
    // ReadUtf8Unit decodes straight from whole bytes, so the text has to start on a byte boundary;
    // ReadWString aligns in the same way.
    AlignWrite();
    // This counts units, not the UTF-8 bytes that follow.
    WriteShort(static_cast<std::uint16_t>(count));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        // Where wchar_t is wider than 16 bits, a larger value is replaced by one U+FFFD, so the
        // unit count still holds.
        AppendUtf8(unit > 0xFFFF ? 0xFFFDu : unit, bytes);
    }
    WriteBytes(bytes.data(), bytes.size());
}

void Buffer::WriteBlock(const std::vector<std::uint8_t>& block) {
    WriteLong(static_cast<std::uint32_t>(block.size()));
    WriteBytes(block.data(), block.size());
}

void Buffer::WriteLine(const std::string& text) {
    WriteBytes(text.data(), text.size());
    WriteBytes("\r\n", 2);
}

// Leaves the read position alone. Bits beyond the stored bytes come back as zero, which lets
// ToPrintable ask for a full last group.
std::uint32_t Buffer::PeekBits(std::size_t bitPos, int bitCount) const {
    std::uint32_t value = 0;
    int done = 0;
    while (done < bitCount) {
        const std::size_t byteIndex = bitPos / 8;
        const int offset = static_cast<int>(bitPos % 8);
        const int take = std::min(8 - offset, bitCount - done);
        const std::uint32_t byte = byteIndex < mData.size() ? mData[byteIndex] : 0;
        value |= ((byte >> offset) & LowBits(take)) << done;
        done += take;
        bitPos += static_cast<std::size_t>(take);
    }
    return value;
}

std::int32_t Buffer::ReadNumBits(int bitCount, bool signExtend) {
    bitCount = std::clamp(bitCount, 0, 32);
    if (!HasBits(static_cast<std::size_t>(bitCount))) {
        Exhaust();
        return 0;
    }
    std::uint32_t value = PeekBits(mReadBitPos, bitCount);
    mReadBitPos += static_cast<std::size_t>(bitCount);
    // Copies the top bit read into the bits above it: 1101 read as 4 signed bits gives 13, then
    // 0xFFFFFFFD, which is -3. A full 32-bit value needs no extension.
    if (signExtend && bitCount > 0 && bitCount < 32 && (value >> (bitCount - 1)) & 1u) {
        value |= ~LowBits(bitCount);
    }
    return static_cast<std::int32_t>(value);
}

bool Buffer::ReadBytes(void* out, std::size_t count) {
    auto* p = static_cast<std::uint8_t*>(out);
    // All or nothing: a short buffer yields zeros and false, never a partial copy. The first
    // comparison turns away huge counts before they are multiplied by 8.
    if (count > 0 && (count > mDataBits || !HasBits(count * 8))) {
        std::memset(p, 0, count);
        Exhaust();
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) p[i] = ReadByte();
    return true;
}

std::string Buffer::ReadString() {
    const std::size_t length = ReadShort();
    std::string text;
    // Unlike ReadBytes, this keeps the characters that were there when the text is cut short.
    for (std::size_t i = 0; i < length && HasBits(8); ++i) text.push_back(static_cast<char>(ReadByte()));
    if (text.size() < length) Exhaust();
    return text;
}

// One unit as WriteWString stores it. Utf8Decode refuses surrogate halves and
// FFFE/FFFF, which the writer does store as three bytes, so those are taken
// from their three-byte form directly to keep every 16-bit unit readable.
bool Buffer::ReadUtf8Unit(wchar_t& unit) {
    const std::size_t byteIndex = mReadBitPos / 8;
    if (byteIndex >= mData.size() || !HasBits(8)) return false;
    const std::size_t available = std::min(mData.size(), GetDataSize()) - byteIndex;
    const unsigned char* start = mData.data() + byteIndex;
    const unsigned char* cursor = start;
    int used = Utf8Decode(cursor, available, unit);
    if (used == 0 && available >= 3 && (start[0] & 0xF0) == 0xE0 && (start[1] & 0xC0) == 0x80 &&
        (start[2] & 0xC0) == 0x80) {
        // The bytes ED A0 80, for instance, give back the surrogate 0xD800. Results below 0x800
        // are refused, since the writer stores those in fewer bytes.
        unit = static_cast<wchar_t>(((start[0] & 0x0F) << 12) | ((start[1] & 0x3F) << 6) | (start[2] & 0x3F));
        used = unit >= 0x800 ? 3 : 0;
    }
    if (used == 0) return false;
    mReadBitPos += static_cast<std::size_t>(used) * 8;
    return true;
}

std::wstring Buffer::ReadWString() {
    AlignRead();
    const std::size_t count = ReadShort();
    std::wstring text;
    wchar_t unit = 0;
    while (text.size() < count && ReadUtf8Unit(unit)) text.push_back(unit);
    if (text.size() < count) Exhaust();
    return text;
}

std::vector<std::uint8_t> Buffer::ReadBlock() {
    const std::size_t length = ReadLong();
    std::vector<std::uint8_t> block;
    // The length is checked before the resize, so a damaged one cannot cause a huge allocation. A
    // failed read returns an empty block, just as a stored empty one does.
    if (length > mDataBits / 8 || !HasBits(length * 8)) {
        Exhaust();
        return block;
    }
    block.resize(length);
    ReadBytes(block.data(), length);
    return block;
}

// Ends at a newline, a zero byte or the end of the data, and drops every carriage return. An empty
// line and exhausted data both return an empty string.
std::string Buffer::ReadLine() {
    std::string line;
    while (HasBits(8)) {
        const std::uint8_t byte = ReadByte();
        if (byte == '\n' || byte == 0) break;
        if (byte != '\r') line.push_back(static_cast<char>(byte));
    }
    return line;
}

void Buffer::Clear() {
    mData.clear();
    mDataBits = mReadBitPos = mWriteBitPos = 0;
}

void Buffer::SetData(const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    mData.assign(p, p + count);
    // Later writes append after the copied bytes, while reading starts at their beginning.
    mDataBits = mWriteBitPos = count * 8;
    mReadBitPos = 0;
}

std::uint32_t Buffer::GetCrc32() const {
    // The result is handed on as UpdateCrc32 returns it, with no inversion here.
    return UpdateCrc32(GetDataSize(), 0xFFFFFFFFu, mData.data());
}

// Signed, 5 needs 4 bits, and so does -8, whose complement is 7. Zero needs no bits unsigned and
// one signed.
int Buffer::BitsNeeded(std::int32_t value, bool isSigned) {
    // A negative value needs the bits of its complement plus the sign bit.
    std::uint32_t magnitude = static_cast<std::uint32_t>(value < 0 ? ~value : value);
    int bits = 0;
    while (magnitude != 0) {
        ++bits;
        magnitude >>= 1;
    }
    return isSigned ? bits + 1 : bits;
}

std::string Buffer::ToPrintable() const {
    char header[9];
    // Eight hex digits give the size in bits, needed because the last 6-bit group may be only
    // partly used.
    std::snprintf(header, sizeof header, "%08X", static_cast<unsigned>(mWriteBitPos));
    std::string text(header);
    for (std::size_t bit = 0; bit < mDataBits; bit += 6) text.push_back(kPrintableAlphabet[PeekBits(bit, 6)]);
    return text;
}

bool Buffer::FromPrintable(const std::string& text) {
    if (text.size() < 8) return false;
    std::uint32_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        const char c = text[i];
        const char* hex = "0123456789ABCDEF";
        const char* at = std::strchr(hex, c);
        // strchr also finds the terminating zero, so a zero character has to be refused
        // separately.
        if (c == '\0' || !at) return false;
        bits = (bits << 4) | static_cast<std::uint32_t>(at - hex);
    }
    const std::size_t groups = (static_cast<std::size_t>(bits) + 5) / 6;
    if (text.size() - 8 != groups) return false;

    // Decoding goes into a separate buffer, so a bad character leaves this one unchanged.
    Buffer decoded;
    for (std::size_t i = 0; i < groups; ++i) {
        const char* at = std::strchr(kPrintableAlphabet, text[8 + i]);
        if (text[8 + i] == '\0' || !at) return false;
        decoded.WriteNumBits(static_cast<std::uint32_t>(at - kPrintableAlphabet), 6);
    }
    // Drop the bits of the last group that lie past the stated size.
    decoded.mData.resize((bits + 7) / 8);
    // With 10 bits, two groups decode to 12; the mask 0x03 clears the two extra bits in the second
    // byte.
    if (bits % 8 != 0) decoded.mData.back() &= static_cast<std::uint8_t>(LowBits(bits % 8));
    decoded.mDataBits = decoded.mWriteBitPos = bits;
    *this = std::move(decoded);
    return true;
}

}  // namespace Tesmi
