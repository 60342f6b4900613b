/*
 * Writes whole files through one owned stream; the writers leave fwrite's result alone because
 * Close turns a sticky stream error or a failed flush into an exception.
 */
#include "FileOut.h"

#include <filesystem>
#include <stdexcept>

namespace Placeholders {

FileOut::FileOut(const std::string& path) : mPath(path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) throw std::runtime_error("cannot write " + path);
}

FileOut::~FileOut() {
    if (mFile) std::fclose(mFile);
}

void FileOut::Close() {
    bool failed = std::ferror(mFile) != 0;
    // Buffered bytes may reach the disk only here, so fclose can fail though every fwrite
    // succeeded.
    failed |= std::fclose(mFile) != 0;
    // Cleared before the throw, so the destructor does not close it again.
    mFile = nullptr;
    if (failed) throw std::runtime_error("cannot write " + mPath);
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    FileOut out(path);
    std::fwrite(bytes.data(), 1, bytes.size(), out.Stream());
    out.Close();
}

void WriteWholeFile(const std::string& path, const std::string& text) {
    FileOut out(path);
    std::fwrite(text.data(), 1, text.size(), out.Stream());
    out.Close();
}

}  // namespace Placeholders
