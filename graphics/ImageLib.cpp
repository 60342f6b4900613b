#include "graphics/ImageLib.h"

#include "core/LookupLog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "resources/PakFileApi.h"

namespace Tesmi {
namespace ImageLib {

std::atomic<bool> gAlphaFileLookup{true};
std::atomic<std::uint32_t> gAlphaOnlyColor{kAlphaOnlyColorDefault};

namespace {

// Two buffers: a picture with an alpha file is decoded into one and its alpha into the other.
constexpr std::size_t kKeptBuffers = 2;

struct KeptPixels {
    int reuseScopes = 0, transientScopes = 0;
    std::vector<std::vector<std::uint32_t>> buffers;  // each of some capacity
};
thread_local KeptPixels tKept;

}  // namespace

PixelBufferReuse::PixelBufferReuse() { ++tKept.reuseScopes; }

PixelBufferReuse::~PixelBufferReuse() {
    if (--tKept.reuseScopes == 0) std::vector<std::vector<std::uint32_t>>().swap(tKept.buffers);
}

TransientPixels::TransientPixels() { ++tKept.transientScopes; }
TransientPixels::~TransientPixels() { --tKept.transientScopes; }

void RecyclePixels(std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> handed;
    handed.swap(pixels);
    if (tKept.reuseScopes == 0 || handed.capacity() == 0 || handed.capacity() > kMaxKeptPixels) return;
    std::vector<std::vector<std::uint32_t>>& buffers = tKept.buffers;
    if (buffers.size() < kKeptBuffers) {
        buffers.push_back(std::move(handed));
        return;
    }
    // The smallest kept buffer gives way to a larger one.
    auto smallest = std::min_element(buffers.begin(), buffers.end(),
                                     [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < handed.capacity()) smallest->swap(handed);
}

Image::Image(int width, int height) : mWidth(width), mHeight(height) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (tKept.transientScopes > 0) {
        // The smallest kept buffer that holds the picture.
        std::vector<std::vector<std::uint32_t>>& buffers = tKept.buffers;
        auto fits = buffers.end();
        for (auto at = buffers.begin(); at != buffers.end(); ++at)
            if (at->capacity() >= count && (fits == buffers.end() || at->capacity() < fits->capacity())) fits = at;
        if (fits != buffers.end()) {
            mBits.swap(*fits);
            buffers.erase(fits);
        }
    }
    mBits.assign(count, 0u);
}

bool IsAcceptableSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

namespace {

// The whole file through the file API; false when it cannot be opened. The
// size is asked first so that the bytes come in one read; whatever follows
// (a file that grew since) is read on in chunks.
bool ReadFileBytes(const std::string& fileName, std::vector<std::uint8_t>& bytes) {
    PFILE* file = p_fopen(fileName.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    if (p_fseek(file, 0, SEEK_END) == 0) {
        const int size = p_ftell(file);
        if (p_fseek(file, 0, SEEK_SET) != 0) {
            p_fclose(file);
            return false;
        }
        if (size > 0) {
            bytes.resize(std::size_t(size));
            bytes.resize(p_fread(bytes.data(), 1, bytes.size(), file));
        }
    }
    std::uint8_t chunk[16384];
    std::size_t got;
    while ((got = p_fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    p_fclose(file);
    return true;
}

// The file read and decoded last on this thread, for a caller that keeps it.
thread_local EncodedPicture::File* tKeep = nullptr;

std::unique_ptr<Image> LoadWith(Decoder decode, const std::string& fileName) {
    // Each thread keeps its file buffer: a large block fresh for every
    // picture would be mapped, faulted in and unmapped each time.
    // An unusually large file's buffer is let go.
    constexpr std::size_t kKeptBytes = std::size_t(16) << 20;
    thread_local std::vector<std::uint8_t> bytes;
    std::unique_ptr<Image> image;
    if (ReadFileBytes(fileName, bytes)) image = decode(bytes.data(), bytes.size());
    if (image && tKeep != nullptr) {
        tKeep->decode = decode;
        tKeep->bytes.assign(bytes.begin(), bytes.end());
    }
    if (bytes.capacity() > kKeptBytes) std::vector<std::uint8_t>().swap(bytes);
    return image;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

std::uint32_t FirstByteAsAlpha(std::uint32_t pixel) { return (pixel & 0xFFu) << 24; }

void MergeAlpha(std::vector<std::uint32_t>& colour, const std::vector<std::uint32_t>& alpha) {
    for (std::size_t i = 0; i < colour.size(); ++i)
        colour[i] = (colour[i] & 0x00FFFFFFu) | FirstByteAsAlpha(alpha[i]);
}

std::unique_ptr<Image> FindAlphaCompanion(const std::string& fileName) {
    // A picture need not have an alpha file.
    const LookupLog::Optional optional;
    const std::size_t sep = fileName.find_last_of("/\\");
    const std::size_t split = sep == std::string::npos ? 0 : sep + 1;
    std::unique_ptr<Image> alpha =
        LoadImageByExtension(fileName.substr(0, split) + "_" + fileName.substr(split), false);
    if (!alpha) alpha = LoadImageByExtension(fileName + "_", false);
    return alpha;
}

struct Kind {
    const char* extension;
    std::unique_ptr<Image> (*load)(const std::string&);
};

// The picture kinds in the order they are tried.
const Kind kKinds[] = {
    {".tga", LoadTGAImage}, {".jpg", LoadJPEGImage}, {".png", LoadPNGImage}, {".gif", LoadGIFImage}};

// base + the extension when it names a kind, else base + each kind's extension in turn.
// The files of the kinds tried are probes: a picture that none of them holds
// is noted missing once, by the name asked for.
std::unique_ptr<Image> LoadFirstKind(const std::string& base, const std::string& extension,
                                     const std::string& asked) {
    {
        const LookupLog::Optional probing;
        for (const Kind& kind : kKinds) {
            if (!extension.empty() && !EqualsNoCase(extension, kind.extension)) continue;
            if (std::unique_ptr<Image> image = kind.load(base + kind.extension)) return image;
        }
    }
    LookupLog::NoteMiss(LookupLog::Kind::File, asked);
    return nullptr;
}

}  // namespace

std::size_t ImageExtensionDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::string::npos;
    const std::string extension = name.substr(dot);
    if (EqualsNoCase(extension, ".bmp")) return dot;
    for (const Kind& kind : kKinds)
        if (EqualsNoCase(extension, kind.extension)) return dot;
    return std::string::npos;
}

std::string RemoveImageExtension(const std::string& name) { return name.substr(0, ImageExtensionDot(name)); }

std::unique_ptr<Image> LoadTGAImage(const std::string& fileName) { return LoadWith(DecodeTGA, fileName); }
std::unique_ptr<Image> LoadJPEGImage(const std::string& fileName) { return LoadWith(DecodeJPEG, fileName); }
std::unique_ptr<Image> LoadPNGImage(const std::string& fileName) { return LoadWith(DecodePNG, fileName); }
std::unique_ptr<Image> LoadGIFImage(const std::string& fileName) { return LoadWith(DecodeGIF, fileName); }

std::unique_ptr<Image> LoadImageByExtension(const std::string& fileName, bool lookForAlpha) {
    const std::size_t dot = ImageExtensionDot(fileName);
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    std::unique_ptr<Image> image = LoadFirstKind(fileName.substr(0, dot), extension, fileName);

    if (!lookForAlpha || !gAlphaFileLookup.load()) return image;
    std::unique_ptr<Image> alpha = FindAlphaCompanion(fileName);
    if (!alpha) return image;
    if (!image) {
        const std::uint32_t colour = gAlphaOnlyColor.load();
        for (std::uint32_t& pixel : alpha->mBits) pixel = FirstByteAsAlpha(pixel) | colour;
        return alpha;
    }
    if (alpha->mWidth == image->mWidth && alpha->mHeight == image->mHeight) MergeAlpha(image->mBits, alpha->mBits);
    return image;
}

namespace {

// Keeps the file LoadWith reads on this thread while it lives.
class KeepFile {
public:
    explicit KeepFile(EncodedPicture::File* file) : mSaved(tKeep) { tKeep = file; }
    ~KeepFile() { tKeep = mSaved; }
    KeepFile(const KeepFile&) = delete;
    KeepFile& operator=(const KeepFile&) = delete;

private:
    EncodedPicture::File* mSaved;
};

bool TakePixels(std::unique_ptr<Image> image, std::vector<std::uint32_t>& pixels, int& width, int& height,
                bool swapToRgba) {
    if (!image) return false;
    if (swapToRgba) {
        // 0xAARRGGBB is stored B, G, R, A; rewrite each as R, G, B, A.
        for (std::uint32_t& p : image->mBits)
            p = (p & 0xFF00FF00u) | ((p & 0x00FF0000u) >> 16) | ((p & 0x000000FFu) << 16);
    }
    pixels = std::move(image->mBits);
    width = image->mWidth;
    height = image->mHeight;
    return true;
}

bool LoadPixelsKept(const std::string& fileName, std::vector<std::uint32_t>& pixels, int& width, int& height,
                    bool swapToRgba, EncodedPicture::File* keep) {
    const std::size_t lastDot = fileName.rfind('.');
    if (fileName.compare(lastDot == std::string::npos ? 0 : lastDot, std::string::npos, ".bmp") == 0) return false;
    const KeepFile keeping(keep);
    return TakePixels(LoadFirstKind(RemoveImageExtension(fileName), std::string(), fileName), pixels, width,
                      height, swapToRgba);
}

bool DecodeFile(const EncodedPicture::File& file, std::vector<std::uint32_t>& pixels, int& width, int& height,
                bool swapToRgba) {
    return file.decode != nullptr &&
           TakePixels(file.decode(file.bytes.data(), file.bytes.size()), pixels, width, height, swapToRgba);
}

// The colour and alpha files' pixels made into the picture.
std::vector<std::uint32_t> Combine(bool haveColour, std::vector<std::uint32_t> colour, bool ownAlpha,
                                   bool haveAlpha, const std::vector<std::uint32_t>& alpha, int width, int height,
                                   int alphaWidth, int alphaHeight) {
    if (!haveColour || ownAlpha) {
        for (std::uint32_t& pixel : colour) pixel = (pixel & 0x00FFFFFFu) | FirstByteAsAlpha(pixel);
        return colour;
    }
    if (haveAlpha && alphaWidth == width && alphaHeight == height) MergeAlpha(colour, alpha);
    return colour;
}

}  // namespace

bool LoadImagePixels(const std::string& fileName, std::vector<std::uint32_t>& pixels, int& width, int& height,
                     bool swapToRgba) {
    return LoadPixelsKept(fileName, pixels, width, height, swapToRgba, nullptr);
}

std::vector<std::uint32_t> LoadImageWithAlpha(const std::string& colourFile, const char* alphaFile, int& width,
                                              int& height, bool swapToRgba, EncodedPicture* keep) {
    EncodedPicture kept;
    // Reading the same name twice would give the same pixels: read once.
    kept.ownAlpha = alphaFile && colourFile == alphaFile;
    kept.swapToRgba = swapToRgba;
    // A picture need not have an alpha file.
    const auto loadAlpha = [&](std::vector<std::uint32_t>& pixels, int& w, int& h) {
        const LookupLog::Optional optional;
        return LoadPixelsKept(alphaFile, pixels, w, h, swapToRgba, keep ? &kept.alpha : nullptr);
    };
    std::vector<std::uint32_t> colour, alpha;
    int alphaWidth = 0, alphaHeight = 0;
    const bool haveColour = LoadPixelsKept(colourFile, colour, width, height, swapToRgba, keep ? &kept.colour : nullptr);
    bool haveAlpha = false;
    if (!haveColour) {
        if (!alphaFile || kept.ownAlpha || !loadAlpha(colour, width, height)) return {};
    } else if (alphaFile && !kept.ownAlpha) {
        haveAlpha = loadAlpha(alpha, alphaWidth, alphaHeight);
        // An alpha file that does not fit is not used: nothing to keep of it.
        if (!haveAlpha || alphaWidth != width || alphaHeight != height) kept.alpha = {};
    }
    const bool ownAlpha = kept.ownAlpha;
    if (keep) *keep = std::move(kept);
    std::vector<std::uint32_t> combined =
        Combine(haveColour, std::move(colour), ownAlpha, haveAlpha, alpha, width, height, alphaWidth, alphaHeight);
    RecyclePixels(alpha);
    return combined;
}

std::vector<std::uint32_t> DecodeKept(const EncodedPicture& kept, int& width, int& height) {
    std::vector<std::uint32_t> colour, alpha;
    int alphaWidth = 0, alphaHeight = 0;
    const bool haveColour = DecodeFile(kept.colour, colour, width, height, kept.swapToRgba);
    bool haveAlpha = false;
    if (!haveColour) {
        // The alpha file alone was the picture.
        if (kept.ownAlpha || !DecodeFile(kept.alpha, colour, width, height, kept.swapToRgba)) return {};
    } else if (!kept.ownAlpha) {
        haveAlpha = DecodeFile(kept.alpha, alpha, alphaWidth, alphaHeight, kept.swapToRgba);
    }
    return Combine(haveColour, std::move(colour), kept.ownAlpha, haveAlpha, alpha, width, height, alphaWidth,
                   alphaHeight);
}

}  // namespace ImageLib
}  // namespace Tesmi
