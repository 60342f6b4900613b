#pragma once
// The overlay screens of one game screen, by name and in the order they were
// added; it owns them and updates, draws and raises them in that order.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class GamesBase;
class Graphics;
class cScreen;

class cScreensManager {
public:
    explicit cScreensManager(GamesBase* owner) : mOwner(owner) {}
    cScreensManager(const cScreensManager&) = delete;
    cScreensManager& operator=(const cScreensManager&) = delete;
    ~cScreensManager() { Clear(); }

    // Keeps the screen under the name and sets it up. A name in use keeps its
    // screen, which is set up again and returned; an empty screen gives an
    // empty pointer.
    std::shared_ptr<cScreen> AddScreen(const std::string& name, const std::shared_ptr<cScreen>& screen);
    std::shared_ptr<cScreen> FindScreen(const std::string& name) const;
    void Update(float seconds);
    void Draw(Graphics* g);
    void BringAllToFront();
    // The screens forget this manager and are dropped.
    void Clear();

    GamesBase* GetOwner() const { return mOwner; }
    const std::vector<std::shared_ptr<cScreen>>& GetScreens() const { return mScreens; }

private:
    GamesBase* mOwner;
    std::vector<std::shared_ptr<cScreen>> mScreens;
    std::map<std::string, std::shared_ptr<cScreen>> mNames;
};

}  // namespace Tesmi
