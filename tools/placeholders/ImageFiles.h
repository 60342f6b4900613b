#pragma once
// Writes a canvas as PNG, TGA, JPEG or GIF. Each writer is deterministic:
// the same canvas always gives the same bytes. Throws std::runtime_error
// when the file cannot be written.
#include "Canvas.h"

#include <string>

namespace Placeholders {

// Picks the writer from the path's extension.
void WriteImageFile(const std::string& path, const Canvas& canvas);

void WritePng(const std::string& path, const Canvas& canvas);
// Uncompressed 32-bit true-colour TGA, rows top first.
void WriteTga(const std::string& path, const Canvas& canvas);
// Baseline JPEG at quality 90; alpha is dropped.
void WriteJpeg(const std::string& path, const Canvas& canvas);
// GIF89a with a 6x7x6 colour cube; pixels with alpha below 128 become the
// transparent index.
void WriteGif(const std::string& path, const Canvas& canvas);

}  // namespace Placeholders
