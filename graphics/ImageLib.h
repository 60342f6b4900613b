#pragma once
// Decoding of picture files into 32-bit pixels (0xAARRGGBB, rows top first).
// TGA, JPEG, PNG and GIF are read through the file API, so pictures come from
// the data archive or from plain folders alike. A separate alpha file may give
// a picture its transparency.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {
namespace ImageLib {

class Image {
public:
    Image() = default;
    Image(int width, int height);
    virtual ~Image() = default;

    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint32_t> mBits;  // width x height pixels
};

// Pixel buffers of decoded pictures kept for the next picture on the same
// thread: a large block fresh for every picture would be mapped, faulted in
// and cleared each time. While a PixelBufferReuse lives on a thread (a batch
// of pictures loaded there), a buffer handed back with RecyclePixels is kept,
// the two largest of up to kMaxKeptPixels each; the outermost scope lets them go.
constexpr std::size_t kMaxKeptPixels = std::size_t(4) << 20;
class PixelBufferReuse {
public:
    PixelBufferReuse();
    ~PixelBufferReuse();
    PixelBufferReuse(const PixelBufferReuse&) = delete;
    PixelBufferReuse& operator=(const PixelBufferReuse&) = delete;
};
// While one lives on a thread, the pictures decoded there are wanted only to
// be copied and handed back: they may be decoded into the kept buffer (a
// picture kept for long would hold a buffer larger than itself).
class TransientPixels {
public:
    TransientPixels();
    ~TransientPixels();
    TransientPixels(const TransientPixels&) = delete;
    TransientPixels& operator=(const TransientPixels&) = delete;
};
// Hands back pixels no longer wanted; `pixels` is left empty.
void RecyclePixels(std::vector<std::uint32_t>& pixels);

// Whether LoadImageByExtension may look for an "_" alpha companion (on).
extern std::atomic<bool> gAlphaFileLookup;
// Colour (RGB) given to pictures that come only from an alpha file (white).
extern std::atomic<std::uint32_t> gAlphaOnlyColor;
constexpr std::uint32_t kAlphaOnlyColorDefault = 0x00FFFFFF;

using Decoder = std::unique_ptr<Image> (*)(const std::uint8_t*, std::size_t);

// A picture's files as read, to be decoded again when its pixels are wanted:
// kept in place of the pixels of a picture that waits to be drawn.
struct EncodedPicture {
    struct File {
        Decoder decode = nullptr;
        std::vector<std::uint8_t> bytes;
    };
    File colour, alpha;  // a decoder of null: no such file
    bool ownAlpha = false;
    bool swapToRgba = false;
};

// Reads the colour file, merging the alpha file's first byte of each pixel in
// as alpha when it has the same size. Without a colour file the alpha file is
// the picture. Empty when neither reads. An alpha file named as the colour
// file is the same picture: it is read once and gives its own first bytes.
// With keep, the files that made the picture are kept there.
std::vector<std::uint32_t> LoadImageWithAlpha(const std::string& colourFile, const char* alphaFile,
                                              int& width, int& height, bool swapToRgba,
                                              EncodedPicture* keep = nullptr);
// The pixels LoadImageWithAlpha gave for the kept files; empty when they do
// not decode.
std::vector<std::uint32_t> DecodeKept(const EncodedPicture& kept, int& width, int& height);
// Reads one file; ".bmp" names are refused and any other picture extension is
// dropped so that every kind is tried.
bool LoadImagePixels(const std::string& fileName, std::vector<std::uint32_t>& pixels, int& width,
                     int& height, bool swapToRgba);
// Picks the loader by extension (".tga", ".jpg", ".png", ".gif", any case);
// without one the kinds are tried in that order on the whole name.
std::unique_ptr<Image> LoadImageByExtension(const std::string& fileName, bool lookForAlpha);

// Position of the dot of the picture extension (".tga", ".jpg", ".png",
// ".gif", ".bmp", any case) that ends the name; npos without one. Other dots
// belong to the name: "door.open" has no extension.
std::size_t ImageExtensionDot(const std::string& name);
std::string RemoveImageExtension(const std::string& name);

std::unique_ptr<Image> LoadTGAImage(const std::string& fileName);
std::unique_ptr<Image> LoadJPEGImage(const std::string& fileName);
std::unique_ptr<Image> LoadPNGImage(const std::string& fileName);
std::unique_ptr<Image> LoadGIFImage(const std::string& fileName);

// Decoders over bytes in memory; null for anything they cannot decode safely.
std::unique_ptr<Image> DecodeTGA(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Image> DecodeJPEG(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Image> DecodePNG(const std::uint8_t* data, std::size_t size);
std::unique_ptr<Image> DecodeGIF(const std::uint8_t* data, std::size_t size);

// Largest side and pixel count any decoder accepts; larger headers are
// refused before anything is allocated.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 26;
bool IsAcceptableSize(std::int64_t width, std::int64_t height);

}  // namespace ImageLib
}  // namespace Tesmi
