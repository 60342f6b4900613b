// The first picture of a GIF87a or GIF89a file. Files the decoder cannot hold
// safely are refused: a non-positive size, no colour table, a minimum code
// size above 11, a colour index beyond the table, or a picture larger than
// its data could fill.
#include <algorithm>
#include <array>

#include "graphics/ImageLib.h"

namespace Tesmi {
namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxMinCodeSize = 11;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
    bool Byte(std::uint8_t& out) {
        if (mPos >= mSize) return false;
        out = mData[mPos++];
        return true;
    }
    bool Bytes(std::size_t count, const std::uint8_t*& out) {
        if (mSize - mPos < count) return false;
        out = mData + mPos;
        mPos += count;
        return true;
    }
    std::size_t Remaining() const { return mSize - mPos; }
    // Reads one sub-block; false at a zero length or the end of the data.
    bool SubBlock(const std::uint8_t*& out, std::uint8_t& length) {
        return Byte(length) && length != 0 && Bytes(length, out);
    }
    void SkipSubBlocks() {
        const std::uint8_t* block;
        std::uint8_t length;
        while (SubBlock(block, length)) {
        }
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

int U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

bool ReadColourTable(ByteReader& in, int packed, std::vector<std::uint32_t>& table) {
    const std::size_t entries = std::size_t(2) << (packed & 7);
    const std::uint8_t* rgb;
    if (!in.Bytes(entries * 3, rgb)) return false;
    table.resize(entries);
    for (std::size_t i = 0; i < entries; ++i, rgb += 3)
        table[i] = 0xFF000000u | (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    return true;
}

// Reads extensions until the image descriptor; false at the trailer or the end.
bool SkipToImage(ByteReader& in, int& transparentIndex) {
    std::uint8_t introducer;
    while (in.Byte(introducer)) {
        if (introducer == kImageDescriptor) return true;
        if (introducer == kTrailer) return false;
        if (introducer != kExtension) continue;
        std::uint8_t label;
        if (!in.Byte(label)) return false;
        const std::uint8_t* block;
        std::uint8_t length;
        if (label == kGraphicControl && in.SubBlock(block, length)) {
            if (length >= 4 && (block[0] & 1)) transparentIndex = block[3];
        }
        in.SkipSubBlocks();
    }
    return false;
}

// Places decoded indices row by row, in the four interlace passes when asked.
class PixelWriter {
public:
    PixelWriter(Image& image, const std::vector<std::uint32_t>& table, int transparent, bool interlaced)
        : mImage(image), mTable(table), mTransparent(transparent), mInterlaced(interlaced) {}

    bool Done() const { return mRow >= mImage.mHeight; }

    // False for an index beyond the colour table.
    bool Put(std::uint8_t index) {
        if (Done()) return true;
        std::uint32_t pixel = 0;
        if (index != mTransparent) {
            if (index >= mTable.size()) return false;
            pixel = mTable[index];
        }
        mImage.mBits[std::size_t(mRow) * mImage.mWidth + mX] = pixel;
        if (++mX == mImage.mWidth) NextRow();
        return true;
    }

private:
    void NextRow() {
        static const int kStart[] = {0, 4, 2, 1};
        static const int kStep[] = {8, 8, 4, 2};
        mX = 0;
        if (!mInterlaced) {
            ++mRow;
            return;
        }
        mRow += kStep[mPass];
        while (mRow >= mImage.mHeight && ++mPass < 4) mRow = kStart[mPass];
    }

    Image& mImage;
    const std::vector<std::uint32_t>& mTable;
    int mTransparent;
    bool mInterlaced;
    int mRow = 0, mX = 0, mPass = 0;
};

// Variable-width codes, least significant bit first, across sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteReader& in) : mIn(in) {}
    bool Next(int bits, int& code) {
        while (mBitCount < bits) {
            if (mLeft == 0 && !RefillBlock()) return false;
            std::uint8_t byte;
            if (!mIn.Byte(byte)) return false;
            --mLeft;
            mAccumulator |= std::uint32_t(byte) << mBitCount;
            mBitCount += 8;
        }
        code = int(mAccumulator & ((1u << bits) - 1));
        mAccumulator >>= bits;
        mBitCount -= bits;
        return true;
    }

private:
    bool RefillBlock() {
        std::uint8_t length;
        if (!mIn.Byte(length) || length == 0) return false;
        mLeft = length;
        return true;
    }
    ByteReader& mIn;
    std::uint32_t mAccumulator = 0;
    int mBitCount = 0;
    int mLeft = 0;
};

// Decodes the image data into the writer; false only for a bad colour index.
bool DecodeLzw(ByteReader& in, int minCodeSize, PixelWriter& out) {
    std::array<std::uint16_t, kMaxCodes> prefix{};
    std::array<std::uint8_t, kMaxCodes> suffix{};
    std::array<std::uint8_t, kMaxCodes + 1> stack{};
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) suffix[i] = std::uint8_t(i);

    int codeSize = minCodeSize + 1, mask = (1 << codeSize) - 1, freeCode = clear + 2;
    int previous = -1;
    std::uint8_t firstByte = 0;
    CodeReader codes(in);
    int code;
    while (!out.Done() && codes.Next(codeSize, code)) {
        if (code == clear) {
            codeSize = minCodeSize + 1;
            mask = (1 << codeSize) - 1;
            freeCode = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > freeCode) break;
        if (previous < 0) {
            firstByte = suffix[code];
            if (!out.Put(firstByte)) return false;
            previous = code;
            continue;
        }
        const int read = code;
        int top = 0;
        if (code == freeCode) {
            stack[top++] = firstByte;
            code = previous;
        }
        while (code >= clear && top < kMaxCodes) {
            stack[top++] = suffix[code];
            code = prefix[code];
        }
        firstByte = suffix[code];
        stack[top++] = firstByte;
        while (top > 0)
            if (!out.Put(stack[--top])) return false;
        if (freeCode >= kMaxCodes) break;  // table full and no clear code
        prefix[freeCode] = std::uint16_t(previous);
        suffix[freeCode] = firstByte;
        ++freeCode;
        if ((freeCode & mask) == 0 && freeCode < kMaxCodes) {
            ++codeSize;
            mask = mask * 2 + 1;
        }
        previous = read;
    }
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodeGIF(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const std::uint8_t* header;
    if (!in.Bytes(13, header)) return nullptr;
    const std::string signature(reinterpret_cast<const char*>(header), 5);
    if (signature != "GIF87" && signature != "GIF89") return nullptr;

    std::vector<std::uint32_t> table;
    if ((header[10] & 0x80) && !ReadColourTable(in, header[10], table)) return nullptr;

    int transparentIndex = -1;
    if (!SkipToImage(in, transparentIndex)) return nullptr;
    const std::uint8_t* descriptor;
    if (!in.Bytes(9, descriptor)) return nullptr;
    const int width = std::int16_t(U16(descriptor + 4));
    const int height = std::int16_t(U16(descriptor + 6));
    const int packed = descriptor[8];
    if (!IsAcceptableSize(width, height)) return nullptr;
    if ((packed & 0x80) && !ReadColourTable(in, packed, table)) return nullptr;
    if (table.empty()) return nullptr;

    std::uint8_t minCodeSize;
    if (!in.Byte(minCodeSize) || minCodeSize > kMaxMinCodeSize) return nullptr;
    // The n-th code after a clear gives at most n pixels (and never more than
    // the table holds), so the bytes left bound the pixels they can give: a
    // few bytes declaring a picture of millions of pixels are refused before
    // it is allocated and cleared.
    const std::uint64_t codes = std::uint64_t(in.Remaining()) * 8 / (minCodeSize + 1u);
    if (std::uint64_t(width) * std::uint64_t(height) > codes * std::min<std::uint64_t>(codes, kMaxCodes))
        return nullptr;

    auto image = std::make_unique<Image>(width, height);
    PixelWriter writer(*image, table, transparentIndex, (packed & 0x40) != 0);
    if (!DecodeLzw(in, minCodeSize, writer)) return nullptr;
    return image;
}

}  // namespace ImageLib
}  // namespace Tesmi
