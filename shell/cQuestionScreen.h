#pragma once
// The question-hint page of a minigame: an overlay screen showing one of two
// full-window page scenes, growing out of the question button's corner to
// the middle of the screen while it fades in and shrinking back while it
// fades out. A click anywhere closes it; the next-page button, which takes
// clicks only when there is a second page, turns between the two pages.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "shell/cScreen.h"

namespace Tesmi {
class ButtonEx;
class Graphics;
class Scene;
}  // namespace Tesmi

class cQuestionScreen : public Tesmi::cFadingScreen {
public:
    static constexpr int kPages = 2;
    static constexpr float kStartScale = 0.01f;
    static constexpr float kGrowSpeed = 2.0f;
    static constexpr float kDefaultDuration = 10000.0f;
    // Where the page centre lies at scale s: (kDrawX + kDrawDx s, kDrawY - kDrawDy s).
    static constexpr float kDrawX = 160.0f, kDrawDx = 352.0f;
    static constexpr float kDrawY = 730.0f, kDrawDy = 346.0f;

    cQuestionScreen();
    ~cQuestionScreen() override;

    // Grows from the corner when hidden; restarts the display timer either way.
    void Show() override;
    // Shrinks and fades out when visible.
    void Hide() override;
    // The full-window catcher and the next-page button (those of an earlier
    // set-up leave first); then hidden at alpha 0.
    void Setup() override;
    void Draw(Tesmi::Graphics* g) override;
    void Update(float seconds) override;

    // Page clamped to 0..1. The scene's root children move by (-512, -384)
    // so that the page is centred on the root, once for each scene.
    void SetPageScene(int page, const boost::shared_ptr<Tesmi::Scene>& scene);
    void OnNextPage();

    const boost::shared_ptr<Tesmi::Scene>& GetPageScene(int page) const { return mPages[page < 1 ? 0 : 1]; }
    int GetCurrentPage() const { return mCurrentPage; }
    float GetScale() const { return mScale; }
    float GetScaleSpeed() const { return mScaleSpeed; }
    float GetDisplayTimer() const { return mDisplayTimer; }
    void SetDisplayDuration(float seconds) { mDisplayDuration = seconds; }
    unsigned int GetPageColor() const { return mPageColor; }
    const std::shared_ptr<Tesmi::ButtonEx>& GetNextPageButton() const { return mNextPage; }
    const std::shared_ptr<Tesmi::ButtonEx>& GetCatcher() const { return mCatcher; }

private:
    boost::shared_ptr<Tesmi::Scene> mPages[kPages];
    // The scenes already centred.
    std::vector<boost::weak_ptr<Tesmi::Scene>> mCentred;
    std::shared_ptr<Tesmi::ButtonEx> mCatcher;
    std::shared_ptr<Tesmi::ButtonEx> mNextPage;
    int mCurrentPage = 0;
    float mScale = 1.0f;
    float mScaleSpeed = 0.0f;
    float mDisplayTimer = -1.0f;
    float mDisplayDuration = kDefaultDuration;
    unsigned int mPageColor = 0xFFFFFFFFu;
};
