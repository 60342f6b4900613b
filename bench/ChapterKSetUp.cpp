// Chapter K's set-up (with the write and read of its saved game) against
// loading its three scene files alone, in the same run (ChapterSaveRounds.h).
#include "chapters/LocationK/TLocationK.h"
#include "ChapterSaveRounds.h"

namespace {

using Tesmi::TLocationK;

void ChapterKAgainstScenesAndPlainWrite(benchmark::State& state)
{
    Bench::MeasureChapterSave(state, TLocationK::kClassName,
                              {TLocationK::kScenes[0], TLocationK::kScenes[1], TLocationK::kScenes[2]},
                              [](Tesmi::GamesBase& chapter) { static_cast<TLocationK&>(chapter).SetUpScenes(); });
}
BENCHMARK(ChapterKAgainstScenesAndPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
