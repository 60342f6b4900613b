// Feeds arbitrary scene files to the letter riddle's set-up: the bytes become
// the riddle's scene, which the set-up reads (the teeth, the answer's place,
// the signs of the questions solved so far) before it lays out the question
// and its letter buttons. Seeds: the game's riddle scenes, e.g.
//   mkdir -p /tmp/riddle-corpus && cp data/properties/SceneRiddle_*.xml /tmp/riddle-corpus
//   build/fuzz/tests/fuzz/fuzz_RiddleSetUp /tmp/riddle-corpus -max_total_time=60
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInputFile.h"
#include "game/GamesBase.h"
#include "minigames/LetterRiddle/TRiddleGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (!FuzzInput::WriteContentFile("riddle", "properties/SceneRiddle_Fuzz.xml", data, size)) return 0;
    {
        auto game = std::make_shared<Tesmi::TRiddleGame>(nullptr, "Fuzz", "Fuzz", false);
        game->SetUpScene();
    }
    Tesmi::GamesBase::ReleaseStatics();
    return 0;
}
