#pragma once
// The in-game HUD as game screens see it: a scene-graph renderable with the
// operations a screen calls (panel modes, countdown, points, trophy pop-up,
// menu, buttons, set-up, drawing, update, saved state). Game screens never see
// the concrete HUD. Operations the concrete HUD need not give an effect keep
// the defaults here.
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>

#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Font;
class GamesBase;
class Graphics;
class Image;
class Scene;

class TMenuIntereface : public TRenderable {
public:
    using Callback = boost::function<void()>;

    // Hands the owner (when there is one) its button font and the picture of
    // its full-screen fader. The owner outlives its HUD.
    TMenuIntereface(GamesBase* owner, Font* font, Image* image);
    ~TMenuIntereface() override;

    void Draw(Graphics* g, const TesmiTransform2D* matrix) override = 0;

    virtual void SetSkipModeAllowed(bool allowed) = 0;
    virtual void SetMode(int mode) = 0;
    virtual void ChangeMode(int mode, Callback onDone) = 0;
    virtual int GetMode() = 0;
    virtual void StartCountdown(float seconds, Callback onTimeEnd) = 0;
    virtual bool RefillCountdown() = 0;
    virtual void Lock() = 0;
    virtual int Unlock() = 0;
    virtual void SetProgress(float progress) = 0;
    virtual void BringButtonsToFront() = 0;
    virtual void PlayHintEffect() {}
    virtual int AddShownPoints(int points) = 0;
    virtual void SetShownPoints(int points) = 0;
    virtual void ShowHoleParticles(float x, float y, bool on) = 0;
    virtual void OnNotebookUpdated() = 0;
    virtual void ShowObservationEffect(float x, float y) = 0;
    virtual void ShowTrophyPopup(const std::wstring& name) = 0;
    virtual boost::shared_ptr<Scene> GetScene() = 0;
    virtual float GetRemainingTime() = 0;
    virtual bool IsMenuOpen() = 0;
    virtual bool IsLocked() = 0;
    virtual bool IsTrophyPopupShown() = 0;
    virtual void StartTimeout(float seconds) = 0;
    virtual void SetButtonsHidden(bool hidden) = 0;
    virtual void HideButtons() { SetButtonsHidden(true); }
    // True when the trophy button takes no clicks (or there is none); the
    // screen counts trophy pop-ups down only while this is false.
    virtual bool AreButtonsHidden() = 0;
    virtual void Setup() = 0;
    virtual void DrawTop(Graphics* g) = 0;
    // The per-frame update (also the scene-graph update).
    void Update(float seconds) override = 0;
    virtual void OnKeyDown(int /*key*/) {}
    virtual void SetEndButtonOnZeroProgress(bool on) = 0;
    virtual void ShowSkipText(bool skip) = 0;
    virtual void OnScreenDetached() {}
    virtual void TakeCallbackA(Callback) {}
    virtual void TakeCallbackB(Callback) {}
    virtual bool QueryFlag() { return false; }
    virtual void NotifyValue(int) {}
    // Asks whether to leave; runs onYes when the player confirms.
    virtual void AskLeave(Callback /*onYes*/) {}
    virtual void Save(SaveOArchive&) {}
    virtual void Load(SaveIArchive&) {}

    virtual bool IsQuestionScreenVisible() { return false; }
    virtual void DrawYesNo(Graphics* g) = 0;

    GamesBase* GetOwner() const { return mOwner; }

    // The interface part of a HUD record holds no data.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TRenderable>(*this);
    }

protected:
    GamesBase* mOwner;
};

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TMenuIntereface)
