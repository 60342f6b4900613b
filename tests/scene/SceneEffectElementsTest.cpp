/*
 * Checks what the effect and item elements of a scene file build. Each test writes a small scene,
 * loads it against a resource list made on disk, and looks at the resulting clips, their modifiers
 * or their content. Particles also need a particle manager, taken from the scene's owner or the
 * current game, and items are requested from a take-and-use owner. The current game and the flag
 * for the hidden-object list name outlive a single scene, so the tests that change them put them
 * back.
 */
#include <string>

#include <gtest/gtest.h>

#include "animation/TFader.h"
#include "animation/TFaderInf.h"
#include "animation/TFlarnParticleSystemInfo.h"
#include "animation/TRotator.h"
#include "animation/TScaler.h"
#include "animation/TWaver.h"
#include "animation/cBezierPath.h"
#include "animation/flarnParticleSystem.h"
#include "game/GamesBase.h"
#include "game/TakeUseGamesBase.h"
#include "scene/SceneEffectElements.h"
#include "scene/Scene.h"
#include "scene/SceneTestSupport.h"
#include "scenegraph/RenderableTestSupport.h"
#include "scenegraph/TParticleControler.h"
#include "support/ResourceManagerScope.h"
#include "support/TestGameScreen.h"

using namespace Tesmi;

namespace {

// A resource list with the picture "PIC" (100 x 40) and the particle
// effect "SPARK" (emission 9).
class SceneEffectElements : public ::testing::Test {
protected:
    void SetUp() override
    {
        mResources.WriteImage("pic", 100, 40);
        FLARN::TFlarnParticleSystemInfo info;
        // The value serves as a marker: a system that reports 9 was built from this file, and any
        // other value means the description was not used.
        info.nEmission = 9;
        ASSERT_TRUE(FLARN::WriteDescription(info, mResources.Folder().File("spark.ps"), true));
        // The default path puts the folder in front of the relative names, so the list finds the
        // files written above. The manifest has to be read before its group can be loaded.
        TestSupport::WriteFile(mResources.Folder().File("list.xml"),
                               "<ResourceManifest><Resources id=\"Test\">"
                               "<SetDefaults path=\"" + mResources.Folder().Path() + "\"/>"
                               "<Image id=\"PIC\" path=\"pic\"/><Particle id=\"SPARK\" path=\"spark.ps\"/>"
                               "</Resources></ResourceManifest>");
        ASSERT_TRUE(mResources.Resources().LoadResourceManifest(mResources.Folder().File("list.xml")));
        ASSERT_TRUE(mResources.Resources().LoadGroup("Test")) << mResources.Resources().ErrorMessage();
    }

    boost::shared_ptr<Scene> Load(const std::string& rootContent, GamesBase* owner = nullptr)
    {
        const boost::shared_ptr<Scene> scene = CreateScene();
        // The owner is set before loading because particle and item elements need it while they
        // are being read.
        scene->SetOwner(owner);
        EXPECT_TRUE(scene->Load(mFiles.Write("scene.xml", "<scene><root>" + rootContent + "</root></scene>")))
            << scene->GetLastError();
        return scene;
    }

    template <class T>
    static boost::shared_ptr<T> Content(const boost::shared_ptr<Scene>& scene, const std::string& name)
    {
        // Names are given relative to the root, so "f" is looked up as "_root.f".
        return FindSceneObject<T>(scene, "_root." + name);
    }

    RenderTest::ResourceScope mResources;
    // Declared after the resources whose manager it points to, so it is destroyed first and the
    // global manager never refers to a dead object.
    TestSupport::ResourceManagerScope mGlobal{&mResources.Resources()};
    SceneTest::SceneFiles mFiles;
};

template <class T>
boost::shared_ptr<T> ModifierOf(const boost::shared_ptr<Clip>& clip)
{
    // A missing clip and a modifier of another type both give null, so one check by the caller
    // covers both.
    return clip ? boost::dynamic_pointer_cast<T>(clip->GetTransModifier()) : nullptr;
}

TEST_F(SceneEffectElements, ModifiersMoveAndTintTheirChildren)
{
    // The waver's numbers all differ, so an attribute stored in the wrong field shows up. The bare
    // elements w0, r0 and s0 show the defaults.
    const auto scene = Load(
        "<waver name='w' transx='10' color='0x80FF0000' fWaveScaleX='8' fWaveSpeedX='2' fWaveScaleY='3' "
        "fWaveSpeedY='4' fRotateScale='5' fRotateSpeed='6' fXDampingScaleFact='0.5' fYDampingScaleFact='-1' "
        "fRotDampingScaleFact='7' bEnabled='0'><clip name='kid'/><ImageEx name='pic' Path='PIC'/></waver>"
        "<waver name='w0'/>"
        "<rotator name='r' fRotationDampingFact='-5000' fRotationSpeed='30' fRotationMinSpeed='3'><clip name='kid'/></rotator>"
        "<rotator name='r0'/>"
        "<scaler name='s' fScaleX='2' fScaleY='3' fScaleSpeedX='4' fScaleSpeedY='5' fXDampingScaleFact='2' "
        "fYDampingScaleFact='0.25' visible='0'/>"
        "<scaler name='s0'/>");

    const auto w = scene->FindClip("_root.w");
    ASSERT_TRUE(w);
    EXPECT_EQ(SceneTest::Tree(w), "kid,pic");
    // The colour is read as alpha, red, green, blue: 0x80 is the alpha and 0xFF the red.
    EXPECT_EQ(w->GetClipColor(), Color::FromARGB(0x80FF0000u));
    EXPECT_FLOAT_EQ(w->GetTranslation().x, 10);
    const auto waver = ModifierOf<TWaver>(w);
    ASSERT_TRUE(waver);
    EXPECT_FLOAT_EQ(waver->mAmplitudeX, 8);
    EXPECT_FLOAT_EQ(waver->mSpeedX, 2);
    EXPECT_FLOAT_EQ(waver->mAmplitudeY, 3);
    EXPECT_FLOAT_EQ(waver->mSpeedY, 4);
    EXPECT_FLOAT_EQ(waver->mRotAmplitude, 5);
    EXPECT_FLOAT_EQ(waver->mRotSpeed, 6);
    EXPECT_FLOAT_EQ(waver->mDampingX, 0.5f);
    EXPECT_FLOAT_EQ(waver->mDampingY, 0);  // dampings are clamped to 0..1
    // The file says 7, which is cut to the upper limit of 1.
    EXPECT_FLOAT_EQ(waver->mRotDamping, 1);
    EXPECT_FALSE(waver->mEnabled);
    const auto w0 = ModifierOf<TWaver>(scene->FindClip("_root.w0"));
    ASSERT_TRUE(w0);
    EXPECT_FLOAT_EQ(w0->mAmplitudeX + w0->mSpeedX + w0->mAmplitudeY + w0->mSpeedY + w0->mRotAmplitude +
                        w0->mRotSpeed + w0->mDampingX + w0->mDampingY + w0->mRotDamping,
                    0);
    EXPECT_TRUE(w0->mEnabled);

    const auto rotator = ModifierOf<TRotator>(scene->FindClip("_root.r"));
    ASSERT_TRUE(rotator);
    EXPECT_TRUE(scene->FindClip("_root.r.kid"));
    EXPECT_FLOAT_EQ(rotator->mDamping, -1000);  // clamped to -1000..1
    EXPECT_FLOAT_EQ(rotator->mSpeed, 30);
    EXPECT_FLOAT_EQ(rotator->mMinSpeed, 3);
    const auto r0 = ModifierOf<TRotator>(scene->FindClip("_root.r0"));
    ASSERT_TRUE(r0);
    EXPECT_FLOAT_EQ(r0->mDamping + r0->mSpeed + r0->mMinSpeed, 0);
    EXPECT_TRUE(r0->mEnabled);

    const auto s = scene->FindClip("_root.s");
    const auto scaler = ModifierOf<TScaler>(s);
    ASSERT_TRUE(scaler);
    // Visibility belongs to the clip; a hidden scaler still gets its modifier with all its values.
    EXPECT_FALSE(s->IsVisible());
    EXPECT_FLOAT_EQ(scaler->mAmplitudeX, 2);
    EXPECT_FLOAT_EQ(scaler->mAmplitudeY, 3);
    EXPECT_FLOAT_EQ(scaler->mSpeedX, 4);
    EXPECT_FLOAT_EQ(scaler->mSpeedY, 5);
    // The same limits hold here: 2 becomes 1, while 0.25 is inside the range and stays.
    EXPECT_FLOAT_EQ(scaler->mDampingX, 1);
    EXPECT_FLOAT_EQ(scaler->mDampingY, 0.25f);
    const auto s0 = ModifierOf<TScaler>(scene->FindClip("_root.s0"));
    ASSERT_TRUE(s0);
    // A scaler's amplitudes default to 1, unlike the waver's, which default to 0.
    EXPECT_FLOAT_EQ(s0->mAmplitudeX, 1);
    EXPECT_FLOAT_EQ(s0->mAmplitudeY, 1);
    EXPECT_FLOAT_EQ(s0->mSpeedX + s0->mSpeedY + s0->mDampingX + s0->mDampingY, 0);
    EXPECT_TRUE(s0->mEnabled);
}

TEST_F(SceneEffectElements, FadersNeedTheirImage)
{
    const auto scene = Load(
        "<Fader name='f' Path='PIC' fMaxFade='0.5' color='0x80102030'/>"
        "<Fader name='hidden' Path='PIC' visible='0' fMinFade='0.25'/>"
        "<Fader name='none'/><InfFader name='noneInf' Path=''/>"
        "<InfFader name='i' Path='PIC' visible='0' fWaitTime='2' fWaitTimeLow='1' fWaitTimeHigh='3' "
        "Cycles='4' Paused='1' align='left'/>"
        "<InfFader name='i0' Path='PIC' fWaitTimeLow='1' fWaitTimeHigh='3' fWaitTime='0'/>");
    // A fader without an image adds no clip at all, rather than a clip without content.
    EXPECT_EQ(SceneTest::Tree(scene->GetRoot()), "f,hidden,i,i0");

    const auto f = Content<TFader>(scene, "f");
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->GetFade(), 0.5f);  // 1 for visible, held to the maximum
    EXPECT_TRUE(scene->FindClip("_root.f")->IsVisible());
    const auto hidden = Content<TFader>(scene, "hidden");
    ASSERT_TRUE(hidden);
    EXPECT_FLOAT_EQ(hidden->GetFade(), 0.25f);  // 0 for hidden, held to the minimum
    EXPECT_FALSE(scene->FindClip("_root.hidden")->IsVisible());

    const auto i = Content<TFaderInf>(scene, "i");
    ASSERT_TRUE(i);
    EXPECT_TRUE(scene->FindClip("_root.i")->IsVisible());  // "visible" 0 stops the cycle only
    EXPECT_FALSE(i->IsRunning());
    // A single wait time that is not 0 replaces both ends of the range, so 2 wins over 1 and 3.
    // For "i0" below the single time is 0 and the range 1 to 3 stands.
    EXPECT_FLOAT_EQ(i->mWaitTimeLow, 2);
    EXPECT_FLOAT_EQ(i->mWaitTimeHigh, 2);
    EXPECT_TRUE(i->IsPaused());
    // The element has no transx; 50 is half of the picture's width of 100.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.i")->GetTranslation().x, 50);  // pivot from the image
    const auto i0 = Content<TFaderInf>(scene, "i0");
    ASSERT_TRUE(i0);
    EXPECT_TRUE(i0->IsRunning());
    EXPECT_FLOAT_EQ(i0->mWaitTimeLow, 1);
    EXPECT_FLOAT_EQ(i0->mWaitTimeHigh, 3);
}

TEST_F(SceneEffectElements, BezierPathTakesTheNumberedPointsThatHaveBothCoordinates)
{
    // A count of 3 allows the numbers 0 to 2. Number 1 has no PY1 and number 3 is past the count,
    // so two points remain and the second is number 2 at (5, 6). In "big" the only valid point is
    // the last one allowed, 1999999999; trying every number up to the count would take two billion
    // lookups.
    const auto scene = Load(
        "<BezierPath name='p' PointsCount='3' PX0='1' PY0='2' PX2='5' PY2='6' PX1='9' PX3='7' PY3='8' fTime='4' "
        "color='0x11223344' transx='3'/>"
        "<BezierPath name='big' PointsCount='2000000000' PX1999999999='1' PY1999999999='2' PX01='3' PY01='4'/>"
        "<BezierPath name='p0' px0='1' py0='2'/>");
    const auto p = Content<cBezierPath>(scene, "p");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetPoints().size(), 2u);
    EXPECT_FLOAT_EQ(p->GetPoints()[1].x, 5);
    EXPECT_FLOAT_EQ(p->GetPoints()[1].y, 6);
    EXPECT_FLOAT_EQ(p->GetDuration(), 4);
    EXPECT_EQ(p->GetPathColor(), 0x11223344u);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.p")->GetTranslation().x, 3);
    const auto big = Content<cBezierPath>(scene, "big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->GetPoints().size(), 1u);  // "PX01" is not the form of number 1
    const auto p0 = Content<cBezierPath>(scene, "p0");
    ASSERT_TRUE(p0);
    // Lower-case names are accepted, and without a count point 0 is still read. The duration then
    // defaults to 1.
    EXPECT_EQ(p0->GetPoints().size(), 1u);
    EXPECT_FLOAT_EQ(p0->GetDuration(), 1);
}

TEST_F(SceneEffectElements, ParticlesNeedAManagerAndKeepAClipWithoutDescription)
{
    const std::string particles =
        "<particle name='a' Path='SPARK' transx='10' transy='20' ScaleX='0.5' bInfinite='1' optional='1' "
        "Paused='1' color='0x80FF0000'/>"
        "<particle name='b' Path='SPARK' ScaleX='1' bMoveParticles='0'/>"
        "<particle name='missing' Path='NOPE'/>";
    // A current game would supply a manager, so there must be none for this case. Without a
    // manager not even the clips are added.
    ASSERT_EQ(GamesBase::GetCurrentGame(), nullptr);
    EXPECT_EQ(SceneTest::Tree(Load(particles)->GetRoot()), "");  // no manager: nothing built

    // Declared before the scene so that the owner outlives it.
    TestSupport::TestGameScreen owner;
    const auto scene = Load(particles, &owner);
    EXPECT_EQ(SceneTest::Tree(scene->GetRoot()), "a,b,missing");
    // The systems are held by the clips' content and do not appear in the manager's own count.
    EXPECT_EQ(owner.GetParticleManager()->GetCount(), 0);  // nothing entered in it

    const auto a = Content<TParticleControler>(scene, "a");
    ASSERT_TRUE(a && a->GetSystem());
    const auto& system = *a->GetSystem();
    EXPECT_EQ(system.GetInfo().nEmission, 9);
    // ScaleX goes to the system and to the clip alike, and the position below comes from transx
    // and transy.
    EXPECT_FLOAT_EQ(system.GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.a")->GetScale().x, 0.5f);
    EXPECT_TRUE(system.IsInfinite());
    EXPECT_TRUE(system.IsOptional());
    EXPECT_TRUE(system.IsPaused());
    EXPECT_TRUE(a->GetMoveParticles());
    float x = 0, y = 0;
    system.GetPosition(x, y);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 20);
    float r = 0, g = 0, b = 0, alpha = 0;
    system.GetColorF(r, g, b, alpha);
    EXPECT_NEAR(r, 1, 1e-3);
    EXPECT_NEAR(g, 0, 1e-3);
    // The alpha byte 0x80 is 128, and 128 / 255 is about 0.502; the tolerance is wider than for
    // the other channels.
    EXPECT_NEAR(alpha, 128 / 255.0f, 1e-2);

    const auto plain = Content<TParticleControler>(scene, "b");
    ASSERT_TRUE(plain && plain->GetSystem());
    // This element omits most attributes and shows their defaults: not infinite and not optional.
    // Moving particles is on by default, as "a" shows, and has to be switched off explicitly.
    EXPECT_FLOAT_EQ(plain->GetSystem()->GetScale(), 1);
    EXPECT_FALSE(plain->GetMoveParticles());
    EXPECT_FALSE(plain->GetSystem()->IsInfinite());
    EXPECT_FALSE(plain->GetSystem()->IsOptional());

    const auto missing = Content<TParticleControler>(scene, "missing");
    ASSERT_TRUE(missing && missing->GetSystem());
    // An unknown path still gives a clip with a system, but not one with the marker value 9 from
    // the "SPARK" file.
    EXPECT_NE(missing->GetSystem()->GetInfo().nEmission, 9);

    // The current game screen's manager also serves.
    TestSupport::TestGameScreen current;
    // The scene is loaded without an owner, so its manager can only come from here. The pointer is
    // cleared right after loading because the screen is local to this test.
    GamesBase::SetCurrentGame(&current);
    const auto withCurrent = Load(particles);
    GamesBase::SetCurrentGame(nullptr);
    EXPECT_EQ(SceneTest::Tree(withCurrent->GetRoot()), "a,b,missing");
}

TEST_F(SceneEffectElements, ObjectElementsAddTheirClipOnly)
{
    // With no owner there is nobody to make the items, so the elements leave plain clips with
    // their position and visibility.
    const auto scene = Load(
        "<HoItem name='ho' Path='PIC' HoList='list' InvNameID='KEY' transx='5' visible='0'/>"
        "<item name='it' def='ITEM' type='key' transy='7' group='10'/>");
    EXPECT_EQ(SceneTest::Tree(scene->GetRoot()), "ho,it");
    const auto ho = scene->FindClip("_root.ho");
    EXPECT_FALSE(ho->GetContent());
    EXPECT_FALSE(ho->IsVisible());
    EXPECT_FLOAT_EQ(ho->GetTranslation().x, 5);
    const auto it = scene->FindClip("_root.it");
    EXPECT_FALSE(it->GetContent());
    EXPECT_FLOAT_EQ(it->GetTranslation().y, 7);
    // The group '10' gives mask 2, which is its value when the digits are read as binary.
    EXPECT_EQ(it->GetLayerMask(), 2);
    // Without a take-and-use owner the HoList attribute leaves no variable in the scene.
    EXPECT_FALSE(scene->FindVariable("HO_LIST_NAME"));
}

// A take-and-use owner that notes the items it is asked to make.
class ItemOwner : public TakeUseGamesBase {
public:
    ItemOwner() : TakeUseGamesBase(nullptr) {}
    void StartScreen() override {}
    void Leave() override {}
    boost::shared_ptr<Item> AddHiddenObjectItem(const sHoItemInfo& info, const char* parentPath,
                                                const char* listName, const char* entryText) override
    {
        // The whole request goes into one line of text, so a single comparison covers every field
        // as well as the order of the calls.
        calls.push_back("ho " + info.name + " type=" + info.type + " lay=" + info.Lay + " icon=" + info.Icon +
                        " tex=" + info.Tex + " pick=" + info.PickSound + " gather=" + info.GatherSound +
                        " drop=" + info.DropSound + " hint=" + info.Hint + " glimmer=" +
                        std::to_string(info.Glimmering) + " in " + parentPath + " list=" + listName +
                        " entry=" + entryText);
        // No item is returned, so the loader has to manage with an empty pointer and still keep
        // the clip.
        return {};
    }
    boost::shared_ptr<Item> CreateItemByNameWithData(const sItemDef& def, const char* parentPath) override
    {
        calls.push_back("item " + def.name + " type=" + def.type + " def=" + def.def + " in " + parentPath);
        return {};
    }
    std::vector<std::string> calls;
};

TEST_F(SceneEffectElements, ATakeAndUseOwnerIsAskedForTheItemsAndOnlyTheFirstListNameIsKept)
{
    // The flag is shared by all scenes, so it is reset here to be independent of earlier tests and
    // again at the end for later ones.
    ResetHoListNameFlag();
    ItemOwner owner;
    // The first item sets the optional attributes and the second leaves them out, which shows the
    // fallbacks. UnhiddenImg gives both icon and texture, and Path takes its place when it is
    // absent. PickUpSnd serves as pick and gather sound, InvNameID as type and entry text, and
    // bEnabled becomes the glimmer flag.
    const auto first = Load(
        "<clip name='room'>"
        "<HoItem name='ho' Path='PIC' UnhiddenImg='OPEN' PickUpSnd='SND' HoList='list' InvNameID='KEY'"
        " HintID='H' bEnabled='1'/>"
        "<HoItem name='plain' Path='PIC'/>"
        "<item name='it' def='ITEM' type='key'/></clip>",
        &owner);
    // A second scene with the same owner shows that the flag reaches across scenes: the owner is
    // still given "second" as the list name, but the scene keeps no variable for it.
    const auto second = Load("<HoItem name='other' Path='PIC' HoList='second'/>", &owner);
    EXPECT_EQ(owner.calls,
              (std::vector<std::string>{
                  // A container is adopted after its children are read, so
                  // their parent's path is still its own name.
                  "ho ho type=KEY lay=PIC icon=OPEN tex=OPEN pick=SND gather=SND drop= hint=H glimmer=1 in "
                  "room list=list entry=KEY",
                  "ho plain type= lay=PIC icon=PIC tex=PIC pick= gather= drop= hint= glimmer=0 in room "
                  "list= entry=",
                  "item it type=key def=ITEM in room",
                  "ho other type= lay=PIC icon=PIC tex=PIC pick= gather= drop= hint= glimmer=0 in _root list=second "
                  "entry="}));
    std::string listName;
    EXPECT_TRUE(first->GetVariable("HO_LIST_NAME", listName, ""));
    EXPECT_EQ(listName, "list");
    EXPECT_FALSE(second->FindVariable("HO_LIST_NAME"));
    // The clips are in the tree although the owner returned no item for any of them.
    EXPECT_EQ(SceneTest::Tree(first->GetRoot()), "room(ho,plain,it)");
    ResetHoListNameFlag();
}

}  // namespace
