#pragma once
// Synthesised sounds written as 16-bit mono PCM WAV or Ogg Vorbis files.
// Both are deterministic: the same row always gives the same bytes.
#include "ContentTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Placeholders {

constexpr int kSoundRate = 22050;

// The row's samples: a tone with short fades at both ends, or silence.
std::vector<std::int16_t> SynthesiseSound(const SoundRow& row);

// Picks the format from the path's extension.
void WriteSoundFile(const std::string& path, const SoundRow& row);
void WriteWav(const std::string& path, const std::vector<std::int16_t>& samples);
void WriteOgg(const std::string& path, const std::vector<std::int16_t>& samples);

}  // namespace Placeholders
