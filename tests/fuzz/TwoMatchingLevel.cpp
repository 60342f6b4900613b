// Feeds arbitrary scene files to the pair-matching level reader, then starts
// the board at a few stored stages and presses element ids, as a screen
// without an application would. Seeds: the generated levels, e.g.
//   mkdir -p /tmp/twomatching-corpus && cp data/properties/MinigameInstances/TwoMatchingLevels/*.xml /tmp/twomatching-corpus
//   build/fuzz/tests/fuzz/fuzz_TwoMatchingLevel /tmp/twomatching-corpus -max_total_time=300
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "minigames/TwoMatching/TwoMatchingMinigame.h"

namespace {

// The process's own file, in a folder of its own.
const std::string& LevelPath() {
    static std::string path;
    if (path.empty()) {
        std::string folder = "/tmp/fuzz_twomatching_" + std::to_string(getpid()) + "_XXXXXX";
        path = (mkdtemp(&folder[0]) ? folder : std::string("/tmp")) + "/level.xml";
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (std::FILE* out = std::fopen(LevelPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    // The stored stage comes from the input's first byte, as a damaged profile might give it.
    const int stored = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    for (int start : {0, stored, 1 << 20}) {
        const auto screen = std::make_shared<Tesmi::TwoMatchingMinigame>(nullptr, "Fuzz");
        if (!screen->LoadLevelFile(LevelPath()) || !screen->GetGame()) continue;
        Tesmi::TwoMatchingMinigame::TwoMatchingGame& game = *screen->GetGame();
        game.StartAtStage(start);
        for (int id : {0, 487110, 487111, 487110, 487112, 487113, 487110 + 40, -1}) game.OnElementPressed(id);
        Tesmi::TwoMatchingMinigame::TwoMatchingGame::Elem* first = nullptr;
        Tesmi::TwoMatchingMinigame::TwoMatchingGame::Elem* second = nullptr;
        game.FindPair(first, second);
        screen->UpdateElapsed(3.1f);
        screen->UpdateElapsed(3.1f);
    }
    return 0;
}
