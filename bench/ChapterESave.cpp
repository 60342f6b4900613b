// Chapter E's set-up and the write and read of its saved game, against
// loading its five scene files alone and writing the same bytes
// (ChapterSaveRounds.h).
#include "chapters/LocationE/TLocationE.h"
#include "ChapterSaveRounds.h"

namespace {

using Tesmi::TLocationE;

void ChapterEAgainstScenesAndPlainWrite(benchmark::State& state)
{
    Bench::MeasureChapterSave(state, TLocationE::kClassName, {std::begin(TLocationE::kScenes), std::end(TLocationE::kScenes)},
                              [](Tesmi::GamesBase& chapter) { static_cast<TLocationE&>(chapter).SetUpScenes(); });
}
BENCHMARK(ChapterEAgainstScenesAndPlainWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
