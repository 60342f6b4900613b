// The question-hint pages of the trap minigame (which the demo minigame
// shows until the trap comes), and the room's ambient bat and fish: the
// bat's picture strip and sound, the fish with its splashes, water rings,
// sounds, jump places and clips in the room's scene.
#include "ContentTables.h"

#include <string>

namespace Placeholders {
namespace {

ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A question page authored for the whole 1024 x 768 window: a panel, its
// and the next-page picture, the next-page picture where the button lies.
SceneFile QuestionPage(const std::string& path, const char* picture, bool nextPage) {
    SceneFile scene;
    scene.path = path;
    scene.clips = {Element("ImageEx", "Page", 512, 384, std::string("Path=\"") + picture + "\"")};
    if (nextPage)
        scene.clips.push_back(Element("ImageEx", "NextPage", 518, 660, "Path=\"IMAGE_QUESTION_NEXT_PAGE\""));
    return scene;
}

ClipRow Particle(const std::string& name, const char* id) {
    return Element("particle", name, 0, 0, std::string("Path=\"") + id + "\" Paused=\"1\"");
}

// Where the fish comes out and goes back in: its splash and three rings.
ClipRow WaterMark(const char* name) {
    return Element("clip", name, 0, 0, "",
                   {Particle("parSplash", "PARTICLE_COMMON_FISH_SPLASH"),
                    Particle("parRounds1", "PARTICLE_COMMON_FISH_RINGS"),
                    Particle("parRounds2", "PARTICLE_COMMON_FISH_RINGS"),
                    Particle("parRounds3", "PARTICLE_COMMON_FISH_RINGS")});
}

}  // namespace

std::vector<ClipRow> FishClips() {
    return {Element("clip", "Fish", -100, -100, "",
                    {WaterMark("jumpOut"), WaterMark("jumpIn"),
                     Element("clip", "imClip", 0, 0, "",
                             {Element("ImageEx", "im", 0, 0, "Path=\"IMAGE_DEMO_FISH\" visible=\"0\"")})})};
}

// Two jump places in the room's pool of light below the window.
std::vector<VariableRow> FishVariables() {
    return {{"FishJumpCount", "2"},
            {"FishJumpLeft_1", "0"},
            {"FishJumpDist_1", "120"},
            {"FishJumpLeft_2", "1"},
            {"FishJumpDist_2", "90"},
            {"FishShowRounds", "1"},
            {"FishJumpNextTime", "7"}};
}

std::vector<StructRow> FishPlaces() {
    return {{"FishJumpPos_1", {{"x", "600"}, {"y", "700"}}}, {"FishJumpPos_2", {{"x", "880"}, {"y", "690"}}}};
}

ContentSet AmbientContent() {
    ContentSet set;
    set.images = {
        {"images/hud/QuestionPage1.png", 760, 560, Fill::Frame, 0xF0302418, 0xFFE0C080, "Free the path of the fire"},
        {"images/hud/QuestionPage2.png", 760, 560, Fill::Frame, 0xF0182430, 0xFF80C0E0, "Crystals stop the fire"},
        {"images/hud/QuestionNextPage.png", 140, 40, Fill::Frame, 0xFF503820, 0xFFE0B070, "Next page"},
        // Four wing beats side by side.
        {"images/room/Bat.png", 192, 40, Fill::Frame, 0xFF201820, 0xFF605060, "^v^v"},
        {"images/room/Fish.png", 48, 20, Fill::Ellipse, 0xFFE0A060, 0xFF805020, ""},
    };
    set.sounds = {
        {"sounds/common/FishJump.wav", Wave::Chirp, 900, 120},
        {"sounds/common/FishJumpBack.wav", Wave::Chirp, 500, 160},
        {"sounds/room/Bat.wav", Wave::Chirp, 2400, 200},
    };
    set.resourceLists = {{"properties/AmbientResources.xml",
                          {{"CommonGame1",
                            {
                                {ResourceKind::Image, "IMAGE_QUESTION_PAGE_1", "images/hud/QuestionPage1.png", ""},
                                {ResourceKind::Image, "IMAGE_QUESTION_PAGE_2", "images/hud/QuestionPage2.png", ""},
                                {ResourceKind::Image, "IMAGE_QUESTION_NEXT_PAGE", "images/hud/QuestionNextPage.png", ""},
                                {ResourceKind::Sound, "SND_COMMON_FISH_JUMP", "sounds/common/FishJump", ""},
                                {ResourceKind::Sound, "SND_COMMON_FISH_JUMP_BACK", "sounds/common/FishJumpBack", ""},
                                {ResourceKind::Particle, "PARTICLE_COMMON_FISH_SPLASH", "particles/FishSplash.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_COMMON_FISH_RINGS", "particles/FishRings.xml", ""},
                            }},
                           {"DemoRoom",
                            {
                                {ResourceKind::Image, "IMAGE_DEMO_BAT", "images/room/Bat.png",
                                 "cols=\"4\" anim=\"loop\" framedelay=\"4\""},
                                {ResourceKind::Image, "IMAGE_DEMO_FISH", "images/room/Fish.png", ""},
                                {ResourceKind::Sound, "SND_DEMO_BAT", "sounds/room/Bat", ""},
                            }}}}};
    set.scenes = {QuestionPage("properties/QuestionHints/Trap1.xml", "IMAGE_QUESTION_PAGE_1", true),
                  QuestionPage("properties/QuestionHints/Trap2.xml", "IMAGE_QUESTION_PAGE_2", true)};
    set.particles = {
        {"particles/FishSplash.xml", "Spark.png", 60, 0.3f, 0.3f, 0.6f, 0.0f, 1.0f, 60.0f, 120.0f, 0.4f, 0.1f,
         0xFFC0E0FF, 0x0060A0FF, true},
        {"particles/FishRings.xml", "Spark.png", 20, 0.2f, 0.6f, 1.0f, 0.0f, 6.3f, 20.0f, 30.0f, 0.5f, 0.8f,
         0x80C0E0FF, 0x0060A0FF, true},
    };
    return set;
}

}  // namespace Placeholders
