/*
 * Keeps and draws the list of objects to find and counts the finds. A matching item taken from the
 * player's hand first pulses, then flies to its line, and is counted when it lands; the last
 * landing calls Finish, which stops the timer and runs the completion callback. Layout places the
 * columns, and drawing and flights share its measures and the position remembered by the last
 * draw. Callbacks may drop or empty the list while it is running, so methods hold a handle to it
 * and work on copies. Saving keeps one shared list even when several holders store it.
 */
#include "scenegraph/SaveArchive.h"
#include "game/HiddenObjectsList.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "animation/cBezierPath.h"
#include "core/ShownTextLog.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/Item.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/Font.h"
#include "graphics/GuiGraphics.h"
#include "platform/CRuntime.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"

// Export lets Boost save and restore these types through a pointer to their base class. It takes
// effect for archives already included, which is why the archive header comes first.
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::HiddenObjectsList)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::HiddenObjectsListView)

namespace Tesmi {

// The font is shared by all lists; without one, text measures zero and no names are written.
Font* HiddenObjectsList::sFont = nullptr;
Image* HiddenObjectsList::sDoneMarkImage = nullptr;
// The area, in game units, within which Layout centres and spreads the entries.
int HiddenObjectsList::sAreaWidth = 710;
int HiddenObjectsList::sAreaHeight = 50;
// Used by ReadableOnBar only while the flag below is set.
Color HiddenObjectsList::sBarColor{};
bool HiddenObjectsList::sHasBarColor = false;

namespace {

// The localised text of the id; the id itself when there is none.
std::wstring LocalText(const std::string& id)
{
    std::wstring text;
    const auto* app = dynamic_cast<TesmiAppBase*>(System::GetApplication().get());
    const bool known = app && app->TryGetText(id, text);
    if (!known)
        text = ToWString(id);
    ShownTextLog::Note(id, text, known);
    return text;
}

// Zero without a font, so layout and flight targets can be worked out all the same.
float FontHeight(const Font* font) { return font ? font->GetHeight() : 0.0f; }

float TextWidth(const Font* font, const std::wstring& text)
{
    float width = 0;
    if (font) {
        for (const wchar_t c : text)
            width += font->CharWidth(c);
    }
    return width;
}

float Distance(const TesmiVector2& a, const TesmiVector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The relative luminance of a colour (sRGB), 0 for black to 1 for white.
double Luminance(const Color& c)
{
    // Colour values are stored gamma-coded and must be made linear before they can be weighted and
    // added: 128 becomes about 0.216, not 0.5. The clamp keeps odd values within the formula's
    // range.
    const auto channel = [](int value) {
        const double v = std::clamp(value, 0, 255) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.mRed) + 0.7152 * channel(c.mGreen) + 0.0722 * channel(c.mBlue);
}

// The WCAG contrast ratio, the same whichever colour comes first: 1 for equal colours, and (1 +
// 0.05) / (0 + 0.05) = 21 for black against white.
double Contrast(const Color& a, const Color& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// One function both writes and reads an entry, so the order of the fields is the saved format. The
// same holds for the two records below.
template <class Archive>
void HiddenObjectsList::sHiddenType::serialize(Archive& ar, unsigned int)
{
    ar& mName& mKey& mTotal& mFound& mText;
}

template <class Archive>
void HiddenObjectsList::sFloatingItem::serialize(Archive& ar, unsigned int)
{
    ar& mItem& mTarget& mFlightScale;
}

template <class Archive>
void HiddenObjectsList::sSizingItem::serialize(Archive& ar, unsigned int)
{
    ar& mItem& mTime& mIndex;
}

// Lists are to be made here rather than by the constructor, since the weak reference to itself set
// below is what keeps a list alive during its own callbacks.
std::shared_ptr<HiddenObjectsList> HiddenObjectsList::Create(const std::shared_ptr<TakeUseGamesBase>& owner,
                                                             const char* name)
{
    if (!owner)
        return nullptr;
    auto list = std::make_shared<HiddenObjectsList>(name ? name : "");
    list->mOwner = HotSpotOwner(owner);
    list->mSelf = list;
    owner->AddHiddenObjectsList(list);
    return list;
}

HiddenObjectsList::HiddenObjectsList(std::string name) : mName(std::move(name)) {}

HiddenObjectsList::~HiddenObjectsList()
{
    // A list dropped in the middle of a search still stops its timer and reports an unfinished
    // result. Its self reference has expired by now, so Finish runs without a keeping handle.
    if (mRunning)
        Finish(false);
    // The registry's entry of this list has expired by now: adding nothing
    // drops every expired entry.
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock())
        owner->AddHiddenObjectsList(std::weak_ptr<HiddenObjectsList>());
}

void HiddenObjectsList::SetDoneMarkImage(const char* imageId)
{
    // Cleared first, so a null id, or no resource manager, leaves lists without a mark instead of
    // with the old one.
    sDoneMarkImage = nullptr;
    if (imageId == nullptr)
        return;
    if (const std::shared_ptr<ResourceManager> resources = System::GetResourceManager())
        sDoneMarkImage = resources->GetImage(imageId);
}

void HiddenObjectsList::SetRowsPerColumn(int rows)
{
    // Rows are divided by: fewer than one row counts as one.
    mRowsPerColumn = std::max(rows, 1);
}

// Keeps the wanted colour if it stands out enough from the bar, otherwise takes black or white,
// whichever contrasts more, with the same alpha. On a bar of grey 128 black reaches about 5.3 and
// white about 3.9, so black is used.
Color HiddenObjectsList::ReadableOnBar(const Color& wanted)
{
    // The least contrast WCAG asks for normal-sized text.
    constexpr double kReadable = 4.5;
    if (!sHasBarColor || Contrast(wanted, sBarColor) >= kReadable)
        return wanted;
    const Color black(0, 0, 0, wanted.mAlpha), white(255, 255, 255, wanted.mAlpha);
    return Contrast(black, sBarColor) >= Contrast(white, sBarColor) ? black : white;
}

// ---------------------------------------------------------------- filling

void HiddenObjectsList::AddEntry(const std::string& textId, const std::string& key, int count)
{
    // Makes a line of its own even if the same text is already listed, unlike AddItem. The count
    // goes into the entry and into the number still to find, which Finish depends on.
    sHiddenType entry;
    entry.mName = LocalText(textId);
    entry.mKey = key;
    entry.mTotal = count;
    mHiddenTypes.push_back(entry);
    mRemaining += count;
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock())
        owner->AddHiddenObjectsList(mSelf);
}

void HiddenObjectsList::AddItem(const std::string& textId, const std::string& key)
{
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock())
        owner->AddHiddenObjectsList(mSelf);
    // Items are merged by their displayed text, not by their key: three with the same text make
    // one line with a total of 3. The line keeps the first key, and finds are matched by key, so
    // items sharing a text need the same key.
    const std::wstring text = LocalText(textId);
    for (sHiddenType& entry : mHiddenTypes) {
        if (entry.mName == text) {
            ++entry.mTotal;
            ++mRemaining;
            return;
        }
    }
    sHiddenType entry;
    entry.mName = text;
    entry.mKey = key;
    entry.mTotal = 1;
    mHiddenTypes.push_back(entry);
    ++mRemaining;
}

int HiddenObjectsList::GetColumnCount() const
{
    const int rows = std::max(mRowsPerColumn, 1);
    // Rounds up: 12 entries in 5 rows give (12 + 4) / 5 = 3 columns; an empty list gives 0.
    return (int(mHiddenTypes.size()) + rows - 1) / rows;
}

// The width of the column's widest entry, cut to whole units, or -1 for a column without entries.
int HiddenObjectsList::GetColumnWidth(int column) const
{
    const int rows = std::max(mRowsPerColumn, 1);
    const int n = int(mHiddenTypes.size());
    float widest = -1.0f;
    for (int i = column * rows; i < (column + 1) * rows && i < n; ++i) {
        if (i < 0)
            continue;
        const sHiddenType& entry = mHiddenTypes[std::size_t(i)];
        float width = TextWidth(sFont, entry.mName);
        // The counter is measured with one digit each, whatever it shows.
        if (mShowCounters && entry.mTotal > 1)
            width += TextWidth(sFont, L" 0/0");
        widest = std::max(widest, width);
    }
    return int(widest);
}

// The columns alone, without the gaps between them; users add those themselves.
int HiddenObjectsList::GetTotalWidth() const
{
    int total = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        total += GetColumnWidth(c);
    return total;
}

// To be called once the entries, font and row count are set. It replaces the vertical origin in
// any case, but the horizontal one only for a single column; otherwise that is taken as the margin
// on both sides.
void HiddenObjectsList::Layout()
{
    const int n = int(mHiddenTypes.size());
    const int columns = GetColumnCount();
    const int rows = std::max(mRowsPerColumn, 1);
    if (columns == 1) {
        mColumnSpacing = 0;
        // A single column is centred: 210 wide in an area of 710 starts at 250.
        mOrigin.x = (float(sAreaWidth) - float(GetColumnWidth(0))) * 0.5f;
    } else {
        const int free = int((float(sAreaWidth) - 2 * mOrigin.x) - float(GetTotalWidth()));
        // The free room is shared among the gaps, at least 5 each. With a margin of 15, an area of
        // 710 and columns of 500 in total, 180 is left, which makes 90 for each of two gaps. An
        // empty list divides by -1, and the minimum takes the place of the negative result.
        mColumnSpacing = std::max(free / (columns - 1), 5);
    }
    // Centres the lines in use: 3 lines of 10 in an area of 50 start at 10.
    mOrigin.y = (float(sAreaHeight) - FontHeight(sFont) * float(std::min(n, rows))) * 0.5f;
}

// Measured from the list's own position. Draw and the flights both use it, so items land on the
// column that is drawn.
float HiddenObjectsList::ColumnX(int column) const
{
    float x = mOrigin.x;
    for (int c = 0; c < column; ++c)
        x += float(GetColumnWidth(c) + mColumnSpacing);
    return x;
}

std::wstring HiddenObjectsList::EntryText(const sHiddenType& entry) const
{
    std::wstring text = entry.mName;
    // Single objects get no counter; one found of three reads " 1/3" after the name.
    if (mShowCounters && entry.mTotal > 1)
        text += ToWString(StrFormat(" %d/%d", entry.mFound, entry.mTotal));
    return text;
}

// ---------------------------------------------------------------- running

void HiddenObjectsList::Activate()
{
    // A finished list cannot be started again.
    if (mFinished)
        return;
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    // The scene is bound on the first activation and kept as long as it lives, so entering again
    // does not bind another one.
    if (mBoundScene.expired() && owner) {
        // Without a current sub-location no scene is bound and no click counts.
        if (TakeUseGamesBase::sSubGame* sub = owner->GetCurrentSubGame())
            mBoundScene = sub->mScene;
    }
    mRunning = true;
    if (owner) {
        owner->PlaySoundByName(kFinishSound, 0, 1.0, false, -1.0f, false);
        // Finish stops the timer under the same name, so the name must not change in between.
        owner->StartTimer(mName);
    }
}

void HiddenObjectsList::Finish(bool completed)
{
    // The completion callback may drop this list (the owner's own list, or a
    // reset of the whole screen): it stays alive until this returns.
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    // The state is settled before the callback, which may ask for it or save the game.
    mRunning = false;
    mFinished = completed;
    mBoundScene.reset();
    if (completed && mOnComplete) {
        if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock())
            owner->SetHasHOList(false);
        // The callback may clear the member, for instance through ClearRecords, and a function
        // must not be destroyed while it runs. The copy prevents that.
        const Callback onComplete = mOnComplete;
        onComplete();
    }
    // Locked anew, because the callback may have let the owner go.
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock()) {
        if (completed)
            owner->PlaySoundByName(kStartSound, 0, 1.0, false, -1.0f, false);
        const float seconds = owner->StopTimer(mName);
        GamesBase::StatsTimedResult(completed, seconds);
    }
}

// Takes the item over from the caller: on success the caller's handle is emptied and the result is
// true; otherwise it is left as it was. The find is not counted yet, that happens when the item
// lands.
bool HiddenObjectsList::TryTakeHeldItem(boost::shared_ptr<Item>& held)
{
    if (!mRunning || !held)
        return false;
    const auto found = std::find_if(mHiddenTypes.begin(), mHiddenTypes.end(),
                                    [&](const sHiddenType& entry) { return entry.mKey == held->GetType(); });
    if (found == mHiddenTypes.end())
        return false;
    const boost::shared_ptr<Item> item = held;
    // The line is remembered by index, which stays valid when entries are added and their storage
    // moves.
    mSizingItems.push_back({item, 0.0f, std::int32_t(found - mHiddenTypes.begin())});
    item->EnterList();
    item->PlayPickSound();
    item->SetHidden(true);
    // The copy made above keeps the item alive once the caller's handle is let go.
    held.reset();
    // A right find forgives the wrong clicks made so far.
    mMisclicks = 0;
    return true;
}

// Counts a find at once, with no pulse or flight, on the first line with the key. For the last one
// it calls the completion callback itself and does not go through Finish.
bool HiddenObjectsList::MarkFound(const std::string& key)
{
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    for (sHiddenType& entry : mHiddenTypes) {
        if (entry.mKey != key)
            continue;
        ++entry.mFound;
        --mRemaining;
        if (mRemaining == 0 && mOnComplete) {
            const Callback onComplete = mOnComplete;
            onComplete();
        }
        return true;
    }
    return false;
}

void HiddenObjectsList::ClearRecords()
{
    mHiddenTypes.clear();
    mFloatingItems.clear();
    mSizingItems.clear();
    mOnComplete.clear();
    // Tells an Update in progress that its records are gone, so it leaves its loop.
    ++mGeneration;
}

void HiddenObjectsList::Update(float seconds)
{
    const std::shared_ptr<HiddenObjectsList> keep = mSelf.lock();
    // While the screen is paused, pulses, flights and the click timer all stand still.
    if (const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock(); owner && owner->IsPaused())
        return;
    mClickTimer += seconds;
    const float ascent = sFont ? sFont->GetAscent() - sFont->GetAscentPadding() : 0.0f;
    // The height of the first line's text baseline within the list, worked out as in Draw.
    const int baseline = int(ascent + mOrigin.y);
    const int rows = std::max(mRowsPerColumn, 1);

    // The index moves on only when a record stays; after a removal the next record has slid into
    // its place.
    for (std::size_t i = 0; i < mSizingItems.size();) {
        sSizingItem& sizing = mSizingItems[i];
        sizing.mTime += seconds;
        const float t = std::min(sizing.mTime, kPulseTime);
        const boost::shared_ptr<Item> item = sizing.mItem;
        if (!item) {
            mSizingItems.erase(mSizingItems.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A swell along half a sine wave: scale 1 at the start, 1.3 at one second and about 1
        // again at two, as far as the pulse time lets it run.
        item->mScale = 1.0f + 0.3f * std::sin(t * 0.5f * 3.14f);
        if (sizing.mTime < kPulseTime) {
            ++i;
            continue;
        }
        const int column = sizing.mIndex / rows;
        const int row = sizing.mIndex % rows;
        // Relative to the list; the flight adds the list's position anew in each update and so
        // follows a list that moves. With 5 rows, index 7 aims at column 1, row 2, 10 units in
        // from its left edge.
        const TesmiVector2 target(ColumnX(column) + 10.0f, FontHeight(sFont) * float(row) + float(baseline));
        // The reference to the record is invalid from here on, so the target and the item were
        // taken from it first.
        mSizingItems.erase(mSizingItems.begin() + std::ptrdiff_t(i));
        // The flight keeps the window position the list gave the item.
        item->ApplyStateImage(Item::kOnCursor, false);
        item->StartFloatingEffect();
        // The flight loop below comes after this one, so the item starts moving in the same
        // update.
        mFloatingItems.push_back({item, target, 1.0f});
    }

    // Finish can run a callback that clears the records. The changed number then ends the loop
    // before it touches them again.
    const unsigned generation = mGeneration;
    for (std::size_t i = 0; i < mFloatingItems.size() && generation == mGeneration;) {
        sFloatingItem& flying = mFloatingItems[i];
        const boost::shared_ptr<Item> item = flying.mItem;
        if (!item) {
            mFloatingItems.erase(mFloatingItems.begin() + std::ptrdiff_t(i));
            continue;
        }
        const TesmiVector2 goal(flying.mTarget.x + mPosition.x, flying.mTarget.y + mPosition.y);
        // A speed of 800 units a second: an update of 0.016 seconds moves 12.8.
        float step = (seconds / 0.01f) * 8.0f;
        const TesmiVector2 at = item->GetTranslationAbsolute();
        const TesmiVector2 d(goal.x - at.x, goal.y - at.y);
        const float dist = std::hypot(d.x, d.y);

        const float diagonal = std::hypot(float(item->mWidth), float(item->mHeight));
        // Items with a diagonal above 150 shrink towards that size, by 0.02 in each update
        // whatever its length. A diagonal of 300 goes down to about half scale in some 25 updates.
        if (diagonal > 150.0f && 150.0f / diagonal < flying.mFlightScale) {
            flying.mFlightScale -= 0.02f;
            item->mScale = flying.mFlightScale;
        }
        // Slows down over the last 100 units, to half speed at 50. The minimum of 1 makes sure the
        // item arrives instead of creeping ever closer.
        if (dist < 100.0f)
            step = std::max(step * dist / 100.0f, 1.0f);
        // An item closer than its step has landed. This also covers a distance of zero, so the
        // division below does not meet it.
        if (step <= dist) {
            // The way to go is measured in absolute coordinates but added to the item's local
            // position, which is what SetItemPosition takes.
            const TesmiVector2 local = item->mTransform->GetTranslation();
            item->SetItemPosition(local.x + d.x / dist * step, local.y + d.y / dist * step);
            ++i;
            continue;
        }
        item->StopEffect();
        for (sHiddenType& entry : mHiddenTypes) {
            if (entry.mKey == item->GetType()) {
                ++entry.mFound;
                --mRemaining;
            }
        }
        // Removed before Finish is called, whose callback may save or clear the records.
        mFloatingItems.erase(mFloatingItems.begin() + std::ptrdiff_t(i));
        if (mRemaining == 0)
            Finish(true);
    }
}

// ---------------------------------------------------------------- misclicks

void HiddenObjectsList::OnSceneClick()
{
    if (!mRunning || !mActive)
        return;
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner)
        return;
    const TakeUseGamesBase::sSubGame* sub = owner->GetCurrentSubGame();
    const boost::shared_ptr<Scene> bound = mBoundScene.lock();
    // Clicks in other scenes are ignored, as are those made while no scene is bound.
    if (sub == nullptr || !bound || bound != sub->mScene)
        return;
    const float t = mClickTimer;
    mClickTimer = 0;
    // A click after a long pause only opens a new series and is not counted itself. The penalty
    // thus needs kMisclicksForPenalty further clicks, each within the window of the one before.
    if (t > kMisclickWindow) {
        mMisclicks = 0;
        return;
    }
    if (++mMisclicks < kMisclicksForPenalty)
        return;
    mMisclicks = 0;
    StartPenalty();
}

// Carries the cursor off along a random curve. Its end is chosen first, then two control points in
// the box between start and end.
void HiddenObjectsList::StartPenalty()
{
    const std::shared_ptr<TakeUseGamesBase> owner = mOwner.Lock();
    if (!owner)
        return;
    TesmiVector2 p0;
    GamesBase::GetCursorPosition(p0);
    // A distance from 220 to 290 in steps of 10, drawn separately for each axis.
    const float a = float((Platform::CrtRand() % 8) * 10 + 220);
    const float b = float((Platform::CrtRand() % 8) * 10 + 220);
    // Moves towards the far side of a 1024 by 768 screen, so the end stays on it: from x = 100 to
    // between 320 and 390, from x = 900 to between 610 and 680.
    const TesmiVector2 p3(p0.x < 512 ? p0.x + a : p0.x - a, p0.y < 384 ? p0.y + b : p0.y - b);

    const float x0 = std::min(p0.x, p3.x);
    const float y0 = std::min(p0.y, p3.y);
    const float w = std::fabs(p3.x - p0.x);
    const float h = std::fabs(p3.y - p0.y);
    // Picks a point on a grid of 100 steps along each side of the box.
    const auto draw = [&] {
        const float x = float(Platform::CrtRand() % 100) * w / 100.0f + x0;
        const float y = float(Platform::CrtRand() % 100) * h / 100.0f + y0;
        return TesmiVector2(x, y);
    };
    // The box is at least 220 pixels each way, so far points are plentiful.
    TesmiVector2 c1 = draw();
    // Drawn again until it lies at least 20 from both ends; the second point must also keep that
    // distance from the first. This keeps the curve's points from falling together.
    while (Distance(c1, p0) < 20.0f || Distance(c1, p3) < 20.0f)
        c1 = draw();
    TesmiVector2 c2 = draw();
    while (Distance(c2, p0) < 20.0f || Distance(c2, p3) < 20.0f || Distance(c2, c1) < 20.0f)
        c2 = draw();

    const boost::shared_ptr<cBezierPath> path = boost::make_shared<cBezierPath>();
    // The order matters: start, the two control points, end.
    path->AddPoint(p0);
    path->AddPoint(c1);
    path->AddPoint(c2);
    path->AddPoint(p3);
    owner->StartCursorMove(path, 1.0f);
    owner->PlaySoundByName(kPenaltySound, 0, 1.0, false, -1.0f, false);
}

// ---------------------------------------------------------------- drawing

void HiddenObjectsList::Draw(Graphics* g, const TesmiTransform2D* matrix)
{
    // Draws the lines while the list is active and running, and the items on their way in any
    // case.
    GuiGraphics* gui = GetGuiGraphics(g);
    if (gui == nullptr)
        return;
    if (mActive && mRunning) {
        // The shown text is rebuilt in each draw, so a counter follows the finds and the mark
        // below is as wide as the text.
        for (sHiddenType& entry : mHiddenTypes)
            entry.mText = EntryText(entry);
        // Tinting, colour and font are put back after the list for whatever is drawn next.
        const bool tint = gui->GetTintImages();
        const Color colour = gui->GetColor();
        Font* const font = gui->GetFont();
        gui->SetTintImages(true);
        gui->SetColor(Color(0, 0, 0, 96));
        gui->SetFont(sFont);
        // Kept for the flights and for the tutorial's positions. Without a matrix the last
        // position stands.
        if (matrix)
            mPosition = matrix->GetTranslation();

        const int n = int(mHiddenTypes.size());
        const int rows = std::max(mRowsPerColumn, 1);
        const int columns = GetColumnCount();
        const float lineHeight = FontHeight(sFont);
        if (mShowBackground) {
            // The panel takes in the margin on both sides, the columns and the gaps between them.
            gui->FillRect(mPosition.x, mPosition.y,
                          2 * mOrigin.x + float(GetTotalWidth()) + float((columns - 1) * mColumnSpacing),
                          2 * mOrigin.y + lineHeight * float(std::min(n, rows)));
        }
        // Without a font there is nothing to write with.
        if (sFont) {
            const float baseline = mPosition.y + mOrigin.y + sFont->GetAscent() - sFont->GetAscentPadding();
            for (int i = 0; i < n; ++i) {
                const sHiddenType& entry = mHiddenTypes[std::size_t(i)];
                const float x = mPosition.x + ColumnX(i / rows);
                const float y = baseline + lineHeight * float(i % rows);
                const bool complete = entry.IsComplete();
                // The chosen colour is checked against the bar, so the text stays legible
                // whichever colour was set.
                gui->SetColor(ReadableOnBar(complete && mUseFoundColor ? mFoundColor : mTextColor));
                gui->DrawString(entry.mText, x, y, -1, nullptr);
                if (complete && mDoneMark && sDoneMarkImage) {
                    gui->SetColor(Color(255, 255, 255, 255));
                    // Stretched to the width of the text, with its top 12 above the baseline so
                    // that it crosses the letters.
                    gui->DrawImageStretched(sDoneMarkImage, x, y - 12, sFont->StringWidth(entry.mText),
                                            GetImageHeight(sDoneMarkImage));
                }
            }
        }
        gui->SetColor(colour);
        gui->SetTintImages(tint);
        gui->SetFont(font);
    }
    // Found items are drawn above the list, even while it is hidden.
    const std::vector<sSizingItem> sizing = mSizingItems;
    for (const sSizingItem& record : sizing) {
        if (record.mItem)
            record.mItem->DrawInContainer(gui);
    }
    // A copy, as for the pulsing items above: drawing an item cannot upset the loop if the records
    // change.
    const std::vector<sFloatingItem> floating = mFloatingItems;
    for (const sFloatingItem& record : floating) {
        if (record.mItem)
            record.mItem->DrawInContainer(gui);
    }
}

// ---------------------------------------------------------------- saved record

namespace {

// A deleter that holds another owner of the list and lets it go when called.
// Smart pointers keep their deleter until the last weak reference goes, and a
// list holds a weak reference to itself.
template <class Owner>
struct LetGo {
    // Mutable because the call operator is const but has to empty it.
    mutable Owner owner;
    void operator()(HiddenObjectsList*) const { owner.reset(); }
};

}  // namespace

void HiddenObjectsList::SaveShared(SaveOArchive& ar, const std::shared_ptr<HiddenObjectsList>& list)
{
    // The archive's pointer keeps the caller's owner alive while it is written.
    const boost::shared_ptr<HiddenObjectsList> stored =
        list ? boost::shared_ptr<HiddenObjectsList>(list.get(), LetGo<std::shared_ptr<HiddenObjectsList>>{list})
             : boost::shared_ptr<HiddenObjectsList>();
    // Boost tracks the object behind the pointer, so a list stored by both the subgame and its
    // view is written once.
    ar << stored;
}

void HiddenObjectsList::LoadShared(SaveIArchive& ar, std::shared_ptr<HiddenObjectsList>& list)
{
    boost::shared_ptr<HiddenObjectsList> stored;
    ar >> stored;
    // The archive's handle becomes a standard one here, shared with earlier readers of the same
    // list.
    list = AdoptRead(stored);
}

std::shared_ptr<HiddenObjectsList> HiddenObjectsList::AdoptRead(const boost::shared_ptr<HiddenObjectsList>& read)
{
    if (!read)
        return nullptr;
    // The subgame and the view may both read the same list. The second reader gets the owner made
    // for the first, so they do not end up with two separate reference counts.
    if (std::shared_ptr<HiddenObjectsList> owner = read->mSelf.lock())
        return owner;
    // The standard owner holds the archive's, so the list lives while either
    // does. The deleter lets go when the last owner goes: the list's own weak
    // self reference keeps the deleter itself alive.
    std::shared_ptr<HiddenObjectsList> owner(read.get(), LetGo<boost::shared_ptr<HiddenObjectsList>>{read});
    // Lets the next reader find this owner.
    read->mSelf = owner;
    return owner;
}

// The order of the values is the saved format and must match load.
void HiddenObjectsList::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TRenderable>(*this);
    ar << mPosition << mOrigin << mHiddenTypes << mFloatingItems << mSizingItems;
    ar << mRemaining << mMisclicks << mRowsPerColumn << mColumnSpacing;
    ar << mDoneMark << mUseFoundColor << mActive << mRunning << mFinished << mShowCounters << mShowBackground;
    // A callback not marked for saving is stored as empty; its owner has to set it again after
    // loading, as HOSubgame does.
    SaveCallback(ar, mOnCompleteSaved ? mOnComplete : Callback());
    ar << mSpareText << mTextColor << mFoundColor << mName;
    mOwner.Save(ar);
    // Null when no owner is left; loading reads the value and leaves ownership to AdoptRead.
    const HiddenObjectsList* self = mSelf.expired() ? nullptr : this;
    ar << self << mClickTimer << mBoundScene;
}

void HiddenObjectsList::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    ar >> mPosition >> mOrigin >> mHiddenTypes >> mFloatingItems >> mSizingItems;
    ar >> mRemaining >> mMisclicks >> mRowsPerColumn >> mColumnSpacing;
    ar >> mDoneMark >> mUseFoundColor >> mActive >> mRunning >> mFinished >> mShowCounters >> mShowBackground;
    LoadCallback(ar, mOnComplete);
    ar >> mSpareText >> mTextColor >> mFoundColor >> mName;
    mOwner.Load(ar);
    // The self reference is the list itself; whoever reads the list owns it.
    HiddenObjectsList* self = nullptr;
    ar >> self >> mClickTimer >> mBoundScene;
    // A stored row count below one would divide by zero.
    mRowsPerColumn = std::max(mRowsPerColumn, 1);
    // The index decides only where the item flies to, so a bad one is sent to the first line; the
    // find itself is counted by key.
    for (sSizingItem& record : mSizingItems) {
        if (record.mIndex < 0 || std::size_t(record.mIndex) >= mHiddenTypes.size())
            record.mIndex = 0;
    }
}

void HiddenObjectsListView::save(SaveOArchive& ar, unsigned int) const
{
    ar << boost::serialization::base_object<TRenderable>(*this);
    // Goes through the shared form so that view and subgame hold the same list again after
    // loading.
    HiddenObjectsList::SaveShared(ar, mList);
}

void HiddenObjectsListView::load(SaveIArchive& ar, unsigned int)
{
    ar >> boost::serialization::base_object<TRenderable>(*this);
    HiddenObjectsList::LoadShared(ar, mList);
}

// HOSubgame::Start hands this member to the HUD as a callback; registering it is what lets such a
// callback be stored in a saved game.
TESMI_REGISTER_CALLBACK(HiddenObjectsList, mSetActive);

}  // namespace Tesmi
