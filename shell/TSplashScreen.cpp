/*
 * Turns a list of pictures in an XML file into a timeline of delayed commands, then draws whatever
 * that timeline has made current. Attaching the screen reads the list; mTotalTime grows with each
 * accepted splash and serves as the start time of the next one. When its time comes, a splash
 * replaces the picture and background and adds black covers that fade over them. A last command,
 * placed at the final total, removes the screen and tells the application to go on.
 */
#include "shell/TSplashScreen.h"

#include <algorithm>
#include <cmath>

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include "animation/TFader.h"
#include "core/DebugLog.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"
#include "resources/XMLElement.h"
#include "resources/XMLParser.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/GameApp.h"

namespace Tesmi {

namespace {

// Half the cover's size, so the origin of the cover tree is the middle of the 1024 by 768 area.
constexpr float kCentreX = 512, kCentreY = 384;
constexpr int kCoverWidth = 1024, kCoverHeight = 768;

// The attribute converted as a whole; false when it is missing or is not
// entirely a number of that type.
template <class T>
bool ReadNumber(const XMLElement& element, const char* name, T& out) {
    std::string text;
    if (!element.GetAttributeString(name, text)) return false;
    try {
        // The conversion takes the whole text or throws: "12px" fails, and so does "1.5" for an
        // int. On a throw `out` keeps its former value.
        out = boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    // The conversion accepts "nan" and "inf" for floating types. Such a time would spoil
    // mTotalTime, and with it the start of the splashes after it and of the end.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// An absent attribute leaves the value as it is; a present one must be a number.
bool OptionalNumber(const XMLElement& element, const char* name, int& out) {
    std::string text;
    return !element.GetAttributeString(name, text) || ReadNumber(element, name, out);
}

}  // namespace

TSplashScreen::TSplashScreen(GameApp* app)
    : TGameBaseWidget(app), mCovers(boost::make_shared<TTransformTree>()), mGameApp(app) {
    mCovers->SetTranslation(kCentreX, kCentreY);
    if (gResourceManager) SetButtonFont(gResourceManager->RequireFont(kButtonFont));
}

TSplashScreen::~TSplashScreen() = default;

void TSplashScreen::OnAttached(WidgetManager* manager) {
    TGameBaseWidget::OnAttached(manager);
    ReadSplashFile();
    // Must follow the reading, which makes mTotalTime final. With no readable list the total is
    // still 0, so the end is due without delay and the application is not held up.
    mCommandManager.AddCommand([this] { OnSplashesDone(); }, 0, mTotalTime);
}

void TSplashScreen::ReadSplashFile() {
    mReader = std::make_shared<XMLParser>();
    if (!mReader->OpenFile(kSplashFile, 1, true)) {
        WriteLogLine(kLogWarning, "no splash list: Splashscreen.xml cannot be read");
        return;
    }
    XMLElement element;
    while (mReader->NextElement(element)) {
        if (element.GetType() != XMLElement::TYPE_START) continue;
        // The first start element decides: under another name nothing is read, and later elements
        // are not looked at.
        if (element.IsNamed(kListElement)) ReadSplashList();
        break;
    }
    mReader.reset();
}

void TSplashScreen::ReadSplashList() {
    if (!mReader || mReader->HasError()) return;
    XMLElement element;
    while (mReader->NextElement(element)) {
        // End tags are passed over, so the closing tag of one splash does not stop the list.
        // Something other than a splash's start tag does, and the splashes scheduled before it
        // remain.
        if (element.GetType() == XMLElement::TYPE_END) continue;
        if (element.GetType() != XMLElement::TYPE_START || !element.IsNamed(kSplashElement)) return;
        std::string path;
        float fadeIn = 0, fadeOut = 0, stay = 0;
        int x = 0, y = 0, red = 0, green = 0, blue = 0;
        // A splash the list cannot describe is left out; the others still show.
        const bool complete = element.GetAttributeString("path", path) && ReadNumber(element, "FadeIn", fadeIn) &&
                              ReadNumber(element, "Stay", stay) && ReadNumber(element, "FadeOut", fadeOut) &&
                              ReadNumber(element, "PosX", x) && ReadNumber(element, "PosY", y);
        const bool colourRead = OptionalNumber(element, "R", red) && OptionalNumber(element, "G", green) &&
                                OptionalNumber(element, "B", blue);
        if (!complete || !colourRead) {
            WriteLogLine(kLogWarning, ("a splash of Splashscreen.xml lacks a readable path, FadeIn, Stay, FadeOut, "
                                       "PosX, PosY or colour and is left out: " + path).c_str());
            continue;
        }
        AddSplash(path, fadeIn, fadeOut, stay, x, y, red, green, blue);
    }
}

void TSplashScreen::AddSplash(const std::string& path, float fadeIn, float fadeOut, float stay, int x, int y,
                              int red, int green, int blue) {
    // Negative times count as none.
    fadeIn = std::max(fadeIn, 0.0f), fadeOut = std::max(fadeOut, 0.0f), stay = std::max(stay, 0.0f);
    const Color background(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255), 255);
    // The delay is the total before this splash is added. Two splashes of 1 s fade-in, 2 s stay
    // and 1 s fade-out start at 0 and 4.02 s, and the end falls at 8.04 s.
    mCommandManager.AddCommand(
        [this, path, fadeIn, fadeOut, stay, x, y, background] {
            ShowSplash(path, fadeIn, fadeOut, stay, x, y, background);
        },
        0, mTotalTime);
    mTotalTime += fadeIn + stay + fadeOut + kSplashGap;
}

void TSplashScreen::ShowSplash(const std::string& path, float fadeIn, float fadeOut, float stay, int x, int y,
                               const Color& background) {
    mPicture.reset();
    if (gResourceManager) {
        // Stands in as the tally when there is no application. It is declared before the scope
        // that refers to it, so it outlives that scope.
        CpuTally untold;
        const CpuTally::Scope timing(mGameApp ? mGameApp->ContentLoading() : untold);
        // The path is tried as an image id first and as a file path second. If both fail, the
        // background and the fades still run for the full time.
        mPicture = gResourceManager->GetImageShared(path, 0);
        if (!mPicture) mPicture = gResourceManager->GetImageByPath(path);
    }
    if (!mPicture) WriteLogLine(kLogWarning, ("a splash picture cannot be read: " + path).c_str());
    mBackground = background;
    mPictureX = x;
    mPictureY = y;
    // A cover with no rise that falls over `fadeIn` uncovers the picture. The opposite cover
    // starts after fade-in and stay, at 3 s for times of 1 and 2.
    AddBlackCover(0, fadeIn);
    mCommandManager.AddCommand([this, fadeOut] { AddBlackCover(fadeOut, 0); }, 0, fadeIn + stay);
}

void TSplashScreen::AddBlackCover(float fadeIn, float fadeOut) {
    // A cover of no length would stay opaque for good and hide every later picture.
    if (!(fadeIn > 0) && !(fadeOut > 0)) return;
    boost::shared_ptr<TTransformTree> node;
    const boost::shared_ptr<TFader> cover = AddImageFader(kCoverImage, fadeIn, fadeOut, 0, 1.0f, 1.0f, mCovers, &node);
    if (cover) cover->SetSize(kCoverWidth, kCoverHeight);
}

void TSplashScreen::OnSplashesDone() {
    if (mDone) return;
    // Set before the calls below, so a repeated call returns early and the application is told
    // once.
    mDone = true;
    if (!mGameApp) return;
    mGameApp->RemoveScreenLater(mGameApp->FindScreen(this));
    mGameApp->OnSplashFinished();
}

// The covers change with time and not with input, so a redraw is asked for on each update.
void TSplashScreen::Update() { SetNeedsRedraw(); }

void TSplashScreen::Draw(Graphics& g) {
    const Color saved = g.GetColor();
    g.SetColor(mBackground);
    g.FillRect(0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight));
    // White leaves the picture's own colours untinted by the background colour set above.
    g.SetColor(Color(255, 255, 255, 255));
    if (mPicture) g.DrawImage(mPicture.get(), static_cast<float>(mPictureX), static_cast<float>(mPictureY));
    // Drawn last, so that the covers darken both the picture and the background.
    mCovers->Draw(&g, nullptr);
    g.SetColor(saved);
}

void TSplashScreen::KeyDown(int /*key*/) {}

}  // namespace Tesmi
