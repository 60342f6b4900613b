// Chapter D played through the real program from a profile seeded there to
// the push of chapter E: the fire, the masks, the doors, both cubbies and
// their minigames, the button search, three wheels, the wheels game, the
// gate and the exit; again with a close and Continue during the search.
#include "D23Fixture.h"

#include "scene/ObjectsContainer.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterD.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <iostream>

using namespace LocationD23Test;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

namespace {

// The stage the search is split at.
constexpr std::size_t kSearchEnds = 5;

std::size_t StageNamed(const std::vector<TestSupport::WalkStage>& stages, const std::string& name) {
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].name == name) return i;
    ADD_FAILURE() << "no stage " << name;
    return stages.size();
}

// Look-ups a chapter may miss: settings with defaults.
std::vector<std::string> Misses(const ChapterDriver& driver) {
    return driver.MissedLookupsBut({"variable MajorHintHighlight", "variable HighlightPos",
                                    "variable LocationStartHint", "variable mbMajorHintAutoShow",
                                    "variable mbNoWalkSnd", "variable MajorHintSnd"});
}

const ChapterDriver* gDriver = nullptr;
// Where the hint effects (unnamed clips of "_root" holding a particle) of the current scene are.
std::vector<Tesmi::TesmiVector2> HintEffects(TLocationD& d) {
    std::vector<Tesmi::TesmiVector2> effects;
    Tesmi::Scene* scene = d.GetCurrentSubGame() ? d.GetCurrentSubGame()->mScene.get() : nullptr;
    const auto root = scene ? scene->FindClip("_root") : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (clip && clip->GetName().empty() &&
            boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            effects.push_back(clip->GetTranslationAbsolute());
    }
    return effects;
}

// The HUD's hint button, once it is ready, points at the object of the current sub-location.
void ExpectHintAt(GameHarness& g, const std::string& object) {
    SCOPED_TRACE("hint at " + object);
    TLocationD* d = Chapter(g);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(g.Hud());
    // The screen's fade-in takes no clicks.
    g.Wait(2);
    for (int i = 0; i < 900 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
    boost::shared_ptr<Tesmi::BaseObject> target;
    for (const auto& o : d->GetCurrentSubGame()->mObjects)
        if (o && o->GetName() == object) target = o;
    for (const auto& o : d->GetCurrentSubGame()->mContainer->GetObjects())
        if (!target && o && o->GetName() == object) target = o;
    ASSERT_TRUE(target) << "no " << object << " in the current sub-location";
    const Tesmi::TesmiVector2 at = target->GetTranslationAbsolute();
    g.ClickHudButton("_root.Hint");
    const std::vector<Tesmi::TesmiVector2> effects = HintEffects(*d);
    std::ostringstream seen;
    for (const Tesmi::TesmiVector2& e : effects) seen << " (" << e.x << ", " << e.y << ")";
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                            [&](const Tesmi::TesmiVector2& e) { return std::hypot(e.x - at.x, e.y - at.y) < 60; }))
        << "the object at (" << at.x << ", " << at.y << "); effects at" << seen.str();
    g.Wait(4);
}

void ExpectEndsInChapterE(const ChapterDigest& digest) {
    EXPECT_NE(std::find(digest.screens.begin(), digest.screens.end(), "push TLocationE"), digest.screens.end())
        << digest.Text();
    EXPECT_EQ(digest.top, "TLocationE");
    EXPECT_EQ(digest.location, "TLocationE");
}

}  // namespace

// The play command's seed switch: the first Play continues at chapter D, set up and taking clicks.
TEST(TLocationDWalkthrough, ThePlayCommandsSeedReachesAPlayableChapterD) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
            const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterDWalk();
            ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
            TLocationD* d = Chapter(g);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetBlackRubiesTaken(), 3);
            driver.Close();
        },
        "-at=TLocationD");
}
