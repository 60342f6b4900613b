#include "scenegraph/Clip.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "animation/TFader.h"
#include "animation/TScaler.h"
#include "scenegraph/ClipTestSupport.h"
#include "scenegraph/SaveTestSupport.h"

BOOST_CLASS_EXPORT_IMPLEMENT(ClipTest::Probe)

using namespace Tesmi;
using ClipTest::Probe;

namespace {

boost::shared_ptr<Clip> RoundTrip(const boost::shared_ptr<Clip>& clip)
{
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << clip; });
    boost::shared_ptr<Clip> loaded;
    StoredPointerScope scope;
    SaveTest::Load(bytes, [&](SaveIArchive& ar) { ar >> loaded; });
    return loaded;
}

}  // namespace

TEST(ClipSave, TreeRoundTripsAndUnsavedFlagsComeBackAtDefaults)
{
    const auto top = MakeClipNoScene("top");
    top->SetTranslation(5, 6);
    top->SetContent(boost::make_shared<Probe>(nullptr, 11));
    const auto child = top->AddNewChild(boost::make_shared<Probe>(nullptr, 22), "child");
    child->SetClipColor(Color(1, 2, 3, 4));
    child->SetDrawCenter(true, 0x12345678);
    child->SetVisible(false);
    top->SetLayerMask(4);
    top->SetGuiDraw(true);
    top->SetFollowZoom(true);

    const auto loaded = RoundTrip(top);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "top");
    EXPECT_FLOAT_EQ(loaded->GetTranslation().x, 5);
    EXPECT_EQ(loaded->GetLayerMask(), -1);
    EXPECT_FALSE(loaded->IsGuiDraw());
    EXPECT_FALSE(loaded->GetFollowZoom());
    EXPECT_TRUE(loaded->IsVisible());
    EXPECT_EQ(boost::dynamic_pointer_cast<Probe>(loaded->GetContent())->mark, 11);
    EXPECT_EQ(loaded->GetTransform().get(), loaded.get());

    const auto loadedChild = boost::dynamic_pointer_cast<Clip>(loaded->GetChild(0));
    ASSERT_TRUE(loadedChild);
    EXPECT_EQ(loadedChild->GetParent(), loaded);
    EXPECT_EQ(loadedChild->GetPath(), "top.child");
    EXPECT_FALSE(loadedChild->IsVisible());
    EXPECT_TRUE(loadedChild->GetDrawCenter());
    EXPECT_EQ(loadedChild->GetCenterColor(), 0x12345678);
    EXPECT_EQ(loadedChild->GetClipColor().mBlue, 3);
    EXPECT_EQ(boost::dynamic_pointer_cast<Probe>(loadedChild->GetContent())->mark, 22);
}

// Cut anywhere, a saved tree is an archive error: nothing half read is left
// behind or freed twice, also when the cut falls after a clip's self link.
TEST(ClipSave, TruncatedTreeIsAnArchiveErrorWithoutLeaks)
{
    const auto top = MakeClipNoScene("top");
    top->SetContent(boost::make_shared<Probe>(nullptr, 11));
    top->AddNewChild(boost::make_shared<Probe>(nullptr, 22), "child")->AddNewChild(nullptr, "grandchild");
    const std::string bytes = SaveTest::Save([&](SaveOArchive& ar) { ar << top; });
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        boost::shared_ptr<Clip> loaded;
        StoredPointerScope scope;
        EXPECT_THROW(SaveTest::Load(bytes.substr(0, cut), [&](SaveIArchive& ar) { ar >> loaded; }),
                     boost::archive::archive_exception)
            << cut;
    }
}

namespace {

// A render modifier that counts the drawings it wraps, per copy.
class CountingModifier : public TRenderModifer {
public:
    void Begin(Clip*, Graphics*) override { ++begun; }
    void End(Clip*, Graphics*) override { ++ended; }
    TRenderModifer* Clone() const override { return new CountingModifier(*this); }
    int begun = 0;
    int ended = 0;
};

// A clip with every field set away from its default, the rare ones too, and
// a child with fields of its own.
boost::shared_ptr<Clip> ClipWithEveryField(const boost::shared_ptr<TFader>& fader)
{
    const auto top = MakeClipNoScene("top");
    top->SetTranslation(5, 6);
    top->SetRotationDegrees(30);
    top->SetContent(boost::make_shared<Probe>(nullptr, 11));
    top->SetColor(Color(9, 8, 7, 6));
    top->SetClipColor(Color(1, 2, 3, 4));
    top->SetDrawCenter(true, 0x12345678);
    top->SetVisible(false);
    top->SetLayerMask(4);
    top->SetGuiDraw(true);
    top->SetFollowZoom(true);
    const auto scaler = boost::make_shared<TScaler>();
    scaler->mAmplitudeX = 3;
    top->SetTransModifier(scaler);
    top->SetFader(fader);
    top->AddNewChild(boost::make_shared<Probe>(nullptr, 22), "child")->SetDrawCenter(false, 0x7F000001);
    return top;
}

std::string Bytes(const boost::shared_ptr<Clip>& clip)
{
    return SaveTest::Save([&](SaveOArchive& ar) { ar << clip; });
}

}  // namespace

// A clone takes every field by construction: one with every saved field set,
// the rare ones too, writes the same bytes as its original, the unsaved flags
// come along, and the modifier and content are copies of their own.
TEST(ClipSave, CloneEqualsItsOriginalFieldByField)
{
    const auto fader = boost::make_shared<TFader>();
    const auto top = ClipWithEveryField(fader);
    const auto copy = top->Clone();

    EXPECT_EQ(Bytes(copy), Bytes(top));
    EXPECT_EQ(copy->GetName(), "top");
    EXPECT_EQ(copy->GetLayerMask(), 4);
    EXPECT_TRUE(copy->IsGuiDraw());
    EXPECT_TRUE(copy->GetFollowZoom());
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_TRUE(copy->GetDrawCenter());
    EXPECT_EQ(copy->GetCenterColor(), 0x12345678);
    EXPECT_EQ(copy->GetClipColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(copy->GetInheritedColor(), Color(9, 8, 7, 6));
    EXPECT_TRUE(copy->GetWorldMatrix().Equals(top->GetWorldMatrix()));
    const auto scaler = boost::dynamic_pointer_cast<TScaler>(copy->GetTransModifier());
    ASSERT_TRUE(scaler);
    EXPECT_NE(scaler, top->GetTransModifier());
    EXPECT_EQ(scaler->mAmplitudeX, 3);
    EXPECT_NE(copy->GetContent(), top->GetContent());
    ASSERT_EQ(copy->GetChildCount(), 1);
    const auto child = boost::dynamic_pointer_cast<Clip>(copy->GetChild(0));
    EXPECT_NE(child, top->GetChild(0));
    EXPECT_EQ(child->GetParent(), copy);
    EXPECT_EQ(child->GetCenterColor(), 0x7F000001);
}

// Changing a clone, its rare fields included, leaves the original as it was.
TEST(ClipSave, ChangingACloneLeavesTheOriginalAlone)
{
    const auto fader = boost::make_shared<TFader>();
    const auto top = ClipWithEveryField(fader);
    const std::string before = Bytes(top);

    const auto copy = top->Clone();
    copy->SetName("other");
    copy->SetTranslation(50, 60);
    copy->SetColor(Color(1, 1, 1, 1));
    copy->SetClipColor(Color(2, 2, 2, 2));
    copy->SetDrawCenter(false, 0x01020304);
    copy->SetFader(boost::weak_ptr<TFader>());
    boost::dynamic_pointer_cast<TScaler>(copy->GetTransModifier())->mAmplitudeX = 7;
    boost::dynamic_pointer_cast<Clip>(copy->GetChild(0))->SetDrawCenter(true, 0x05060708);
    copy->AddNewChild(nullptr, "more");

    EXPECT_EQ(Bytes(top), before);
    EXPECT_EQ(top->GetCenterColor(), 0x12345678);
    EXPECT_EQ(top->GetClipColor(), Color(1, 2, 3, 4));

    // Taking the modifier away from the clone keeps the original's.
    copy->SetTransModifier(nullptr);
    EXPECT_TRUE(top->GetTransModifier());
    EXPECT_EQ(Bytes(top), before);
}

// A render modifier is copied with its clip: each draws through its own.
TEST(ClipSave, CloneDrawsThroughACopyOfTheRenderModifier)
{
    const auto top = MakeClipNoScene("top");
    const auto modifier = boost::make_shared<CountingModifier>();
    top->SetRenderModifier(modifier);
    const auto copy = top->Clone();
    copy->Draw(nullptr);
    EXPECT_EQ(modifier->begun, 0);
    top->Draw(nullptr);
    EXPECT_EQ(modifier->begun, 1);
    EXPECT_EQ(modifier->ended, 1);
}

// White colours and no rare part read back as they were written, and a clip
// given a colour then white again writes what one never tinted writes.
TEST(ClipSave, RareFieldsAtTheirDefaultsWriteAsAClipWithout)
{
    const auto plain = MakeClipNoScene("c");
    const auto tinted = MakeClipNoScene("c");
    tinted->SetClipColor(Color(1, 2, 3, 4));
    tinted->SetClipColor(Color(255, 255, 255, 255));
    tinted->SetTransModifier(boost::make_shared<TScaler>());
    tinted->SetTransModifier(nullptr);
    EXPECT_EQ(Bytes(tinted), Bytes(plain));
    const auto loaded = RoundTrip(plain);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetClipColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(loaded->GetCenterColor(), kNoCenterColor);
    EXPECT_FALSE(loaded->GetTransModifier());
}

// Clone copies ClipFields whole and makes the rest afresh: a member added to
// Clip beside them (and so not copied) changes Clip's size from this one.
TEST(ClipSave, ClipHoldsNoMemberOutsideItsCopiedFieldsButTheRemadeOnes)
{
    struct Layout : ClipBase, ClipFields {
        boost::shared_ptr<TClipContent> content;
        boost::weak_ptr<ClipBase> parent;
        boost::weak_ptr<Clip> self;
        std::vector<boost::shared_ptr<ClipBase>> children;
    };
    EXPECT_EQ(sizeof(Clip), sizeof(Layout));
}

// Clips without a rare block write their default colours from one shared
// place; each must still write them in full, as clips holding white colours
// of their own do, and a tree of them must read back.
TEST(ClipSave, SiblingsWithoutRareBlocksWriteAsSiblingsWithWhiteOnes)
{
    const auto Tree = [](bool ownBlocks) {
        const auto top = MakeClipNoScene("top");
        for (const char* name : {"a", "b", "c"}) {
            const auto child = top->AddNewChild(nullptr, name);
            child->AddNewChild(nullptr, "leaf");
            if (ownBlocks) {
                child->SetClipColor(Color(1, 2, 3, 4));
                child->SetClipColor(Color(255, 255, 255, 255));
            }
        }
        return top;
    };
    EXPECT_EQ(Bytes(Tree(false)), Bytes(Tree(true)));
    const auto loaded = RoundTrip(Tree(false));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto child = boost::dynamic_pointer_cast<Clip>(loaded->GetChild(i));
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetClipColor(), Color(255, 255, 255, 255));
        EXPECT_EQ(child->GetInheritedColor(), Color(255, 255, 255, 255));
        EXPECT_EQ(child->GetChildCount(), 1);
    }
}
