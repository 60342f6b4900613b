#pragma once
// A growable byte buffer addressed by bit, for packing values of any bit
// width into a compact byte string and reading them back.
//
// Bit position p lives in byte p / 8 at bit p % 8, counted from the least
// significant bit; multi-byte integers go least significant byte first.
// Reads past the data answer 0 (or stop) and leave the read position at the
// end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tesmi {

class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = default;
    Buffer(Buffer&&) = default;
    Buffer& operator=(const Buffer&) = default;
    Buffer& operator=(Buffer&&) = default;
    virtual ~Buffer() = default;

    // Writing, at the write position; the data grows as needed.
    void WriteNumBits(std::uint32_t value, int bitCount);  // lowest bit first, 0..32 bits
    void WriteBool(bool value);  // one whole byte, 1 or 0
    void WriteByte(std::uint8_t value) { WriteNumBits(value, 8); }
    void WriteShort(std::uint16_t value) { WriteNumBits(value, 16); }
    void WriteLong(std::uint32_t value) { WriteNumBits(value, 32); }
    void WriteBytes(const void* bytes, std::size_t count);
    // A 16-bit length and the bytes; at most 65,535 bytes are kept.
    void WriteString(const std::string& text);
    // Aligned to the next byte, a 16-bit count and each unit in UTF-8 (one to
    // three bytes); at most 65,535 units are kept, units above FFFF become FFFD.
    void WriteWString(const std::wstring& text);
    // A 32-bit length and the bytes.
    void WriteBlock(const std::vector<std::uint8_t>& block);
    // The text followed by carriage return and line feed.
    void WriteLine(const std::string& text);

    // Reading, at the read position: the mirror images.
    // bitCount 0..32; with signExtend the last bit read fills the upper bits.
    std::int32_t ReadNumBits(int bitCount, bool signExtend = false);
    bool ReadBool() { return ReadByte() != 0; }
    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(ReadNumBits(8)); }
    std::uint16_t ReadShort() { return static_cast<std::uint16_t>(ReadNumBits(16)); }
    std::uint32_t ReadLong() { return static_cast<std::uint32_t>(ReadNumBits(32)); }
    // False, with the output zeroed, when fewer bytes remain.
    bool ReadBytes(void* out, std::size_t count);
    // As much of the string as the data holds.
    std::string ReadString();
    // Stops at the end of the data or at a malformed character.
    std::wstring ReadWString();
    // Empty when the stated length runs past the data.
    std::vector<std::uint8_t> ReadBlock();
    // Up to a line feed or a zero byte (consumed), carriage returns dropped.
    std::string ReadLine();

    // No bytes, all positions 0.
    void Clear();
    // The buffer holds these bytes; reading starts at 0, writing appends.
    void SetData(const void* bytes, std::size_t count);
    std::size_t GetDataSize() const { return (mDataBits + 7) / 8; }
    const std::uint8_t* GetData() const { return mData.data(); }
    std::size_t GetDataBits() const { return mDataBits; }
    std::size_t GetReadBitPos() const { return mReadBitPos; }
    std::size_t GetWriteBitPos() const { return mWriteBitPos; }
    bool AtEnd() const { return mReadBitPos >= mDataBits; }
    // CRC-32 (MSB first, polynomial 04C11DB7) of the bytes, started from
    // FFFFFFFF without a final XOR.
    std::uint32_t GetCrc32() const;
    // Bits needed to hold value; one more for a sign bit when isSigned.
    static int BitsNeeded(std::int32_t value, bool isSigned);

    // "%08X" of the write position in bits, then one character per started
    // group of 6 data bits from bit 0, from a 64-character alphabet.
    std::string ToPrintable() const;
    // The reverse; false, buffer unchanged, for a malformed text.
    bool FromPrintable(const std::string& text);

private:
    bool HasBits(std::size_t count) const {
        return mReadBitPos <= mDataBits && count <= mDataBits - mReadBitPos;
    }
    void Exhaust() { mReadBitPos = mDataBits; }
    void AlignWrite() { mWriteBitPos = (mWriteBitPos + 7) / 8 * 8; }
    void AlignRead() { mReadBitPos = (mReadBitPos + 7) / 8 * 8; }
    std::uint32_t PeekBits(std::size_t bitPos, int bitCount) const;
    bool ReadUtf8Unit(wchar_t& unit);

    std::vector<std::uint8_t> mData;
    std::size_t mDataBits = 0;
    std::size_t mReadBitPos = 0;
    std::size_t mWriteBitPos = 0;
};

}  // namespace Tesmi
