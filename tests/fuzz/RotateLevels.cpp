// Feeds arbitrary scene files to the rotation game's level reader: the bytes
// become the game's scene, whose levels 0 to 3 are read, linked, followed by
// the flow, hinted and placed as the set-up does. Seeds:
// tests/fuzz/seeds/RotateLevels and the game's scenes, e.g.
//   mkdir -p /tmp/rotate-corpus && cp tests/fuzz/seeds/RotateLevels/* data/properties/Scene*_Rotate*.xml /tmp/rotate-corpus
//   build/fuzz/tests/fuzz/fuzz_RotateLevels /tmp/rotate-corpus -max_total_time=300
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/GamesBase.h"
#include "minigames/Rotate/TRotateGame.h"

namespace {

std::string ScratchFile() {
    static const std::string path = "/tmp/fuzz_rotate_" + std::to_string(getpid()) + ".xml";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string path = ScratchFile();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    {
        Tesmi::TRotateGame game(nullptr, path);
        for (int level = 0; level < 4; ++level) {
            game.ReadLevels(level);
            game.GetStartNode().LinkBack();
            game.GetFinishNode().LinkBack();
            game.CheckFlow();
            for (int hinge = 1; hinge <= 3; ++hinge) game.PlaceHinge(hinge);
            game.ShowHint();
        }
    }
    Tesmi::GamesBase::ReleaseStatics();
    return 0;
}
