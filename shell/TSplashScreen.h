#pragma once
// The first screen: the logo pictures of "Splashscreen.xml" one after the
// other, each fading in from black, staying, and fading out to black. When
// the list is over it asks for its own removal and lets the application go
// on to the loading. Keys and clicks change nothing.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "core/Color.h"
#include "game/TGameBaseWidget.h"

namespace Tesmi {

class GameApp;
class Image;
class XMLParser;

class TSplashScreen : public TGameBaseWidget {
public:
    static constexpr const char* kSplashFile = "Splashscreen.xml";
    static constexpr const char* kListElement = "Splashscreens";
    static constexpr const char* kSplashElement = "Splashscreen";
    static constexpr const char* kCoverImage = "IMAGE_BLACK_PIXEL";
    static constexpr const char* kButtonFont = "FONT_DEFAULT";
    // The pause between one splash and the next.
    static constexpr float kSplashGap = 0.02f;

    explicit TSplashScreen(GameApp* app);
    ~TSplashScreen() override;

    // Reads the list and schedules the sequence.
    void OnAttached(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& g) override;
    void KeyDown(int key) override;
    void StartScreen() override {}
    void Leave() override {}

    void ReadSplashFile();
    void ReadSplashList();
    // Schedules one splash at the current total time and lengthens the sequence by it.
    void AddSplash(const std::string& path, float fadeIn, float fadeOut, float stay, int x, int y, int red,
                   int green, int blue);
    void ShowSplash(const std::string& path, float fadeIn, float fadeOut, float stay, int x, int y,
                    const Color& background);
    // A full-area black cover rising over `fadeIn` seconds, then falling over `fadeOut`.
    void AddBlackCover(float fadeIn, float fadeOut);
    void OnSplashesDone();

    float GetTotalTime() const { return mTotalTime; }
    bool IsDone() const { return mDone; }
    const std::shared_ptr<Image>& GetPicture() const { return mPicture; }
    const Color& GetBackground() const { return mBackground; }
    const boost::shared_ptr<TTransformTree>& GetCoverTree() const { return mCovers; }

private:
    std::shared_ptr<Image> mPicture;
    Color mBackground{0, 0, 0, 255};
    int mPictureX = 0;
    int mPictureY = 0;
    boost::shared_ptr<TTransformTree> mCovers;
    float mTotalTime = 0;
    GameApp* mGameApp;
    std::shared_ptr<XMLParser> mReader;
    bool mDone = false;
};

}  // namespace Tesmi
