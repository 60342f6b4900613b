#pragma once
// The arrow labyrinth's play field, a scene content drawn where the screen's
// clip "_root.Lab" stands: a grid of 80-pixel cells whose walls, keys and
// arrows lie on half-cells of 40 pixels, a start, an exit and the character
// that walks by itself over the arrows the player lays. A bad move or the
// exit reached with keys missing walks the character back to the start on
// the corner search's way; the arrows vanish and the keys come back.
//
// The operations are defined by area: cLabLevel.cpp (grids, level file,
// queries, clicks), cLabLevelPlay.cpp (run, reset, update, hint),
// cLabLevelDraw.cpp (drawing), cLabCharacter.cpp (the walker and the arrow)
// and cLabHint.cpp (the hint trail).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "minigames/rules/LabyrinthRules.h"
#include "core/TesmiVector2.h"
#include "scenegraph/TClipContent.h"

namespace FLARN {
class flarnParticleSystem;
}

namespace Tesmi {

class Clip;
class Image;
class TImageExRenderable;
class TLabirynth;
class cLabLevel;

using LabParticle = boost::shared_ptr<FLARN::flarnParticleSystem>;

// Whoever makes the labyrinth's particle effects: the screen.
class ParticlesSpawner {
public:
    virtual ~ParticlesSpawner() = default;
    virtual void SpawnParticles(LabParticle& out, int x, int y, const std::string& id) = 0;
};

// An arrow laid on a half-cell.
class cLabArrow {
public:
    // Points down, or else left, up, right: the first open way.
    cLabArrow(int x, cLabLevel* level, int y);
    // Clockwise to the next open way; kept when none other is open.
    void Turn();
    void Draw(Graphics* g);

    int x = 0, y = 0;
    int direction = kLabDown;
    cLabLevel* level = nullptr;
};

class cLabCharacter {
public:
    using Callback = boost::function<void()>;
    static constexpr float kRunSpeed = 0.99f;   // pixels per 0.01 s
    static constexpr float kBackSpeed = 2.0f;

    cLabCharacter(cLabLevel* level, int x, int y);
    void Update(float seconds);
    bool StartMove(int direction);
    void NextPathStep();
    void FollowPath(const std::shared_ptr<cFinalPath>& path);
    void BadMove();
    void Draw(Graphics* g, int x, int y);
    // Stands on the half-cell, not moving.
    void PlaceAt(int x, int y);

    Callback badMoveCallback;
    Callback pathDoneCallback;
    std::shared_ptr<TImageExRenderable> image;
    cLabLevel* level = nullptr;
    bool moving = false;
    bool stopped = false;
    float posX = 0, posY = 0;
    float velX = 0, velY = 0;
    int targetX = 0, targetY = 0;
    int cellX = 0, cellY = 0;
    int direction = kLabUp;
    std::shared_ptr<cFinalPath> path;
    int pathIndex = 0;
    float walkTime = 0;
    bool followingPath = false;
};

// The hint's trail: a particle emitter running 4 pixels per update along the
// corners of the way to the exit.
class cLabHint {
public:
    static constexpr float kSpeed = 4.0f;

    cLabHint(int x, int y, const std::shared_ptr<cFinalPath>& path);
    void Step();
    void NextStep();
    void SetParticle(const LabParticle& system) { mParticle = system; }
    bool IsFinished() const;
    void Draw(Graphics* g, int x, int y);

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    const LabParticle& GetParticle() const { return mParticle; }

private:
    float mX = 0, mY = 0;
    float mVelX = 0, mVelY = 0;
    int mTargetX = 0, mTargetY = 0;
    int mCellX = 0, mCellY = 0;
    std::shared_ptr<cFinalPath> mPath;
    int mPathIndex = 0;
    LabParticle mParticle;
    bool mFinished = false;
};

class cLabLevel : public TRenderable {
public:
    using Callback = boost::function<void()>;
    static constexpr int kCellSize = 80;
    static constexpr int kHalfCell = 40;
    static constexpr float kResetDelay = 1.0f;
    // A key lying under an arrow is drawn at this size.
    static constexpr float kKeyOnArrowScale = 0.6f;
    static constexpr const char* kCharacterImage = "IMAGE_LAB_CHAR";
    static constexpr const char* kArrowSetSound = "SOUND_LAB_ARROW_SET";
    static constexpr const char* kArrowTurnSound = "SOUND_LAB_ARROW_TURN";
    static constexpr const char* kArrowCollectSound = "SOUND_LAB_ARROW_COLLECT";
    static constexpr const char* kKeySpawnSound = "SOUND_LAB_KEY_SPAWN";
    static constexpr const char* kKeyCollectSound = "SOUND_LAB_KEY_COLLECT";
    static constexpr const char* kBadMoveSound = "SOUND_LAB_BAD_MOVE";
    static constexpr const char* kMovingSound = "SOUND_LAB_MOVING";
    static constexpr const char* kResetSound = "SOUND_LAB_RESET";
    static constexpr const char* kKeySpawnParticle = "PARTICLE_LAB_KEY_SPAWN";
    static constexpr const char* kKeyCollectParticle = "PARTICLE_LAB_KEY_COLLECT";
    static constexpr const char* kArrowDisappearParticle = "PARTICLE_LAB_ARROW_DISAPPEAR";

    explicit cLabLevel(ParticlesSpawner* spawner);
    ~cLabLevel() override;

    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics* g, const TesmiTransform2D* matrix) override;

    // --- Grids, level file and queries (cLabLevel.cpp) ---

    void Resize(int w, int h);
    void FreeGrids();
    void SetTileImage(Image* image);
    // Reads the level file; a file that cannot be opened or is refused leaves
    // the level as it was. False then.
    bool LoadLevelFile(const std::string& path);
    // The level as read, for the labyrinth's own tests and tools.
    void SetLevel(const LabLevelData& data);
    void SetCenter(int x, int y);
    void SetCursor(int x, int y);
    bool IsFree(int x, int y) const { return mData.IsFree(x, y); }
    bool IsOpen(int x, int y, int direction) const { return mData.IsOpen(x, y, direction); }
    int TileIndex(int cx, int cy) const;
    bool HasKey(int x, int y) const;
    std::shared_ptr<cLabArrow> GetArrow(int x, int y) const;
    TesmiVector2 FirstKeyPoint();
    void ClearKey(int x, int y);
    void RespawnKeys(bool withEffects);
    void SetArrow(int x, int y, const std::shared_ptr<cLabArrow>& arrow);
    void ClearArrows();
    void Click(int button);

    // --- Play (cLabLevelPlay.cpp) ---

    void StartRun();
    void Reset();
    // The scene graph's update does nothing: the screen steps the level with
    // UpdateLevel while it is not paused.
    void Update(float) override {}
    // One frame: the character, the exit test, the hint trail, the reset timer.
    void UpdateLevel(float seconds);
    void ShowHint(const LabParticle& system);
    std::shared_ptr<cFinalPath> PathTo(int x, int y) const;
    void OnBadMove();
    void OnWalkBackDone();
    LabParticle SpawnParticle(const std::string& id, int x, int y);
    void PlaySound(const char* id);
    void StartLoopingSound(const char* id);
    void StopLoopingSound(const char* id);

    // --- Set-up by the screen ---

    void SetOwner(TLabirynth* owner) { mOwner = owner; }
    void SetParticleSystem(const LabParticle& system) { mHintParticle = system; }
    void SetWinCallback(const Callback& callback) { mWinCallback = callback; }
    void SetNotEnoughKeysCallback(const Callback& callback) { mNotEnoughKeysCallback = callback; }
    void SetWalkBackDoneCallback(const Callback& callback) { mWalkBackDoneCallback = callback; }
    // Told when the character meets a dead end and is about to walk back.
    void SetDeadEndCallback(const Callback& callback) { mDeadEndCallback = callback; }
    void SetKeyPicture(const boost::shared_ptr<Clip>& clip) { mKeyPicture = clip; }
    void SetArrowPicture(const boost::shared_ptr<Clip>& clip) { mArrowPicture = clip; }
    void SetCharacterShift(float x, float y)
    {
        mShiftX = x;
        mShiftY = y;
    }

    // --- State ---

    const LabLevelData& GetData() const { return mData; }
    int GetWidth() const { return mData.w; }
    int GetHeight() const { return mData.h; }
    int GetKeysLeft() const { return mKeysLeft; }
    int GetTotalWidth() const { return mTotalWidth; }
    int GetTotalHeight() const { return mTotalHeight; }
    int GetCursorX() const { return mCursorX; }
    int GetCursorY() const { return mCursorY; }
    float GetOriginX() const { return mOriginX; }
    float GetOriginY() const { return mOriginY; }
    bool IsInputEnabled() const { return mInputEnabled; }
    bool IsAtExit() const { return mAtExit; }
    float GetResetTimer() const { return mResetTimer; }
    cLabCharacter* GetCharacter() const { return mCharacter.get(); }
    const std::shared_ptr<cLabHint>& GetHint() const { return mHint; }
    const LabParticle& GetHintParticle() const { return mHintParticle; }
    int ArrowCount() const;
    // The arrows laid, as the engine-free run reads them.
    std::vector<LabArrow> LaidArrows() const;
    // One key fewer to collect.
    void TakeKey() { --mKeysLeft; }
    const boost::shared_ptr<Clip>& GetArrowPicture() const { return mArrowPicture; }
    // Draws the scene picture turned by `degrees` and scaled by `scale` at
    // (x, y), shown for the draw only: the scene itself keeps it hidden.
    void DrawPicture(Graphics* g, const boost::shared_ptr<Clip>& picture, float x, float y, float degrees,
                     float scale = 1.0f) const;
    // A half-cell's centre on the screen.
    TesmiVector2 HalfCellCentre(int x, int y) const;

private:
    void ComputeTiles();

    Callback mNotEnoughKeysCallback;
    Callback mWinCallback;
    Callback mWalkBackDoneCallback;
    Callback mDeadEndCallback;
    boost::shared_ptr<Clip> mArrowPicture;
    boost::shared_ptr<Clip> mKeyPicture;
    TLabirynth* mOwner = nullptr;
    bool mInputEnabled = true;
    float mShiftX = 0, mShiftY = 0;
    std::unique_ptr<cLabCharacter> mCharacter;
    std::vector<std::uint8_t> mTiles;
    // The level's size, start, exit, walls and the key bytes (bit 0 a key
    // lies there now, bit 1 one belongs there).
    LabLevelData mData;
    int mCellWidth = 0, mCellHeight = 0;
    int mKeysLeft = 0;
    // Keys to collect on a fresh run: the count the reappearing keys restore.
    int mKeysTotal = 0;
    int mTotalWidth = 0, mTotalHeight = 0;
    int mCursorX = -1, mCursorY = -1;
    bool mAtExit = false;
    float mResetTimer = -1;
    std::vector<std::shared_ptr<cLabArrow>> mArrows;
    LabParticle mHintParticle;
    std::shared_ptr<cLabHint> mHint;
    std::shared_ptr<TImageExRenderable> mTileRenderable;
    ParticlesSpawner* mSpawner = nullptr;
    float mOriginX = 0, mOriginY = 0;
};

}  // namespace Tesmi
