#pragma once
// Output files of the generator: missing parent folders are made, and every
// failure is thrown as std::runtime_error naming the file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Placeholders {

class FileOut {
public:
    explicit FileOut(const std::string& path);
    ~FileOut();
    FileOut(const FileOut&) = delete;
    FileOut& operator=(const FileOut&) = delete;

    FILE* Stream() { return mFile; }
    // Closes the file, throwing when anything could not be written.
    void Close();

private:
    std::string mPath;
    FILE* mFile;
};

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteWholeFile(const std::string& path, const std::string& text);

}  // namespace Placeholders
