#pragma once
// A location whose chapter is not built yet: its class name, one line of
// text on a dark screen, and the way back to the main menu (Escape or the
// HUD's exit). The profile continues here, so a hand-over into it and a
// continued game both land on it.
#include "game/GamesBase.h"

#include <boost/shared_ptr.hpp>

namespace Tesmi {

class Scene;

class ChapterStandIn : public GamesBase {
public:
    static constexpr const char* kTextTable = "properties/localized/StandIns.xml";

    // `className` names the location (a literal); `scene` is its one-line scene file.
    ChapterStandIn(TesmiAppBase* app, const char* className, const char* scene);
    ~ChapterStandIn() override;

    const char* GetClassName() const override { return mClassName; }
    void OnAttached(WidgetManager* manager) override;
    void StartScreen() override;
    void Leave() override;
    void OnEscape() override { ExitToMenu(); }
    void Draw(Graphics& g) override;
    // The line's scene; empty when its file could not be read.
    const boost::shared_ptr<Scene>& GetLineScene() const { return mLine; }

private:
    const char* mClassName;
    const char* mSceneFile;
    boost::shared_ptr<Scene> mLine;
    bool mLeaving = false;
};

}  // namespace Tesmi
