// Observables and traces the player discovers, and the notebook entries
// they and the cutscenes write.
#include <string>

#include "core/IZoomManager.h"
#include "core/LookupLog.h"
#include "core/MathHelpers.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "profile/GameStatsCollector.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/NotebookInfo.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

// Presents a find to the player and records it. Each reveal method awards points, plays sounds,
// shows the description text and an effect at the spot, then reports to the statistics and adds a
// notebook note. Both return the time given by ShowDescriptionText, which the trace also uses for
// its highlight. AddNotebookText shows nothing and only gathers numbered texts into one letter
// entry. The HUD, scene, statistics and notebook are optional, and a step whose object is absent
// is skipped or takes a simpler route.
std::string GamesBase::sTraceSound = "SND_COMMON_HMMM_01";
std::string GamesBase::sObservableSound = "SND_COMMON_HMMM_02";
std::string GamesBase::sObservableSound2;
std::string GamesBase::sObservableParticle = "PARTICLE_COMMON_OBSERVABLE";

namespace {

NotebookInfo* Notebook(TesmiAppBase* app) { return app ? app->GetNotebookInfo() : nullptr; }

// Without an app the id itself, widened character by character, stands in for the text.
std::wstring LocalText(TesmiAppBase* app, const std::string& id)
{
    return app ? app->GetText(id) : std::wstring(id.begin(), id.end());
}

// A trace in the top band of the window would sit under its description.
bool UnderTheDescription(const TesmiVector2& window)
{
    // The bounds are strict and in window coordinates: (500, 100) is inside, while (200, 100) and
    // (500, 250) are not.
    return window.y < 250 && window.x > 200 && window.x < 800;
}

}  // namespace

float GamesBase::RevealObservable(float x, float y, const std::string& location, const std::string& name,
                                  const std::string& noteId, const std::string& descriptionId, float fadeTime)
{
    if (mHud)
        mHud->OnNotebookUpdated();
    AddPoints(mObservablePoints);
    // The sounds accompany the text, so an empty description id reveals silently; the points,
    // effect and note still follow.
    if (!descriptionId.empty()) {
        for (const std::string* sound : {&sObservableSound, &sObservableSound2})
            if (!sound->empty())
                PlaySoundByName(sound->c_str(), 0, 1.0, false, -1.0f, false);
    }
    const float seconds = ShowDescriptionText(descriptionId, fadeTime);

    if (!sObservableParticle.empty()) {
        if (mScene) {
            // The name goes into the clip's name, so observables with different names get separate
            // clips. The path given to AttachParticleToClip must match this name and the "_root"
            // parent.
            const std::string clipName = "__ObsParticleClip" + name;
            const boost::shared_ptr<Clip> clip = MakeClip(clipName, mScene->shared_from_this());
            clip->TranslateV(TesmiVector2(x, y));
            // A second reveal finds the name taken and starts the effect on the first clip.
            mScene->AddChildClip("_root", clip);
            AttachParticleToClip(sObservableParticle, "_root." + clipName);
        } else {
            // With no scene there is no clip tree to hang the effect on, so it is spawned straight
            // at the point.
            SpawnParticle(sObservableParticle, x, y, true);
        }
    }
    if (GameStatsCollector* stats = CurrentStats())
        stats->ReportObservation();
    if (mHud)
        mHud->ShowObservationEffect(x, y);
    if (NotebookInfo* notebook = Notebook(GetApp()))
        notebook->AddNote(NotebookInfo::kObservation, location, name, LocalText(GetApp(), noteId));
    return seconds;
}

float GamesBase::RevealChildTrace(float x, float y, const std::string& location, const std::string& nameKey,
                                  const std::string& noteId, const std::string& descriptionId, float fadeTime,
                                  bool noPoints)
{
    // The point arrives in game coordinates, but the overlap test is made in the window, so zoom
    // has to be applied first. Without a zoom manager the point is used as it is.
    TesmiVector2 window(x, y);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        window = zoom->GameToWindow(window);
    // This has to precede ShowDescriptionText below, so that the moved anchor is in place when the
    // text appears.
    if (UnderTheDescription(window))
        SetHintBubbleAnchorOverride(sBubbleAnchorX, sBubbleAnchorY + 300);
    if (mHud)
        mHud->OnNotebookUpdated();
    // noPoints also keeps the trace out of the statistics further down; the text, effect and note
    // are unaffected.
    if (!noPoints)
        AddPoints(mChildTracePoints);
    if (!descriptionId.empty() && !sTraceSound.empty())
        PlaySoundByName(sTraceSound.c_str(), 0, 0.8, false, -1.0f, false);
    const float seconds = ShowDescriptionText(descriptionId, fadeTime);
    // The scene takes no click while the trace is explained; hiding the description releases it.
    if (seconds != 0 && mDescriptionScreenCatcher)
        mDescriptionScreenCatcher->SetHitWhenHidden(true);
    ShowHighlightFor(seconds, 192, fadeTime);
    // SetHighlightPosition also stores the point in mFramedPoints, which IsAimedAtByText consults
    // while a hint is active. Truncating first keeps the stored point equal to the whole-number
    // spot: 300.7 becomes 300 in both.
    SetHighlightPosition(float(TruncateToInt(x)), float(TruncateToInt(y)), 256);
    if (!noPoints)
        if (GameStatsCollector* stats = CurrentStats())
            stats->ReportTrace();
    if (mHud)
        mHud->ShowObservationEffect(x, y);
    if (NotebookInfo* notebook = Notebook(GetApp()))
        notebook->AddNote(NotebookInfo::kTrace, location, nameKey, LocalText(GetApp(), noteId));
    return seconds;
}

void GamesBase::AddNotebookText(const std::string& prefix, const std::string& location)
{
    TesmiAppBase* app = GetApp();
    if (!app)
        return;
    std::wstring joined;
    std::wstring part;
    // The texts are numbered from 1 up to the first that is missing; that
    // last look-up only finds the end.
    for (int k = 1;; ++k) {
        bool found = false;
        if (k == 1) {
            found = app->TryGetText(prefix + "1", part);
        } else {
            // The object must stay a named local, so that it lives through the look-up on the next
            // line and is gone at the closing brace.
            const LookupLog::Optional end;
            found = app->TryGetText(prefix + std::to_string(k), part);
        }
        if (!found)
            break;
        // Every part ends in a line break, the last one too: texts "A" and "B" give "A\nB\n".
        joined += part + L"\n";
    }
    // If the first text is missing nothing was joined, and no empty letter is added.
    if (!joined.empty())
        if (NotebookInfo* notebook = Notebook(app))
            notebook->AddNote(NotebookInfo::kLetter, location, prefix, joined);
}

}  // namespace Tesmi
