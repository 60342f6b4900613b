#pragma once
// For readers that take a file name: each input is written to a file of the
// process's own under /tmp, named after the target.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace FuzzInput {

// Writes the input to /tmp/fuzz_<name>_<pid>.xml; its path, or empty when it
// cannot be written.
inline std::string WriteXmlFile(const char* name, const std::uint8_t* data, size_t size) {
    const std::string path = std::string("/tmp/fuzz_") + name + "_" + std::to_string(getpid()) + ".xml";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return {};
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written ? path : std::string();
}

}  // namespace FuzzInput
