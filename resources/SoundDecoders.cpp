/*
 * Turns a whole WAV, AU or Ogg Vorbis file held in memory into raw samples plus channel count,
 * rate and sample width in a DecodedSound. The WAV and AU decoders pull header fields through a
 * ByteReader, whose failed reads end the decode with false, and then copy or convert the sample
 * bytes. The Ogg decoder instead hands the memory to Tremor through read, seek and tell callbacks
 * and collects the output in a loop. All three check sizes against kMaxDecodedSoundBytes before
 * they allocate for the samples.
 */
#include "resources/SoundDecoders.h"

#include <sys/stat.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Tesmi {

namespace {

// Bounds-checked reading over a file in memory; a read past the end fails.
class ByteReader {
public:
    // Keeps a pointer to the bytes without copying them, so they must outlive the reader.
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    size_t Position() const { return mPos; }
    size_t Size() const { return mSize; }
    size_t Remaining() const { return mSize - mPos; }
    bool AtEnd() const { return mPos >= mSize; }

    // The end itself is a valid position, which is how a last chunk ends the chunk loop. On
    // failure the position stays put.
    bool Seek(uint64_t position) {
        if (position > mSize) return false;
        mPos = static_cast<size_t>(position);
        return true;
    }
    bool Bytes(void* out, size_t count) {
        if (count > Remaining()) return false;
        std::memcpy(out, mData + mPos, count);
        mPos += count;
        return true;
    }
    const uint8_t* Take(size_t count) {
        if (count > Remaining()) return nullptr;
        const uint8_t* p = mData + mPos;
        mPos += count;
        return p;
    }
    bool Tag(char out[4]) { return Bytes(out, 4); }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16LE(uint16_t& v) {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32LE(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
            static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool U32BE(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
            static_cast<uint32_t>(b[2]) << 8 | static_cast<uint32_t>(b[3]);
        return true;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    // Never exceeds mSize; otherwise the subtraction in Remaining() would wrap to a huge count and
    // defeat the checks that rely on it.
    size_t mPos = 0;
};

bool TagIs(const char tag[4], const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

// Last-write time of a file as a Windows file time (100 ns units since
// 1601-01-01); 0 when the file cannot be found.
uint64_t FileWriteTime(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return 0;
    constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
    // The epoch shift comes before the scaling to 100 ns units: second 0 of 1970 gives
    // 116444736000000000.
    return (static_cast<uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
           static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
}

// Takes the 16 bytes common to format chunks; the caller's seek passes over any extension. The
// byte rate and block alignment are read only to reach the bit depth, and any tag but 1, plain
// PCM, is refused.
bool ReadFormatChunk(ByteReader& in, DecodedSound& out) {
    uint16_t tag, channels, blockAlign, bits;
    uint32_t rate, bytesPerSecond;
    if (!in.U16LE(tag) || !in.U16LE(channels) || !in.U32LE(rate) || !in.U32LE(bytesPerSecond) ||
        !in.U16LE(blockAlign) || !in.U16LE(bits))
        return false;
    if (tag != 1) return false;
    out.channels = channels;
    // Clamped because a rate above 0x7FFFFFFF does not fit a positive int.
    out.sampleRate = static_cast<int>(std::min<uint32_t>(rate, 0x7FFFFFFF));
    out.bitsPerSample = bits;
    return true;
}

// The chunk names a file; the sound is only good while that file keeps its time stamp.
bool DependencyUnchanged(ByteReader& in) {
    uint16_t length;
    if (!in.U16LE(length)) return false;
    const uint8_t* name = in.Take(std::min<uint16_t>(length, 255));
    uint32_t low, high;
    if (!name || !in.U32LE(low) || !in.U32LE(high)) return false;
    std::string path(reinterpret_cast<const char*>(name), std::min<uint16_t>(length, 255));
    path = path.c_str();  // a name stops at its first zero byte
    // The match is exact, so a file time that moved either way fails the load.
    return FileWriteTime(path) == (static_cast<uint64_t>(high) << 32 | low);
}

bool ReadDataChunk(ByteReader& in, uint32_t size, uint8_t scramble, DecodedSound& out) {
    // Tested before anything is copied, so a false size can neither read past the file nor ask for
    // a huge buffer.
    if (size == 0 || size > in.Remaining() || size > kMaxDecodedSoundBytes) return false;
    const uint8_t* bytes = in.Take(size);
    out.samples.assign(bytes, bytes + size);
    if (scramble != 0)
        for (uint8_t& b : out.samples) b ^= scramble;
    return true;
}

}  // namespace

// Walks the chunks in file order and returns at the first "data" chunk, so "fmt ", "dep " and "xor
// " count only when they come before it. With no "fmt " chunk the defaults of DecodedSound stand.
bool DecodeWavSound(const uint8_t* data, size_t size, DecodedSound& out) {
    ByteReader in(data, size);
    char tag[4];
    uint32_t riffSize;
    if (!in.Tag(tag) || !TagIs(tag, "RIFF") || !in.U32LE(riffSize) || !in.Tag(tag) || !TagIs(tag, "WAVE"))
        return false;
    out = DecodedSound{};
    uint8_t scramble = 0;
    while (!in.AtEnd()) {
        uint32_t chunkSize;
        if (!in.Tag(tag) || !in.U32LE(chunkSize)) return false;
        // Added in 64 bits so that a chunk size near 4 GiB cannot wrap where size_t has 32. With
        // the body at 20 and a size of 5, next is 25, then 26 after the pad byte.
        uint64_t next = static_cast<uint64_t>(in.Position()) + chunkSize;
        // A chunk of odd size is followed by a pad byte, which a file may omit at its end.
        if (chunkSize % 2 != 0 && next < in.Size()) ++next;
        if (TagIs(tag, "fmt ")) {
            if (!ReadFormatChunk(in, out)) return false;
        } else if (TagIs(tag, "dep ")) {
            if (!DependencyUnchanged(in)) return false;
        } else if (TagIs(tag, "xor ")) {
            if (!in.U8(scramble)) return false;
        } else if (TagIs(tag, "data")) {
            return ReadDataChunk(in, chunkSize, scramble, out);
        }
        // Passes over unknown chunks and whatever a known one left unread; a chunk reaching beyond
        // the file fails here.
        if (!in.Seek(next)) return false;
    }
    return false;
}

// Setting the top bit folds both signs onto one magnitude table, whose steps double from segment
// to segment. For 200, m is (221 - 200) * 16 = 336 and the result 1344; 72 has the same h and
// gives -1344. The extremes are 31616 and -31616, so the cast loses nothing.
int16_t MuLawToLinear(uint8_t value) {
    int h = value | 128;
    int m;
    if (h >= 240) m = (255 - h) * 2;
    else if (h >= 224) m = (247 - h) * 4;
    else if (h >= 208) m = (235 - h) * 8;
    else if (h >= 192) m = (221 - h) * 16;
    else if (h >= 176) m = (206 - h) * 32;
    else if (h >= 160) m = 12192 - 64 * h;
    else if (h >= 144) m = 22368 - 128 * h;
    else m = 40672 - 256 * h;  // 128 continues the segment: the loudest code
    int sign = value >= 128 ? 1 : -1;
    return static_cast<int16_t>(sign * m * 4);
}

bool DecodeAuSound(const uint8_t* data, size_t size, DecodedSound& out) {
    ByteReader in(data, size);
    char tag[4];
    uint32_t offset, dataSize, encoding, rate, channels;
    if (!in.Tag(tag) || !TagIs(tag, ".snd") || !in.U32BE(offset) || !in.U32BE(dataSize) || !in.U32BE(encoding) ||
        !in.U32BE(rate) || !in.U32BE(channels))
        return false;
    if (encoding != 1 && encoding != 2) return false;
    // The offset counts from the start of the file, so any header text before the samples is
    // skipped.
    if (!in.Seek(offset) || dataSize == 0 || dataSize > in.Remaining()) return false;
    // Half the limit, since each mu-law byte becomes two bytes of output.
    if (dataSize > kMaxDecodedSoundBytes / 2) return false;
    out = DecodedSound{};
    out.channels = static_cast<int>(std::min<uint32_t>(channels, 0x7FFFFFFF));
    out.sampleRate = static_cast<int>(std::min<uint32_t>(rate, 0x7FFFFFFF));
    const uint8_t* bytes = in.Take(dataSize);
    if (encoding == 2) {
        // 8-bit samples are signed here; the sound buffer holds them unsigned.
        out.bitsPerSample = 8;
        out.samples.resize(dataSize);
        // Flipping the top bit adds 128 to the signed value: -128 becomes 0, 0 becomes 128 and 127
        // becomes 255.
        std::transform(bytes, bytes + dataSize, out.samples.begin(),
                       [](uint8_t b) { return static_cast<uint8_t>(b ^ 0x80); });
        return true;
    }
    out.bitsPerSample = 16;
    out.samples.resize(static_cast<size_t>(dataSize) * 2);
    for (uint32_t i = 0; i < dataSize; ++i) {
        int16_t sample = MuLawToLinear(bytes[i]);
        std::memcpy(&out.samples[static_cast<size_t>(i) * 2], &sample, 2);
    }
    return true;
}

namespace {

// Vorbis callbacks over a file in memory.
struct MemoryFile {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Follows fread: only whole elements are copied and counted, and 0 means the end. With 22 bytes
// left, a request for ten elements of 4 copies five and leaves 2 bytes unread.
size_t MemoryRead(void* ptr, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    size_t elements = std::min(count, (file->size - file->pos) / size);
    std::memcpy(ptr, file->data + file->pos, elements * size);
    file->pos += elements * size;
    return elements;
}

int MemorySeek(void* source, ogg_int64_t offset, int origin) {
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<ogg_int64_t>(file->pos)
                                                                   : static_cast<ogg_int64_t>(file->size);
    ogg_int64_t target = base + offset;
    // Keeps pos within the file, which the subtraction in MemoryRead depends on.
    if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
    file->pos = static_cast<size_t>(target);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

bool DecodeOggSound(const uint8_t* data, size_t size, DecodedSound& out) {
    MemoryFile file{data, size, 0};
    // The close callback is null because the memory belongs to the caller.
    ov_callbacks callbacks{&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return false;
    vorbis_info* info = ov_info(&vorbis, -1);
    ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    // The order matters: channels is known to be positive before it divides. Dividing the limit
    // also keeps the size computed below from overflowing; stereo allows 67108863 frames.
    bool ok = info && info->channels > 0 && info->rate > 0 && frames > 0 &&
              frames <= static_cast<ogg_int64_t>(kMaxDecodedSoundBytes / 2 / static_cast<size_t>(info->channels));
    if (ok) {
        out = DecodedSound{};
        out.channels = info->channels;
        out.sampleRate = static_cast<int>(info->rate);
        out.bitsPerSample = 16;
        size_t expected = static_cast<size_t>(frames) * static_cast<size_t>(info->channels) * 2;
        // Grow with what really decodes: the stated length may be a lie.
        out.samples.resize(std::min<size_t>(expected, size_t{1} << 20));
        size_t filled = 0;
        int section = 0;
        while (filled < expected) {
            // Doubles the buffer when less than 4096 bytes are free, but never beyond expected, so
            // 1 MiB becomes at most 2 MiB. As filled is below expected, there is always room for
            // the next read.
            if (out.samples.size() - filled < 4096)
                out.samples.resize(std::min(expected, std::max(out.samples.size() * 2, filled + 4096)));
            // Tremor delivers 16-bit samples in the machine's byte order and may return fewer
            // bytes than asked, hence the loop.
            long got = ov_read(&vorbis, reinterpret_cast<char*>(out.samples.data() + filled),
                               static_cast<int>(std::min<size_t>(out.samples.size() - filled, 1 << 16)), &section);
            if (got <= 0) break;
            filled += static_cast<size_t>(got);
        }
        // An early end or a decoding error leaves filled short, and the sound is then refused
        // rather than cut.
        ok = filled == expected;
    }
    ov_clear(&vorbis);
    return ok;
}

}  // namespace Tesmi
