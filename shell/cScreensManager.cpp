/*
 * Holds screens in two containers: mScreens gives the order in which they are updated, drawn and
 * raised, and mNames serves the lookup. AddScreen fills both and Clear empties both. Update, Draw
 * and BringAllToFront pass the call on to the screens.
 */
#include "shell/cScreensManager.h"

#include "shell/cScreen.h"

namespace Tesmi {

std::shared_ptr<cScreen> cScreensManager::AddScreen(const std::string& name, const std::shared_ptr<cScreen>& screen)
{
    const auto found = mNames.find(name);
    if (found != mNames.end()) {
        // The copy keeps the screen alive if its Setup clears the manager and with it the map
        // entry.
        const std::shared_ptr<cScreen> kept = found->second;
        kept->Setup();
        return kept;
    }
    if (!screen)
        return {};
    // The manager and both entries are set before Setup, so the screen can already use them there.
    screen->SetManager(this);
    mScreens.push_back(screen);
    mNames[name] = screen;
    screen->Setup();
    return screen;
}

std::shared_ptr<cScreen> cScreensManager::FindScreen(const std::string& name) const
{
    const auto found = mNames.find(name);
    return found == mNames.end() ? nullptr : found->second;
}

// The walks go over a copy, so that a screen may add or clear screens.
void cScreensManager::Update(float seconds)
{
    const std::vector<std::shared_ptr<cScreen>> screens = mScreens;
    for (const auto& screen : screens)
        screen->Update(seconds);
}

void cScreensManager::Draw(Graphics* g)
{
    const std::vector<std::shared_ptr<cScreen>> screens = mScreens;
    for (const auto& screen : screens)
        screen->Draw(g);
}

void cScreensManager::BringAllToFront()
{
    const std::vector<std::shared_ptr<cScreen>> screens = mScreens;
    for (const auto& screen : screens)
        screen->BringToFront();
}

void cScreensManager::Clear()
{
    // A screen also held elsewhere outlives the list, so it loses its manager pointer first.
    while (!mScreens.empty()) {
        mScreens.front()->SetManager(nullptr);
        mScreens.erase(mScreens.begin());
    }
    mNames.clear();
}

}  // namespace Tesmi
