// Feeds arbitrary texts to the melody game's sequence reader and checks what
// it gives: notes on the eight stalactites with finite pauses from 0 up, the
// default melody for a text without any, and a text that reads back the same.
//   build/fuzz/tests/fuzz/fuzz_MelodySequence -max_total_time=180
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/rules/MelodyRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Tesmi::MelodySequence notes;
    Tesmi::ParseMelodySequence(text, notes);
    for (const Tesmi::sMelodyNote& note : notes)
        if (note.stalactite < 0 || note.stalactite >= Tesmi::kStalactiteCount || !std::isfinite(note.pause) ||
            note.pause < 0)
            std::abort();
    if (Tesmi::MelodyFromText(text).empty()) std::abort();
    Tesmi::MelodySequence again;
    Tesmi::ParseMelodySequence(Tesmi::MelodySequenceText(notes), again);
    if (again.size() != notes.size()) std::abort();
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (again[i].stalactite != notes[i].stalactite) std::abort();
    return 0;
}
