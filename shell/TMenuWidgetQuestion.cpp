// The HUD's question button and the minigames' question-hint pages.
#include "shell/TMenuWidget.h"

#include "game/GamesBase.h"
#include "scene/Scene.h"
#include "shell/cQuestionScreen.h"

namespace Tesmi {

namespace {

const char* const kQuestionScreenName = "Question";

}  // namespace

void TMenuWidget::SetupQuestionScreen()
{
    // A later set-up finds the screen kept under the name and sets it up again.
    const std::shared_ptr<cScreen> kept =
        mOwner->AddSubScreen(kQuestionScreenName, std::make_shared<cQuestionScreen>());
    mQuestionScreen = std::dynamic_pointer_cast<cQuestionScreen>(kept);
}

void TMenuWidget::LoadQuestionHints(int page, boost::shared_ptr<Scene> scene)
{
    if (mQuestionScreen)
        mQuestionScreen->SetPageScene(page, scene);
    mQuestionHintScene = scene;
}

bool TMenuWidget::TryLoadQuestionHints(const std::string& file, bool force, int page)
{
    if (mQuestionHintScene && !force)
        return false;
    const boost::shared_ptr<Scene> scene = CreateScene();
    scene->SetOwner(mOwner);
    if (!scene->Load(file.c_str()))
        return false;
    LoadQuestionHints(page, scene);
    return true;
}

bool TMenuWidget::IsQuestionScreenVisible()
{
    return mQuestionScreen && mQuestionScreen->IsVisible();
}

void TMenuWidget::OnQuestionButton()
{
    if (mOwner == nullptr)
        return;
    PlayOwnerSound(kClickSound);
    if (mQuestionHintScene && mQuestionScreen)
        mQuestionScreen->Show();
    else
        mOwner->ShowStartHint();
}

}  // namespace Tesmi
