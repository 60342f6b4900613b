// JPEG through libjpeg's 6b interface, from bytes in memory. Greyscale and
// colour files are read; other component counts (CMYK) are refused. A file
// that ends early is finished with a fake end-of-image marker, so decoding
// ends cleanly with what was read.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "graphics/ImageLib.h"

namespace Tesmi {
namespace ImageLib {

namespace {

// The base comes first so that the jpeg_error_mgr pointer libjpeg holds can be cast back to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, so control jumps to the setjmp in DecodeInto.
void ExitWithMessage(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

struct MemorySource {
    jpeg_source_mgr base;
    const std::uint8_t* data;
    std::size_t size;
    bool delivered;
};

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

// The whole file is handed over as one block on the first call. Each later call means the data ran
// out: it warns and supplies an end marker. With empty input ERREXIT leaves through the error
// jump.
boolean FillInputBuffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    if (!source->delivered && source->size > 0) {
        source->base.next_input_byte = source->data;
        source->base.bytes_in_buffer = source->size;
    } else {
        if (!source->delivered) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->base.next_input_byte = kFakeEndOfImage;
        source->base.bytes_in_buffer = sizeof(kFakeEndOfImage);
    }
    source->delivered = true;
    return TRUE;
}

// A skip may run past the buffer. Skipping 10 bytes with 4 left refills three times, each giving a
// 2-byte end marker once the file is used up, and stops with the buffer empty.
void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= std::size_t(count);
}

void TermSource(j_decompress_ptr) {}

// Starting with no bytes in the buffer makes the library's first read call FillInputBuffer. Only
// pointers are stored, so source and data must outlive the decoding.
void InstallSource(j_decompress_ptr info, MemorySource& source, const std::uint8_t* data, std::size_t size) {
    source.base.init_source = InitSource;
    source.base.fill_input_buffer = FillInputBuffer;
    source.base.skip_input_data = SkipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = TermSource;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.data = data;
    source.size = size;
    source.delivered = false;
    info->src = &source.base;
}

// Pixels come out opaque; a grey sample of 0x80 becomes 0xFF808080.
void StoreScanline(const JSAMPLE* line, int components, std::uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        if (components == 1) {
            const std::uint32_t g = line[x];
            out[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
        } else {
            const JSAMPLE* p = line + x * 3;
            out[x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
}

// Decodes inside the library's error jump; the image and the scanline buffer
// belong to the caller, so nothing with a destructor is skipped.
bool DecodeInto(jpeg_decompress_struct& info, ErrorManager& errors, std::unique_ptr<Image>& image,
                std::vector<JSAMPLE>& line) {
    // Returns 0 when set, and 1 when ExitWithMessage jumps back from a library call below.
    if (setjmp(errors.jump)) return false;
    jpeg_read_header(&info, TRUE);
    // Refuses the header's size before jpeg_start_decompress allocates its working memory.
    if (!IsAcceptableSize(info.image_width, info.image_height)) return false;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    // The output size is checked as well, since the image and line buffer are sized from it.
    if ((components != 1 && components != 3) || !IsAcceptableSize(info.output_width, info.output_height))
        return false;

    const int width = int(info.output_width);
    image = std::make_unique<Image>(width, int(info.output_height));
    line.resize(std::size_t(width) * std::size_t(components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = line.data();
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        StoreScanline(line.data(), components, image->mBits.data() + std::size_t(y) * width, width);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodeJPEG(const std::uint8_t* data, std::size_t size) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitWithMessage;
    jpeg_create_decompress(&info);
    MemorySource source;
    InstallSource(&info, source, data, size);

    std::unique_ptr<Image> image;
    std::vector<JSAMPLE> line;
    const bool ok = DecodeInto(info, errors, image, line);
    // Reached after success and failure alike, so the library's memory is released either way; a
    // partly filled image is then dropped.
    jpeg_destroy_decompress(&info);
    if (!ok) return nullptr;
    return image;
}

}  // namespace ImageLib
}  // namespace Tesmi
