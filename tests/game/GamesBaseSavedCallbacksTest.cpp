/*
 * Saves callbacks bound to a game screen, checks the bytes written and runs what comes back. The
 * first tests save a single command and compare the name, kind and size in its header, or feed a
 * handmade record to the loader. The later ones save the screen ahead of the callbacks, load a
 * provisional screen, redirect the recorded owner and scene pointers to live objects, and only
 * then run the callbacks. A scope in the fixture keeps those recorded pointers between loading and
 * resolving.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <gtest/gtest.h>

#include "animation/TFaderInf.h"
#include "animation/flarnParticleSystem.h"
#include "game/GameScreenFixture.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TRectRenderable.h"
#include "support/SceneSupport.h"
#include "game/SavedBytes.h"

namespace CallbackTest {

// A screen that a saved game can hold, showing a scene with a clip "door",
// a fader "glow" and a particle effect "spark".
class SavedScreen : public Tesmi::GamesBase {
public:
    SavedScreen() : GamesBase(nullptr) {}
    void StartScreen() override {}
    void Leave() override {}

    // Hands the base class a raw pointer to the new scene, so the shared_ptr in scene has to live
    // as long as mScene is used. The child names matter, because the commands find these nodes by
    // paths such as "_root.door".
    void ShowNewScene()
    {
        scene = TestSupport::MakeEmptyScene();
        door = scene->GetRoot()->AddNewChild(boost::make_shared<Tesmi::TRectRenderable>(1.0f, 1.0f), "door");
        glow = boost::make_shared<Tesmi::TFaderInf>();
        scene->GetRoot()->AddNewChild(glow, "glow");
        spark = boost::make_shared<FLARN::flarnParticleSystem>();
        scene->GetRoot()->AddNewChild(boost::make_shared<Tesmi::TParticleControler>(spark, false), "spark");
        mScene = scene.get();
    }

    // Writes the base part alone. A screen read back has null scene, door, glow and spark, which
    // is why the tests build a separate live screen and redirect the callbacks to it.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::GamesBase>(*this);
    }

    boost::shared_ptr<Tesmi::Scene> scene;
    boost::shared_ptr<Tesmi::Clip> door;
    boost::shared_ptr<Tesmi::TFaderInf> glow;
    boost::shared_ptr<FLARN::flarnParticleSystem> spark;
};

}  // namespace CallbackTest

// Screens are saved through shared_ptr<GamesBase>, and the export gives the archive a key by which
// it finds the derived type again. It stands outside the namespaces because the macro specialises
// templates in boost's own.
BOOST_CLASS_EXPORT(CallbackTest::SavedScreen)

namespace {

using CallbackTest::SavedScreen;
using nsFunctionInfo::Bind;
using Tesmi::GamesBase;
using Tesmi::Scene;
using SceneRef = boost::weak_ptr<Scene>;

using SavedBytes::Int32;
using SavedBytes::Text;

// Builds the start of a callback record: one zero byte, the name, then kind and size. Of the kinds
// used here, 2 and 3 leave the arguments open and 4 and 5 carry bound values; the even ones hold a
// raw owner, the odd ones a shared owner.
std::string RecordPrefix(const std::string& name, std::int32_t kind, std::int32_t size)
{
    return std::string(1, '\0') + Text(name) + Int32(kind) + Int32(size);
}

template <class Sig>
std::string Record(const boost::function<Sig>& cb)
{
    return SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, cb); }, true);
}

using SaveTest::Header;
using SaveTest::ReadHeader;

class SavedCallbacks : public GameTest::GameScreenTest {
protected:
    // The reads of each test keep their fix-ups until the test resolves them.
    Tesmi::StoredPointerScope fixups;

    // Checks the header of the bound forms of the member, with the screen
    // held raw and shared.
    template <class F, class... Values>
    void ExpectBoundSizes(const char* name, F member, std::int32_t rawSize, std::int32_t sharedSize,
                          const Values&... values)
    {
        SCOPED_TRACE(name);
        using R = typename nsFunctionInfo::FunctionTraits<F>::Result;
        // The two forms differ in the owner alone. A shared owner raises the kind from 4 to 5 and
        // the size by 4, as in 33 against 37.
        const boost::function<R()> raw = Bind(member, screen.get(), values...);
        const boost::function<R()> shared = Bind(member, screen, values...);
        EXPECT_EQ(ReadHeader(Record(raw)), (Header{name, 4, rawSize}));
        EXPECT_EQ(ReadHeader(Record(shared)), (Header{name, 5, sharedSize}));
    }

    boost::shared_ptr<SavedScreen> screen = boost::make_shared<SavedScreen>();
};

TEST_F(SavedCallbacks, FaderCommandBoundWithItsValuesIsWrittenFieldByField)
{
    const boost::function<void()> raw = Bind(&GamesBase::mStartFaderNRA, screen.get(), "_root.door", 1.5f, true);
    const std::string bytes = Record(raw);
    // The 37 is a declared size, not a count of the bytes that follow: the same command bound to
    // the shorter text "a" in the next test also reads 37.
    const std::string prefix = RecordPrefix("GamesBase::mStartFaderNRA", 4, 37);
    EXPECT_EQ(bytes.substr(0, prefix.size()), prefix);
    float half = 1.5f;
    // Bound values are written in argument order: the text, the float's four raw bytes, one byte
    // for the bool. They are compared from the end of the record because the length of the owner
    // before them is left open.
    const std::string values = Text("_root.door") + std::string(reinterpret_cast<const char*>(&half), 4) + '\1';
    ASSERT_GT(bytes.size(), prefix.size() + values.size()) << "the owner lies between";
    EXPECT_EQ(bytes.substr(bytes.size() - values.size()), values);

    const boost::function<void()> shared = Bind(&GamesBase::mStartFaderNRA, screen, "_root.door", 1.5f, true);
    EXPECT_EQ(ReadHeader(Record(shared)), (Header{"GamesBase::mStartFaderNRA", 5, 41}));
}

// The sizes add up from fixed shares: 4 for a raw owner or 8 for a shared one, 28 for a string, 8
// for a scene reference, 4 for a float and 1 for a bool. For mStartFaderB with a raw owner that is
// 4 + 28 + 8 + 4 + 1 = 45.
TEST_F(SavedCallbacks, EveryScreenCommandWritesItsFixedSizes)
{
    const SceneRef scene;
    ExpectBoundSizes("GamesBase::mEnableImageA", &GamesBase::mEnableImageA, 33, 37,
                     std::string("a"), true);
    ExpectBoundSizes("GamesBase::mEnableImageB", &GamesBase::mEnableImageB, 41, 45,
                     std::string("a"), scene, true);
    ExpectBoundSizes("GamesBase::mStartFaderA", &GamesBase::mStartFaderA, 37, 41,
                     std::string("a"), 1.0f, true);
    ExpectBoundSizes("GamesBase::mStartFaderB", &GamesBase::mStartFaderB, 45, 49,
                     std::string("a"), scene, 1.0f, true);
    ExpectBoundSizes("GamesBase::mStartFaderNRA", &GamesBase::mStartFaderNRA, 37, 41, std::string("a"), 1.0f, true);
    ExpectBoundSizes("GamesBase::mStartFaderNRB", &GamesBase::mStartFaderNRB, 45, 49, std::string("a"), scene, 1.0f,
                     true);
    ExpectBoundSizes("GamesBase::mPauseParticleA", &GamesBase::mPauseParticleA, 33, 37,
                     std::string("a"), true);
    ExpectBoundSizes("GamesBase::mPauseParticleB", &GamesBase::mPauseParticleB, 41, 45,
                     std::string("a"), scene, true);
    ExpectBoundSizes("GamesBase::mFireParticle", &GamesBase::mFireParticle, 32, 36,
                     std::string("a"));
    ExpectBoundSizes("GamesBase::mFinishFader", &GamesBase::mFinishFader, 34, 38,
                     std::string("a"), true, false);
    ExpectBoundSizes("GamesBase::mEnableImageNRA", &GamesBase::mEnableImageNRA, 33, 37, std::string("a"), true);
    ExpectBoundSizes("GamesBase::mEnableImageNRB", &GamesBase::mEnableImageNRB, 41, 45, std::string("a"), scene,
                     true);
    ExpectBoundSizes("GamesBase::mPauseParticleNRA", &GamesBase::mPauseParticleNRA, 33, 37, std::string("a"), true);
    ExpectBoundSizes("GamesBase::mPauseParticleNRB", &GamesBase::mPauseParticleNRB, 41, 45, std::string("a"), scene,
                     true);

    // With placeholders there are no values to store, so the size falls to the owner's share: 4
    // raw, 8 shared.
    const boost::function<bool(std::string, bool)> raw =
        Bind(&GamesBase::mEnableImageA, screen.get(), nsFunctionInfo::_1, nsFunctionInfo::_2);
    const boost::function<bool(std::string, bool)> shared =
        Bind(&GamesBase::mEnableImageA, screen, nsFunctionInfo::_1, nsFunctionInfo::_2);
    EXPECT_EQ(ReadHeader(Record(raw)), (Header{"GamesBase::mEnableImageA", 2, 4}));
    EXPECT_EQ(ReadHeader(Record(shared)), (Header{"GamesBase::mEnableImageA", 3, 8}));
}

// Pins the set and the relative order of the registered names that start with "GamesBase::m";
// entries with other names may lie between them. A command that is added or moved needs the same
// change in this list.
TEST_F(SavedCallbacks, RegisteredInOrderAfterEachOther)
{
    const char* names[] = {"GamesBase::mEnableImageA",    "GamesBase::mEnableImageB",    "GamesBase::mStartFaderA",
                           "GamesBase::mStartFaderB",     "GamesBase::mStartFaderNRA",   "GamesBase::mStartFaderNRB",
                           "GamesBase::mPauseParticleA",  "GamesBase::mPauseParticleB",  "GamesBase::mFireParticle",
                           "GamesBase::mFinishFader",     "GamesBase::mEnableImageNRA",  "GamesBase::mEnableImageNRB",
                           "GamesBase::mPauseParticleNRA", "GamesBase::mPauseParticleNRB"};
    const auto& registry = nsFunctionInfo::FunctionInfoRegistry();
    std::vector<std::string> found;
    for (const auto* info : registry) {
        if (info->GetName().rfind("GamesBase::m", 0) == 0)
            found.push_back(info->GetName());
    }
    EXPECT_EQ(found, std::vector<std::string>(std::begin(names), std::end(names)));
}

// A known name and a known kind are not enough. Kind 2 goes with size 4, but this record says 8,
// which belongs to kind 3, so loading throws and leaves the target callback empty.
TEST_F(SavedCallbacks, PlaceholderKindWithTheSizeOfAnotherIsRefused)
{
    const std::string record = RecordPrefix("GamesBase::mEnableImageA", 2, 8) + std::string(4, '\0');
    boost::function<bool(std::string, bool)> cb;
    EXPECT_THROW(SaveTest::Load(record, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadCallback(ar, cb); }, true),
                 nsFunctionInfo::xCallbackError);
    EXPECT_TRUE(cb.empty());
}

// A weak scene reference is empty either because its scene was destroyed or because it never had
// one, and both have to give the same bytes.
TEST_F(SavedCallbacks, SceneThatIsGoneIsWrittenAsNullAndReadBackEmpty)
{
    boost::shared_ptr<Scene> gone = TestSupport::MakeEmptyScene();
    const boost::function<bool()> expired =
        Bind(&GamesBase::mEnableImageB, screen.get(), "_root.door", SceneRef(gone), true);
    gone.reset();
    const boost::function<bool()> never =
        Bind(&GamesBase::mEnableImageB, screen.get(), "_root.door", SceneRef(), true);
    const std::string bytes = Record(expired);
    EXPECT_EQ(bytes, Record(never));

    // Read back after the screen it is bound to, as a saved game holds them.
    const std::string game = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
        ar << boost::shared_ptr<GamesBase>(screen);
        Tesmi::SaveCallback(ar, expired);
    });
    boost::shared_ptr<GamesBase> provisional;
    boost::function<bool()> loaded;
    SaveTest::Load(game, [&](Tesmi::SaveIArchive& ar) {
        ar >> provisional;
        Tesmi::LoadCallback(ar, loaded);
    });
    // The callback was read with the provisional screen as its owner; this moves it to the
    // fixture's screen before it is called.
    Tesmi::ResolveStoredPtrs(provisional.get(), screen.get());
    using Binder = nsFunctionInfo::TBinder<bool (GamesBase::*)(std::string, SceneRef, bool), GamesBase*, std::string,
                                           SceneRef, bool>;
    // target gives null unless the stored functor has exactly this type, so the alias spells out
    // the raw owner and the three value types. In mValues, index 0 is the path and index 1 the
    // scene.
    const Binder* binder = loaded.target<Binder>();
    ASSERT_NE(binder, nullptr);
    EXPECT_TRUE(std::get<1>(binder->mValues).expired());
    EXPECT_EQ(std::get<0>(binder->mValues), "_root.door");
    EXPECT_FALSE(loaded()) << "a command on a scene that is gone does nothing";
}

// What a saved game holds here: the screen, then its scene, then callbacks.
struct SavedGame {
    boost::shared_ptr<GamesBase> screen;
    boost::shared_ptr<Scene> scene;
    boost::function<void()> raw;
    boost::function<void()> shared;
};

TEST_F(SavedCallbacks, OwnersAndScenesArePointedAtTheLiveScreenAndSceneAfterReading)
{
    screen->ShowNewScene();
    // One callback has a raw owner and a scene reference, the other a shared owner and no scene,
    // so together they need all three redirections made below.
    SavedGame saved{screen, screen->scene,
                    Bind(&GamesBase::mEnableImageNRB, screen.get(), "_root.door", SceneRef(screen->scene), false),
                    Bind(&GamesBase::mStartFaderNRA, screen, "_root.glow", 0.5f, false)};
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
        ar << saved.screen << saved.scene;
        Tesmi::SaveCallback(ar, saved.raw);
        Tesmi::SaveCallback(ar, saved.shared);
    });

    SavedGame loaded;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
        // Reading has to follow the order of writing: screen, scene, raw, shared.
        ar >> loaded.screen >> loaded.scene;
        Tesmi::LoadCallback(ar, loaded.raw);
        Tesmi::LoadCallback(ar, loaded.shared);
    });
    ASSERT_TRUE(loaded.screen && loaded.scene);
    ASSERT_NE(loaded.screen, saved.screen);

    const auto live = boost::make_shared<SavedScreen>();
    live->ShowNewScene();
    // Raw and shared owners are resolved by separate calls, hence the same two screens twice; the
    // third call moves the weak scene reference. Without these the commands would not reach the
    // live door and fader.
    Tesmi::ResolveStoredPtrs(loaded.screen.get(), live.get());
    Tesmi::ResolveStoredSPtrs(loaded.screen, boost::shared_ptr<GamesBase>(live));
    Tesmi::ResolveStoredSPtrs(loaded.scene, live->scene);

    loaded.raw();
    loaded.shared();
    EXPECT_FALSE(live->door->IsVisible());
    EXPECT_EQ(live->glow->GetTime(), 0.5f);
    EXPECT_TRUE(screen->door->IsVisible());
    EXPECT_EQ(screen->glow->GetTime(), 0.0f);
}

TEST_F(SavedCallbacks, DelayedScreenCommandsSurviveASavedGameAndOtherDelayedWorkComesBackEmpty)
{
    screen->ShowNewScene();
    screen->StartFaderALater("_root.glow", 2.0f, 0.5f, false);
    screen->EnableImageALater("_root.door", 2.0f, false);
    screen->PauseParticleALater("_root.spark", 2.0f, true);
    // This call and the next have no function info. They show what becomes of such work when it is
    // saved among commands that have it.
    screen->PlaySoundLater(2.0f, 0, 0, 1.0, true, -1.0f, false);
    screen->AddParticleControllerLater(2.0f, "SPARK", "_root.door", nullptr);
    // Only the commands run, so that the faders move only when started.
    screen->TGameBaseWidget::UpdateElapsed(0.5f);

    testing::internal::CaptureStdout();
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
        ar << boost::shared_ptr<GamesBase>(screen);
        screen->SaveFields(ar);
    });
    EXPECT_NE(testing::internal::GetCapturedStdout().find("There is no function info"), std::string::npos);

    const auto live = boost::make_shared<SavedScreen>();
    live->ShowNewScene();
    boost::shared_ptr<GamesBase> provisional;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
        // The provisional screen stands in for the saved owner. The commands themselves go into
        // live, and their owner is redirected there afterwards.
        ar >> provisional;
        live->LoadFields(ar);
    });
    Tesmi::ResolveStoredPtrs(provisional.get(), live.get());
    Tesmi::ClearStoredPointers();
    // Five and not three: the two commands that lost their callbacks keep their places in the
    // list, then run as empty ones and are removed like the rest.
    ASSERT_EQ(live->GetCommandManager().GetCommands().size(), 5u);

    live->TGameBaseWidget::UpdateElapsed(1.0f);
    EXPECT_EQ(live->glow->GetTime(), 0.0f);
    EXPECT_TRUE(live->door->IsVisible());
    EXPECT_FALSE(live->spark->IsPaused());
    live->TGameBaseWidget::UpdateElapsed(0.5f);
    EXPECT_EQ(live->glow->GetTime(), 0.5f);
    EXPECT_FALSE(live->door->IsVisible());
    EXPECT_TRUE(live->spark->IsPaused());
    EXPECT_FALSE(boost::dynamic_pointer_cast<Tesmi::TParticleControler>(live->door->GetContent()))
        << "the delayed particle controller does nothing";
    EXPECT_TRUE(live->GetPlayingSounds().empty());
    EXPECT_TRUE(live->GetCommandManager().GetCommands().empty());
    // The originals are untouched.
    EXPECT_EQ(screen->glow->GetTime(), 0.0f);
    EXPECT_TRUE(screen->door->IsVisible());
}

}  // namespace
