#pragma once
// For readers that take a file name: each input is written to a file of the
// process's own under /tmp, named after the target.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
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

// For readers that take a content path: the first call makes
// /tmp/fuzz_<name>_<pid> the working folder (the content folder the game
// reads from); each call writes the input under `relative` there. True when
// it was written.
inline bool WriteContentFile(const char* name, const std::string& relative, const std::uint8_t* data, size_t size) {
    static const std::string folder = [name] {
        const std::string path = std::string("/tmp/fuzz_") + name + "_" + std::to_string(getpid());
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
        return path;
    }();
    const std::filesystem::path file = std::filesystem::path(folder) / relative;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

}  // namespace FuzzInput
