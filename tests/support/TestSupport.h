#pragma once
// Small helpers shared by the test executables.
#include <cstdint>
#include <string>
#include <vector>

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

// The demo content folder, found from the tests' own data folder
// (TESMI_TEST_DATA, else tests/data) two levels below it; no trailing separator.
std::string DemoDataFolder();
// A path inside the demo content folder.
inline std::string DemoDataPath(const std::string& relative) { return DemoDataFolder() + "/" + relative; }

// A 32-bit top-left TGA of the pixels (0xAARRGGBB, rows from the top).
std::string Tga(int w, int h, const std::vector<std::uint32_t>& pixels);
// A 32-bit top-left TGA of one colour.
std::string SolidTga(int w, int h, std::uint32_t colour = 0xFF808080);

}  // namespace TestSupport
