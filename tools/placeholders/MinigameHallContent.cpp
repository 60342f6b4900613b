// The minigame hall behind the demo room's hall exit: one minigame hot spot
// per minigame and level, each with its placeholder clip, and a way back.
// Every minigame adds its spot to kSpots (and the room's spot table).
#include <iterator>

#include "ContentTables.h"

namespace Placeholders {
namespace {

// The stand-in minigame first; the spots fill rows from the top left, in
// this order, so that a new spot is one more line here.
// Each spot's name shows under it and as its hover text.
struct Spot {
    const char* name;
    const char* title;
};

const Spot kSpots[] = {
    {"MgDemo", "Stand-in"},
    {"MgRotate_H", "Pipes (H)"},
    {"MgRotate_A", "Pipes (A)"},
    {"MgOrder", "Melody"},
    {"MgSliders_Zero", "Blocks (Zero)"},
    {"MgSliders_First", "Blocks (First)"},
    {"MgTwoMatching_First", "Pairs (First)"},
    {"MgTwoMatching_Second", "Pairs (Second)"},
    {"MgTrap_H", "Trap (H)"},
    {"MgTrap_I", "Trap (I)"},
    {"MgWheels_D", "Wheels (D)"},
    {"MgWheels_K", "Wheels (K)"},
    {"MgRiddle_D", "Riddle (D)"},
    {"MgRiddle_F", "Riddle (F)"},
    {"MgHiddenMatching", "Hidden pairs"},
    {"MgLabyrinth", "Labyrinth"},
};

// Four to a row, far enough apart that the longest title stays clear of its neighbours'.
constexpr int kSpotsPerRow = 4;
constexpr float kFirstSpotX = 257, kFirstSpotY = 165, kSpotStepX = 170, kSpotStepY = 135;
constexpr float kTitleBelow = 50;

ClipRow Clip(const char* element, const std::string& name, float x, float y, std::string attributes,
             std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A clip holding a picture, shown or hidden; hovering switches such clips.
ClipRow State(const char* name, const std::string& picture, bool shown) {
    return Clip("clip", name, 0, 0, shown ? "" : "visible=\"0\"",
                {Clip("ImageEx", "Picture", 0, 0, "Path=\"" + picture + "\"")});
}

SceneFile HallScene() {
    SceneFile scene;
    scene.path = "properties/SceneDemoHall.xml";
    // The minigame indicators the hot spots take, one per direction.
    for (int direction = 0; direction < 4; ++direction)
        scene.library.push_back(Clip("clip", "Minigame" + std::to_string(direction), 0, 0, "",
                                     {State("OUT", "IMAGE_DEMO_ROOM_MINIGAME", true),
                                      State("OVER", "IMAGE_DEMO_ROOM_MINIGAME_OVER", false)}));
    scene.clips = {Clip("Image", "Background", 512, 384, "Path=\"IMAGE_DEMO_HALL_BACKGROUND\""),
                   Clip("text", "Title", 512, 40, "sText=\"L#DEMO_HALL_TITLE\" sFont=\"FONT_DEFAULT\"")};
    for (int i = 0; i < static_cast<int>(std::size(kSpots)); ++i) {
        const float x = kFirstSpotX + kSpotStepX * static_cast<float>(i % kSpotsPerRow);
        const float y = kFirstSpotY + kSpotStepY * static_cast<float>(i / kSpotsPerRow);
        scene.clips.push_back(Clip("clip", kSpots[i].name, x, y, "", {Clip("int", "Dir", 0, 0, "value=\"0\"")}));
        scene.clips.push_back(Clip("text", std::string(kSpots[i].name) + "Title", x, y + kTitleBelow,
                                   "sText=\"L#" + HallSpotTextId(kSpots[i].name) + "\" sFont=\"FONT_DEFAULT\""));
    }
    scene.clips.push_back(Clip("clip", "HallBack", 64, 620, "",
                               {State("OVER", "IMAGE_ARROW", false), State("OUT", "IMAGE_DEMO_ROOM_ARROW_DIM", true)}));
    scene.clips.push_back(Clip("clip", "Inventory", kInventoryX, kInventoryY, ""));
    scene.variables = {{"DefaultCantUse", "L#DEMO_ROOM_CANT_USE"}};
    scene.structs = {{"HallBack",
                      {{"Hint", "L#DEMO_ROOM_HALLBACK_HINT"},
                       {"Context", "L#DEMO_ROOM_HALLBACK_CONTEXT"},
                       {"Width", "64"},
                       {"Height", "64"},
                       {"ClickSound", "SND_COMMON_CLICK"}}}};
    return scene;
}

}  // namespace

std::string HallSpotTextId(const std::string& spot) { return "DEMO_HALL_SPOT_" + spot; }

std::vector<TextRow> MinigameHallTexts() {
    std::vector<TextRow> rows;
    for (const Spot& spot : kSpots) rows.push_back({HallSpotTextId(spot.name), spot.title});
    return rows;
}

ContentSet MinigameHallContent() {
    ContentSet set;
    set.images = {
        {"images/room/Hall.png", 1024, 768, Fill::Gradient, 0xFF1E1E2A, 0xFF50506A, ""},
        // The HUD's minigame exit and end buttons.
        {"images/hud/MinigameEnd.png", 96, 48, Fill::Frame, 0xFF803020, 0xFFE09070, "End"},
        {"images/hud/MinigameEndOver.png", 96, 48, Fill::Frame, 0xFFA04030, 0xFFFFC0A0, "End"},
        {"images/hud/MinigameEndDown.png", 96, 48, Fill::Frame, 0xFF602010, 0xFFE09070, "End"},
    };
    set.scenes = {HallScene()};
    return set;
}

}  // namespace Placeholders
