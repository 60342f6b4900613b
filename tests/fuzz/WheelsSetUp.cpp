// Feeds arbitrary scene files to the wheels' set-up: the bytes become the
// wheels' scene, whose values (wheel count, times, complexity) and clips the
// set-up reads for the variant of the location the input's length picks (D
// when even, K when odd), then it makes the wheels and scrambles them.
// Seeds: the game's wheels scene, e.g.
//   mkdir -p /tmp/wheels-corpus && cp data/properties/SceneWheels2D.xml /tmp/wheels-corpus
//   build/fuzz/tests/fuzz/fuzz_WheelsSetUp /tmp/wheels-corpus -max_total_time=60
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInputFile.h"
#include "core/Random.h"
#include "game/GamesBase.h"
#include "minigames/Wheels/TMinigameWheels2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (!FuzzInput::WriteContentFile("wheels", "properties/SceneWheels2D.xml", data, size)) return 0;
    Tesmi::SRand(1);
    {
        auto game = std::make_shared<Tesmi::TMinigameWheels2D>(nullptr, size % 2 ? "K" : "D");
        game->SetUpScene();
    }
    Tesmi::GamesBase::ReleaseStatics();
    return 0;
}
