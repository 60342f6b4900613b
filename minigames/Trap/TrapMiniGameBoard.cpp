// The trap board's clips: floor, pieces, crystal bolts, the heroine with her
// arrows, the stage barriers' lightning, shaking, the stage's walk-out, and
// the board's view of what its rules decide.
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/flarnParticleManager.h"
#include "animation/flarnParticleSystem.h"
#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "platform/CRuntime.h"
#include "resources/AnimDesc.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TTransformTree.h"
#include "scenegraph/TWidgetUpdatable.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// Length of one step in seconds. Moves take a speed and a duration, so crossing one cell in half a
// second needs twice the cell's size as speed, which is where the factor 2 in the step formulas
// below comes from. Changing this value means changing those factors too.
constexpr float kStepSeconds = 0.5f;
constexpr float kBlockFadeSeconds = 0.5f;
const char kBlocks[] = "_root.tremble.BoardBlocks";
const char kEffects[] = "_root.tremble.BoardEffects";

// Gives the picture for a piece that stands still on the board. The heroine and empty cells have
// none here: BuildBoard handles both before it asks, and other kinds fall through to an empty
// name.
const char* PieceImage(int kind) {
    switch (kind) {
        case kTrapFigureFire: return "IMAGE_MINIGAME_TRAP_STATUE_4";
        case kTrapFigureSmall: return "IMAGE_MINIGAME_TRAP_STATUE_1";
        case kTrapObstacle: return "IMAGE_MINIGAME_TRAP_STATUE_3";
        case kTrapFigureWithRock: return "IMAGE_MINIGAME_TRAP_STATUE_2";
        case kTrapCrystals: return "IMAGE_MINIGAME_TRAP_STATUE_5";
    }
    return "";
}

// Path of one end of a stage barrier. Barriers count from 1, so barrier 1 with end 'a' gives
// "_root.tremble.stage_1a", while the lightning commands are indexed from 0.
std::string BarrierEnd(int barrier, char end) {
    return "_root.tremble.stage_" + std::to_string(barrier) + end;
}

}  // namespace

// The name a piece's clip carries while it stands at the cell, such as "3/4" for x 3 and y 4.
// BlockClip finds pieces by this name alone, so it has to follow each move.
std::string TrapMiniGame::CellName(int x, int y) const { return std::to_string(x) + "/" + std::to_string(y); }

// Builds a bolt's name from both of its ends: a vertical bolt from cell 1, 2 with distance 3 ends
// at 1, 5 and is called "12-15". A cell off the board or without crystals gives "NoName". The
// result depends on the cell's current distance, so it changes once the distance does.
std::string TrapMiniGame::BoltName(int x, int y) const {
    if (!mBoard.Inside(x, y) || mBoard.Cell(x, y).kind != kTrapCrystals) return "NoName";
    const TrapCell& cell = mBoard.Cell(x, y);
    // The sum is made in the wider type so that a large distance cannot overflow an int.
    const long long ex = cell.vertical ? x : static_cast<long long>(x) + cell.distance;
    const long long ey = cell.vertical ? static_cast<long long>(y) + cell.distance : y;
    return std::to_string(x) + std::to_string(y) + "-" + std::to_string(ex) + std::to_string(ey);
}

// The cell's place in the frame of the board's blocks, in scene units. It depends on mBoardSize,
// which BuildBoard reads from the scene, and gives 0, 0 while there is no board, because the size
// is a divisor.
TesmiVector2 TrapMiniGame::CellToPosition(int x, int y) const {
    if (mBoard.Size() <= 0) return TesmiVector2(0, 0);
    const std::pair<float, float> at = TrapBoard::CellToPosition(x, y, mBoardSize, mBoard.Size());
    return TesmiVector2(at.first, at.second);
}

// Moves the cell's place from the blocks' frame by adding the blocks' own offset, for particles
// that are spawned outside that clip. Without a scene or blocks clip the offset is left out.
TesmiVector2 TrapMiniGame::CellToScene(int x, int y) const {
    TesmiVector2 at = CellToPosition(x, y);
    if (const boost::shared_ptr<Clip> blocks = mScreenScene ? mScreenScene->FindClip(kBlocks) : nullptr) {
        const TesmiVector2 offset = blocks->GetTranslation();
        at.x += offset.x;
        at.y += offset.y;
    }
    return at;
}

boost::shared_ptr<Clip> TrapMiniGame::BoardBlocksClip() {
    if (const boost::shared_ptr<Clip> blocks = mScreenScene ? mScreenScene->FindClip(kBlocks) : nullptr) return blocks;
    // Made but never drawn.
    return MakeClipNoScene("ERROR");
}

// Null when no piece carries the cell's name. Floor tiles and fading pieces have an empty name, so
// they are not found here.
boost::shared_ptr<Clip> TrapMiniGame::BlockClip(int x, int y) {
    const boost::shared_ptr<Clip> blocks = BoardBlocksClip();
    const int index = blocks->FindChildIndex(CellName(x, y));
    return index >= 0 ? boost::dynamic_pointer_cast<Clip>(blocks->GetChild(index)) : nullptr;
}

// Places a scaled picture on a cell and returns the board's own clip. Callers that turn or change
// the block must use this returned clip; place and scale are set before the clip is added so that
// the copy has them.
boost::shared_ptr<Clip> TrapMiniGame::AddBlock(const std::string& imageId, int x, int y, const std::string& name) {
    const boost::shared_ptr<Clip> clip = MakeClip(name, mScreenScene);
    clip->SetContent(boost::make_shared<TImageExRenderable>(imageId));
    const TesmiVector2 at = CellToPosition(x, y);
    clip->SetTranslation(at.x, at.y);
    clip->SetScale(mBlockScale, mBlockScale);
    // The board holds a copy of the clip: the copy is the block drawn.
    return BoardBlocksClip()->AddChild(clip);
}

// Builds the stage from the back to the front: floor, fire lines, then pieces, each added after
// what it must cover. mHeroineTree has to exist before this runs, since placing the heroine hangs
// the arrow buttons on it.
void TrapMiniGame::BuildBoard() {
    if (!mScreenScene || !mScreenScene->IsLoaded()) return;
    const int n = mBoard.Size();
    // A stage that could not be read has no board to build.
    if (n <= 0) {
        WriteLogLine(kLogWarning, ("TrapMiniGame: no board in " + StageFileName()).c_str());
        return;
    }
    mBoardSize = mScreenScene->GetVarFloat("BoardSize", 0);
    const float blockWidth = gResourceManager ? GetImageWidth(gResourceManager->GetImage("IMAGE_MINIGAME_TRAP_BLOCK_RED")) : 0;
    // Scales a block picture to one cell: a board of 400 with 5 cells a side has cells of 80, so a
    // picture 160 wide gets the scale 0.5. With no picture width to divide by, the scale stays 1.
    mBlockScale = blockWidth > 0 ? mBoardSize / static_cast<float>(n) / blockWidth : 1.0f;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // Red and white alternate by the parity of x + y, so cell 0, 0 is red. The last column
            // uses the END pictures in the same pattern, marking the cells the heroine has to
            // reach.
            const bool even = (x + y) % 2 == 0;
            const char* floor = x == n - 1 ? (even ? "IMAGE_MINIGAME_TRAP_END_RED" : "IMAGE_MINIGAME_TRAP_END_WHITE")
                                           : (even ? "IMAGE_MINIGAME_TRAP_BLOCK_RED" : "IMAGE_MINIGAME_TRAP_BLOCK_WHITE");
            AddBlock(floor, x, y, "");
        }
    // Comes before the fire lines and pieces, which read the cells' distances and the emitters
    // from the board.
    mBoard.PrepareStage();
    // The fire lines lie over the floor and under the pieces.
    mFireLines = BoardBlocksClip()->AddChild(MakeClip("FireLines", mScreenScene));
    // The group just added is empty. Without forgetting the old lines, a stage with the same lines
    // as before, such as a restarted one, would count as drawn already and show none.
    mDrawnFireLines.clear();
    RefreshFireLines();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const TrapCell& cell = mBoard.Cell(x, y);
            if (cell.kind == kTrapEmpty) continue;
            if (cell.kind == kTrapCharacter) {
                // The new clip starts unrotated, which is the facing 0 (up). A facing left from
                // the last stage would make her first turn start from the wrong angle.
                mFacing = 0;
                // Kept in a member besides the clip, because AnimateCharacterStep restarts it and
                // switches its picture at each step.
                mHeroineAnimation = boost::make_shared<TImageExRenderable>(std::string("IMAGE_MINIGAME_TRAP_STEP_ANIM"));
                mHeroineAnimation->PlayFromStart();
                const boost::shared_ptr<Clip> clip = MakeClip(CellName(x, y), mScreenScene);
                clip->SetContent(mHeroineAnimation);
                const TesmiVector2 at = CellToPosition(x, y);
                clip->SetTranslation(at.x, at.y);
                clip->SetScale(mBlockScale, mBlockScale);
                BoardBlocksClip()->AddChild(clip);
                CreateArrows();
                continue;
            }
            const boost::shared_ptr<Clip> clip = AddBlock(PieceImage(cell.kind), x, y, CellName(x, y));
            // The bolt is drawn from the crystals that hold a distance to their partner; crystals
            // with a distance below 1 start none, so a pair does not get its bolt twice.
            if (cell.kind == kTrapCrystals && cell.distance >= 1) MakeCrystalBolt(x, y);
            if (cell.kind == kTrapFigureFire && clip)
                if (const TrapFireEmitter* emitter = mBoard.FindEmitter(x, y)) {
                    // Indexed by the emitter's direction, which must be 0 to 3. The picture fits
                    // direction 2 unturned; the other three are turned from there.
                    static const float kAngles[] = {270, 90, 0, 180};
                    clip->SetRotationDegrees(kAngles[emitter->direction]);
                }
        }
}

// Collects the line of each fire figure and redraws the whole group if any line differs from what
// is shown. It can be called after any change on the board, since an unchanged set returns before
// touching a clip.
void TrapMiniGame::RefreshFireLines() {
    const int n = mBoard.Size();
    if (!mFireLines || n <= 0 || !mScreenScene || !mScreenScene->IsLoaded()) return;
    std::vector<std::vector<std::pair<int, int>>> lines;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (mBoard.Cell(x, y).kind == kTrapFigureFire) lines.push_back(mBoard.FireLine(x, y));
    if (lines == mDrawnFireLines) return;
    mDrawnFireLines = lines;
    while (mFireLines->GetChildCount() > 0) mFireLines->RemoveChild(mFireLines->GetChild(0));
    const float cell = mBoardSize / static_cast<float>(n);
    for (const std::vector<std::pair<int, int>>& line : lines) {
        // A line's first cell is the figure itself, so a line of one cell has nothing to burn and
        // gets no picture.
        if (line.size() < 2) continue;
        const auto [fx, fy] = line.front();
        const auto [lx, ly] = line.back();
        const TrapFireEmitter* emitter = mBoard.FindEmitter(fx, fy);
        if (!emitter) continue;
        int dx = 0, dy = 0;
        TrapBoard::Step(emitter->direction, dx, dy);
        // From the figure's muzzle side to the board's edge, or into the
        // middle of the figure with a rock that stops it.
        const bool stopped = mBoard.Cell(lx, ly).kind == kTrapFigureWithRock;
        const TesmiVector2 a = CellToPosition(fx, fy), b = CellToPosition(lx, ly);
        // Starts half a cell from the figure's centre. With cells of 80 and a line that ends four
        // cells away, the line runs from 40 to 360 if it reaches the edge, a length of 320, and
        // from 40 to 320 if a figure with a rock stops it, a length of 280.
        const TesmiVector2 from(a.x + static_cast<float>(dx) * cell / 2, a.y + static_cast<float>(dy) * cell / 2);
        const TesmiVector2 to(b.x + (stopped ? 0.0f : static_cast<float>(dx) * cell / 2),
                              b.y + (stopped ? 0.0f : static_cast<float>(dy) * cell / 2));
        // The fire runs along one axis, so the other difference is 0 and the sum is the plain
        // length.
        const float length = std::fabs(to.x - from.x) + std::fabs(to.y - from.y);
        const auto picture = boost::make_shared<TImageExRenderable>(std::string("IMAGE_MINIGAME_TRAP_FIRE_LINE"));
        const float width = GetImageWidth(picture->GetImage()), height = GetImageHeight(picture->GetImage());
        // Both picture sizes are divisors below; a missing picture skips this line and leaves the
        // others.
        if (length <= 0 || width <= 0 || height <= 0) continue;
        const boost::shared_ptr<Clip> clip = MakeClip("", mScreenScene);
        clip->SetContent(picture);
        const float thickness = 0.4f * cell;
        // The picture lies sideways. For a vertical line it is turned by 90 degrees and the two
        // factors change places, so its width still spans the length and its height the thickness.
        if (dy != 0) {
            clip->SetRotationDegrees(90);
            clip->SetScale(thickness / height, length / width);
        } else {
            clip->SetScale(length / width, thickness / height);
        }
        clip->SetTranslation((from.x + to.x) / 2, (from.y + to.y) / 2);
        mFireLines->AddChild(clip);
    }
}

// Draws the bolt between two crystals. It expects a loaded scene and a cell with crystals whose
// distance still stands, as both the far end and the name come from that distance.
void TrapMiniGame::MakeCrystalBolt(int x, int y) {
    const TrapCell& cell = mBoard.Cell(x, y);
    const int ex = cell.vertical ? x : x + cell.distance;
    const int ey = cell.vertical ? y + cell.distance : y;
    const boost::shared_ptr<Clip> bolt =
        MakeImageClip("IMAGE_MINIGAME_TRAP_BOLT_1", CellToPosition(x, y), CellToPosition(ex, ey));
    if (!bolt) return;
    bolt->SetName(BoltName(x, y));
    // Kept by the first crystals' cell, which is how RemoveBolt looks it up later. A rebuilt stage
    // overwrites the entry for the same cell.
    mBoltNames[{x, y}] = bolt->GetName();
    if (const boost::shared_ptr<Clip> effects = mScreenScene->FindClip(kEffects)) {
        // The bolt lies in the board's frame, as the blocks do.
        const boost::shared_ptr<Clip> blocks = mScreenScene->FindClip(kBlocks);
        // The ends were computed in the blocks' frame but the bolt hangs under the effects. If the
        // blocks lie at 300 and the effects at 100, the bolt has to move by 200 to stay on its
        // crystals.
        if (blocks) bolt->Translate(blocks->GetTranslation().x - effects->GetTranslation().x,
                                    blocks->GetTranslation().y - effects->GetTranslation().y);
        effects->AddChild(bolt);
    }
}

// Makes one button for each arrow clip in the scene and hangs them on mHeroineTree, so they travel
// with the heroine. It then puts both the tree and the arrows' clip on her cell.
void TrapMiniGame::CreateArrows() {
    // In the order of the arrow clips: up, down, left, right. This is the same order as the
    // heroine's facings 0 to 3, and 90 degrees likewise turns from up to left.
    static const float kTurns[] = {0, 180, 90, -90};
    for (int n = 1; n <= 4; ++n) {
        const boost::shared_ptr<Clip> arrow = mScreenScene->FindClip("_root.Arrows." + std::to_string(n));
        if (!arrow) break;
        // Clips 1 to 4 get the ids 2000 to 2003, just below the lever's 2004, so a fifth arrow
        // would collide with the lever.
        const std::shared_ptr<ButtonWidget> button = CreateButton(nullptr, L"", nullptr, kFirstArrowId - 1 + n);
        if (!button) break;
        button->SetHitRect(TRect<int>(0, 0, 60, 64));
        Image* glow = gResourceManager ? gResourceManager->GetImage("IMAGE_MINIGAME_TRAP_ARROW_GLOW") : nullptr;
        button->mOverImage = glow;
        button->mDownImage = glow;
        // The whole rectangle takes the click, whatever the shape of the glow picture.
        button->SetUseHitMap(false);
        const TesmiVector2 at = arrow->GetTranslation();
        button->ResizeWithHitRect(static_cast<int>(at.x), static_cast<int>(at.y), 60, 64);
        mArrowButtons.push_back(button);
        const boost::shared_ptr<TTransformTree> node = boost::make_shared<TTransformTree>();
        // The node keeps its button alive while commands may still move it.
        node->SetUpdatable(
            boost::make_shared<TWidgetUpdatable>(boost::shared_ptr<Widget>(button.get(), [button](Widget*) {})));
        node->SetTranslation(at.x, at.y);
        node->SetRotationDegrees(kTurns[n - 1]);
        mHeroineTree->AddChild(node);
    }
    mArrowsClip = mScreenScene->FindClip("_root.Arrows");
    if (!mArrowsClip) return;
    const boost::shared_ptr<Clip> blocks = BoardBlocksClip();
    const TesmiVector2 at = CellToPosition(mBoard.HeroineX(), mBoard.HeroineY());
    // Neither node is a child of the blocks. Giving both the blocks' world matrix as parent lets
    // them use the same cell coordinates as the pieces.
    for (const boost::shared_ptr<TTransform>& node : {boost::static_pointer_cast<TTransform>(mHeroineTree),
                                                     boost::static_pointer_cast<TTransform>(mArrowsClip)}) {
        node->SetParentMatrix(blocks->GetWorldMatrix());
        node->SetTranslation(at.x, at.y);
    }
    // The bobbing renews itself each second across stages. Starting it again at each stage would
    // run several at once and add up their scaling.
    if (!mBobStarted) {
        BobCharacter();
        mBobStarted = true;
    }
}

// Grows the arrows' tree for half a second and shrinks it by the same amount in the next, so the
// scale does not drift. The member is read anew each round, so a tree made for a later stage is
// picked up.
void TrapMiniGame::BobCharacter() {
    ScaleTransform(mHeroineTree, 0.1f, 0.5f, 0, false);
    ScaleTransform(mHeroineTree, -0.1f, 0.5f, 0.5f, false);
    CallLater([this] { BobCharacter(); }, 1.0f);
}

// Turns and moves the heroine's block. vx and vy are speeds in units per second, so the distance
// is the speed times seconds: 160 for 0.5 s moves her by 80.
void TrapMiniGame::AnimateCharacterStep(boost::shared_ptr<Clip> clip, float vx, float vy, float seconds, float delay,
                                        bool pushing) {
    if (!clip || !mHeroineAnimation) return;
    // A delayed step calls itself again with no delay instead of passing the delay on. The turn
    // depends on mFacing, which must be read when the step starts, after earlier steps in a chain
    // have changed it.
    if (delay > 0) {
        CallLater([this, clip, vx, vy, seconds, pushing] { AnimateCharacterStep(clip, vx, vy, seconds, 0, pushing); },
                  delay);
        return;
    }
    if (pushing) {
        mHeroineAnimation->SetImageById("IMAGE_MINIGAME_TRAP_PUSH_ANIM");
        const boost::shared_ptr<TImageExRenderable> animation = mHeroineAnimation;
        // Goes back to the walking picture just before the step ends, at 0.49 s of 0.5, so that a
        // push following directly sets its own picture after this. The animation is captured
        // itself, since the member may hold another by then.
        CallLater([animation] { animation->SetImageById("IMAGE_MINIGAME_TRAP_STEP_ANIM"); }, seconds - 0.01f);
    }
    mHeroineAnimation->PlayFromStart();
    // The turn: by the facing and the step's direction, the angle and the new facing.
    const float half = Platform::CrtRand() % 2 == 0 ? -180.0f : 180.0f;
    float angle = 0;
    int facing = mFacing;
    const bool left = vx < 0, right = vx > 0, down = vy > 0, up = vy < 0;
    // Facings are 0 up, 1 down, 2 left and 3 right. Facing up and stepping left gives 90 degrees
    // and facing 2; a step the way she already faces finds no case and keeps angle 0.
    switch (mFacing) {
        case 0:
            if (left) angle = 90, facing = 2;
            else if (right) angle = -90, facing = 3;
            else if (down) angle = half, facing = 1;
            break;
        case 1:
            if (left) angle = -90, facing = 2;
            else if (right) angle = 90, facing = 3;
            else if (up) angle = half, facing = 0;
            break;
        case 2:
            if (down) angle = 90, facing = 1;
            else if (up) angle = -90, facing = 0;
            else if (right) angle = half, facing = 3;
            break;
        case 3:
            if (down) angle = -90, facing = 1;
            else if (up) angle = 90, facing = 0;
            else if (left) angle = half, facing = 2;
            break;
    }
    mFacing = facing;
    // The speed is the angle over the tenth of a second the turn takes: 90 degrees are turned at
    // 900 degrees per second. The turn runs while the move has already begun.
    if (angle != 0) RotateTransform(clip, angle / 0.1f, 0.1f, 0, false);
    MoveTransform(clip, vx, vy, seconds, 0, false);
}

// Starts the flicker of the barriers still ahead. Each barrier runs its own chain of delayed
// calls, so the old command is removed first; otherwise two chains would drive the same barrier.
void TrapMiniGame::SetUpStageLightnings() {
    if (!mScreenScene || !mScreenScene->IsLoaded()) return;
    mStopBarrierLightning = false;
    for (int i = 0; i < 3; ++i) {
        if (mLightningCommands[i]) GetCommandManager().RemoveCommand(mLightningCommands[i]);
        mLightningCommands[i].reset();
        // Barriers already passed stay out: with 2 stages left, index 0 is skipped and 1 and 2
        // flicker.
        if (i < 3 - mStagesLeft) continue;
        const boost::shared_ptr<TTransform> a = mScreenScene->GetTransform(BarrierEnd(i + 1, 'a'));
        const boost::shared_ptr<TTransform> b = mScreenScene->GetTransform(BarrierEnd(i + 1, 'b'));
        if (!a || !b) continue;
        // A negative time is a first delay, here 0.2 s for index 1 and 0.4 s for index 2. Index 0
        // gives zero and lights at once.
        StageLightning(i, a->GetTranslationAbsolute(), b->GetTranslationAbsolute(), -0.2f * static_cast<float>(i));
    }
}

// A barrier counts while its next flicker is scheduled, so one that is dark for a moment or
// waiting for its first light is included. StageLightning empties the slot when the barrier goes
// out for good.
int TrapMiniGame::GetBarrierCount() const {
    int count = 0;
    for (const boost::shared_ptr<TCommand>& command : mLightningCommands)
        if (command) ++count;
    return count;
}

// Takes away the bolt and the spark at each end. The paths have to match the names StageLightning
// gives, and the scene must exist.
void TrapMiniGame::RemoveStageLightning(int index) {
    const std::string name = std::to_string(index);
    mScreenScene->RemoveClip("_root.tremble.StageLightnings." + name);
    mScreenScene->RemoveClip("_root.tremble.LightningsOnStage.1." + name);
    mScreenScene->RemoveClip("_root.tremble.LightningsOnStage.2." + name);
}

// One phase of a barrier's flicker, chosen by t: above zero it goes dark for that long, below zero
// it waits before its first light, and at zero it lights up and schedules the next dark phase.
// Storing each new command in the barrier's slot lets SetUpStageLightnings cancel the chain.
void TrapMiniGame::StageLightning(int index, TesmiVector2 a, TesmiVector2 b, float t) {
    const boost::shared_ptr<Clip> bolts = mScreenScene ? mScreenScene->FindClip("_root.tremble.StageLightnings") : nullptr;
    const boost::shared_ptr<Clip> sparks = mScreenScene ? mScreenScene->FindClip("_root.tremble.LightningsOnStage") : nullptr;
    if (!bolts || !sparks) return;
    const std::string name = std::to_string(index);
    if (t > 0) {
        RemoveStageLightning(index);
        mLightningCommands[index] = CallLater([this, index, a, b] { StageLightning(index, a, b, 0); }, t);
        return;
    }
    // A first delay staggers the barriers before they show.
    if (t < 0) {
        mLightningCommands[index] = CallLater([this, index, a, b] { StageLightning(index, a, b, 0); }, -t);
        return;
    }
    if (const boost::shared_ptr<Clip> bolt = MakeImageClip("IMAGE_MINIGAME_TRAP_BOLT_1", TesmiVector2(a.x + 5, a.y - 5), b)) {
        bolt->SetName(name);
        bolts->AddChild(bolt);
    }
    for (const auto& [prefix, at] : {std::make_pair("1.", a), std::make_pair("2.", b)}) {
        const boost::shared_ptr<Clip> spark = MakeClip(prefix + name, mScreenScene);
        const boost::shared_ptr<TImageExRenderable> image =
            boost::make_shared<TImageExRenderable>(std::string("IMAGE_MINIGAME_TRAP_BOLT_2"));
        image->PlayFromStart();
        spark->SetContent(image);
        spark->SetTranslation(at.x, at.y);
        sparks->AddChild(spark);
    }
    // The barrier of the current stage ends here once the flag is set. As this is checked when it
    // lights up, it can still flicker for a moment after the flag; the others keep going.
    if (mStage == index + 1 && mStopBarrierLightning) {
        RemoveStageLightning(index);
        mLightningCommands[index].reset();
        return;
    }
    const AnimDesc* anim = gResourceManager ? GetImageAnimInfo(gResourceManager->GetImage("IMAGE_MINIGAME_TRAP_BOLT_1")) : nullptr;
    // The light lasts a random number of the bolt picture's frames, with the frame delay in
    // hundredths of a second, or one second if there is no animation to time it by.
    const float wait = anim ? static_cast<float>(RandInt(6) + 1) * static_cast<float>(anim->mFrameDelay) / 100.0f : 1.0f;
    const float dark = 0.1f + RandFloat(0.5f);
    mLightningCommands[index] = CallLater([this, index, a, b, dark] { StageLightning(index, a, b, dark); }, wait);
}

// Shakes a clip and marks the board as trembling meanwhile. The flag is set and cleared even when
// the clip is missing, so the board's rules see the same timing either way. With start 0 it clears
// after 1.51 s.
void TrapMiniGame::Tremble(const std::string& clipPath, float start) {
    mBoard.trembling = true;
    const boost::shared_ptr<TTransform> clip = mScreenScene ? mScreenScene->GetTransform(clipPath) : nullptr;
    float t = start;
    float sign = 1;
    for (int step = 0; step < 10; ++step) {
        // Short fast moves, then longer slow ones, cover the same distance: 30 for 0.05 s and 15
        // for 0.1 s are both 1.5 units. With the sign changing at each of the ten steps, the moves
        // cancel out and the clip ends where it began.
        const float length = step < 5 ? 0.05f : 0.1f;
        const float amplitude = step < 5 ? 30.0f : 15.0f;
        t += length;
        if (clip) MoveTransform(clip, 0, amplitude * sign, length, t, false);
        t += length;
        if (clip) MoveTransform(clip, amplitude * sign, 0, length, t, false);
        sign = -sign;
    }
    if (clip) MoveTransform(clip, 0, 0, 0.1f, t, false);
    CallLater([this] { mBoard.trembling = false; }, t + 0.01f);
}

// The same kind of shake for a chosen clip, without the trembling flag. Both halves move equally
// far, as the amplitude halves while the time doubles, so an even number of steps brings the clip
// back to its place.
void TrapMiniGame::ShakeClip(const std::string& clipPath, int steps, float amplitude, float delay) {
    if (delay > 0) {
        CallLater([this, clipPath, steps, amplitude] { ShakeClip(clipPath, steps, amplitude, 0); }, delay);
        return;
    }
    const boost::shared_ptr<TTransform> clip = mScreenScene ? mScreenScene->GetTransform(clipPath) : nullptr;
    if (!clip) return;
    float t = 0;
    float sign = 1;
    for (int step = 0; step < steps; ++step) {
        const bool first = step < steps / 2;
        const float length = first ? 0.05f : 0.1f;
        const float size = first ? amplitude : amplitude / 2;
        t += length;
        MoveTransform(clip, 0, size * sign, length, t, false);
        t += length;
        MoveTransform(clip, size * sign, 0, length, t, false);
        sign = -sign;
    }
}

// Plays the end of a stage on a fixed timetable: the heroine walks from 0.5 s to 2 s, the barrier
// breaks at 2.5 s and the next stage follows at 5.5 s. The win is kept first, so leaving during
// this time does not lose it.
void TrapMiniGame::StageComplete() {
    // The stage counts as crossed from this step on; its end plays 5.5 s.
    KeepStageWon();
    if (mScreenScene && mScreenScene->IsLoaded()) {
        if (mArrowsClip && mHeroineTree) {
            while (mArrowsClip->GetChildCount() > 0) mArrowsClip->RemoveChild(mArrowsClip->GetChild(0));
            mHeroineTree->ClearChildren();
            // Dropping the tree makes HeroineStepping refuse, and emptying the buttons below makes
            // CanMovePieces false, so no new step can start while the end plays.
            mHeroineTree.reset();
        }
        DropArrowButtons();
        // Barriers fall from the first to the last: 3 stages left means barrier 1, 2 left barrier
        // 2, otherwise barrier 3.
        const int barrier = mStagesLeft == 3 ? 1 : mStagesLeft == 2 ? 2 : 3;
        const boost::shared_ptr<Clip> hero = BlockClip(mBoard.HeroineX(), mBoard.HeroineY());
        const boost::shared_ptr<TTransform> a = mScreenScene->GetTransform(BarrierEnd(barrier, 'a'));
        const boost::shared_ptr<TTransform> b = mScreenScene->GetTransform(BarrierEnd(barrier, 'b'));
        if (hero && a && b) {
            const float cellStep = 2 * mBoardSize / static_cast<float>(mBoard.Size());
            const float middle = (a->GetTranslationAbsolute().y + b->GetTranslationAbsolute().y) / 2;
            // Three legs follow each other without a gap. The first goes 15 units less than a
            // cell, as 30 off the speed over half a second is 15 off the way: with cells of 80
            // that is 65.
            AnimateCharacterStep(hero, cellStep - 30, 0, kStepSeconds, 0.5f, false);
            // Brings her level with the middle between the barrier's ends; doubling the difference
            // makes up for the half second. Her height is read now, which holds because the first
            // leg runs sideways.
            AnimateCharacterStep(hero, 0, 2 * (middle - hero->GetTranslationAbsolute().y), kStepSeconds, 1.0f, false);
            // The last leg grows with each stage: these speeds carry her 20, 60 and 120 units.
            const float out = mStagesLeft == 3 ? 40.0f : mStagesLeft == 2 ? 120.0f : mStagesLeft == 1 ? 240.0f : 0.0f;
            if (out > 0) AnimateCharacterStep(hero, out, 0, kStepSeconds, 1.5f, false);
            PlaySoundByNameLater(0.5f, "SOUND_MINIGAME_TRAP_MOVING", 0, 1.0, true, 1.0f, false);
            // Only raises the flag; the barrier goes out when it next lights up in StageLightning,
            // ahead of the crash at 2.5 s.
            CallLater([this] { mStopBarrierLightning = true; }, 1.8f);
            for (const auto& end : {a, b}) {
                const TesmiVector2 at = end->GetTranslationAbsolute();
                SpawnParticleLater("PARTICLE_TRAP_CRYSTAL_FLARE", at.x, at.y, 2.5f, true);
            }
            PlaySound("SOUND_MINIGAME_TRAP_CRYSTAL_CRUSH", 2.5f);
            CallLater([this] { Tremble("_root.tremble", 0); }, 2.5f);
            PlaySound("SOUND_MINIGAME_TRAP_BRIDGE_CRUSH", 2.5f);
        }
    }
    // Stands outside the scene checks, so the game moves on even if there was nothing to animate.
    CallLater([this] { AdvanceStage(true); }, 5.5f);
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        // Hiding the button must not change whether it counts as shown, so that state is read
        // first and put back afterwards.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
}

// The point where a figure's fire leaves it, in scene coordinates. The reach follows the block's
// scale: at 0.5 it is 28.8 units from the cell's centre in the fire's direction.
TesmiVector2 TrapMiniGame::MuzzlePoint(const TrapFireEmitter& emitter) const {
    TesmiVector2 at = CellToScene(emitter.x, emitter.y);
    int dx = 0, dy = 0;
    TrapBoard::Step(emitter.direction, dx, dy);
    const float reach = mBlockScale * 144 / 2.5f;
    at.x += static_cast<float>(dx) * reach;
    at.y += static_cast<float>(dy) * reach;
    return at;
}

// --- The board's view ---

void TrapMiniGame::Later(float seconds, std::function<void()> action) {
    CallLater([action] { action(); }, seconds);
}

// False from the moment a stage is completed until the next one has made its arrow buttons.
bool TrapMiniGame::CanMovePieces() {
    return !mArrowButtons.empty() && mScreenScene && mScreenScene->IsLoaded();
}

// Moves the arrows and their buttons by one step; the heroine's own block is moved by MoveBlock.
// Both use the same speed and delay, or the arrows would drift away from her. Returns false when
// the stage has no arrows to move.
bool TrapMiniGame::HeroineStepping(int fromX, int fromY, int toX, int toY, float delay) {
    if (!mHeroineTree || !mArrowsClip) return false;
    const float step = 2 * mBoardSize / static_cast<float>(mBoard.Size());
    const float vx = static_cast<float>(toX - fromX) * step, vy = static_cast<float>(toY - fromY) * step;
    PlaySound("SOUND_MINIGAME_TRAP_MOVING", delay);
    MoveTransform(mArrowsClip, vx, vy, kStepSeconds, delay, false);
    MoveTransform(mHeroineTree, vx, vy, kStepSeconds, delay, false);
    return true;
}

bool TrapMiniGame::MoveBlock(int fromX, int fromY, int toX, int toY, bool heroine, float delay, bool pushing) {
    const boost::shared_ptr<Clip> clip = BlockClip(fromX, fromY);
    if (!clip) return false;
    // The name changes at once, even if the move is delayed, so that the next lookup agrees with
    // the rules' board. When one piece pushes another, the pushed one has to be renamed first, or
    // two clips would share a name and BlockClip could find the wrong one.
    clip->SetName(CellName(toX, toY));
    const float step = 2 * mBoardSize / static_cast<float>(mBoard.Size());
    // With a board of 400 and 5 cells, one cell to the right gives a speed of 160, which covers 80
    // in half a second.
    const float vx = static_cast<float>(toX - fromX) * step, vy = static_cast<float>(toY - fromY) * step;
    if (heroine)
        AnimateCharacterStep(clip, vx, vy, kStepSeconds, delay, pushing);
    else
        MoveTransform(clip, vx, vy, kStepSeconds, delay, false);
    return true;
}

void TrapMiniGame::PlayLoopingSound(const std::string& id, float delay, float stopAfter) {
    PlaySoundByNameLater(delay, id.c_str(), 0, 1.0, true, stopAfter, true);
}

void TrapMiniGame::ShowFireFlare(int x, int y) {
    if (const TrapFireEmitter* emitter = mBoard.FindEmitter(x, y)) {
        const TesmiVector2 at = MuzzlePoint(*emitter);
        SpawnParticle("PARTICLE_TRAP_TAVIK_ON_LINE", at.x, at.y, true);
    }
}

void TrapMiniGame::AttachFireParticle(int x, int y) {
    // Keeps one slot for each emitter, in the board's order. Resizing leaves the fires already
    // attached in place and adds empty slots, which the users of the list check for.
    mFireParticles.resize(mBoard.Emitters().size());
    for (std::size_t i = 0; i < mBoard.Emitters().size(); ++i) {
        const TrapFireEmitter& emitter = mBoard.Emitters()[i];
        if (emitter.x != x || emitter.y != y) continue;
        const SystemPtr system = MakeParticleSystem("PARTICLE_TRAP_FIRE_ON_FIGURE", 0, 0);
        mFireParticles[i] = system;
        if (!system) continue;
        const boost::shared_ptr<Clip> clip = MakeClip("", mScreenScene);
        clip->SetContent(boost::make_shared<TParticleControler>(system, false));
        const boost::shared_ptr<Clip> blocks = BoardBlocksClip();
        const TesmiVector2 muzzle = MuzzlePoint(emitter);
        // The muzzle is a scene point, while the clip hangs under the blocks, so their offset is
        // taken off again.
        clip->SetTranslation(muzzle.x - blocks->GetTranslation().x, muzzle.y - blocks->GetTranslation().y);
        blocks->AddChild(clip);
    }
}

void TrapMiniGame::SetFireParticlePaused(const TrapFireEmitter& emitter, bool paused) {
    // The emitter's place in the list is worked out from its address. The reference must therefore
    // be to an element of the board's own list; a copy would give a meaningless index.
    const std::size_t index = static_cast<std::size_t>(&emitter - mBoard.Emitters().data());
    if (index < mFireParticles.size() && mFireParticles[index]) mFireParticles[index]->SetPaused(paused);
}

// Sends a fireball from the figure for the given time, at a speed of one board length per second,
// and clears it up in stages: emission stops at 1 s, the system is killed at 1.5 s and its clip
// goes at 2 s.
void TrapMiniGame::LaunchFireball(const TrapFireEmitter& emitter, int dx, int dy, float seconds) {
    const TesmiVector2 start = CellToScene(emitter.x, emitter.y);
    const SystemPtr system = SpawnParticle("PARTICLE_TRAP_FIRE_FIGURE", start.x, start.y, true);
    const boost::shared_ptr<Clip> blocks = BoardBlocksClip();
    const boost::shared_ptr<Clip> clip = MakeClip("", mScreenScene);
    if (system) clip->SetContent(boost::make_shared<TParticleControler>(system, false));
    const TesmiVector2 at = CellToPosition(emitter.x, emitter.y);
    clip->SetTranslation(at.x, at.y);
    blocks->AddChild(clip);
    MoveTransform(clip, static_cast<float>(dx) * mBoardSize, static_cast<float>(dy) * mBoardSize, seconds, 0, false);
    const std::size_t index = static_cast<std::size_t>(&emitter - mBoard.Emitters().data());
    // Taken now, so that the delayed call resumes this emitter's fire even if the list has changed
    // by then.
    const SystemPtr fire = index < mFireParticles.size() ? mFireParticles[index] : SystemPtr();
    CallLater(
        [system, fire] {
            if (system) system->StopEmission();
            if (fire) fire->SetPaused(false);
        },
        1.0f);
    const boost::shared_ptr<FLARN::flarnParticleManager> manager = GetParticleManager();
    // Half a second after emission stops, which leaves the particles already in the air time to be
    // seen.
    CallLater([manager, system] { if (system && manager) manager->KillPS(system); }, 1.5f);
    // A weak pointer, so that the waiting call does not keep the blocks alive after their scene
    // has gone.
    const boost::weak_ptr<Clip> weakBlocks = blocks;
    CallLater([weakBlocks, clip] {
        if (const boost::shared_ptr<Clip> parent = weakBlocks.lock()) parent->RemoveChild(clip);
    }, 2.0f);
}

// Fades a piece out and frees its cell at the same moment. Returns false, with nothing changed,
// when no piece is there or its content is not a picture.
bool TrapMiniGame::FadeOutBlock(int x, int y) {
    if (!mScreenScene || !mScreenScene->IsLoaded()) return false;
    const boost::shared_ptr<Clip> clip = BlockClip(x, y);
    const boost::shared_ptr<TImageExRenderable> image =
        clip ? boost::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent()) : nullptr;
    if (!image) return false;
    // With the name gone the cell's name can be used by another piece, while this clip is still
    // fading.
    clip->SetName("");
    // A copy of the picture takes its place, drawn through a fader that goes
    // from 1 to 0 within half a second.
    const boost::shared_ptr<TImageExRenderable> copy(static_cast<TImageExRenderable*>(image->Clone()));
    const ResourceManager::ImageRes* record = image->GetImage() ? image->GetImage()->GetResourceRecord() : nullptr;
    copy->SetFader(AddImageFader(record ? record->mId : std::string(), 0, kBlockFadeSeconds, 0, 1, 1, nullptr, nullptr));
    clip->SetContent(copy);
    return true;
}

void TrapMiniGame::RemoveBolt(int x, int y) {
    // Named when it was made: the pylons' distances are gone by now.
    const auto bolt = mBoltNames.find({x, y});
    if (bolt == mBoltNames.end() || !mScreenScene) return;
    mScreenScene->RemoveClip(std::string(kEffects) + "." + bolt->second);
}

void TrapMiniGame::ShakeBoard() {
    // The arrows lie outside the trembling part of the scene, so they need their own shake. Both
    // start together and run on the same timing, which keeps the arrows on the heroine and clears
    // the shared flag at the same time.
    Tremble("_root.tremble", 0);
    Tremble("_root.Arrows", 0);
}

void TrapMiniGame::ShowDestroyEffect(int x, int y) {
    const TesmiVector2 at = CellToScene(x, y);
    SpawnParticle("PARTICLE_TRAP_STATUE_DESTROY", at.x, at.y, true);
}

void TrapMiniGame::CrystalBarrierBroken() {
    // The tutorial's third step waits for the crystals to break in its second stage; in other
    // stages or runs nothing follows.
    if (IsTutorialRun() && mStage == 2) TutorialStep(3);
}

}  // namespace Tesmi
