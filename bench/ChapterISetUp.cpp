// Chapter I's set-up (with the write and read of its saved game) against
// loading its five scene files alone, in the same run (ChapterSaveRounds.h).
#include "chapters/LocationI/TLocationI.h"
#include "ChapterSaveRounds.h"

namespace {

using Tesmi::TLocationI;

void ChapterIAgainstScenesAndPlainWrite(benchmark::State& state)
{
    Bench::MeasureChapterSave(state, TLocationI::kClassName,
                              {TLocationI::kScenes[0], TLocationI::kScenes[1], TLocationI::kScenes[2],
                               TLocationI::kStalsScene, TLocationI::kIslandsScene},
                              [](Tesmi::GamesBase& chapter) { static_cast<TLocationI&>(chapter).SetUpScenes(); });
}
BENCHMARK(ChapterIAgainstScenesAndPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
