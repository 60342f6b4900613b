/*
 * Runs a minimal location: attaching it starts the screen, which loads a text table and a one-line
 * scene, completes the base set-up and records the location in the profile.
 */
#include "chapters/ChapterStandIn.h"

#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

ChapterStandIn::ChapterStandIn(TesmiAppBase* app, const char* className, const char* scene)
    : GamesBase(app), mClassName(className), mSceneFile(scene) {
    Resize(0, 0, GetGameWidth(), GetGameHeight());
}

ChapterStandIn::~ChapterStandIn() = default;

void ChapterStandIn::OnAttached(WidgetManager* manager) {
    GamesBase::OnAttached(manager);
    StartScreen();
}

void ChapterStandIn::StartScreen() {
    mReset();
    mLeaving = false;
    if (mApp) mApp->LoadTextTable(kTextTable, false);
    mLine = CreateScene();
    // A scene that does not load is dropped, so Draw shows the plain background and the HUD
    // instead of failing.
    if (!mLine->Load(mSceneFile)) mLine.reset();
    CompleteSetUp(true);
    FadeIn();
    if (const std::shared_ptr<PlayerProfile>& profile = GetCurrentProfile()) profile->SetCurrentLocation(mClassName);
}

void ChapterStandIn::Leave() {
    // Leaving can be asked for more than once; the flag lets one request through until StartScreen
    // clears it.
    if (mLeaving) return;
    mLeaving = true;
    GamesBase::Leave();
    CloseAfterLeave();
}

void ChapterStandIn::Draw(Graphics& g) {
    g.SetColor(Color(16, 16, 24));
    g.FillRect(0, 0, float(GetGameWidth()), float(GetGameHeight()));
    if (mLine) mLine->Draw(&g);
    if (mHud) mHud->Draw(&g, nullptr);
    DrawOverlays(&g);
}

}  // namespace Tesmi
