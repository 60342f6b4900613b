// The content of the engine demo and the sample pictures for the decoders.
// A screen brings its own content by adding a ContentSet function here.
#include "ContentTables.h"

namespace Placeholders {
namespace {

// The tables refer to each other by plain strings: a picture's path in the image table returns in
// the resource list, and the resource's id returns in the scene and the atlas. Nothing here checks
// these links, so a renamed path or id has to be changed in every place that spells it.
ContentSet DemoContent() {
    ContentSet set;
    // Colours have their alpha first: the panel's 0xC0102030 has alpha C0, 192 of 255, and is
    // partly transparent. The three button pictures share the size 200 by 56, so changing from one
    // to another moves no edge.
    set.images = {
        {"images/demo/Background.png", 1024, 768, Fill::Gradient, 0xFF1C2F4A, 0xFF4F7FA8, ""},
        {"images/demo/Panel.png", 480, 360, Fill::Frame, 0xC0102030, 0xFFB0C8E0, ""},
        {"images/demo/Button.png", 200, 56, Fill::Frame, 0xFF2E6B3A, 0xFF9FE0A8, ""},
        {"images/demo/ButtonOver.png", 200, 56, Fill::Frame, 0xFF3D8A4B, 0xFFD0FFD6, ""},
        {"images/demo/ButtonDown.png", 200, 56, Fill::Frame, 0xFF1F4A28, 0xFF9FE0A8, ""},
        {"images/demo/SliderTrack.png", 300, 12, Fill::Gradient, 0xFF606060, 0xFFA0A0A0, ""},
        {"images/demo/SliderThumb.png", 28, 28, Fill::Ellipse, 0xFFFFE080, 0xFFC08020, ""},
        {"images/demo/Badge.png", 96, 96, Fill::Ellipse, 0xFFFF9060, 0xFFA03010, "Tesmi"},
    };
    // The size stands twice, in the path and as a number; keep the two equal.
    set.fonts = {
        {"fonts/DemoSans20.txt", 20},
        {"fonts/DemoSans32.txt", 32},
    };
    // The extension is part of the path here, while the sound rows below leave it out:
    // "sounds/Click" stands for Click.wav, "sounds/Chime" for Chime.ogg.
    set.sounds = {
        {"sounds/Click.wav", Wave::Sine, 880, 120},
        {"sounds/Chime.ogg", Wave::Chirp, 660, 400},
        {"sounds/Silence.ogg", Wave::Silence, 0, 250},
    };
    // The scene's Path and sFont attributes name these ids, not the files. Pictures and fonts give
    // their full path, with the extension.
    set.resourceLists = {{"properties/DemoResources.xml",
                          {{"Demo",
                            {
                                {ResourceKind::Image, "IMAGE_DEMO_BACKGROUND", "images/demo/Background.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_PANEL", "images/demo/Panel.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_BUTTON", "images/demo/Button.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_BUTTON_OVER", "images/demo/ButtonOver.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_BUTTON_DOWN", "images/demo/ButtonDown.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_SLIDER_TRACK", "images/demo/SliderTrack.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_SLIDER_THUMB", "images/demo/SliderThumb.png", ""},
                                {ResourceKind::Image, "IMAGE_DEMO_BADGE", "images/demo/Badge.png", ""},
                                {ResourceKind::Font, "FONT_DEMO", "fonts/DemoSans20.txt", ""},
                                {ResourceKind::Font, "FONT_DEMO_TITLE", "fonts/DemoSans32.txt", ""},
                                // Without extension: the sound manager tries .ogg, .wav and .au.
                                {ResourceKind::Sound, "SND_DEMO_CLICK", "sounds/Click", ""},
                                {ResourceKind::Sound, "SND_DEMO_CHIME", "sounds/Chime", ""},
                            }}}}};
    // The track is 300 wide and starts at 0, so the thumb at 304 leaves four columns between them.
    // It ends at 304 + 28 = 332, and its height of 28 fits into 32. A picture that grows needs new
    // positions here.
    set.atlasSets = {{"properties/DemoAtlas.xml",
                      {{512, 32,
                        {{"images/demo/SliderTrack.png", 0, 0, {"IMAGE_DEMO_SLIDER_TRACK"}},
                         {"images/demo/SliderThumb.png", 304, 0, {"IMAGE_DEMO_SLIDER_THUMB"}}}}}}};
    // Keys stand without the "L#" that marks them in a scene: the title's "L#DEMO_TITLE" means the
    // row DEMO_TITLE.
    set.stringTables = {{"properties/localized/Demo.xml",
                         {{"DEMO_TITLE", "Tesmi engine demo"},
                          {"DEMO_BUTTON", "Play sound"},
                          {"DEMO_EDIT_LABEL", "Your name:"},
                          {"DEMO_SLIDER_LABEL", "Volume"},
                          {"DEMO_CLOSE_HINT", "Close the window to quit."},
                          {"DEMO_ROOM_BUTTON", "Demo room"}}}};
    // Positions fit a picture's centre: the background of 1024 by 768 stands at 512, 384, half its
    // size. Variables are text even where they hold a number.
    set.scenes = {{"properties/SceneDemo.xml",
                   {{ClipKind::Image, "Background", 512, 384, "Path=\"IMAGE_DEMO_BACKGROUND\""},
                    {ClipKind::Image, "Badge", 900, 100, "Path=\"IMAGE_DEMO_BADGE\""},
                    {ClipKind::Text, "Title", 512, 80, "sText=\"L#DEMO_TITLE\" sFont=\"FONT_DEMO_TITLE\""}},
                   {{"ButtonX", "412"}, {"ButtonY", "230"}}}};
    return set;
}

// Tiny pictures in every readable format, for the decoders' tests.
ContentSet SamplePictures() {
    ContentSet set;
    // At 16 by 8 the pictures are not square, so a decoder that mixes up width and height gives a
    // wrong result. They have no resource ids and are reached by path.
    set.images = {
        {"images/samples/Sample.tga", 16, 8, Fill::Ellipse, 0xFF20A040, 0xFF104020, ""},
        {"images/samples/Sample.jpg", 16, 8, Fill::Gradient, 0xFF2040C0, 0xFFC0E0FF, ""},
        {"images/samples/Sample.gif", 16, 8, Fill::Ellipse, 0xFFFF0000, 0xFF0000FF, ""},
        {"images/samples/Sample.png", 16, 8, Fill::Ellipse, 0xFFFFFF00, 0xFF00FFFF, ""},
    };
    return set;
}

}  // namespace

// The first two functions are local to this file; the others need a declaration in
// ContentTables.h. The braces run the calls from top to bottom.
std::vector<ContentSet> AllContent() {
    // One set per line, so that each new set is a line of its own.
    return {
        DemoContent(),
        SamplePictures(),
        TrophyRoomContent(),
        DemoRoomContent(),
        HudContent(),
        ShellContent(),
        MinigameHallContent(),
        CutsceneContent(),
        MenuContent(),
        StartupContent(),
        NotebookContent(),
        RotateContent(),
        MelodyContent(),
        SlidersContent(),
        TwoMatchingContent(),
        TrapContent(),
        WheelsContent(),
        AmbientContent(),
        RiddleContent(),
        MemoBoardContent(),
        HiddenMatchingContent(),
        LabyrinthContent(),
        ChapterAContent(),
        ChapterBContent(),
        ChapterD23Content(),
        ChapterDContent(),
        ChapterEContent(),
        ChapterFContent(),
        ChapterGContent(),
        ChapterHContent(),
        ChapterIContent(),
        ChapterJContent(),
        ChapterKContent(),
        ChapterLContent(),
    };
}

}  // namespace Placeholders
