/*
 * Gives tests their files: scratch folders that last as long as a TempDir object, whole-file
 * reading and writing in binary, the path of the demo data, and TGA images built in memory as byte
 * strings that WriteFile can store.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TestSupport {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tesmi-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string DemoDataFolder() {
    const char* testData = std::getenv("TESMI_TEST_DATA");
    return std::string(testData ? testData : "tests/data") + "/../../data";
}

std::string Tga(int w, int h, const std::vector<std::uint32_t>& pixels) {
    std::string s(18, '\0');
    // Sizes are stored low byte first: a width of 300 becomes 44, 1.
    s[12] = char(w), s[13] = char(w >> 8), s[14] = char(h), s[15] = char(h >> 8);
    // 0x28 combines 8 alpha bits with the flag for a top-left origin.
    s[16] = 32, s[17] = 0x28;
    // Each pixel little-endian: blue, green, red, alpha.
    for (std::uint32_t colour : pixels)
        for (int shift = 0; shift < 32; shift += 8) s.push_back(char((colour >> shift) & 0xFF));
    return s;
}

std::string SolidTga(int w, int h, std::uint32_t colour) {
    return Tga(w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), colour));
}

}  // namespace TestSupport
