// Feeds arbitrary scene files to the music's set-list reader: each child of
// "_root" a set, each of its children a flag or a track with its repetitions.
// The tracks load from nothing (every other name counts as loaded, with no
// stream behind it), then each set is selected, started and played for a
// while. Needs the dummy audio driver. Seeds: the game's set list, e.g.
//   mkdir -p /tmp/music-corpus && cp data/properties/SetList.xml /tmp/music-corpus
//   SDL_AUDIODRIVER=dummy build/fuzz/tests/fuzz/fuzz_MusicSetList /tmp/music-corpus -max_total_time=60
#include <cstdint>
#include <string>

#include "FuzzInputFile.h"
#include "resources/AudiereMusicInterface.h"

namespace {

class NamesOnlyMusic : public Tesmi::AudiereMusicInterface {
public:
    bool LoadMusicById(int, const std::string& resourceId) override { return resourceId.size() % 2 == 0; }
    using AudiereMusicInterface::CurrentSet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string path = FuzzInput::WriteXmlFile("music_sets", data, size);
    if (path.empty()) return 0;
    NamesOnlyMusic music;
    music.LoadSetList(path);
    for (const char* name : {"DEFAULT", "TMenuScreen", "TLocationA", "CutsceneMainMenu"}) {
        music.SelectSet(name);
        music.StartSet(0, 0);
        for (int frame = 0; frame < 8; ++frame) music.Update(0.5f);
        music.StopSet(false);
    }
    return 0;
}
