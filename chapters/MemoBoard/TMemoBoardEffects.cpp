// The memory board's shake with its physics callbacks, the landing effects,
// the crystals that fly into the jewels, the glows and the ambient sparkle,
// bat and spider.
#include "chapters/MemoBoard/TMemoBoard.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "core/Random.h"

#include "animation/PathWalker.h"
#include "animation/flarnParticleSystem.h"
#include "core/StringUtils.h"
#include "resources/AnimDesc.h"
#include "game/ChangeLocationPtr.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TParticleRenderable.h"
#include "scenegraph/TParticleUpdatable.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Runs the board's motion and its visual effects. A shake goes from ShakeBoard through LiftBoard,
// SlowBoardRise and DropBoard by timed steps; the landing callbacks then set the gravity, scatter
// the jewels and make the board active for play. Gravity is one value shared by all physics
// bodies, so each step of the chain must set its own and the order matters. The crystals that fly
// in reveal the jewel images and then the glows. Sparkle, bat and spider each queue their own next
// run, so each needs to be started only once.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// The squared length of the reference vector (0, 5) the contact volumes are measured against.
constexpr float kVolumeReference = 25.0f;

}  // namespace

// Starts the chain that shakes the jewels out: the rise is at full speed for 0.4 s, braked for
// another 0.75 s, and the drop begins 1.15 s after the press. ButtonClicked comes here when the
// accept button is pressed while the board is not active.
void TMemoBoard::ShakeBoard()
{
    LiftBoard(kLiftSpeed);
    Later([this] { SlowBoardRise(); }, 0.4f);
    // The button stays off until OnBoardAtRest, since a second press before then would start
    // another chain over this one.
    SetActiveIf(mAcceptButton, false);
    ShowPickupTutorialOnce();
    // Entry i of mHoleOffsets is the hole dealt to jewel i, so only the first mJewelCount entries
    // glimmer. DropJewel ends the glimmer of a hole once its own jewel lies in it.
    for (int i = 0; i < mJewelCount; ++i)
        if (const boost::shared_ptr<ActiveObject> hole = HoleOf(mHoleOffsets[static_cast<std::size_t>(i)]))
            hole->mGlimmering = true;
    HideGlows();
}

// Gives the board and its jewels the same speed with no gravity, so they rise together and the
// jewels stay in their holes. FinishBoard uses it too, for the last rise. A negative speed goes
// up, as y grows towards the floor.
void TMemoBoard::LiftBoard(float speed)
{
    TSimplePhysic::SetGravity(0.0f);
    if (mBoardBody) mBoardBody->SetVelocityVector(TesmiVector2(0, speed));
    for (int i = 0; i < mJewelCount; ++i) mJewelBodies[static_cast<std::size_t>(i)]->SetVelocityVector(TesmiVector2(0, speed));
    PlaySoundByName("SOUND_MEMO_GATE_MOVE", 0, 1.0, true, 1.1f, true);
    SetObjectsActive(false);
}

void TMemoBoard::SlowBoardRise()
{
    // The positive gravity pulls against the upward speed and slows the rise before the real drop.
    TSimplePhysic::SetGravity(kSlowGravity);
    Later([this] { DropBoard(); }, 0.75f);
}

// Hooks up the landing callbacks only now, so that nothing met during the rise counts as an
// impact. The jewel bodies of the current stage must already exist.
void TMemoBoard::DropBoard()
{
    TSimplePhysic::SetGravity(kDropGravity);
    if (mBoardBody) {
        mBoardBody->AddCollisionCallback(
            [this](TSimplePhysic* body, TCollisionType kind) { OnBoardCollision(body, kind); });
        mBoardBody->AddStopCallback([this] { OnBoardAtRest(); });
    }
    for (int i = 0; i < mJewelCount; ++i) {
        const boost::shared_ptr<TSimplePhysic>& body = mJewelBodies[static_cast<std::size_t>(i)];
        body->AddCollisionCallback([this](TSimplePhysic* b, TCollisionType kind) { OnJewelCollision(b, kind); });
        body->AddCollisionCallback([this](TSimplePhysic* b, TCollisionType kind) { OnJewelFirstImpact(b, kind); });
    }
    PlaySoundByName("SOUND_MEMO_GATE_MOVE", 0, 1.0, true, 0.4f, true);
}

void TMemoBoard::OnBoardCollision(TSimplePhysic* body, TCollisionType kind)
{
    if (kind != kCollisionFloor || !body) return;
    const TesmiVector2 v = body->GetVelocity();
    // The loudness follows the squared speed: a speed of 4 gives 16 / 25 = 0.64, a speed of 3
    // gives 0.36 and is raised to 0.5, and 5 or more gives full volume.
    const float volume = Clamp((v.x * v.x + v.y * v.y) / kVolumeReference, 0.5f, 1.0f);
    PlaySoundByName("SOUND_BOARD_COLLISION", 0, volume, false, 0, false);
    // The velocity had to be read before this, because the board is halted on its first floor
    // contact instead of bouncing.
    body->Stop();
    // The jewels still in motion share this value, so from the landing on they bounce under a
    // tenth of the drop's gravity.
    TSimplePhysic::SetGravity(kLandedGravity);
    BoardBang();
}

// Opens the stage for play: with mBoardActive set, jewels can be picked up and the accept button
// verifies instead of shaking.
void TMemoBoard::OnBoardAtRest()
{
    mBoardActive = true;
    // DropBoard adds a stop callback on every drop; without the clearing they would pile up from
    // stage to stage.
    if (mBoardBody) mBoardBody->ClearStopCallbacks();
    SetActiveIf(mAcceptButton, true);
    SetObjectsActive(true);
    SetActiveIf(mResetButton, true);
}

void TMemoBoard::OnJewelCollision(TSimplePhysic* body, TCollisionType kind)
{
    if (!body) return;
    TesmiVector2 v = body->GetVelocity();
    const float volume = Clamp((v.x * v.x + v.y * v.y) / kVolumeReference, 0.05f, 1.0f);
    const TesmiVector2 at = body->GetPosition();
    // The pan grows with x: the right wall at 667 gives 120 and the left wall at 357 gives 64.
    const int pan = static_cast<int>(at.x / kRightWall * 120);
    PlaySoundByName("SOUND_ITEM_COLLISION", pan, volume, false, 0, false);
    // A jewel with no sideways speed at a wall gets a tiny push away from it, to the right at the
    // left wall and to the left otherwise, so it does not stay pressed there.
    if (v.x == 0 && kind != kCollisionFloor) {
        body->SetVelocity(kind == kCollisionLeftWall ? 0.1f : -0.1f, v.y);
        v = body->GetVelocity();
    }
    // Only a floor contact faster than about 1.4 (squared speed above 2) raises a burst, so the
    // last small bounces make none. It appears 10 pixels above the jewel's lower edge.
    if (kind == kCollisionFloor && v.x * v.x + v.y * v.y > 2.0f)
        SpawnParticle("PARTICLE_ITEM_BANG", at.x, at.y + body->GetHalfHeight() - 10, true);
}

void TMemoBoard::OnJewelFirstImpact(TSimplePhysic* body, TCollisionType /*kind*/)
{
    if (!body || !mBoardBody) return;
    // The callbacks are cleared first, so the sideways scatter is given once per drop and not at
    // every bounce.
    body->ClearCollisionCallbacks();
    const TesmiVector2 v = body->GetVelocity();
    const float board = mBoardBody->GetPosition().x;
    const float halfWidth = mBoardBody->GetHalfWidth();
    // The push grows with the distance from the board's centre: 0 in the middle, 15 halfway to the
    // right edge, 30 at the edge, and negative on the left side. A board without width gives no
    // push, which avoids a division by zero.
    const float push = halfWidth > 0 ? 30 * (body->GetPosition().x - board) / halfWidth : 0.0f;
    // The random part varies the spread, and the vertical speed drops to two thirds, for example
    // from 9 to 6.
    body->SetVelocityVector(TesmiVector2(v.x + RandFloat(30) - 15 + push, v.y / 1.5f));
}

// Holds board and jewels where they are. This works at the end of the game because LiftBoard has
// left gravity at zero; with any gravity they would start to fall again.
void TMemoBoard::StopBoardMotion()
{
    if (mBoardBody) mBoardBody->SetVelocityVector(TesmiVector2(0, 0));
    for (int i = 0; i < mJewelCount; ++i) mJewelBodies[static_cast<std::size_t>(i)]->SetVelocityVector(TesmiVector2(0, 0));
}

void TMemoBoard::BoardBang()
{
    // A new tree on every landing replaces the last bang in the clip, even when no particle could
    // be made.
    mBangTree = boost::make_shared<TTransformTree>();
    if (mBoardBody) {
        const TesmiVector2 at = mBoardBody->GetPosition();
        if (const SystemPtr bang = SpawnParticle("PARTICLE_BOARD_BANG", at.x, at.y + mBoardBody->GetHalfHeight(), false)) {
            // The system is drawn through the tree's renderable, so the particle manager's own
            // drawing of it is hidden.
            if (mParticleManager) mParticleManager->HidePS(bang, true);
            mBangTree->SetRenderable(boost::make_shared<TParticleRenderable>(bang));
        }
    }
    if (mBoardBangClip) mBoardBangClip->SetContent(mBangTree);
    float first = -1;
    for (const char* layer : {"_root.shake1", "_root.shake2", "_root.shake3"}) {
        const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(layer) : boost::shared_ptr<Clip>();
        if (!clip) continue;
        const auto walker = boost::make_shared<PathWalker>(clip);
        AddShakePath(*walker);
        if (first < 0) first = walker->GetTotalTime();
        StartPathWalker(walker, &mCommandManager, 0);
    }
    // The layers share one path, so the first one's length stands for all: 7 steps of 0.05 s, with
    // the reset just after them at 0.36 s. No reset is queued when no layer was found.
    if (first >= 0) CallLater([this] { ResetShakeLayers(); }, first + 0.01f);
}

void TMemoBoard::AddShakePath(PathWalker& walker)
{
    // The steps add up to zero, through 10, -8, 8, -4, 6, -2 and 0, so the layer ends where it
    // began. Keep that sum when changing them.
    for (float dy : {10.0f, -18.0f, 16.0f, -12.0f, 10.0f, -8.0f, 2.0f})
        walker.AddLinePath(LinePath(0.05f, TesmiVector2(0, dy)));
}

void TMemoBoard::ResetShakeLayers()
{
    for (const char* layer : {"_root.shake1", "_root.shake2", "_root.shake3"})
        if (const boost::shared_ptr<Clip> clip = mScene ? mScene->FindClip(layer) : boost::shared_ptr<Clip>())
            clip->GetTransform()->SetTranslation(0, 0);
}

// Sends one particle system to each jewel and times the reveal by its play length: first the
// sparkles and images, then the glows. A system that cannot be made counts as length 0, so its
// jewels show without delay.
void TMemoBoard::ShowCrystals(const std::string& particleId)
{
    const boost::shared_ptr<Scene> scene = mCurrentSubGame ? mCurrentSubGame->mScene : boost::shared_ptr<Scene>();
    const boost::shared_ptr<Clip> root = scene ? scene->FindClip("_root") : boost::shared_ptr<Clip>();
    float last = 0;
    for (int i = 0; i < mJewelCount; ++i) {
        const TesmiVector2 at = mJewelBodies[static_cast<std::size_t>(i)]->GetPosition();
        const SystemPtr system = MakeParticleSystem(particleId, at.x - 40, at.y);
        const float length = system ? system->GetPlayLength() : 0.0f;
        last = length;
        if (system && root) {
            const boost::shared_ptr<Clip> clip =
                root->AddNewChild(boost::make_shared<TParticleUpdatable>(system, true), "");
            if (clip) {
                clip->GetTransform()->mTTransformSetTranslationAbsolute(at.x - 40, at.y);
                // The weak pointer keeps this delayed step from holding the scene alive; if the
                // root is gone by then, there is nothing to remove.
                const boost::weak_ptr<Clip> weakRoot = root;
                Later(
                    [weakRoot, clip] {
                        if (const boost::shared_ptr<Clip> r = weakRoot.lock()) r->RemoveChild(clip);
                    },
                    length);
                const auto walker = boost::make_shared<PathWalker>(clip);
                const struct {
                    float radius, from;
                } arcs[] = {{50, 0}, {50, 180}, {40, 0}, {30, 180}, {20, 0}, {10, 180}};
                for (const auto& arc : arcs)
                    walker->AddCirclePath(CirclePath::CirclePathFromAngles(arc.radius, arc.from, 180, 300));
                StartPathWalker(walker, &mCommandManager, 0);
            }
        }
        const int count = mJewelCount;
        Later([this, count] { SpawnParticleOnJewels("PARTICLE_SIGN_SPARKLE2", count); }, length);
        Later([this] { ShowJewelImages(); }, length);
    }
    Later([this] { ShowGlows(); }, last);
    PlaySoundByName("SOUND_MEMO_STARS_FLYING", 0, 1.0, false, 0, false);
    AddTimedCommand([this] { PlaySoundByName("SOUND_MEMO_JEWEL_SHOW", 0, 1.0, false, 0, false); }, 0, last);
}

void TMemoBoard::SpawnParticleOnJewels(const std::string& particleId, int count)
{
    // The count is limited to the jewels there are. ScheduleNextStage passes one fewer, because
    // the next stage's jewel is already counted but not yet shown.
    for (int i = 0; i < std::min(count, mJewelCount); ++i) {
        const TesmiVector2 at = mJewelBodies[static_cast<std::size_t>(i)]->GetPosition();
        SpawnParticle(particleId, at.x, at.y, true);
    }
}

void TMemoBoard::ShowJewelImages()
{
    for (int i = 0; i < mJewelCount; ++i)
        if (const auto image = boost::dynamic_pointer_cast<TImageRenderable>(
                mJewelTrees[static_cast<std::size_t>(i)]->GetRenderable()))
            image->SetVisible(true);
}

void TMemoBoard::HideJewelImages()
{
    for (int i = 0; i < mJewelCount; ++i)
        if (const auto image = boost::dynamic_pointer_cast<TImageRenderable>(
                mJewelTrees[static_cast<std::size_t>(i)]->GetRenderable()))
            image->SetVisible(false);
    HideGlows();
}

// Parks the bodies far off screen instead of destroying them. Effects that read a jewel's position
// must be spawned before this.
void TMemoBoard::MoveJewelsAway()
{
    for (int i = 0; i < mJewelCount; ++i)
        mJewelBodies[static_cast<std::size_t>(i)]->SetPosition(kAwayPosition, kAwayPosition);
}

namespace {

// A glow belongs to a jewel's kind and not to its index: kind 3 uses "_root.Glow3.glow", and
// PlaceGlowOnJewel moves its parent "_root.Glow3". Two jewels of one kind would share a single
// glow.
std::string GlowImage(int kind) { return "_root.Glow" + std::to_string(kind) + ".glow"; }

}  // namespace

void TMemoBoard::ShowGlows()
{
    for (int i = 0; i < mJewelCount; ++i) {
        const std::string name = GlowImage(mJewelKinds[static_cast<std::size_t>(i)]);
        mEnableImageA(name, true);
        mStartFaderA(name, 0.0f, true);
        PlaceGlowOnJewel(i);
    }
}

void TMemoBoard::HideGlows()
{
    for (int i = 0; i < mJewelCount; ++i) {
        const std::string name = GlowImage(mJewelKinds[static_cast<std::size_t>(i)]);
        // The fader is ended before the image goes off, so that a fade still running does not
        // carry on.
        mFinishFader(name, false, false);
        mEnableImageA(name, false);
    }
}

void TMemoBoard::PlaceGlowOnJewel(int i)
{
    if (i < 0 || i >= mJewelCount || !mScene) return;
    const std::string path = "_root.Glow" + std::to_string(mJewelKinds[static_cast<std::size_t>(i)]);
    if (const boost::shared_ptr<Clip> clip = mScene->FindClip(path)) {
        const TesmiVector2 at = mJewelTrees[static_cast<std::size_t>(i)]->GetTranslationAbsolute();
        clip->GetTransform()->mTTransformSetTranslationAbsolute(at.x, at.y);
    }
}

void TMemoBoard::SparkleRandomJewel()
{
    if (mJewelCount > 0) {
        const int i = RandInt(mJewelCount);
        const boost::shared_ptr<TTransformTree>& jewel = mJewelTrees[static_cast<std::size_t>(i)];
        const TesmiVector2 at = jewel->GetTranslationAbsolute();
        if (const SystemPtr sparkle = MakeParticleSystem("PARTICLE_JEWEL_SPARKLE", at.x, at.y)) {
            const auto node = boost::make_shared<TTransformTree>();
            node->SetUpdatable(boost::make_shared<TParticleUpdatable>(sparkle, true));
            // As a child of the jewel's node the sparkle moves along with the jewel until its
            // lifetime is over.
            jewel->AddChild(node);
            const boost::weak_ptr<TTransformTree> weakJewel = jewel;
            Later(
                [weakJewel, node] {
                    if (const boost::shared_ptr<TTransformTree> owner = weakJewel.lock()) owner->RemoveChild(node);
                },
                sparkle->GetInfo().fLifetime);
        }
    }
    // Queued even when no sparkle was made, so the chain goes on through moments without jewels.
    Later([this] { SparkleRandomJewel(); }, RandFloat(3.0f) + 1.0f);
}

void TMemoBoard::FlyBat()
{
    // No bat flies without the clip or the image: the flight then takes 0 s.
    float flight = 0;
    const boost::shared_ptr<Clip> parent = mScene ? mScene->FindClip("_root.FlyingBat") : boost::shared_ptr<Clip>();
    if (!AnimateBats(this, "SND_COMMON_NETOPEREK", parent, FindResourceImage("IMAGE_NETOPEREK"), &flight)) flight = 0;
    mLastBatFlight = flight;
    // The flight time is part of the wait, so the next bat starts at least 3 s after this one has
    // finished.
    Later([this] { FlyBat(); }, RandFloat(10) + flight + 3.0f);
}

void TMemoBoard::SetUpSpider()
{
    const boost::shared_ptr<Clip> anchor = mScene ? mScene->FindClip("_root.Spider1") : boost::shared_ptr<Clip>();
    // The clip starts without content; WalkSpider fills it only for the length of a walk.
    mSpiders[0] = anchor ? anchor->AddNewChild(boost::shared_ptr<TClipContent>(), "SpiderImage") : boost::shared_ptr<Clip>();
    if (!mSpiders[0]) return;
    mSpiders[0]->GetTransform()->TranslateV(
        TesmiVector2(1024 - 0.5f * GetImageWidth(FindResourceImage("IMAGE_SPIDER")), 355));
    const boost::shared_ptr<Clip> spider = mSpiders[0];
    Later([this, spider] { WalkSpider(spider); }, RandFloat(10) + 10);
}

void TMemoBoard::WalkSpider(boost::shared_ptr<Clip> clip)
{
    if (!clip) return;
    Image* image = FindResourceImage("IMAGE_SPIDER");
    const AnimDesc* anim = GetImageAnimInfo(image);
    // The animation's duration is in hundredths of a second: 250 gives a walk of 2.5 s.
    const float walk = anim ? 0.01f * static_cast<float>(anim->mTotalDuration) : 0.0f;
    // Without an animation the spider has no walk to show, and walks no more.
    if (walk <= 0) {
        clip->SetContent(boost::shared_ptr<TClipContent>());
        return;
    }
    const auto renderable = boost::make_shared<TImageExRenderable>("IMAGE_SPIDER");
    clip->SetContent(renderable);
    renderable->PlayFromStart();
    Later([clip] { clip->SetContent(boost::shared_ptr<TClipContent>()); }, walk);
    // The wait is at least 8 walk lengths, so the clip has long been emptied when the next walk
    // begins. A walk of 2.5 s waits 20 s or more.
    Later([this, clip] { WalkSpider(clip); }, RandFloat(5 * walk) + 8 * walk);
}

}  // namespace Tesmi
