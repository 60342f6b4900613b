#pragma once
// Builders of small WAVE and AU files for the sound tests.
#include <cstdint>
#include <cstdlib>
#include <string>

namespace SoundFiles {

inline std::string U16LE(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
inline std::string U32LE(uint32_t v) { return U16LE(v & 0xFFFF) + U16LE(v >> 16); }
inline std::string U32BE(uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }

// A chunk of odd size is followed by a pad byte, as writers put it.
inline std::string Chunk(const std::string& id, const std::string& body) {
    return id + U32LE(uint32_t(body.size())) + body + std::string(body.size() % 2, '\0');
}

inline std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    uint16_t align = uint16_t(channels * bits / 8);
    return Chunk("fmt ", U16LE(tag) + U16LE(channels) + U32LE(rate) + U32LE(rate * align) + U16LE(align) + U16LE(bits));
}

inline std::string Wave(const std::string& chunks) { return "RIFF" + U32LE(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

inline std::string Dep(const std::string& path, uint64_t fileTime) {
    return Chunk("dep ", U16LE(uint16_t(path.size())) + path + U32LE(uint32_t(fileTime)) + U32LE(uint32_t(fileTime >> 32)));
}

inline std::string Au(uint32_t encoding, uint32_t rate, uint32_t channels, const std::string& data) {
    return ".snd" + U32BE(24) + U32BE(uint32_t(data.size())) + U32BE(encoding) + U32BE(rate) + U32BE(channels) + data;
}

// A file of the test data's sound folder.
inline std::string TestData(const std::string& name) {
    return std::string(std::getenv("TESMI_TEST_DATA")) + "/sound/" + name;
}

}  // namespace SoundFiles
