/*
 * Simulates a particle emitter in fixed steps: Update collects elapsed time and runs Step for each
 * whole kStep of it. A step advances the sounds and the emitter's age, moves or retires live
 * particles, emits new ones, then stores the emitter's location for the next step. Live particles
 * fill the first mParticlesAlive slots of one vector; the slots behind them are spare. An mAge of
 * -2 means stopped, -1 endless, and zero upwards counts towards the lifetime, while an infinite
 * system emits according to mFinished instead.
 */
#include "animation/flarnParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/Random.h"
#include "core/System.h"
#include "resources/SoundManager.h"

namespace FLARN {

using namespace Tesmi;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Colours are held alpha first, each channel within 0..1.
void StoreArgb(float (&argb)[4], float r, float g, float b, float a)
{
    argb[0] = Clamp01(a);
    argb[1] = Clamp01(r);
    argb[2] = Clamp01(g);
    argb[3] = Clamp01(b);
}

void LoadArgb(const float (&argb)[4], float& r, float& g, float& b, float& a)
{
    a = argb[0];
    r = argb[1];
    g = argb[2];
    b = argb[3];
}

// The rate that takes `from` to `to` over `span` seconds; none over no time.
float RateOver(float from, float to, float span) { return span > 0.0f ? (to - from) / span : 0.0f; }

// Segments are filled from the last down; each start colour varies towards
// the next key, and its rate reaches that key at the segment's end. A
// segment of no length gets no rate rather than a division by zero.
void FillSegment(const flarnColor& from, const flarnColor& to, float colorVar, float alphaVar, float span,
                 flarnColor& start, flarnColor& rate)
{
    // With from.r 0.2, to.r 0.6 and colorVar 0.5 the start lies between 0.2 and 0.4; a start of
    // 0.3 over 2 seconds gives a rate of 0.2 * 1.5 / 2 = 0.15 per second.
    start.r = RandomFloat(from.r, from.r + (to.r - from.r) * colorVar);
    start.g = RandomFloat(from.g, from.g + (to.g - from.g) * colorVar);
    start.b = RandomFloat(from.b, from.b + (to.b - from.b) * colorVar);
    start.a = RandomFloat(from.a, from.a + (to.a - from.a) * alphaVar);
    rate = {RateOver(start.r, to.r, span), RateOver(start.g, to.g, span), RateOver(start.b, to.b, span),
            RateOver(start.a, to.a, span)};
}

void SeedOnce()
{
    // The static is initialised on the first call alone, so building more systems does not restart
    // the random sequence.
    static const bool seeded = (SeedRandom(0), true);
    (void)seeded;
}

}  // namespace

void BoundsRect::Encapsulate(float x, float y)
{
    // The first point replaces the zero corners; widening them instead would stretch the box back
    // to the origin.
    if (mClean) {
        x1 = x2 = x;
        y1 = y2 = y;
        mClean = false;
        return;
    }
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
}

flarnParticleSystem::flarnParticleSystem()
{
    SeedOnce();
    SetColor(255, 255, 255, 255);
    SetInheritedColor(255, 255, 255, 255);
    SetLocation(0, 0);
}

// Copies everything, live particles, age and shared sound instances included, then resets the way
// point state. The prototype is dereferenced at once, so it must not be null.
flarnParticleSystem::flarnParticleSystem(const flarnParticleSystem* prototype) : flarnParticleSystem(*prototype)
{
    SeedOnce();
    mInfo.mPlayMode = -1;
    mPathActive = false;
    mPathIndex = 0;
}

flarnParticleSystem::~flarnParticleSystem() = default;

void flarnParticleSystem::SetScale(float scale)
{
    if (scale < 0.01f) scale = 0.01f;
    if (scale > 100.0f) scale = 100.0f;
    mScale = scale;
}

void flarnParticleSystem::SetColor(int r, int g, int b, int a)
{
    SetColorF(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void flarnParticleSystem::SetColorF(float r, float g, float b, float a)
{
    StoreArgb(mColor, r, g, b, a);
    UpdateEffectiveColor();
}

void flarnParticleSystem::GetColorF(float& r, float& g, float& b, float& a) const
{
    LoadArgb(mColor, r, g, b, a);
}

void flarnParticleSystem::SetInheritedColor(int r, int g, int b, int a)
{
    SetInheritedColorF(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void flarnParticleSystem::SetInheritedColorF(float r, float g, float b, float a)
{
    StoreArgb(mInheritedColor, r, g, b, a);
    UpdateEffectiveColor();
}

void flarnParticleSystem::GetInheritedColorF(float& r, float& g, float& b, float& a) const
{
    LoadArgb(mInheritedColor, r, g, b, a);
}

// Multiplies channel by channel, so 0.5 under an inherited 0.5 gives 0.25. Both colour setters
// must end here, because PackColor reads the stored product alone.
void flarnParticleSystem::UpdateEffectiveColor()
{
    for (int i = 0; i < 4; ++i)
        mEffectiveColor[i] = mColor[i] * mInheritedColor[i];
}

void flarnParticleSystem::SetTransform(const TesmiTransform2D& transform, bool onlySystem)
{
    mTransform = transform;
    if (onlySystem)
        return;
    for (int i = 0; i < mParticlesAlive; ++i)
        mParticles[static_cast<std::size_t>(i)].mTransform = transform;
}

void flarnParticleSystem::MoveTo(float x, float y, bool onlySystem)
{
    SetTransform(TesmiTransform2D::MakeTranslation(x, y), onlySystem);
}

// Moves the emitter in the description as well as the transform, unlike MoveTo. Setting the
// previous location too keeps the next births from being strewn along the jump.
void flarnParticleSystem::SetLocation(float x, float y)
{
    mPrevLocation = mInfo.vecLocation = flarnVector(x, y);
    mTransform = TesmiTransform2D::MakeTranslation(x, y);
}

void flarnParticleSystem::GetPosition(float& x, float& y) const
{
    x = mTransform.m20;
    y = mTransform.m21;
}

float flarnParticleSystem::GetPlayLength() const
{
    if (mInfo.fLifetime < 0.0f)
        return FLT_MAX;
    return mInfo.fLifetime + mInfo.fParticleLifeMax;
}

// Restarts the emitter without clearing particles still alive. The residue of 1 is a whole birth
// in advance, so a slow emitter need not wait for fractions to add up.
void flarnParticleSystem::Fire()
{
    SetPaused(false);
    ResetAge();
    mStepTime = 0;
    mEmissionResidue = 1;
}

void flarnParticleSystem::FireAt(float x, float y)
{
    Stop(false);
    SetTransform(TesmiTransform2D::MakeTranslation(x, y), false);
    Fire();
}

void flarnParticleSystem::Stop(bool kill)
{
    // Both marks are set so that IsEmitting turns false for infinite and ordinary systems alike.
    // Without kill, live particles play out their remaining life.
    mAge = -2;
    mFinished = true;
    if (kill) {
        mParticlesAlive = 0;
        mBoundingBox.MakeClean();
    }
}

void flarnParticleSystem::StopEmission()
{
    if (mInfinite)
        mFinished = true;
    else
        mAge = -2;
}

void flarnParticleSystem::ResetAge()
{
    mFinished = false;
    // An age of -1 fails the age test in Step, so it does not grow or run out, yet it differs from
    // -2 and so counts as emitting.
    mAge = mInfo.fLifetime == -1.0f ? -1.0f : 0.0f;
}

void flarnParticleSystem::SetPaused(bool paused)
{
    mPaused = paused;
    if (!mStartSound || mStartSound->IsReleased())
        return;
    if (paused)
        mStartSound->Pause();
    else
        mStartSound->Play(mInfo.m_loopedSound, true);
}

bool flarnParticleSystem::IsEmitting() const
{
    if (mPaused)
        return false;
    return mInfinite ? !mFinished : mAge != -2.0f;
}

// Optional systems do not thin out: the measured density is not applied.
float flarnParticleSystem::GetEmissionScale() const { return 1.0f; }

BoundsRect flarnParticleSystem::GetBoundingBox() const
{
    BoundsRect box = mBoundingBox;
    box.x1 *= mScale;
    box.y1 *= mScale;
    box.x2 *= mScale;
    box.y2 *= mScale;
    return box;
}

void flarnParticleSystem::Update(float seconds)
{
    mStepTime += seconds;
    // Time short of a whole step is carried over: 0.05 seconds run one step and leave about 0.0167
    // for the next call.
    while (mStepTime >= kStep) {
        Step(kStep);
        mStepTime -= kStep;
    }
}

void flarnParticleSystem::Step(float dt)
{
    StepSounds(dt);
    // A finished infinite system keeps its age, so the last test stops it from ending again at
    // each step. An ordinary one is kept out by its age of -2.
    if (mAge >= 0.0f && !mPaused && !(mFinished && mInfinite)) {
        mAge += dt;
        if (mAge >= mInfo.fLifetime) {
            if (mInfinite)
                mFinished = true;
            else
                mAge = -2;
            StartEndSound();
        }
    }
    if (mTrackBounds)
        mBoundingBox.MakeClean();
    StepLiveParticles(dt);
    if (IsEmitting())
        Emit(dt);
    // Has to follow Emit, since BirthParticle needs the old location beside the new one for the
    // emitter's path and the relative direction.
    mPrevLocation = mInfo.vecLocation;
}

// The start sound begins once its delay has passed, paused or not, and is
// tried again at every step until an instance can be had.
void flarnParticleSystem::StepSounds(float dt)
{
    mSoundTimer += dt;
    if (mSoundTimer < mInfo.m_delaySoundStart || mStartSoundId < 0 || mStartSound)
        return;
    if (const std::shared_ptr<SoundManager> sounds = System::GetSoundManager())
        mStartSound = sounds->GetSoundInstance(mStartSoundId);
    if (mStartSound)
        mStartSound->Play(mInfo.m_loopedSound, true);
}

// The end sound has a single attempt, at the step that ends the lifetime.
void flarnParticleSystem::StartEndSound()
{
    if (mEndSoundId < 0 || mEndSound)
        return;
    if (const std::shared_ptr<SoundManager> sounds = System::GetSoundManager())
        mEndSound = sounds->GetSoundInstance(mEndSoundId);
    if (mEndSound)
        mEndSound->Play(false, true);
}

void flarnParticleSystem::StepLiveParticles(float dt)
{
    for (int i = 0; i < mParticlesAlive;) {
        ParticleRecord& p = mParticles[static_cast<std::size_t>(i)];
        p.mAge += dt;
        if (p.mAge >= p.mLifetime) {
            --mParticlesAlive;
            // The last live particle fills the gap and i stays put, so the moved particle still
            // gets its own step. Order among particles is not kept.
            p = mParticles[static_cast<std::size_t>(mParticlesAlive)];
            continue;
        }
        flarnVector radial = p.mLocation - mInfo.vecLocation;
        radial.Normalize();
        const flarnVector tangential(-radial.y, radial.x);
        const flarnVector accel = radial * p.mRadialAccel + tangential * p.mTangentialAccel;
        p.mVelocity += accel * dt;
        p.mVelocity.y += p.mGravity * dt;
        // No dt here: velocity is distance per step, so a speed of 2 covers 60 units in a second,
        // and changing kStep would change how fast particles travel.
        p.mLocation += p.mVelocity;
        p.mSpin += p.mSpinRate * dt;
        p.mSize += p.mSizeRate * dt;
        float segmentStart = 0;
        const int s = FindColorSegment(p.mAge, p.mLifetime, segmentStart);
        const float since = p.mAge - segmentStart;
        const flarnColor& base = p.mSegmentColor[s];
        const flarnColor& rate = p.mSegmentColorRate[s];
        p.mColor = {base.r + rate.r * since, base.g + rate.g * since, base.b + rate.b * since,
                    base.a + rate.a * since};
        if (mTrackBounds)
            mBoundingBox.Encapsulate(p.mLocation.x, p.mLocation.y);
        ++i;
    }
}

void flarnParticleSystem::Emit(float dt)
{
    const float k = GetEmissionScale();
    // Carries fractions of a birth between steps. At 45 a second a step needs 1.5: from a residue
    // of 0 one particle is born and 0.5 kept, then the next step reaches 2 and gives two.
    const float needed = k * (mInfo.nEmission * dt) + mEmissionResidue;
    const float whole = std::trunc(needed);
    mEmissionResidue = needed - whole;
    // A rate from a damaged file may be negative, NaN or huge: never more
    // births than the particle limit.
    const int n = whole > 0.0f ? static_cast<int>(std::min(whole, static_cast<float>(kMaxParticles))) : 0;

    const std::size_t size = mParticles.size();
    const std::size_t wanted = static_cast<std::size_t>(n + mParticlesAlive);
    // Growth comes before the birth loop, because a resize may move the records and leave p
    // dangling. From an empty vector, a need of 2 gives 64 slots, the larger of 3 and 64.
    if (size <= wanted) {
        const std::size_t grown = std::max(wanted + 1, size + kGrowBy);
        mParticles.resize(std::min(grown, static_cast<std::size_t>(kMaxParticles)));
    }
    for (int j = 0; j < n; ++j) {
        if (static_cast<std::size_t>(mParticlesAlive) >= mParticles.size() || k * kMaxParticles <= mParticlesAlive)
            break;
        ParticleRecord& p = mParticles[static_cast<std::size_t>(mParticlesAlive)];
        BirthParticle(p, k);
        if (mTrackBounds)
            mBoundingBox.Encapsulate(p.mLocation.x, p.mLocation.y);
        ++mParticlesAlive;
    }
}

// The slot may still hold a dead particle, so a value not set here would carry over into the new
// one. The lifetime comes first, since the size, spin and colour rates are derived from it.
void flarnParticleSystem::BirthParticle(ParticleRecord& p, float k)
{
    const TFlarnParticleSystemInfo& d = mInfo;
    p.mAge = 0;
    p.mLifetime = k * RandomFloat(d.fParticleLifeMin, d.fParticleLifeMax);

    if (d.m_emiterShape == 0) {
        // Picks a random point on the line the emitter covered since the last step, so a fast
        // emitter leaves a trail rather than clumps.
        p.mLocation = mPrevLocation + (d.vecLocation - mPrevLocation) * RandomFloat(0, 1);
        p.mLocation.x += RandomFloat(-2, 2);
        p.mLocation.y += RandomFloat(-2, 2);
    } else {
        p.mLocation = d.vecLocation;
        if (d.m_emiterShape == 1) {
            const float a = kTwoPi * RandFloat(1);
            const float f = RandFloat(1);
            p.mLocation.x += std::cos(a) * d.m_shapeSizeA * f;
            p.mLocation.y += std::sin(a) * d.m_shapeSizeB * f;
        } else if (d.m_emiterShape == 2) {
            p.mLocation.x += RandFloat(2) * d.m_shapeSizeA - d.m_shapeSizeA;
            p.mLocation.y += RandFloat(2) * d.m_shapeSizeB - d.m_shapeSizeB;
        }
    }

    // With fDirection 0 and no spread the angle is -kHalfPi, which gives the velocity (0, -speed).
    // A spread of 0.5 reaches 0.25 to either side.
    float angle = RandomFloat(0, d.fSpread) + (d.fDirection - kHalfPi) - d.fSpread * 0.5f;
    // The vector points back to where the emitter was, and the added quarter turn cancels the one
    // above, so fDirection 0 sends particles back along the path.
    if (d.bRelative)
        angle += (mPrevLocation - d.vecLocation).Angle() + kHalfPi;
    const float speed = RandomFloat(d.fSpeedMin, d.fSpeedMax);
    p.mVelocity = flarnVector(std::cos(angle), std::sin(angle)) * speed;

    p.mGravity = RandomFloat(d.fGravityMin, d.fGravityMax);
    p.mRadialAccel = RandomFloat(d.fRadialAccelMin, d.fRadialAccelMax);
    p.mTangentialAccel = RandomFloat(d.fTangentialAccelMin, d.fTangentialAccelMax);

    // With sizes from 1 to 3 and fSizeVar 0.5 the first size lies between 1 and 2; at 1.5 and a
    // life of 3 seconds it grows by 0.5 a second.
    p.mSize = RandomFloat(d.fSizeStart, d.fSizeStart + (d.fSizeEnd - d.fSizeStart) * d.fSizeVar);
    p.mSizeRate = RateOver(p.mSize, d.fSizeEnd, p.mLifetime);
    p.mSpin = RandomFloat(d.fSpinStart, d.fSpinStart + (d.fSpinEnd - d.fSpinStart) * d.fSpinVar);
    p.mSpinRate = RateOver(p.mSpin, d.fSpinEnd, p.mLifetime);

    // The particle has its own copy, so moving the system alone later leaves it in place.
    p.mTransform = mTransform;
    FillColorSegments(p);
}

// Walks back from the end of life, handing each segment's start on as the end of the one before.
// With three keys, a life of 4 and a first period of 0.25, segment 1 covers 1 to 4 and segment 0
// covers 0 to 1.
void flarnParticleSystem::FillColorSegments(ParticleRecord& p) const
{
    const int keys = std::clamp(mInfo.m_colorsActive, TFlarnParticleSystemInfo::kMinColors,
                                TFlarnParticleSystemInfo::kMaxColors);
    float end = p.mLifetime;
    for (int i = keys - 2; i >= 0; --i) {
        float segmentStart = 0;
        FindColorSegment(end, p.mLifetime, segmentStart);
        FillSegment(mInfo.m_colors[i], mInfo.m_colors[i + 1], mInfo.fColorVar, mInfo.fAlphaVar,
                    end - segmentStart, p.mSegmentColor[i], p.mSegmentColorRate[i]);
        end = segmentStart;
    }
    p.mColor = p.mSegmentColor[0];
}

// Each period is a share of the time still left, not of the whole life: a life of 8 with periods
// 0.5 and 0.5 has boundaries at 4 and 6. The last segment has no period and runs to the end.
int flarnParticleSystem::FindColorSegment(float a, float life, float& segmentStart) const
{
    const int keys = std::clamp(mInfo.m_colorsActive, TFlarnParticleSystemInfo::kMinColors,
                                TFlarnParticleSystemInfo::kMaxColors);
    float start = 0;
    int i = 0;
    for (; i < keys - 2; ++i) {
        const float next = start + (life - start) * mInfo.m_colTimePeriods[i];
        // An age right on a boundary belongs to the earlier segment. FillColorSegments depends on
        // this: it passes in a boundary and needs the start of the segment ending there, or that
        // segment would get no length.
        if (a <= next)
            break;
        start = next;
    }
    segmentStart = start;
    return i;
}

}  // namespace FLARN
