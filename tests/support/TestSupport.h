#pragma once
// Small helpers shared by the test executables.
#include <string>

namespace TestSupport {

// A fresh, empty folder under the system's temporary folder; removed with its
// contents when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }  // no trailing separator
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Writes bytes to a file, creating missing parent folders.
void WriteFile(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it cannot be opened.
std::string ReadFile(const std::string& path);

}  // namespace TestSupport
