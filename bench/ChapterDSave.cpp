// Chapter D's set-up and the write and read of its saved game, against
// loading its three scene files alone and writing the same bytes
// (ChapterSaveRounds.h).
#include "chapters/LocationD/TLocationD.h"
#include "ChapterSaveRounds.h"

namespace {

using Tesmi::TLocationD;

void ChapterDAgainstScenesAndPlainWrite(benchmark::State& state)
{
    Bench::MeasureChapterSave(state, TLocationD::kClassName,
                              {TLocationD::kSceneD1, TLocationD::kSceneD2, TLocationD::kSceneD3},
                              [](Tesmi::GamesBase& chapter) { static_cast<TLocationD&>(chapter).SetUpScenes(); });
}
BENCHMARK(ChapterDAgainstScenesAndPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
