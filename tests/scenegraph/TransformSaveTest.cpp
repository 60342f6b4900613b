/*
 * Saves transform trees and pointers to them and checks what comes back: matrices to the bit,
 * shared nodes as one object, weak pointers tied to the right owner. Objects are saved through
 * pointers to their bases, so a load depends on the export key that names the real class. The
 * later tests therefore check that a class without a key is refused, that the expected keys are
 * registered, and that a callback name stands for one function.
 */
#include "scenegraph/SaveArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TFrameRenderable.h"
#include "scenegraph/TImageCellRenderable.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransformTree.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "scenegraph/TransformTestSupport.h"

// The tree holds its renderable by a base pointer, so this class needs its export registration
// before it can be saved or loaded that way. It belongs in one source file and after the archive
// header, as Boost builds the pointer serializers for the archives it has seen.
BOOST_CLASS_EXPORT_IMPLEMENT(TransformTest::RecordingRenderable)

namespace TransformTest {
namespace {

using Tesmi::TesmiTransform2D;
using Tesmi::TTransformTree;

// Has a saved form but no export key.
class UnregisteredUpdatable : public Tesmi::TUpdatable {
public:
    Tesmi::TClipContent* Clone() const override { return nullptr; }
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // Going through base_object also tells Boost how the two classes are related, so the
        // missing key is what makes the save fail.
        ar& boost::serialization::base_object<Tesmi::TUpdatable>(*this);
    }
};

// Both archives are gone when this returns, so references they held while working do not show in
// the use counts that callers check.
template <class T>
boost::shared_ptr<T> RoundTrip(const boost::shared_ptr<T>& saved)
{
    boost::shared_ptr<T> loaded;
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    return loaded;
}

// The graph is root with children inner and shared, inner with child shared, and inner again as
// root's renderable. It thus reaches two nodes by more than one path, and a save that wrote a node
// once per path would come back with separate copies.
TEST(TransformSave, TreeRoundTripsBitForBitWithSharedNodesLoadedOnce)
{
    auto root = boost::make_shared<TTransformTree>();
    auto shared = boost::make_shared<TTransformTree>();
    auto picture = boost::make_shared<RecordingRenderable>();
    picture->mark = 42;
    auto inner = boost::make_shared<TTransformTree>(picture);
    root->SetTranslation(3.25f, -7.5f);
    root->SetRotation(0.1f);
    root->SetScale(1.5f, 0.75f);
    // A local matrix that no longer matches the components is kept as it is.
    root->SetLocalMatrix(TesmiTransform2D::MakeRotation(2.5f));
    // One third has no exact float, so its bits would show a loss if the value were rounded on the
    // way through the archive.
    shared->SetTranslation(1.0f / 3.0f, 2);
    inner->AddChild(shared);
    root->AddChild(inner);
    root->AddChild(shared);
    root->SetRenderable(inner);  // a tree drawn as another tree's renderable

    const boost::shared_ptr<TTransformTree> loaded = RoundTrip(root);
    ASSERT_EQ(loaded->GetChildCount(), 2);
    const auto loadedInner = loaded->GetChild(0);
    const auto loadedShared = loaded->GetChild(1);
    EXPECT_EQ(loadedInner->GetChild(0), loadedShared) << "a node referred to twice is one object";
    EXPECT_EQ(loaded->GetRenderable(), loadedInner) << "saved through the base pointer, loaded as the tree";
    EXPECT_EQ(loadedShared.use_count(), 3) << "two parents and the copy here share one count";

    const std::pair<const TTransformTree*, const TTransformTree*> pairs[] = {
        {root.get(), loaded.get()}, {inner.get(), loadedInner.get()}, {shared.get(), loadedShared.get()}};
    for (const auto& pair : pairs) {
        EXPECT_TRUE(SameBits(pair.first->GetLocalMatrix(), pair.second->GetLocalMatrix()));
        EXPECT_TRUE(SameBits(pair.first->GetParentMatrix(), pair.second->GetParentMatrix()));
        EXPECT_EQ(pair.first->GetRotation(), pair.second->GetRotation());
        EXPECT_EQ(pair.first->GetScale().x, pair.second->GetScale().x);
        EXPECT_EQ(pair.first->GetTranslation().y, pair.second->GetTranslation().y);
    }
    // The cast succeeds only if the load created the derived class behind the base pointer.
    const auto* loadedPicture = dynamic_cast<RecordingRenderable*>(loadedInner->GetRenderable().get());
    ASSERT_NE(loadedPicture, nullptr);
    EXPECT_EQ(loadedPicture->mark, 42);
    EXPECT_FALSE(loaded->GetUpdatable());
}

// The weak pointer is archived before the owner, so on loading the object is met while no member
// owns it yet. It must live until owner is read and then share one count with it.
struct Links {
    boost::shared_ptr<Tesmi::TTransform> owner;
    boost::weak_ptr<Tesmi::TTransform> weak;
    boost::weak_ptr<Tesmi::TTransform> expired;
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& weak& owner& expired;
    }
};

TEST(TransformSave, WeakPointersRelinkAndExpiredOnesLoadExpired)
{
    Links saved, loaded;
    saved.owner = boost::make_shared<TTransformTree>();
    saved.weak = saved.owner;
    // The only owner is a temporary, so the object is gone before the save begins.
    saved.expired = boost::make_shared<TTransformTree>();
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    EXPECT_EQ(loaded.weak.lock(), loaded.owner);
    EXPECT_EQ(loaded.owner.use_count(), 1);
    EXPECT_TRUE(loaded.expired.expired());
}

// The updatable is held by a base pointer, so saving it needs the key of its real class. The code
// is checked as well, because archive_exception also stands for other failures.
TEST(TransformSave, UnregisteredClassIsAnArchiveError)
{
    auto root = boost::make_shared<TTransformTree>();
    root->SetUpdatable(boost::make_shared<UnregisteredUpdatable>());
    try {
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << root; });
        ADD_FAILURE() << "saved";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::unregistered_class);
    }
}

// A class without an export has a null key, which has to be ruled out before the strings are
// compared. The lookup by key is the one a load needs when all it has is the name in the bytes,
// and it must end at the entry of T itself. A fatal failure leaves this function but not its
// caller, so the remaining keys are still checked.
template <class T>
void ExpectExportKey(const char* key)
{
    SCOPED_TRACE(key);
    const auto& own = boost::serialization::type_info_implementation<T>::type::get_const_instance();
    ASSERT_NE(own.get_key(), nullptr);
    EXPECT_STREQ(own.get_key(), key);
    EXPECT_EQ(boost::serialization::extended_type_info::find(key), &own) << "no other class has the key";
}

// The keys are written into saves, so a changed key makes earlier saves unreadable. Three command
// keys have no namespace in front, unlike the others, and must stay that way.
TEST(TransformSave, ExportKeysOfTheSceneGraphAndCommandsAreRegisteredOnce)
{
    ExpectExportKey<Tesmi::TTransform>("Tesmi::TTransform");
    ExpectExportKey<Tesmi::TTransformTree>("Tesmi::TTransformTree");
    ExpectExportKey<Tesmi::TCommand>("TCommand");
    ExpectExportKey<Tesmi::TCommandWithStops>("TCommandWithStops");
    ExpectExportKey<Tesmi::TCommandUpdateCounter>("TCommandUpdateCounter");
    ExpectExportKey<Tesmi::TImageRenderable>("Tesmi::TImageRenderable");
    ExpectExportKey<Tesmi::TColorizedImageRenderable>("Tesmi::TColorizedImageRenderable");
    ExpectExportKey<Tesmi::TImageCellRenderable>("Tesmi::TImageCellRenderable");
    ExpectExportKey<Tesmi::TImageExRenderable>("Tesmi::TImageExRenderable");
    ExpectExportKey<Tesmi::TRectRenderable>("Tesmi::TRectRenderable");
    ExpectExportKey<Tesmi::TFrameRenderable>("Tesmi::TFrameRenderable");
    ExpectExportKey<Tesmi::TRenderableString>("Tesmi::TRenderableString");
    ExpectExportKey<Tesmi::TWidgetUpdatable>("Tesmi::TWidgetUpdatable");
    ExpectExportKey<Tesmi::TWidgetControler>("Tesmi::TWidgetControler");
}

// Saved callbacks are found again by name. A count of 0 means the function was not registered and
// 2 that the name is ambiguous.
TEST(TransformSave, RegisteredCallbackNamesAreUnique)
{
    const char* names[] = {"TTransform::mTTransformSetTranslationAbsolute"};
    for (const char* name : names) {
        int count = 0;
        for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
            count += info->GetName() == name;
        EXPECT_EQ(count, 1) << name;
    }
}

}  // namespace
}  // namespace TransformTest
