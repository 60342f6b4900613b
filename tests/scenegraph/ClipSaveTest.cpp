#include "scenegraph/Clip.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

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
