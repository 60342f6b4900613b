#pragma once
// One particle effect: an emitter described by a TFlarnParticleSystemInfo
// that emits, moves, colours and draws its particles at a fixed 30 steps per
// second, with optional start and end sounds. Copied member-wise.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/ParticleRecord.h"
#include "animation/TFlarnParticleSystemInfo.h"
#include "core/TesmiTransform2D.h"
#include "resources/SoundInstance.h"

namespace Tesmi {
class Graphics;
class Image;
struct PFILE;
}

namespace FLARN {

using Tesmi::Graphics;
using Tesmi::Image;
using Tesmi::PFILE;
using Tesmi::SoundInstance;

// Corners of the area the particles cover; clean until the first point.
struct BoundsRect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool mClean = true;

    void Encapsulate(float x, float y);
    void MakeClean() { *this = BoundsRect(); }
};

class flarnParticleSystem {
public:
    static constexpr float kStep = 1.0f / 30.0f;
    static constexpr int kMaxParticles = 500;
    static constexpr int kGrowBy = 64;

    flarnParticleSystem();
    // A copy of the prototype that never runs the prototype's way points.
    explicit flarnParticleSystem(const flarnParticleSystem* prototype);
    flarnParticleSystem(const flarnParticleSystem&) = default;
    flarnParticleSystem& operator=(const flarnParticleSystem&) = default;
    ~flarnParticleSystem();

    // Parameters.
    void SetScale(float scale);
    void ChangeScale(float delta) { SetScale(mScale + delta); }
    float GetScale() const { return mScale; }
    void SetOptional(bool optional) { mOptional = optional; }
    bool IsOptional() const { return mOptional; }
    void SetInfinite(bool infinite) { mInfinite = infinite; }
    bool IsInfinite() const { return mInfinite; }
    void SetOwner(std::uintptr_t owner) { mOwner = owner; }
    // 0..255 each, limited to 0..1 after the division.
    void SetColor(int r, int g, int b, int a);
    void SetColorF(float r, float g, float b, float a);
    void GetColorF(float& r, float& g, float& b, float& a) const;
    void SetInheritedColor(int r, int g, int b, int a);
    void SetInheritedColorF(float r, float g, float b, float a);
    void GetInheritedColorF(float& r, float& g, float& b, float& a) const;
    // Unless onlySystem, every live particle takes the transform too.
    void SetTransform(const TesmiTransform2D& transform, bool onlySystem);
    void MoveTo(float x, float y, bool onlySystem);
    void SetLocation(float x, float y);
    void GetPosition(float& x, float& y) const;
    // fLifetime + the longest particle life; the largest float without end.
    float GetPlayLength() const;

    // Reads the description (XML, then binary) from the file at `path`. True
    // in every case: a file that cannot be read leaves the description as it
    // was and the system without an image, so it draws nothing.
    bool Load(const std::string& path, int unused1 = 0, int unused2 = 0);
    // Finds the particles' image: the texture name taken relative to the
    // description's folder, else relocated against it. True when found.
    bool LoadTexture();
    // Reads the small tagged record stream from an open file.
    void ReadTaggedData(PFILE* file);
    // Writes the description in binary or XML form; nothing when the file
    // cannot be opened.
    void SaveDescription(const std::string& path, bool binary) const;
    // Store the sound paths relative to the program's folder, without extension.
    void SetSoundStartPath(const std::string& path);
    void SetSoundEndPath(const std::string& path);
    // Drops the sound instances and looks both sound ids up again from the
    // description's paths.
    void PrepareSounds();
    const std::string& GetFolder() const { return mFolder; }
    Image* GetImage() const { return mImage; }

    // Control.
    void Fire();
    void FireAt(float x, float y);
    void Stop(bool kill);
    void StopEmission();
    void ResetAge();
    void SetPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    bool IsEmitting() const;
    float GetEmissionScale() const;
    // Runs as many fixed steps as the time received allows.
    void Update(float seconds);
    // Draws the live particles in one batch; nothing without an image.
    void Render(Graphics* g);

    TFlarnParticleSystemInfo& GetInfo() { return mInfo; }
    const TFlarnParticleSystemInfo& GetInfo() const { return mInfo; }
    int GetParticlesAlive() const { return mParticlesAlive; }
    const std::vector<ParticleRecord>& GetParticles() const { return mParticles; }
    float GetAge() const { return mAge; }
    bool IsFinished() const { return mFinished; }
    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    const flarnVector& GetOffset() const { return mOffset; }
    void SetOffset(float x, float y) { mOffset = flarnVector(x, y); }
    bool IsManaged() const { return mManaged; }
    void SetManaged(bool managed) { mManaged = managed; }
    const TesmiTransform2D& GetTransform() const { return mTransform; }
    // The effective colour: alpha, red, green, blue.
    const float* GetEffectiveColor() const { return mEffectiveColor; }
    // Tracks the area covered by the particles from the next step on.
    void SetTrackBounds(bool track) { mTrackBounds = track; }
    // The tracked area, scaled by the system's scale.
    BoundsRect GetBoundingBox() const;

private:
    void Step(float dt);
    void StepSounds(float dt);
    void StartEndSound();
    void StepLiveParticles(float dt);
    void Emit(float dt);
    void BirthParticle(ParticleRecord& p, float k);
    void FillColorSegments(ParticleRecord& p) const;
    // The colour segment of age `a` for a particle of lifetime `life`, and its start.
    int FindColorSegment(float a, float life, float& segmentStart) const;
    void UpdateEffectiveColor();
    // The packed 0xAARRGGBB colour of a particle under the effective colour.
    std::uint32_t PackColor(const flarnColor& c) const;

    bool mPaused = false;
    bool mFinished = false;
    bool mManaged = false;
    float mColor[4] = {1, 1, 1, 1};  // alpha, red, green, blue
    float mInheritedColor[4] = {1, 1, 1, 1};
    float mEffectiveColor[4] = {1, 1, 1, 1};
    TesmiTransform2D mTransform = TesmiTransform2D::Identity();
    std::string mName;
    std::uintptr_t mOwner = 0;
    bool mOptional = false;
    std::shared_ptr<SoundInstance> mStartSound;
    std::shared_ptr<SoundInstance> mEndSound;
    std::int32_t mStartSoundId = -1;
    std::int32_t mEndSoundId = -1;
    float mSoundTimer = 0;
    bool mInfinite = false;
    TFlarnParticleSystemInfo mInfo;
    Image* mImage = nullptr;
    std::string mFolder;
    float mPathElapsed = 0;
    float mPathSegmentTime = 0;
    bool mPathActive = false;
    std::int32_t mPathIndex = 0;
    std::int32_t mPathBackward = 0;
    float mStepTime = 0;
    float mScale = 1;
    float mAge = -2;
    float mEmissionResidue = 1;
    flarnVector mPrevLocation;
    flarnVector mOffset;
    std::int32_t mParticlesAlive = 0;
    BoundsRect mBoundingBox;
    bool mTrackBounds = false;
    std::vector<ParticleRecord> mParticles;
};

// The prototype the registry's resource manager holds for a particle resource
// id; null when there is no manager or the id is unknown.
const flarnParticleSystem* FindParticlePrototype(const std::string& id);
// As FindParticlePrototype, but a missing id is recorded by the resource
// manager as a load error; still null then, never a throw.
const flarnParticleSystem* RequireParticlePrototype(const std::string& id);

}  // namespace FLARN
