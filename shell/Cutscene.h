#pragma once
// The cutscene screen: plays the frames of one cutscene file over a small
// scene that holds the skip button, the click-to-continue sign and the zoom
// view. Each frame is a list of items (texts, images, sounds, focus marks
// and nested clips) with their own delays, fades, moves, zooms and
// rotations, all run as timed commands of the screen. A click inside a skip
// range of the file jumps the cutscene clock and every running command to
// the range's end. The intro drives a cutscene itself without attaching it:
// it reads the file, starts it and updates and draws it while it runs.
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "core/IZoomManager.h"
#include "game/TakeUseGamesBase.h"
#include "core/Color.h"
#include "resources/ResourceGroup.h"

namespace Tesmi {

class ActiveObject;
class Font;
class TFader;
class TImageExRenderable;
class TRenderableString;
class TTransform;
class TesmiTransform2D;
class XMLElement;
class XMLParser;

class Cutscene : public TakeUseGamesBase {
public:
    static constexpr float kDefaultFrameTime = 5.0f;
    static constexpr const char* kSkipButton = "_root.Skip";
    static constexpr const char* kSkipPressClip = "_root.Skip.skipBtnPress";
    static constexpr const char* kClickToContinue = "_root.ClickToContinue";
    static constexpr const char* kTimer = "Cutscene";
    // Clips inside clips deeper than this fail the reading.
    static constexpr int kMaxClipDepth = 32;

    struct ImageMove {
        float speedX = 0, speedY = 0;
        float delay = 0;
        float time = 1;
        float accelTime = 0;
        float slowdownTime = 0;
        // Seconds of the running acceleration or slow-down phase.
        float elapsed = 0;

        // One step of a phase whose speed changes linearly from `from` to `to`.
        void Step(const boost::shared_ptr<TTransform>& transform, TesmiVector2 from, TesmiVector2 to,
                  float duration, float seconds);
        void Reset() { elapsed = 0; }
    };
    struct ImageZoom {
        float x = 1, y = 1;
        float delay = 0;
        float time = 1;
    };
    struct ImageRotate {
        float angle = 0;
        float delay = 0;
        float time = 1;
    };
    struct SkipRange {
        float begTime = 0;
        float endTime = 0;
    };

    class FrameText;
    class FrameBase;

    class Frame {
    public:
        virtual ~Frame() = default;
        float time = kDefaultFrameTime;
        std::vector<boost::shared_ptr<FrameText>> texts;
        std::vector<boost::shared_ptr<FrameBase>> items;
    };

    class FrameBase {
    public:
        virtual ~FrameBase() = default;
        std::string name;
        boost::shared_ptr<TTransform> transform;
        boost::shared_ptr<TFader> fader;
        float delay = 0;
        float fadeInTime = 0;
        float fadeOutTime = 0;
        float x = 0, y = 0;
        float scaleX = 1, scaleY = 1;
        float startAnimTime = -1;
        float stopAnimTime = -1;
        float time = 0;
        std::vector<ImageMove> moves;
        std::vector<ImageZoom> zooms;
        std::vector<ImageRotate> rotations;
    };

    class FrameText : public FrameBase {
    public:
        FrameText();
        boost::shared_ptr<TRenderableString> text;
        float fadingTime = 0;
        int justification = 0;
        int wordWrap = 1024;
        bool darkBackground = false;
        Font* font = nullptr;
        Color color = Color::FromARGB(0xFFFFFFFFu);
    };

    class FrameImage : public FrameBase {
    public:
        FrameImage();
        boost::shared_ptr<TImageExRenderable> image;
        bool focus = false;
        unsigned char alpha = 192;
    };

    class FrameSound : public FrameBase {
    public:
        std::string id;
        bool looping = false;
        bool fadeout = false;
        int balance = 0;
        double volume = 1.0;
    };

    class ClipCutscene : public FrameBase, public Frame {};

    using Callback = boost::function<void()>;

    Cutscene(TesmiAppBase* app, const std::string& cutsceneFile, const std::string& sceneFile);
    ~Cutscene() override;

    const char* GetClassName() const override { return "Cutscene"; }

    void SetCloseOnEnd(bool close) { mCloseOnEnd = close; }
    bool GetCloseOnEnd() const { return mCloseOnEnd; }
    void SetOnEnd(const Callback& onEnd) { mOnEnd = onEnd; }
    // Either may be null, which empties it.
    void SetResourceGroup(const char* group, const char* atlasList);

    // Reads the cutscene file into the frames, the default frame time and
    // the skip ranges; false on any failure, keeping what was complete.
    bool PreLoadMap();
    // The first frame starts now.
    void Start();
    bool IsRunning() const { return mRunning; }
    // Ends the cutscene: the end callback, and the screen's removal when closing is on.
    void Finish() override;
    void Leave() override;
    void GetZoomView(ZoomView* view) override;

    // The set-up command run after the attach transition.
    void Setup();
    void OnSkip(ActiveObject& button);

    void OnAttached(WidgetManager* manager) override;
    void UpdateElapsed(float seconds) override;
    void Draw(Graphics& g) override;
    void KeyDown(int) override {}
    void MouseUpAt(int x, int y) override;
    void StartScreen() override {}

    // The frame player.
    void NextFrame();
    void StartFrame(Frame& frame);
    void UpdateFrame(float seconds, Frame& frame);
    void DrawFrame(Graphics& g, Frame& frame, const TesmiTransform2D& parent);

    const std::vector<Frame>& GetFrames() const { return mFrames; }
    int GetCurrentFrameIndex() const { return mCurrentFrame; }
    const Frame& GetDefaults() const { return mDefaults; }
    const std::vector<SkipRange>& GetSkipRanges() const { return mSkipRanges; }
    // The text of the reading's last failure; empty after a clean read.
    const std::string& GetLastError() const { return mLastError; }
    sSubGame& GetSubGame() { return mSubGame; }
    // The music set of a cutscene file: its name without folder and extension.
    static std::string MusicSetName(const std::string& cutsceneFile);

private:
    friend class CutsceneReader;

    std::string mResourceGroupName;
    std::string mAtlasList;
    ResourceGroupHandle mResourceGroup;
    sSubGame mSubGame;
    std::string mSceneFile;
    std::string mCutsceneFile;
    std::vector<Frame> mFrames;
    int mCurrentFrame = -1;
    Frame mDefaults;
    bool mRunning = false;
    boost::shared_ptr<TCommand> mNextFrameCommand;
    std::vector<boost::shared_ptr<TCommand>> mFrameCommands;
    Callback mOnEnd;
    boost::shared_ptr<XMLParser> mParser;
    bool mCloseOnEnd = true;
    std::vector<SkipRange> mSkipRanges;
    ZoomView mZoomView{};
    std::string mLastError;
};

}  // namespace Tesmi
