// The hidden-matching board: its placement, the cell centres, the pairs of a
// stage, the cells with their buttons, holes, plates and symbols, and the
// plates opening and closing.
#include <boost/make_shared.hpp>

#include "animation/TFader.h"
#include "core/Random.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/MinigameShuffle.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

// A negative value means the gap has not been worked out yet. GetCellPosition fills it in on its
// first call, and being static it is then shared by later boards.
float HiddenMatchingElements::sGapFactor = -1.0f;

namespace {

// Degrees by which BuildBoard turns the holes and the face image; the plates and symbols are added
// without a turn.
constexpr float kPlateTurn = 45.0f;

}  // namespace

// mScale goes in as well as out: the placement is computed from the value it holds and then
// overwrites it. Run this after mColumns and mRows are set and before any cell position is asked
// for.
void HiddenMatchingElements::ComputeBoardPlacement()
{
    const HiddenMatchingPlacement placement = ComputeHiddenMatchingPlacement(mColumns, mRows, mScale);
    mScale = placement.scale;
    mOriginX = placement.originX;
    mOriginY = placement.originY;
}

// Gives the centre of a cell, not its corner. It relies on the scale and origin stored by
// ComputeBoardPlacement, and the first call also fixes sGapFactor from mScale, so a call made too
// early would keep a wrong gap.
TesmiVector2 HiddenMatchingElements::GetCellPosition(int column, int line)
{
    // The gap keeps the scale of the program run's first board.
    if (sGapFactor < 0)
        sGapFactor = HiddenMatching::kGap * mScale;
    HiddenMatchingPlacement placement;
    placement.scale = mScale;
    placement.originX = mOriginX;
    placement.originY = mOriginY;
    float x = 0, y = 0;
    HiddenMatchingCellCentre(placement, sGapFactor, column, line, x, y);
    return TesmiVector2(x, y);
}

// Packs the column into x and the line into y; PlayPlate casts them back to int. The index is not
// checked here, so the caller must have done so.
TesmiVector2 HiddenMatchingElements::GetElementCell(int index) const
{
    const Element& element = *mElements[static_cast<std::size_t>(index)];
    return TesmiVector2(static_cast<float>(element.column), static_cast<float>(element.line));
}

// Symbols count from 0 but their images from 1, so symbol 0 gives the prefix followed by "1". A
// symbol outside the range gives an empty id.
std::string HiddenMatchingElements::GetSymbolImageId(int symbol)
{
    if (symbol < 0 || symbol >= HiddenMatching::kSymbolCount)
        return std::string();
    return kSymbolImagePrefix + std::to_string(symbol + 1);
}

// Appends one element per drawn symbol, so mElements must be empty beforehand; StartStage calls
// ClearBoard first. The elements have no cell yet, BuildBoard hands those out.
void HiddenMatchingElements::CreatePairs()
{
    const int cells = HiddenMatchingCellCount(mColumns, mRows);
    // An odd cell count leaves one cell over for the face: 13 cells give 6 pairs and a pending
    // face, 12 cells give 6 pairs and none.
    mFacePending = cells % 2 != 0;
    mRemainingPairs = cells / 2;
    for (int symbol : HiddenMatchingPairSymbols(mRemainingPairs, [] {
             return RandomFloat(0, static_cast<float>(HiddenMatching::kSymbolCount));
         })) {
        const auto element = boost::make_shared<Element>();
        element->symbol = symbol;
        mElements.push_back(element);
    }
}

// Deals the elements to the cells in reading order. The position i of an element in mElements is
// also the offset of its button id, which is how ButtonDownId finds the element again.
void HiddenMatchingElements::BuildBoard()
{
    // The shuffle has to come before the buttons are made: reordering mElements afterwards would
    // make the button ids point at the wrong elements.
    if (!mElements.empty())
        RandomShuffle(mElements.begin(), mElements.end());
    const boost::shared_ptr<Clip> board = SceneClip("_root.Board");
    const HiddenMatchingLayout layout = LayOutHiddenMatchingBoard(mColumns, mRows);
    const float side = mCellSize * mScale;
    std::size_t i = 0;
    // The cells line by line; a line never gets more cells than the shape
    // gives it (the odd lines of a one-column board have none).
    for (int line = 0; line <= 2 * mRows - 2; ++line)
        for (int column = 0; column < HiddenMatchingLineCells(mColumns, line); ++column) {
            // The face uses up its cell without advancing i, so the element that would have come
            // here goes to the next cell. Clearing the flag keeps it to one face per board.
            if (mFacePending && layout.hasFace && layout.face == HiddenMatchingCell{column, line}) {
                mFacePending = false;
                const boost::shared_ptr<Clip> face =
                    board ? board->AddNewChildFrom(boost::make_shared<TImageExRenderable>(std::string(kFaceImage)), "")
                          : nullptr;
                if (face) {
                    face->TranslateV(GetCellPosition(column, line));
                    face->ScaleByUniform(mScale);
                    face->RotateDegrees(kPlateTurn);
                }
                continue;
            }
            // Cells beyond the last element stay empty, without hole, plate or button.
            if (i >= mElements.size())
                continue;
            Element& element = *mElements[i];
            element.line = line;
            element.column = column;
            element.matched = false;
            const TesmiVector2 centre = GetCellPosition(column, line);
            element.button = CreateButton(nullptr, L"", nullptr, HiddenMatching::kFirstButtonId + static_cast<int>(i));
            // The hit rectangle starts half a side left of and above the centre: with a centre x
            // of 200 and a side of 80 it runs from 160 to 280 minus 40, that is 240.
            element.button->ResizeWithHitRect(static_cast<int>(centre.x - 0.5f * side),
                                              static_cast<int>(centre.y - 0.5f * side), static_cast<int>(side),
                                              static_cast<int>(side));
            element.button->SetUseHitMap(true);
            // The button itself is never drawn, the plate clip is what the player sees. It must
            // take hits while hidden, or the board would not react to clicks; OnPairMatched turns
            // that off again.
            element.button->SetVisible(false);
            element.button->SetHitWhenHidden(true);
            element.hole = AddCellClip(kHoleImage, column, line);
            if (element.hole)
                element.hole->RotateDegrees(kPlateTurn);
            element.plate = AddCellClip(kPlateImage, column, line);
            ++i;
        }
    // A second pass, so the symbols become later children of the board than the holes and plates.
    // They stay hidden until ShowSymbol.
    for (const ElementPtr& element : mElements) {
        element->symbolClip =
            board ? board->AddNewChildFrom(
                        boost::make_shared<TImageExRenderable>(GetSymbolImageId(element->symbol)), "")
                  : nullptr;
        if (!element->symbolClip)
            continue;
        element->symbolClip->TranslateV(GetCellPosition(element->column, element->line));
        element->symbolClip->ScaleByUniform(mScale);
        element->symbolClip->SetVisible(false);
    }
    mFirstChosen = false;
    // Comes last because it moves only the children the board has at this moment; a clip added
    // later would not fall with the others.
    DropBoardIn();
}

boost::shared_ptr<Clip> HiddenMatchingElements::AddCellClip(const std::string& imageId, int column, int line)
{
    const boost::shared_ptr<Clip> board = SceneClip("_root.Board");
    if (!board)
        return nullptr;
    const std::string name = imageId == kPlateImage ? std::to_string(column) + "-" + std::to_string(line) : "";
    const boost::shared_ptr<Clip> clip = board->AddNewChildFrom(boost::make_shared<TImageExRenderable>(imageId), name);
    if (!clip)
        return nullptr;
    clip->TranslateV(GetCellPosition(column, line));
    clip->ScaleByUniform(mScale);
    return clip;
}

// The widget is struck from the owned ones before its parent removes it. The element keeps its own
// pointer to it, which is why the raw pointer can still be used for both calls.
void HiddenMatchingElements::DropButton(Element& element)
{
    if (!element.button)
        return;
    ForgetOwnedWidget(element.button.get());
    if (element.button->GetParent())
        element.button->GetParent()->RemoveWidget(element.button.get());
}

// The buttons are reached through mElements, so they must be dropped before the list is emptied.
void HiddenMatchingElements::ClearBoard()
{
    for (const ElementPtr& element : mElements)
        DropButton(*element);
    mElements.clear();
    if (const boost::shared_ptr<Clip> board = SceneClip("_root.Board"))
        board->Clear();
}

// Null when no clip has that name or when its content is not a TImageExRenderable.
boost::shared_ptr<TImageExRenderable> HiddenMatchingElements::FindPlate(int column, int line) const
{
    const boost::shared_ptr<Clip> plate =
        SceneClip("_root.Board." + std::to_string(column) + "-" + std::to_string(line));
    return plate ? boost::dynamic_pointer_cast<TImageExRenderable>(plate->GetContent()) : nullptr;
}

// Forwards opens the plate, reversed closes it. False means that nothing was played, because the
// index is out of range or the plate was not found.
bool HiddenMatchingElements::PlayPlate(int index, bool reverse)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return false;
    const TesmiVector2 cell = GetElementCell(index);
    const boost::shared_ptr<TImageExRenderable> plate =
        FindPlate(static_cast<int>(cell.x), static_cast<int>(cell.y));
    if (!plate)
        return false;
    plate->SetReversed(reverse);
    plate->PlayFromStart();
    return true;
}

void HiddenMatchingElements::RevealElement(int index, bool sound)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return;
    PlayPlate(index, false);
    const ElementPtr element = mElements[static_cast<std::size_t>(index)];
    // The delayed call holds the element itself rather than its index, so it stays valid and means
    // the same element even if the board has been cleared or rebuilt by then.
    CallLater([this, element] { ShowSymbol(element); }, kSymbolDelay);
    if (sound)
        PlaySoundByName(kRevealSound, 0, 1.0, false, -1, false);
}

void HiddenMatchingElements::ShowSymbol(const ElementPtr& element)
{
    if (!element || !element->symbolClip)
        return;
    // Fades in over 0.3 s; HideElement passes its 0.4 s in the next argument instead, to fade out.
    // The new content is set before the clip becomes visible, so the full image does not flash up
    // first.
    const boost::shared_ptr<TFader> fader =
        AddImageFader(GetSymbolImageId(element->symbol), 0.3f, 0, 0, 1.0f, 1.0f, nullptr, nullptr);
    element->symbolClip->SetContentFrom(boost::make_shared<TImageExRenderable>(fader));
    element->symbolClip->SetVisible(true);
}

// Undoes RevealElement: the plate runs backwards while the symbol fades out. The symbol clip is
// not hidden, its content has merely faded, and the next ShowSymbol replaces that content.
void HiddenMatchingElements::HideElement(int index)
{
    if (index < 0 || index >= static_cast<int>(mElements.size()))
        return;
    PlayPlate(index, true);
    const Element& element = *mElements[static_cast<std::size_t>(index)];
    if (element.symbolClip) {
        const boost::shared_ptr<TFader> fader =
            AddImageFader(GetSymbolImageId(element.symbol), 0, 0.4f, 0, 1.0f, 1.0f, nullptr, nullptr);
        element.symbolClip->SetContentFrom(boost::make_shared<TImageExRenderable>(fader));
    }
    PlaySoundByName(kHideSound, 0, 1.0, false, -1, false);
}

}  // namespace Tesmi
