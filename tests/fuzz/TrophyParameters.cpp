// Feeds arbitrary bytes to the trophy catalogue as its parameters file,
// then plays a few events of every kind through the new trophies and
// rebuilds the unfinished ones. Seeds: tests/fuzz/seeds/TrophyParameters.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/GamesBase.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // The lambda runs on the first input only, so the folder is made and entered once per process;
    // the process id in its name keeps parallel runs from writing over each other's file.
    static const std::string folder = [] {
        std::string path = "/tmp/fuzz_trophies_" + std::to_string(getpid());
        std::filesystem::create_directories(path + "/properties");
        std::filesystem::current_path(path);
        return path;
    }();
    // Mode "wb" cuts the file to nothing first, so a short input is not followed by the tail of a
    // longer earlier one.
    std::FILE* out = std::fopen((folder + "/properties/Trophies.xml").c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    auto profile = std::make_shared<Tesmi::PlayerProfile>();
    Tesmi::GamesBase::SetCurrentProfile(profile);
    Tesmi::CreateTrophies(profile);
    auto stats = profile->GetStatsCollector();
    const char* const games[] = {"TLocationA",  "TwoMatchingMinigame", "TRiddleGame", "TLabirynth",
                                 "TRotateGame", "TMinigameWheels2D",  "TrapMiniGame", "SlidersMinigame"};
    // The counter runs from 1 to 8 and varies the outcomes: id 2 gives a won stage, a won scene at
    // 40 and a lost game, id 3 a lost stage, a lost scene at 60 and a won game.
    int id = 0;
    for (const char* game : games) {
        stats->BeginLevel(nullptr, game, ++id);
        stats->AddTime(30.0f);
        stats->ReportObservation();
        stats->ReportTrace();
        stats->ReportItemAction(true);
        stats->ReportMove(true);
        stats->ReportStageStart();
        stats->ReportStageEnd(id % 2 == 0);
        stats->ReportHoSceneEnd(id % 3 != 0, 20.0f * id);
        stats->ReportGameEnd(id % 2 == 1);
        stats->ReportLevelFinished(id, true);
        stats->EndLevel(nullptr, id);
    }
    // The current profile and the trophy queue are class-wide and outlive this call, so both are
    // emptied before the next input.
    Tesmi::ResetUnfinishedTrophies(profile);
    Tesmi::GamesBase::SetCurrentProfile(nullptr);
    Tesmi::GamesBase::ClearTrophyQueue();
    return 0;
}
