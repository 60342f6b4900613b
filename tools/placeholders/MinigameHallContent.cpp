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
    {"MgSliders_Zero", "Blocks (0)"},
    {"MgSliders_First", "Blocks (1)"},
    {"MgTwoMatching_First", "Pairs (1)"},
    {"MgTwoMatching_Second", "Pairs (2)"},
    {"MgTrap_H", "Trap (H)"},
    {"MgTrap_I", "Trap (I)"},
    {"MgWheels_D", "Wheels (D)"},
    {"MgWheels_K", "Wheels (K)"},
    {"MgRiddle_D", "Riddle (D)"},
    {"MgRiddle_F", "Riddle (F)"},
    {"MgHiddenMatching", "Hidden pairs"},
    {"MgLabyrinth", "Labyrinth"},
};

// Six to a row in three rows, far enough apart that the longest title stays
// clear of its neighbours'; the last row from the left. A spot takes the
// pointer over its whole 64 x 104 place and shows its hover text above and to
// the right of the pointer: rows far enough apart, titles low enough below
// their spots, the hall's title high enough and the last row far enough left
// that the hover text of any point of a spot stays clear of every title, of
// the hall's title and of the HUD's hint corner at the lower right.
constexpr int kSpotsPerRow = 6;
constexpr float kFirstSpotX = 100, kFirstSpotY = 180, kSpotStepX = 165, kSpotStepY = 175;
constexpr float kTitleBelow = 30;
constexpr float kHallTitleY = 28;
constexpr int kSpotSize = 44;
constexpr int kSpotCount = static_cast<int>(std::size(kSpots));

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
                                     {State("OUT", "IMAGE_DEMO_HALL_SPOT", true),
                                      State("OVER", "IMAGE_DEMO_HALL_SPOT_OVER", false)}));
    scene.clips = {Clip("Image", "Background", 512, 384, "Path=\"IMAGE_DEMO_HALL_BACKGROUND\""),
                   Clip("text", "Title", 512, kHallTitleY, "sText=\"L#DEMO_HALL_TITLE\" sFont=\"FONT_DEFAULT\"")};
    for (int i = 0; i < kSpotCount; ++i) {
        const int row = i / kSpotsPerRow, column = i % kSpotsPerRow;
        const float x = kFirstSpotX + kSpotStepX * static_cast<float>(column);
        const float y = kFirstSpotY + kSpotStepY * static_cast<float>(row);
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
        {"images/room/HallSpot.png", kSpotSize, kSpotSize, Fill::Ellipse, 0xFF60C0A0, 0xFF206050, "Play"},
        {"images/room/HallSpotOver.png", kSpotSize, kSpotSize, Fill::Ellipse, 0xFFA0FFE0, 0xFF40A080, "Play"},
        // The HUD's minigame exit and end buttons.
        {"images/hud/MinigameEnd.png", 96, 48, Fill::Frame, 0xFF803020, 0xFFE09070, "End"},
        {"images/hud/MinigameEndOver.png", 96, 48, Fill::Frame, 0xFFA04030, 0xFFFFC0A0, "End"},
        {"images/hud/MinigameEndDown.png", 96, 48, Fill::Frame, 0xFF602010, 0xFFE09070, "End"},
    };
    set.scenes = {HallScene()};
    return set;
}

}  // namespace Placeholders
