// Active objects through the real widget manager: the press order, hover
// bubble, right clicks, item use, the point test and handlers that drop
// their object.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/widgets/AttachClickCallback.h"
#include "graphics/widgets/cImageHitMap.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectTestSupport.h"

namespace {

using ObjectTest::Log;
using Tesmi::ActiveObject;
using Tesmi::eUseResult;
using Tesmi::GetBaseObject;

// Every object must get its owning screen through mGame before it gets a size: the button is made
// together with the size, and an object without a screen gets no button and so hears nothing from
// the widget manager. Pointer input then runs from the manager through the button to the object
// and on to the screen, and the shared log records the order.
class ActiveObjects : public ObjectTest::ObjectFixture {
protected:
    // An active object of the screen at (x, y) with a w x h area.
    boost::shared_ptr<ActiveObject> MakeActive(const char* name, float x = 100, float y = 100, int w = 20, int h = 10)
    {
        auto object = ActiveObject::Create(name, nullptr, scene);
        object->mGame = screen.get();
        object->SetPosition(x, y);
        // Passing true as the last argument would replace an existing button by a new one.
        object->SetSize(w, h, false);
        return object;
    }
    void Press(int x, int y, int code = 1)
    {
        // The move comes first, so the object has been entered before it is pressed. Code 1 is a
        // left press and -1 a right one.
        Manager().MouseMove(x, y);
        Manager().MouseDown(x, y, code);
    }
    // Advances the screen's timed work by whole tenths of a second.
    void Advance(float seconds)
    {
        // Adding 0.5 rounds to the nearest whole step, so a product just under a whole number
        // loses none: 3.5 s gives 35.5, cut to 35 steps of 0.1 s.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i)
            screen->UpdateElapsed(0.1f);
    }
};

TEST_F(ActiveObjects, APressShowsTheHintNotifiesRunsTheHandlerThenPlaysTheSoundThenSetsPressed)
{
    const auto door = MakeActive("Door");
    door->SetHint("DoorHint");
    door->mClickSound = "SND_DOOR";
    Tesmi::AttachClickCallback(door, [&](ActiveObject& clicked) {
        // Neither the shown description nor mPressed writes a log line, so the handler samples
        // both. A 1 proves that the hint went up before the handler ran, a 0 that the pressed flag
        // is set after it.
        log->push_back("handler " + clicked.GetName() + " described=" + std::to_string(screen->IsDescriptionShown()) +
                       " pressed=" + std::to_string(clicked.mPressed));
    });
    Press(100, 100);
    // A button's id is 1000 plus the object's table index. The number after it in the screen's
    // line is 0 for a left press and 1 for a right one.
    const std::string id = std::to_string(1000 + door->mIndex);
    EXPECT_EQ(*log, (Log{"hints Door", "handler Door described=1 pressed=0", "sound SND_DOOR 0 1.000000 0 0.000000 0",
                         "screen down " + id + " 0"}));
    EXPECT_TRUE(door->mPressed);
    EXPECT_EQ(screen->Description().GetText(), "DoorHint");
    Manager().MouseUp(100, 100, 1);
    EXPECT_FALSE(door->mPressed);
}

TEST_F(ActiveObjects, InactiveOrDisabledObjectsAndHintlessClicks)
{
    struct Case {
        const char* what;
        bool active, enabled, showHint;
        Log expected;
        bool described;
    };
    const Case cases[] = {
        {"inactive: only pressed", false, true, true, {}, false},
        {"disabled: no sound", true, false, true, {"hints Box", "handler"}, true},
        {"no hint on click", true, true, false, {"hints Box", "handler", "sound"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->clear();
        // No size is set here and OnMouseDown is called directly, so inactive and disabled boxes
        // get the press too, whatever a button would let through.
        const auto box = ActiveObject::Create("Box", nullptr, scene);
        box->mGame = screen.get();
        box->SetHint("BoxHint");
        box->mClickSound = "SND";
        box->mShowHintOnClick = c.showHint;
        box->mClickHandler = [&](ActiveObject&) { log->push_back("handler"); };
        box->mActive = c.active;
        box->mEnabled = c.enabled;
        box->OnMouseDown();
        // Sound lines carry playback values after the sound's name. Cutting at " SND" turns "sound
        // SND 0 1.000000 ..." into "sound", while lines without it keep their full length.
        for (std::string& line : *log)
            line = line.substr(0, line.find(" SND") == std::string::npos ? line.size() : line.find(" SND"));
        EXPECT_EQ(*log, c.expected);
        // The flag is set even for the inactive box, so it does not tell whether the click did
        // anything.
        EXPECT_TRUE(box->mPressed);
        EXPECT_EQ(screen->IsDescriptionShown(), c.described);
        // The screen is shared by the cases: the description shown in the second one would
        // otherwise still be up when the third expects none.
        screen->ShowDescriptionText("", 0);  // hides at once
    }
}

TEST_F(ActiveObjects, HintTimeMinusOneTakesTheTextsTimeAndTwelveKeepsTheTextTwelveSeconds)
{
    const auto note = MakeActive("Note");
    note->SetHint("A");
    note->OnClick();
    EXPECT_FLOAT_EQ(static_cast<float>(screen->Description().mFadeTime), 0.2f);
    Advance(3.5f);  // a one-letter text stays the shortest time, 3 s
    EXPECT_FALSE(screen->IsDescriptionShown());

    note->mHintTime = 12;
    note->OnClick();
    EXPECT_FLOAT_EQ(static_cast<float>(screen->Description().mFadeTime), 0.2f);
    // After 11.5 s the text must still be up. One more second makes 12.5 s, which is past twelve
    // seconds even with a fade of 0.2 s at each end (12.4 s).
    Advance(11.5f);
    EXPECT_TRUE(screen->IsDescriptionShown());
    Advance(1.0f);
    EXPECT_FALSE(screen->IsDescriptionShown());
}

TEST_F(ActiveObjects, HoverFillsTheBubbleAndLeavingCutsItShortUnlessAnotherObjectTookIt)
{
    const auto lamp = MakeActive("Lamp", 100, 100);
    const auto rug = MakeActive("Rug", 200, 100);
    lamp->SetContext("LampText");
    lamp->mHoverTime = 4;
    rug->SetContext("RugText");
    lamp->mEnterHandler = [&] { log->push_back("enter lamp"); };
    lamp->mLeaveHandler = [&] { log->push_back("leave lamp"); };
    const auto bubble = screen->GetHoverHint();

    Manager().MouseMove(100, 100);
    EXPECT_TRUE(lamp->mHovered);
    EXPECT_EQ(bubble->GetText(), "LampText");
    EXPECT_TRUE(bubble->IsShowing());
    // The bubble's end counts a fade in, the four seconds of mHoverTime and a fade out.
    EXPECT_DOUBLE_EQ(bubble->mEnd, 2 * bubble->mFadeTime + 4);
    Manager().MouseMove(400, 400);
    EXPECT_FALSE(bubble->IsShowing());  // cut short, no fade
    EXPECT_EQ(*log, (Log{"enter lamp", "leave lamp"}));

    // Another object fills the bubble while the lamp is still hovered.
    Manager().MouseMove(100, 100);
    // Enter and leave are called by hand to get the order in question: the rug takes the bubble
    // first, and the lamp's leave comes late. That leave must not hide a text which is no longer
    // the lamp's.
    rug->OnMouseEnter();
    lamp->OnMouseLeave();
    EXPECT_EQ(bubble->GetText(), "RugText");
    EXPECT_TRUE(bubble->IsShowing());
    EXPECT_EQ(lamp->mShownHint, nullptr);
}

TEST_F(ActiveObjects, DeactivatingAHoveredObjectTakesDownItsBubbleAndHoverClip)
{
    const auto hover = scene->GetRoot()->AddNewChild({}, "glow");
    // Hidden at the start, so that the later check can tell that hovering made it visible.
    hover->SetVisible(false);
    screen->SetScene(scene.get());
    const auto lamp = MakeActive("Lamp");
    lamp->SetContext("LampText");
    lamp->SetHoverClip("_root.glow");
    Manager().MouseMove(100, 100);
    EXPECT_TRUE(hover->IsVisible());
    // The pointer does not move here, so the bubble and the clip can go down only through the
    // deactivation itself.
    lamp->mSetActive(false);
    EXPECT_FALSE(hover->IsVisible());
    EXPECT_FALSE(screen->GetHoverHint()->IsShowing());
    EXPECT_TRUE(lamp->GetButton()->mDisabled);
}

TEST_F(ActiveObjects, RightPressesRunTheRightHandlerOfActiveObjectsAndReachTheScreen)
{
    const auto chest = MakeActive("Chest");
    chest->mRightClickHandler = [&](ActiveObject& o) { log->push_back("right " + o.GetName()); };
    Press(100, 100, -1);
    Manager().MouseUp(100, 100, -1);
    // Only the field is changed, and OnRightClick is called directly, so the refusal has to come
    // from its own check. The log below, with a single "right Chest", shows that the handler did
    // not run again.
    chest->mActive = false;
    EXPECT_FALSE(chest->OnRightClick());
    const std::string id = std::to_string(1000 + chest->mIndex);
    EXPECT_EQ(*log, (Log{"right Chest", "screen down " + id + " 1"}));
    EXPECT_FALSE(chest->mPressed);
}

TEST_F(ActiveObjects, ItemUseAsksTheHandlerOnlyWhileActive)
{
    const auto safe = MakeActive("Safe");
    // An empty item is enough, as the handler gets it by reference and never looks into it.
    boost::shared_ptr<Tesmi::Item> item;
    EXPECT_EQ(safe->OnUseItem(item), Tesmi::eUseNone);  // no handler
    Tesmi::AttachUseCallback(safe, [&](ActiveObject& o, boost::shared_ptr<Tesmi::Item>&) {
        log->push_back("use " + o.GetName());
        return Tesmi::eUseRefused;
    });
    EXPECT_EQ(safe->OnUseItem(item), Tesmi::eUseRefused);
    // An inactive object answers eUseNone, just like one without a handler, so callers cannot tell
    // the two apart by the result.
    safe->mSetActive(false);
    EXPECT_EQ(safe->OnUseItem(item), Tesmi::eUseNone);
    EXPECT_EQ(*log, (Log{"use Safe"}));
}

TEST_F(ActiveObjects, ContainsPointIncludesTheEdgesAndTestsAlphaAbove128)
{
    // The halves are whole-number divisions, 21 / 2 = 10 and 11 / 2 = 5, so the area runs from 90
    // to 110 and from 95 to 105 with both ends included.
    const auto pot = MakeActive("Pot", 100, 100, 21, 11);  // halves 10 and 5
    for (const auto& [x, y, inside] : std::vector<std::tuple<float, float, bool>>{
             {90, 95, true}, {110, 105, true}, {89.9f, 100, false}, {110.1f, 100, false}, {100, 105.1f, false}}) {
        EXPECT_EQ(pot->ContainsPoint(x, y), inside) << x << "," << y;
    }
    pot->mActive = false;
    EXPECT_FALSE(pot->ContainsPoint(100, 100));
    pot->mActive = true;
    pot->SetHidden(true);
    pot->SetDisabled(true);
    EXPECT_TRUE(pot->ContainsPoint(100, 100));  // visibility and enabling are not part of it

    // A 2 x 1 map over the 20 x 10 area: left half alpha 128, right half 129.
    const auto jar = MakeActive("Jar", 100, 100, 20, 10);
    // This has to be a reference, so that the assignment replaces the button's own map and not a
    // local copy of the pointer.
    auto& map = jar->GetButton()->mHitMap;
    map = std::make_shared<Tesmi::cImageHitMap>();
    const std::uint8_t alpha[] = {128, 129};
    map->BuildFromPixels(alpha, 1, 2, 20, 10, 2, 1);
    ASSERT_EQ(jar->GetHitMap(), map.get());
    // The area starts at x = 90. Point 92 is 2 of 20 units in and falls on the left pixel, whose
    // alpha of 128 is not enough; 108 is 18 units in and falls on the right one with 129.
    EXPECT_FALSE(jar->ContainsPoint(92, 100));
    EXPECT_TRUE(jar->ContainsPoint(108, 100));
    EXPECT_TRUE(jar->ContainsPoint(110, 105));  // the far edge samples the last pixel
}

TEST_F(ActiveObjects, TheDefaultAreaIsSixteenSquareAndAnUnknownHitImageLeavesOnePixel)
{
    const auto knob = ActiveObject::Create("Knob", nullptr, scene);
    knob->mGame = screen.get();
    knob->SetPosition(50, 50);
    ASSERT_TRUE(knob->CreateButton(false));
    EXPECT_EQ(knob->mWidth, 16);
    EXPECT_EQ(knob->mHeight, 16);
    // The button is centred on the object: 50 - 16 / 2 = 42.
    EXPECT_FLOAT_EQ(knob->GetButton()->mX, 42);
    ObjectTest::CellImage first(40, 20, 40, 20), second(30, 30, 30, 30);
    ASSERT_TRUE(knob->SetHitImage(&first, false));
    EXPECT_EQ(knob->GetButton()->mHitMapImage, &first);
    ASSERT_TRUE(knob->SetHitImage(&second, false));
    EXPECT_EQ(knob->GetButton()->mHitMapImage, &second) << "the map follows the new image";
    EXPECT_EQ(knob->mWidth, 30);
    // An unknown name still counts as success: the object shrinks to one pixel and the alpha test
    // stays on.
    ASSERT_TRUE(knob->SetHitImageByName("NO_SUCH_IMAGE", false));
    EXPECT_EQ(knob->mWidth, 1);
    EXPECT_TRUE(knob->GetButton()->mUseHitMap);
    EXPECT_TRUE(knob->mUseHitMap);
}

TEST_F(ActiveObjects, HandlersThatDropTheirObjectOrReplaceThemselvesRunToTheEnd)
{
    auto door = MakeActive("Door");
    door->mClickSound = "SND";
    door->mClickHandler = [&](ActiveObject& self) {
        // Assigning to the handler destroys the stored function, yet this body goes on to use its
        // captures door and log. It works only because the caller runs a copy.
        self.mClickHandler = [this](ActiveObject&) { log->push_back("replacement"); };  // replaces the running one
        door.reset();                                 // and the last owner goes
        // The object is read after its last outside owner has gone, so the caller must hold it for
        // the length of the press. The sound afterwards needs it as well.
        log->push_back("handler " + self.GetName());
    };
    Press(100, 100);
    Manager().MouseUp(100, 100, 1);
    EXPECT_FALSE(door);
    EXPECT_EQ(log->at(0), "hints Door");
    EXPECT_EQ(log->at(1), "handler Door");
    EXPECT_EQ(log->at(2).substr(0, 9), "sound SND");
    // The door had entry 0, so an empty entry proves that the object was really destroyed once the
    // press was over.
    EXPECT_EQ(GetBaseObject(0), nullptr);

    auto box = MakeActive("Box");
    box->mEnterHandler = [&] { box.reset(); };
    // The pointer still rests at (100, 100) from the press. It has to leave first, so that coming
    // back counts as entering the box.
    Manager().MouseMove(400, 400);
    Manager().MouseMove(100, 100);
    EXPECT_FALSE(box);
}

TEST_F(ActiveObjects, ACopyHeldByAHandlerLeavesTheButtonAndClipInPlace)
{
    const auto clip = AddClip("Vase");
    const auto vase = MakeActive("Vase");
    {
        // Handlers that capture an object by value make such copies, and std::function may copy
        // them again. Each copy runs the object's destructor, which must not release the button,
        // clip content or table entry of the original.
        const ActiveObject copy = *vase;
        std::function<void()> holder = [copy] {};
    }
    EXPECT_EQ(clip->GetContent(), vase->mDelegate);
    EXPECT_EQ(vase->GetButton()->GetParent(), &Manager());
    EXPECT_EQ(GetBaseObject(vase->mIndex), vase.get());
}

}  // namespace
