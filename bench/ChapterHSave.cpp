// Chapter H's set-up and the write and read of its saved game, against
// loading its three scene files alone and writing the same bytes
// (ChapterSaveRounds.h).
#include "chapters/LocationH/TLocationH.h"
#include "ChapterSaveRounds.h"

namespace {

using Tesmi::TLocationH;

void ChapterHAgainstScenesAndPlainWrite(benchmark::State& state)
{
    Bench::MeasureChapterSave(state, TLocationH::kClassName,
                              {TLocationH::kSceneH1, TLocationH::kSceneH2, TLocationH::kSceneH3},
                              [](Tesmi::GamesBase& chapter) { static_cast<TLocationH&>(chapter).SetUpScenes(); });
}
BENCHMARK(ChapterHAgainstScenesAndPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
