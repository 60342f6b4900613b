// The sliding-block board: blocks with their clips and arrow buttons, the
// slide to the first obstacle and the key's way out into the cubby.
#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "animation/flarnParticleSystem.h"
#include "core/LookupLog.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "platform/CRuntime.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"
#include "scenegraph/TWidgetUpdatable.h"

namespace Tesmi {

namespace {

// Keeps one stage's board on screen: blocks with pictures and arrow buttons, drawn after the rules
// in mRules, which decide how far a block slides. A click enters through OnArrowButton; MoveBlock
// lets the rules move the block first, then animates its clip, and mBusy holds back other moves
// until the slide ends. mBlocks, the rules' blocks and the arrow ids share one index. When the key
// block leaves, the owner is told at once and mOnSolved follows after the slide. FlyKeyTo carries
// the key's picture to a given point.
const char* const kArrowImage = "IMAGE_MINIGAME_SLIDERS_ARROW";
const char* const kArrowDownImage = "IMAGE_MINIGAME_SLIDERS_ARROW2";
const char* const kKeyImage = "IMAGE_MINIGAME_SLIDERS_KEY";
constexpr float kKeyScale = 0.8f;
constexpr float kFlightTime = 0.75f;
constexpr float kKeyOnPlaceDelay = 1.55f;

// Clips get their scene weakly, because the scene holds them and a strong pointer back would keep
// both alive. Without a scene the pointer is empty.
boost::weak_ptr<Scene> SceneOf(SlidersMinigame& owner)
{
    Scene* scene = owner.GetScene();
    return scene != nullptr ? boost::weak_ptr<Scene>(scene->GetSharedPtr()) : boost::weak_ptr<Scene>();
}

}  // namespace

SlidersMinigame::SlidersGame::SlidersGame(SlidersMinigame& owner, WidgetContainer* buttonParent, int dimension)
    : mOwner(owner), mButtonParent(buttonParent)
{
    Sliders::InitBoard(mRules, dimension);
    mBoardClip = MakeClip("", SceneOf(owner));
    // Rows and columns count from 1, so cell 1 would be drawn a whole cell away from the corner.
    // Half a drawn cell is taken back here: on a board of 7 that is 448 / 14 = 32.
    const float half = sBoardSize / (2.0f * static_cast<float>(dimension));
    mBoardClip->Translate(-half, -half);
}

// Asks the owner for its scene and its widget list, so the owner has to drop the board while both
// still exist.
SlidersMinigame::SlidersGame::~SlidersGame()
{
    // The hint's arrows leave with the board's stage.
    HideHint();
    // The buttons leave the container they were added to and the screen's
    // list of its widgets before they go.
    for (const Block& block : mBlocks) {
        for (const std::shared_ptr<ButtonWidget>& arrow : {block.minusArrow, block.plusArrow}) {
            if (!arrow)
                continue;
            if (WidgetContainer* parent = arrow->mParent)
                parent->RemoveWidget(arrow.get());
            mOwner.ForgetOwnedWidget(arrow.get());
        }
    }
    if (mBoardClip)
        mBoardClip->Clear();
}

void SlidersMinigame::SlidersGame::SetExit(int row, int column)
{
    Sliders::SetExit(mRules, row, column);
}

std::shared_ptr<ButtonWidget> SlidersMinigame::SlidersGame::MakeArrow(int id, const boost::shared_ptr<Clip>& anchor)
{
    Image* arrow = FindResourceImage(kArrowImage);
    std::shared_ptr<ButtonWidget> button = mOwner.CreateButton(mButtonParent, L"", arrow, id);
    // Seen while its block can slide its way (ShowMovableArrows), and under the pointer.
    button->mUpImage = nullptr;
    button->mOverImage = arrow;
    button->mDownImage = FindResourceImage(kArrowDownImage);
    // The button lives in a std pointer and the widget content takes a boost one. The deleter
    // frees nothing itself; its captured copy keeps the button alive as long as the content holds
    // it.
    const boost::shared_ptr<Widget> widget(button.get(), [button](Widget*) {});
    anchor->SetContent(boost::make_shared<TWidgetUpdatable>(widget));
    return button;
}

// The rules judge the block first. A refused one returns false before a clip or button is made, so
// both lists keep the same index.
bool SlidersMinigame::SlidersGame::AddBlock(int row, int column, int goalRow, int goalColumn, bool horizontal,
                                            int length, bool key)
{
    Sliders::BlockSpec spec;
    spec.row = row;
    spec.column = column;
    spec.goalRow = goalRow;
    spec.goalColumn = goalColumn;
    spec.horizontal = horizontal;
    spec.length = length;
    spec.key = key;
    if (!Sliders::AddBlock(mRules, spec))
        return false;
    const int index = static_cast<int>(mBlocks.size());
    const boost::weak_ptr<Scene> scene = SceneOf(mOwner);
    const float cell = sBoardCellSize;
    // Cells from the middle of the block's first cell to the middle of the block: 0.5 for length
    // 2, 1 for length 3. A block of 3 starting in row 2 is centred on row 3.
    const float halfLength = static_cast<float>(length) / 2.0f - 0.5f;

    Block block;
    block.key = key;
    block.length = length;
    block.horizontal = horizontal;
    block.row = row;
    block.column = column;
    boost::shared_ptr<Clip> blockClip = MakeClip("", scene);
    blockClip->SetFlag253AndColor(true, Color(0, 0, 0, 255));
    block.clip = mBoardClip->AddChild(blockClip);
    block.clip->AddNewChild(
        boost::make_shared<TImageExRenderable>(std::string(length == 2 ? "IMAGE_MINIGAME_SLIDERS_BLOCK_2"
                                                                        : "IMAGE_MINIGAME_SLIDERS_BLOCK_3")),
        "SliderImage");
    if (key) {
        mKeyImage = boost::make_shared<TImageExRenderable>(std::string(kKeyImage));
        boost::shared_ptr<Clip> keyClip = MakeClip("KeyClip", scene);
        keyClip->AddNewChild(mKeyImage, "KeyImage");
        keyClip->SetScaleUniform(kKeyScale);
        mKeyClip = block.clip->AddChild(keyClip);
    }
    // The plus arrow at the end toward increasing row or column.
    boost::shared_ptr<Clip> plusAnchor = block.clip->AddChild(MakeClip("", scene));
    // Arrows are placed for an upright block, and the quarter turn further down carries them along
    // for a horizontal one. With cells of 64 and length 3 they stand at 62 and -64.
    plusAnchor->Translate(0, halfLength * cell + (length == 3 ? -2.0f : 0.0f));
    plusAnchor->SetRotationDegrees(180);
    block.plusArrow = MakeArrow(kPlusArrowBase + index, plusAnchor);
    boost::shared_ptr<Clip> minusAnchor = block.clip->AddChild(MakeClip("Button2Transform", scene));
    minusAnchor->Translate(0, -halfLength * cell);
    block.minusArrow = MakeArrow(kMinusArrowBase + index, minusAnchor);

    if (horizontal) {
        block.clip->Translate(cell * (static_cast<float>(column) + halfLength), cell * static_cast<float>(row));
        block.clip->SetRotationDegrees(90);
    } else {
        block.clip->Translate(cell * static_cast<float>(column), cell * (static_cast<float>(row) + halfLength));
    }
    mBlocks.push_back(block);
    return true;
}

// Has to run after a change of mBusy or of the rules, as the up images do not follow by
// themselves. It scans the rules, where a block has already arrived while its clip is still
// sliding; a busy board therefore shows no arrows.
void SlidersMinigame::SlidersGame::ShowMovableArrows()
{
    Image* arrow = FindResourceImage(kArrowImage);
    const Sliders::Board& rules = mRules;
    const auto cellAt = [&rules](int r, int c) {
        return rules.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    };
    for (std::size_t i = 0; i < mBlocks.size() && i < rules.blocks.size(); ++i) {
        const Sliders::BlockSpec& spec = rules.blocks[i];
        for (const int direction : {-1, 1}) {
            const std::shared_ptr<ButtonWidget>& button = direction < 0 ? mBlocks[i].minusArrow : mBlocks[i].plusArrow;
            if (!button)
                continue;
            const bool movable =
                !mBusy && !button->mDisabled && Sliders::ScanSlide(cellAt, spec.row, spec.column, spec.horizontal, spec.length, direction)
                                  .count > 0;
            button->mUpImage = movable ? arrow : nullptr;
            button->SetNeedsRedraw();
        }
    }
}

void SlidersMinigame::SlidersGame::OnArrowButton(int id)
{
    int index = -1;
    int direction = 0;
    // The quotient tells the two id ranges apart: 1 for minus arrows, 2 for plus arrows. The bases
    // must keep that spacing and the block count must not exceed the minus base, or an index would
    // spill into the next range. Ids of other buttons arrive here too and mostly end in the
    // default.
    switch (id / kMinusArrowBase) {
    case 2:
        index = id - kPlusArrowBase;
        direction = 1;
        break;
    case 1:
        index = id - kMinusArrowBase;
        direction = -1;
        break;
    default:
        return;
    }
    // An id of no block does nothing.
    if (index < 0 || index >= static_cast<int>(mBlocks.size()))
        return;
    MoveBlock(index, direction);
}

void SlidersMinigame::SlidersGame::MoveBlock(int index, int direction)
{
    if (index < 0 || index >= static_cast<int>(mBlocks.size()))
        return;
    // The retry and the end of the slide hold the board weakly: a stage load
    // may replace it before they run.
    const std::weak_ptr<SlidersGame> self = weak_from_this();
    // A click during a slide is put off, not dropped, and tried again until the board is idle.
    if (mBusy) {
        mOwner.CallLater(
            [self, index, direction] {
                if (const std::shared_ptr<SlidersGame> board = self.lock())
                    board->MoveBlock(index, direction);
            },
            kRetryDelay);
        return;
    }
    // The rules jump to the final cell now and the clip catches up. A block that cannot move takes
    // the same path with a count of 0 and a slide of 0 seconds.
    const Sliders::SlideResult slide = Sliders::SlideOnBoard(mRules, index, direction);
    Block& block = mBlocks[static_cast<std::size_t>(index)];
    block.row = mRules.blocks[static_cast<std::size_t>(index)].row;
    block.column = mRules.blocks[static_cast<std::size_t>(index)].column;
    const float speed = sSlidingSpeed;
    int count = slide.count;
    if (slide.keyLeaves) {
        // Through the exit cell and one further, into the cubby.
        count += 2;
        // Disabled arrows stay hidden even when the board is idle again, since ShowMovableArrows
        // tests mDisabled as well.
        for (const Block& each : mBlocks) {
            each.minusArrow->SetDisabled(true);
            each.plusArrow->SetDisabled(true);
        }
        // The stage counts as solved from this move on; its end plays after the slide.
        mOwner.KeepStageSolved();
        if (mOnSolved)
            mOwner.CallLater(mOnSolved, static_cast<float>(count) / speed);
        mOwner.SetResetActive(false);
    }
    const float seconds = static_cast<float>(count) / speed;
    // In the board's own units, before its scale: 64 * 8 = 512 per second. Three cells take 3 / 8
    // = 0.375 seconds and so cover 192, exactly three cells.
    const float velocity = static_cast<float>(direction) * sBoardCellSize * speed;
    mOwner.MoveTransform(block.clip->GetTransform(), block.horizontal ? velocity : 0,
                         block.horizontal ? 0 : velocity, seconds, 0, false);
    // Set before the arrows are refreshed, so that they vanish for the slide. The callback clears
    // it before its own refresh for the same reason.
    mBusy = true;
    ShowMovableArrows();
    mOwner.CallLater(
        [self] {
            if (const std::shared_ptr<SlidersGame> board = self.lock()) {
                board->SetBusy(false);
                board->ShowMovableArrows();
            }
        },
        seconds);
    if (count > 0) {
        if (slide.keyLeaves)
            mOwner.PlaySoundByName("SOUND_SLIDERS_KEYBLOCK_TO_CUBBY", 0, 1.0, true, seconds, true);
        else
            mOwner.PlaySoundByName("SOUND_SLIDERS_MOVING_BLOCK", 0, 1.0, false, -1, false);
    }
}

void SlidersMinigame::SlidersGame::FlyKeyTo(float x, float y)
{
    Scene* scene = mOwner.GetScene();
    if (!mKeyImage || !mKeyClip || scene == nullptr || !scene->GetRoot())
        return;
    const boost::shared_ptr<Clip>& root = scene->GetRoot();
    // A key that flew before is taken away; the first finds none.
    const boost::shared_ptr<Clip> old = [&] {
        const LookupLog::Optional optional;
        return scene->FindClip("_root.FlyingKey");
    }();
    if (old)
        root->RemoveChild(old);
    boost::shared_ptr<Clip> flying = root->AddChild(MakeClipNoScene("FlyingKey"));
    flying->AddNewChild(mKeyImage, "KeyImage");
    // The flying clip hangs from the root, outside the scaled board, so the board's scale is
    // multiplied in: 0.8 on a board of 7, about 0.93 on one of 6.
    const float scale = mKeyClip->GetScale().x * sBoardSize / static_cast<float>(GetDimension()) / sBoardCellSize;
    flying->SetScale(scale, scale);
    const TesmiVector2 from = mKeyClip->GetTranslationAbsolute();
    flying->SetTranslationAbsolute(from.x, from.y);
    // Emptied only after its scale and place were read. The picture lives on in the flying clip,
    // which shares mKeyImage.
    mKeyClip->Clear();

    if (const TGameBaseWidget::SystemPtr effect = mOwner.SpawnParticle("PARTICLE_SLIDERS_KEY_FLYING_1", 0, 0, true)) {
        flying->AddNewChild(boost::make_shared<TParticleControler>(effect, false), "FlyingEffect");
        mOwner.CallLater([effect] { effect->Stop(false); }, kFlightTime);
    }
    const float dx = x - from.x, dy = y - from.y;
    // An arc between two points needs a radius of at least half their distance. This ratio gives
    // about 0.57 of it: 200 for a flight of 350 pixels.
    const float radius = std::sqrt(dx * dx + dy * dy) * 200.0f / 350.0f;
    const auto walker = boost::make_shared<PathWalker>(flying);
    walker->AddCirclePath(CirclePath(kFlightTime, dx, dy, radius, (Platform::CrtRand() & 1) != 0, true));
    StartPathWalker(walker, &mOwner.GetCommandManager(), 0);
    mOwner.PlaySoundByName("SOUND_SLIDERS_KEY_FLYING", 0, 1.0, false, -1, false);
    mOwner.PlaySoundByNameLater(kKeyOnPlaceDelay, "SOUND_SLIDERS_KEY_ON_PLACE", 0, 1.0, false, -1, false);
}

}  // namespace Tesmi
