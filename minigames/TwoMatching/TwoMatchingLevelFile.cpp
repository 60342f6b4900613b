// The pair-matching level file: a scene whose "_root.Board" holds one clip
// per stage, each holding the stage's pictures.
#include <boost/make_shared.hpp>

#include "graphics/Image.h"
#include "minigames/LevelReadError.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

// The resource id of the element's picture; empty for a picture made without one.
std::string PictureName(const TImageExRenderable& image)
{
    const Image* picture = image.GetImage();
    const ResourceManager::ImageRes* record = picture ? picture->GetResourceRecord() : nullptr;
    return record ? record->mId : std::string();
}

}  // namespace

bool TwoMatchingMinigame::LoadLevelFile(const std::string& path)
{
    const boost::shared_ptr<Scene> level = CreateScene();
    if (!level->Load(path)) {
        LogLevelError(("the pair-matching level " + path + " cannot be read: " + level->GetLastError()).c_str());
        return false;
    }
    // The element buttons join the widget manager, as pointed tutorial
    // targets must, not the screen.
    mGame = boost::make_shared<TwoMatchingGame>(nullptr, this);
    mGame->SetCurrentStage(static_cast<unsigned>(mStoredStage));
    if (mSubGame.mScene && mSubGame.mScene->FindClip("_root.Board"))
        if (const boost::shared_ptr<Clip> hung = mSubGame.mScene->AddChildClip("_root.Board", mGame->GetGameClip()))
            mGame->SetGameClip(hung);

    // A file without "_root.Board" gives a board without stages.
    const boost::shared_ptr<Clip> board = level->FindClip("_root.Board");
    if (!board) {
        LogLevelError(("the pair-matching level " + path + " has no _root.Board").c_str());
        return true;
    }
    std::vector<TwoMatchingGame::Stage>& stages = mGame->GetStages();
    for (int s = 0; s < board->GetChildCount(); ++s) {
        const boost::shared_ptr<Clip> stageClip = boost::dynamic_pointer_cast<Clip>(board->GetChild(s));
        if (!stageClip)
            continue;
        TwoMatchingGame::Stage stage;
        const TesmiVector2 origin = stageClip->GetTranslation();
        for (int e = 0; e < stageClip->GetChildCount(); ++e) {
            const boost::shared_ptr<Clip> elementClip = boost::dynamic_pointer_cast<Clip>(stageClip->GetChild(e));
            const boost::shared_ptr<TImageExRenderable> image =
                elementClip ? boost::dynamic_pointer_cast<TImageExRenderable>(elementClip->GetContent()) : nullptr;
            if (!image)
                continue;
            TwoMatchingGame::Elem element;
            const TesmiVector2 at = elementClip->GetTranslation();
            element.x = origin.x + at.x;
            element.y = origin.y + at.y;
            element.rotation = elementClip->GetRotation();
            element.scale = elementClip->GetScale().x;
            element.kind = 0;
            element.picture = PictureName(*image);
            stage.elements.push_back(element);
        }
        stages.push_back(stage);
    }
    return true;
}

}  // namespace Tesmi
