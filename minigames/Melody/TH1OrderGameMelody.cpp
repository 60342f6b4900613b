// The melody game's playback, strikes, the player's clicks, completed
// melodies and the hint.
#include <cmath>
#include <cstdio>
#include <algorithm>

#include "animation/TWaver.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "platform/CRuntime.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// Stalactites count from 0 in the code and from 1 in the scene: index 0 is "_root.Stal1Img".
std::string StalactiteImagePath(int index)
{
    return "_root.Stal" + std::to_string(index + 1) + "Img";
}

}  // namespace

void TH1OrderGame::ParseSequence(const std::string& text, MelodySequence& out)
{
    out = MelodyFromText(text);
}

// At most one playback command is pending. The earlier one is cancelled first, so a melody
// restarted early cannot run two chains of notes at once.
void TH1OrderGame::SchedulePlayback(float delay)
{
    DropPlayback();
    mPlaybackCommand = AddTimedCommand(nsFunctionInfo::Bind(&TH1OrderGame::PlayNextNote, this), 0, delay);
}

void TH1OrderGame::DropPlayback()
{
    if (mPlaybackCommand)
        CancelTimedCommand(mPlaybackCommand);
    mPlaybackCommand.reset();
}

// Nothing sounds until the delay is over, but clicks and hints are refused from here until
// PlayNextNote finds the queue empty. UseHint passes false to keep the strikes already made.
void TH1OrderGame::StartMelody(bool clearInput)
{
    if (clearInput)
        mInput.clear();
    mMelody = mPlaybackQueue = CurrentSequence();
    SchedulePlayback(kMelodyDelay);
    mMelodyPlaying = true;
}

// Each call strikes one note and schedules the next call after that note's pause. The end is
// noticed one call after the last note, so the last pause also runs out before the player may
// click.
void TH1OrderGame::PlayNextNote()
{
    // This is the command now running: it is let go here so that SchedulePlayback below does not
    // cancel it.
    mPlaybackCommand.reset();
    if (mClosing)
        return;
    if (mPlaybackQueue.empty()) {
        mMelodyPlaying = false;
        if (mMelodyFinished) {
            // A copy is called because the callback may clear mMelodyFinished while it runs, as
            // TutorialHint3 does.
            const Callback finished = mMelodyFinished;
            finished();
        }
        return;
    }
    const sMelodyNote note = mPlaybackQueue.front();
    StrikeStalactite(note.stalactite, true);
    SchedulePlayback(note.pause);
    mPlaybackQueue.erase(mPlaybackQueue.begin());
}

// The sway call comes before the picture is looked up, so the note sounds even when the scene has
// no picture; only the movement and the particle are left out.
void TH1OrderGame::StrikeStalactite(int index, bool good)
{
    SwayStalactite(index, mOscillationScale, mOscillationDamping, mOscillationSpeed, true);
    const boost::shared_ptr<Clip> image = mScene ? mScene->FindClip(StalactiteImagePath(index)) : nullptr;
    if (!image)
        return;
    const float speed = SceneFloat("IcycleMoveSpeed", 50.0f);
    const float time = SceneFloat("IcycleMoveTime", 1.0f);
    // Two opposite moves, the second delayed until the first ends, bring the picture back to its
    // place: with the defaults, 50 for 0.5 s one way, then -50 for 0.5 s.
    MoveTransform(image->GetTransform(), 0, speed, time / 2, 0, false);
    MoveTransform(image->GetTransform(), 0, -speed, time / 2, time / 2, false);
    const TesmiVector2 at = image->GetTranslationAbsolute();
    SpawnParticle(good ? kGoodParticle : kBadParticle, at.x, at.y, true);
}

void TH1OrderGame::SwayStalactite(int index, float scale, float damping, float speed, bool sound)
{
    if (const boost::shared_ptr<Clip> image = mScene ? mScene->FindClip(StalactiteImagePath(index)) : nullptr) {
        const boost::shared_ptr<TWaver> sway = boost::make_shared<TWaver>();
        sway->mAmplitudeX = scale;
        sway->mSpeedX = speed;
        sway->SetXDamping(damping);
        image->SetTransModifier(sway);
    }
    if (sound) {
        const std::string id = "SND_ORDER_SOUND" + std::to_string(index + 1);
        PlaySoundByName(id.c_str(), 0, 1.0, false, -1, false);
    }
}

// The stalactites sway without their own notes; one common sound is played instead.
void TH1OrderGame::ShakeAll()
{
    for (int i = 0; i < kStalactiteCount; ++i)
        SwayStalactite(i, mOscillationScale, mOscillationDamping, mOscillationSpeed, false);
    PlaySoundByName(kPlayMelodySound, 0, 1.0, false, -1, false);
}

void TH1OrderGame::OnStalactiteClick(ActiveObject&, int index)
{
    if (mMelodyPlaying || mClosing)
        return;
    // The first click only starts the melody and does not count as a strike, whichever stalactite
    // it hits.
    if (!mMelodyStarted) {
        mMelodyStarted = true;
        ShakeAll();
        StartMelody(true);
        return;
    }
    // The strike is added before the check, so the prefix test covers it. A matching input as long
    // as the melody is the whole melody.
    mInput.push_back(index);
    if (IsInputPrefix()) {
        StrikeStalactite(index, true);
        StatsMove(true);
        if (mInput.size() == mMelody.size())
            CompleteMelody();
        return;
    }
    StrikeStalactite(index, false);
    // The input is cleared too: after a wrong third strike the player begins again from the first
    // note.
    StartMelody(true);
    StatsMove(false);
    PlaySoundByName(kBadMoveSound, 0, 1.0, false, -1, false);
}

bool TH1OrderGame::IsInputPrefix() const
{
    return IsMelodyPrefix(mInput, mMelody);
}

void TH1OrderGame::CompleteMelody()
{
    StatsLevelEnd(true);
    mMelodyPlaying = true;
    mInput.clear();

    // The count has not dropped yet, so with 3 melodies left the piece is "_root.Stal3Bkg".
    const std::string piecePath = "_root.Stal" + std::to_string(mMelodiesLeft) + "Bkg";
    if (const boost::shared_ptr<Clip> piece = mScene ? mScene->FindClip(piecePath) : nullptr) {
        const float level = SceneFloat("WaterLevel", 400.0f);
        const float speed = 200.0f + 10.0f * static_cast<float>(Platform::CrtRand() % 4);
        const TesmiVector2 at = piece->GetTranslationAbsolute();
        const float distance = std::fabs(at.y - level);
        MoveTransform(piece->GetTransform(), 0, speed, 0.5f, 0.5f, false);
        // A piece 100 from the water at speed 200 gives 100 / 200 + 0.5 = 1.0 s, the 0.5 being the
        // wait before the fall. The sound and the sparkle share this time.
        const float landing = distance / speed + 0.5f;
        PlaySoundByNameLater(landing, kCounterSound, 0, 1.0, false, -1, false);
        AddTimedCommand(nsFunctionInfo::Bind(&TH1OrderGame::SparkleAt, this, at.x, level), 0, landing);
    }

    // The callback gets the count before it is lowered: 3 for the first melody, 1 for the last.
    if (mProgressCallback)
        mProgressCallback(mMelodiesLeft);
    mMelodiesLeft = ClampMelodiesLeft(mMelodiesLeft - 1);
    if (mMelodiesLeft > 0) {
        StartMelody(true);
        return;
    }
    mClosing = true;
    PlaySoundByNameLater(0.5f, kFinishSound, 0, 1.0, false, -1, false);
    AddTimedCommand(nsFunctionInfo::Bind(&TH1OrderGame::Leave, this), 0, kLeaveDelay);
}

void TH1OrderGame::SparkleAt(float x, float y)
{
    SpawnParticle(kSparkleParticle, x, y, true);
}

bool TH1OrderGame::UseHint()
{
    if (mMelodyPlaying || mClosing)
        return false;
    // The hint plays only what is still to be struck: after 2 strikes of a 5-note melody, notes 3
    // to 5 remain queued. Trimming after StartMelody is in time because the first note is only
    // scheduled there.
    const std::size_t struck = mInput.size();
    StartMelody(false);
    mPlaybackQueue.erase(mPlaybackQueue.begin(),
                         mPlaybackQueue.begin() + static_cast<std::ptrdiff_t>(std::min(struck, mPlaybackQueue.size())));
    return true;
}

}  // namespace Tesmi
