// A small location and HUD saved and read the way the game's location save
// does it, with callbacks bound to the location, the HUD, each other and to
// objects that exist only in the saved game.
#include "scenegraph/SaveArchive.h"

#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TCommandManager.h"

namespace LocationSaveTest {

using nsFunctionInfo::Bind;
using nsFunctionInfo::_1;
using Tesmi::SaveIArchive;
using Tesmi::SaveOArchive;

class Location;

class Hud {
public:
    virtual ~Hud() = default;
    std::string log;
    boost::function<void()> onBack;

    void mShow() { log += "show "; }
    void WriteState(SaveOArchive& ar) const { Tesmi::SaveCallback(ar, onBack); }
    void ReadState(SaveIArchive& ar) { Tesmi::LoadCallback(ar, onBack); }
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

// Lives only in the saved game: the archive makes it on load.
struct Prop {
    std::string log;
    void mMove(float step) { log += "move" + std::to_string(static_cast<int>(step)) + " "; }
    void mAttach(Location* location);
    void mWatch(boost::weak_ptr<Location> location);
    void mUseHud(boost::shared_ptr<Hud> hud) { hud->log += "used "; }
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

class Location : public boost::enable_shared_from_this<Location> {
public:
    virtual ~Location() = default;
    std::string log;
    boost::shared_ptr<Hud> hud;
    boost::shared_ptr<Prop> prop;
    Tesmi::TCommandManager commands;
    boost::function<void()> onClick;
    boost::function<void()> onHud;
    boost::function<void(float)> propStep;
    boost::function<void()> attach;
    boost::function<void()> watch;
    boost::function<void()> useHud;

    void mOpen() { log += "open "; }
    void mGreet(std::string who) { log += "greet:" + who + " "; }

    void WriteLocationSave(SaveOArchive& ar)
    {
        const std::string className = "Location";
        Location* self = this;
        const boost::shared_ptr<Location> sharedSelf = shared_from_this();
        ar << className << self << sharedSelf << hud;
        ar << prop << commands;
        for (auto* cb : {&onClick, &onHud, &attach, &watch, &useHud})
            Tesmi::SaveCallback(ar, *cb);
        Tesmi::SaveCallback(ar, propStep);
        hud->WriteState(ar);
    }

    void ReadLocationSave(SaveIArchive& ar)
    {
        Tesmi::StoredPointerScope pending;  // no record outlives an abandoned load
        std::string className;
        ar >> className;
        if (className != "Location")
            return;
        Location* oldSelf = nullptr;
        boost::shared_ptr<Location> oldSharedSelf;
        boost::shared_ptr<Hud> oldHud;
        ar >> oldSelf >> oldSharedSelf >> oldHud;
        ar >> prop >> commands;
        for (auto* cb : {&onClick, &onHud, &attach, &watch, &useHud})
            Tesmi::LoadCallback(ar, *cb);
        Tesmi::LoadCallback(ar, propStep);
        hud->ReadState(ar);
        Tesmi::ResolveStoredSPtrs(oldHud, hud);
        Tesmi::ResolveStoredSPtrs(oldSharedSelf, shared_from_this());
        Tesmi::ResolveStoredPtrs(oldSelf, this);
        Tesmi::ClearStoredPointers();
    }

    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

void Prop::mAttach(Location* location) { location->log += "attached "; }
void Prop::mWatch(boost::weak_ptr<Location> location) { location.lock()->log += "watched "; }

TESMI_REGISTER_CALLBACK(Hud, mShow);
TESMI_REGISTER_CALLBACK(Prop, mMove);
TESMI_REGISTER_CALLBACK(Prop, mAttach);
TESMI_REGISTER_CALLBACK(Prop, mWatch);
TESMI_REGISTER_CALLBACK(Prop, mUseHud);
TESMI_REGISTER_CALLBACK(Location, mOpen);
TESMI_REGISTER_CALLBACK(Location, mGreet);

}  // namespace LocationSaveTest

BOOST_CLASS_EXPORT_GUID(LocationSaveTest::Location, "LocationSaveTest::Location")
BOOST_CLASS_EXPORT_GUID(LocationSaveTest::Hud, "LocationSaveTest::Hud")

namespace LocationSaveTest {
namespace {

struct Game {
    boost::shared_ptr<Location> location = boost::make_shared<Location>();
    boost::shared_ptr<Hud> hud = boost::make_shared<Hud>();
    Game() { location->hud = hud; }
    // The callbacks close cycles of shared pointers; a screen breaks them when it goes.
    ~Game()
    {
        hud->onBack.clear();
        location->commands.Clear();
    }
};

// A location whose callbacks reach every kind of object, saved.
std::string SavedGame()
{
    const Game game;
    Location& loc = *game.location;
    loc.prop = boost::make_shared<Prop>();
    loc.onClick = Bind(&Location::mOpen, &loc);
    loc.onHud = Bind(&Hud::mShow, game.hud);
    loc.attach = Bind(&Prop::mAttach, loc.prop, &loc);
    loc.watch = Bind(&Prop::mWatch, loc.prop.get(), boost::weak_ptr<Location>(game.location));
    loc.useHud = Bind(&Prop::mUseHud, loc.prop, game.hud);
    loc.propStep = Bind(&Prop::mMove, loc.prop, _1);
    game.hud->onBack = Bind(&Location::mGreet, game.location, "hud");
    auto command = loc.commands.AddStepCommand(Bind(&Prop::mMove, loc.prop.get(), _1), 1, 0);
    command->AddFinishCallback(Bind(&Location::mOpen, &loc));
    command->AddFinishCallback(Bind(&Location::mGreet, game.location, "a"));
    command->AddFinishCallback(Bind(&Location::mGreet, &loc, "b"));
    command->AddFinishCallback(Bind(&Hud::mShow, game.hud));
    return SaveTest::Save([&](SaveOArchive& ar) { loc.WriteLocationSave(ar); });
}

TEST(LocationSave, CallbacksComeBackCallingTheLiveObjects)
{
    const std::string bytes = SavedGame();
    Game game;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { game.location->ReadLocationSave(ar); });
    EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());

    Location& loc = *game.location;
    loc.onClick();
    loc.onHud();
    loc.attach();
    loc.watch();
    loc.useHud();
    game.hud->onBack();
    loc.propStep(3);
    EXPECT_EQ(loc.log, "open attached watched greet:hud ");
    EXPECT_EQ(game.hud->log, "show used ");
    ASSERT_TRUE(loc.prop);
    EXPECT_EQ(loc.prop->log, "move3 ");

    // The command runs its step on the archive's prop and its four finish
    // callbacks on the live location and HUD.
    loc.commands.Update(2);
    EXPECT_EQ(loc.log, "open attached watched greet:hud open greet:a greet:b ");
    EXPECT_EQ(game.hud->log, "show used show ");
    EXPECT_EQ(loc.prop->log, "move3 move1 ");
}

TEST(LocationSave, ProvisionalCopiesAreReleased)
{
    const std::string bytes = SavedGame();
    Game game;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { game.location->ReadLocationSave(ar); });
    // The HUD is held by the game, the location and the callbacks re-pointed
    // to it: onHud, useHud and a finish callback.
    EXPECT_EQ(game.hud.use_count(), 5);
    EXPECT_EQ(game.location.use_count(), 3) << "the game, the HUD's callback and one finish callback";
}

TEST(LocationSave, AbandonedLoadLeavesNoPendingFixups)
{
    // A record outside any object the archive makes: the library does not
    // free an object whose own items fail to load.
    std::string bytes = SavedGame();
    const std::string name = "Prop::mAttach";
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, name.size(), "Prop::mGone__");
    Game game;
    testing::internal::CaptureStdout();
    EXPECT_THROW(SaveTest::Load(bytes, [&](SaveIArchive& ar) { game.location->ReadLocationSave(ar); }),
                 nsFunctionInfo::xCallbackError);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("'Prop::mGone__'"));
    EXPECT_TRUE(Tesmi::StoredPointerFixups().empty());
}

}  // namespace
}  // namespace LocationSaveTest
