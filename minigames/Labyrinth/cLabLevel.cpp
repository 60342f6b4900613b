/*
 * Keeps the labyrinth's grids and answers questions about them: walls, keys and arrows per
 * half-cell, one tile per cell. A level comes in through LoadLevelFile or SetLevel, which rebuild
 * the grids with Resize and then fill them, so anything laid or walked before is gone. SetCenter
 * fixes the origin in pixels that SetCursor, HalfCellCentre and the key effects measure from.
 * SetCursor must run before Click, which acts on the stored half-cell.
 */
#include "minigames/Labyrinth/cLabLevel.h"

#include <algorithm>

#include "minigames/LevelReadError.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "resources/PakFileApi.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

// A level file is at most 24 + 8 x 64 x 64 bytes; reading stops one chunk
// beyond, which the length check then refuses.
constexpr std::size_t kLargestFile = std::size_t(kLabHeaderBytes) + 8u * kLabMaxCells * kLabMaxCells;

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::uint8_t chunk[4096];
    for (;;) {
        const std::size_t read = p_fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + read);
        // Eight full chunks make 32768 bytes, still within the limit of 32792, so a ninth is read;
        // 36864 then ends the loop. A short read ends it earlier.
        if (read < sizeof chunk || bytes.size() > kLargestFile)
            break;
    }
    p_fclose(file);
    return true;
}

}  // namespace

cLabLevel::cLabLevel(ParticlesSpawner* spawner) : mSpawner(spawner)
{
    // The start has to be set before Resize, which places the new character on it.
    mData.startX = 2;
    mData.startY = 1;
    mData.exitX = 1;
    mData.exitY = 31;
    Resize(12, 9);
    mInputEnabled = true;
    mResetTimer = -1;
}

cLabLevel::~cLabLevel() = default;

void cLabLevel::FreeGrids()
{
    mData.walls.clear();
    mData.keys.clear();
    mTiles.clear();
    mCharacter.reset();
    mArrows.clear();
}

// Builds empty grids and a new character on mData's start. A cell has four half-cells, so 12 x 9
// gives 108 tiles but 432 entries for walls, keys and arrows. The callbacks are bound again each
// time because the old character is destroyed, and a running hint goes because its path belongs to
// the old grid.
void cLabLevel::Resize(int w, int h)
{
    FreeGrids();
    mHint.reset();
    mData.w = w;
    mData.h = h;
    mAtExit = false;
    mArrows.assign(std::size_t(4 * w * h), nullptr);
    mCharacter.reset(new cLabCharacter(this, mData.startX, mData.startY));
    mCharacter->badMoveCallback = [this] { OnBadMove(); };
    mCharacter->pathDoneCallback = [this] { OnWalkBackDone(); };
    mTiles.assign(std::size_t(w * h), 0);
    mData.walls.assign(std::size_t(4 * w * h), 0);
    mData.keys.assign(std::size_t(4 * w * h), 0);
}

void cLabLevel::SetTileImage(Image* image)
{
    mTileRenderable = std::make_shared<TImageExRenderable>(image);
    mCellWidth = kCellSize;
    mCellHeight = kCellSize;
    mTotalWidth = kCellSize * mData.w;
    mTotalHeight = kCellSize * mData.h;
}

bool cLabLevel::LoadLevelFile(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    // Parsed into a local, so mData changes only once the whole file has been accepted.
    LabLevelData data;
    const bool read = ReadLevelCatching(path, [&] {
        std::string error;
        if (!ParseLabLevelFile(bytes, data, error))
            RaiseLevelError("%s", error.c_str());
    });
    if (read)
        SetLevel(data);
    return read;
}

// The order matters: start and exit go in before Resize, which reads the start, while walls and
// keys follow it because it zeroes them. The tiles come from the finished mData.
void cLabLevel::SetLevel(const LabLevelData& data)
{
    mData.startX = data.startX;
    mData.startY = data.startY;
    mData.exitX = data.exitX;
    mData.exitY = data.exitY;
    Resize(data.w, data.h);
    mData.walls = data.walls;
    mData.keys = data.keys;
    mKeysTotal = mKeysLeft = mData.KeyCount();
    RespawnKeys(false);
    ComputeTiles();
    // The size follows the file at once once the tile set has given the cells.
    if (mCellWidth > 0) {
        mTotalWidth = mCellWidth * mData.w;
        mTotalHeight = mCellHeight * mData.h;
    }
}

void cLabLevel::ComputeTiles()
{
    for (int cy = 0; cy < mData.h; ++cy)
        for (int cx = 0; cx < mData.w; ++cx)
            mTiles[std::size_t(mData.w * cy + cx)] = std::uint8_t(TileIndex(cx, cy));
}

int cLabLevel::TileIndex(int cx, int cy) const
{
    return LabTileIndex(mData, cx, cy);
}

// A 12 x 9 level at 80 pixels is 960 x 720, so the centre (512, 384) puts the origin at (32, 24).
void cLabLevel::SetCenter(int x, int y)
{
    mOriginX = float(x - mTotalWidth / 2);
    mOriginY = float(y - mTotalHeight / 2);
}

void cLabLevel::SetCursor(int x, int y)
{
    // No cell size before the tile set: no half-cell lies under the mouse.
    if (mCellWidth / 2 <= 0 || mCellHeight / 2 <= 0) {
        mCursorX = mCursorY = -1;
        return;
    }
    // With the origin at 32 and cells of 80, x = 150 gives 118 / 40 = 2. Far off the field the
    // index stops at -1 or 2 * w, just past the half-cells, and Click tests it with Inside before
    // use.
    mCursorX = std::clamp(int(float(x) - mOriginX) / (mCellWidth / 2), -1, 2 * mData.w);
    mCursorY = std::clamp(int(float(y) - mOriginY) / (mCellHeight / 2), -1, 2 * mData.h);
}

bool cLabLevel::HasKey(int x, int y) const
{
    return mData.Inside(x, y) && (mData.keys[std::size_t(mData.Columns() * y + x)] & 1) != 0;
}

std::shared_ptr<cLabArrow> cLabLevel::GetArrow(int x, int y) const
{
    const long index = long(mData.Columns()) * y + x;
    // A negative x needs its own test: with 24 columns, x = -1 and y = 1 would give index 23, an
    // entry of the row above.
    if (x < 0 || y < 0 || index < 0 || index >= long(mArrows.size()))
        return nullptr;
    return mArrows[std::size_t(index)];
}

void cLabLevel::SetArrow(int x, int y, const std::shared_ptr<cLabArrow>& arrow)
{
    const long index = long(mData.Columns()) * y + x;
    if (x >= 0 && y >= 0 && index >= 0 && index < long(mArrows.size()))
        mArrows[std::size_t(index)] = arrow;
}

void cLabLevel::ClearArrows()
{
    // The entries are emptied but the array keeps its size, so half-cells can still be indexed,
    // unlike after FreeGrids.
    std::fill(mArrows.begin(), mArrows.end(), nullptr);
}

std::vector<LabArrow> cLabLevel::LaidArrows() const
{
    std::vector<LabArrow> laid;
    for (const std::shared_ptr<cLabArrow>& arrow : mArrows)
        if (arrow)
            laid.push_back({arrow->x, arrow->y, arrow->direction});
    return laid;
}

int cLabLevel::ArrowCount() const
{
    return int(std::count_if(mArrows.begin(), mArrows.end(), [](const std::shared_ptr<cLabArrow>& a) { return a != nullptr; }));
}

// Uses the origin cut to whole pixels: with the origin at 32, column 2 gives 80 + 32 + 20 = 132.
// The result is only as current as the last SetCenter, which Draw calls.
TesmiVector2 cLabLevel::HalfCellCentre(int x, int y) const
{
    return TesmiVector2(float(kHalfCell * x + int(mOriginX) + 20), float(kHalfCell * y + int(mOriginY) + 20));
}

// Searches row by row from the top left; without a key it returns a fixed point.
TesmiVector2 cLabLevel::FirstKeyPoint()
{
    for (int y = 0; y < mData.Rows(); ++y)
        for (int x = 0; x < mData.Columns(); ++x) {
            std::uint8_t& key = mData.keys[std::size_t(mData.Columns() * y + x)];
            if (key & 1) {
                // Bit 1 marks the place, so RespawnKeys can bring the key back after ClearKey.
                key |= 2;
                return HalfCellCentre(x, y);
            }
        }
    return TesmiVector2(512, 384);
}

// Takes only bit 0: a key byte of 3 becomes 2, so HasKey says no while RespawnKeys still finds the
// place and makes it 3 again.
void cLabLevel::ClearKey(int x, int y)
{
    if (mData.Inside(x, y))
        mData.keys[std::size_t(mData.Columns() * y + x)] &= std::uint8_t(~1u);
}

// Sets both bits wherever either is set. The count of keys left is not touched here, so the caller
// has to restore it. The effects play for keys that were never taken, too.
void cLabLevel::RespawnKeys(bool withEffects)
{
    for (int y = 0; y < mData.Rows(); ++y)
        for (int x = 0; x < mData.Columns(); ++x) {
            std::uint8_t& key = mData.keys[std::size_t(mData.Columns() * y + x)];
            if (!(key & 3))
                continue;
            key |= 3;
            if (withEffects) {
                SpawnParticle(kKeySpawnParticle, kHalfCell * x + int(mOriginX) + 18, kHalfCell * y + int(mOriginY) + 20);
                PlaySound(kKeySpawnSound);
            }
        }
}

// The button number is ignored. Input is off from the start of a run until the walk back is done,
// so arrows cannot change under the walking character.
void cLabLevel::Click(int)
{
    if (!mInputEnabled || !mData.Inside(mCursorX, mCursorY))
        return;
    if (!IsLabArrowPlace(mData.w, mData.h, mCursorX, mCursorY))
        return;
    if (const std::shared_ptr<cLabArrow> arrow = GetArrow(mCursorX, mCursorY)) {
        PlaySound(kArrowTurnSound);
        arrow->Turn();
    } else if (IsFree(mCursorX, mCursorY)) {
        PlaySound(kArrowSetSound);
        SetArrow(mCursorX, mCursorY, std::make_shared<cLabArrow>(mCursorX, this, mCursorY));
    }
}

}  // namespace Tesmi
