// The trophy room's content: its two scenes, the "Trophies" resource group
// and atlas, the row and icon pictures, its fonts, the trophy texts, the
// parameters file and the points of every trophy.
#include "Canvas.h"
#include "ContentTables.h"

#include <cstdint>
#include <string>

namespace Placeholders {
namespace {

// Builds the trophy room's whole data set from one table and a list of fixed pictures. Each table
// row yields an icon picture with its image id, two cabinet clips and a size struct, a points
// entry and two texts, so a new trophy starts as a new row. A row's position also picks its shelf
// and colour, so reordering rows moves trophies. The fixed parts are made first, one loop then
// adds the rows to them, and the finished parts are copied into the returned set last.
struct Trophy {
    const char* icon;       // image id and picture name after "IMAGE_TROP_"
    // Stem of several names: "Arch1" gives the clips Arch1 and Arch1C, the struct Arch1D and the
    // file IconArch1.png. It can differ from the icon in more than case, as CRYST and Crys do.
    const char* object;     // cabinet object name
    const char* nameKey;
    // Spelled out rather than built from nameKey, since the pattern does not always hold:
    // LABIRYNTH uses TROPHIES_LAB_INFO.
    const char* descKey;
    // Key of this trophy's entry in PointsMap.xml; it shares no pattern with the other keys.
    const char* pointsKey;
    int points;
    // Goes both into the string table and onto the icon picture as its text.
    const char* name;
    // Repeats in words the limits given in the parameters file, so a tuned limit needs its
    // sentence changed by hand.
    const char* description;
};

// In id order.
const Trophy kTrophies[] = {
    {"ARCH1", "Arch1", "TROPHIES_ARCH1", "TROPHIES_ARCH1_INFO", "JUNIOR_ARCH_TROPHY", 100, "Junior Archaeologist",
     "Find 7 observations without leaving one behind."},
    {"ARCH2", "Arch2", "TROPHIES_ARCH2", "TROPHIES_ARCH2_INFO", "EXPERIENCED_ARCH_TROPHY", 200,
     "Experienced Archaeologist", "Find 14 observations without leaving one behind."},
    {"ARCH3", "Arch3", "TROPHIES_ARCH3", "TROPHIES_ARCH3_INFO", "MASTER_ARCH_TROPHY", 400, "Master Archaeologist",
     "Find 30 observations without leaving one behind."},
    {"TRAP", "Trap", "TROPHIES_TRAP", "TROPHIES_TRAP_INFO", "TRAP_MASTER_TROPHY", 150, "Trap Master",
     "Solve the trap twice without a restart."},
    {"SLIDERS", "Sliders", "TROPHIES_SLIDERS", "TROPHIES_SLIDERS_INFO", "SLIDERS_MASTER_TROPHY", 150,
     "Sliding Master", "Solve the sliding blocks three times without a restart."},
    {"LABIRYNTH", "Labirynth", "TROPHIES_LABIRYNTH", "TROPHIES_LAB_INFO", "LABIRYNTH_MASTER_TROPHY", 200,
     "Pathfinder", "Cross the labyrinth twice, each time in under two minutes."},
    {"TUBE", "Tube", "TROPHIES_TUBE", "TROPHIES_TUBE_INFO", "TUBE_DRAFTING_MASTER_TROPHY", 100, "Pipe Fitter",
     "Solve the rotation game before failing it three times."},
    {"RIDDLE", "Riddle", "TROPHIES_RIDDLE", "TROPHIES_RIDDLE_INFO", "RIDDLE_MASTER_TROPHY", 250, "Riddle Master",
     "Solve 12 riddles, each in under 80 seconds."},
    {"SOUNDS", "Sounds", "TROPHIES_SOUNDS", "TROPHIES_SOUNDS_INFO", "SOUNDS_MASTER_TROPHY", 150, "Perfect Pitch",
     "Play 11 notes of the melody without a mistake."},
    {"CRYST", "Crys", "TROPHIES_CRYS", "TROPHIES_CRYS_INFO", "CRYSTAL_CANNOISSEUR_TROPHY", 150, "Crystal Expert",
     "Place 3 crystals on the board without a mistake."},
    {"FISH", "Fish", "TROPHIES_FISH", "TROPHIES_FISH_INFO", "FISH_EXPERT_TROPHY", 200, "Sharp Memory",
     "Match 8 rounds of pairs without a mistake."},
    {"WHEEL", "Wheel", "TROPHIES_WHEEL", "TROPHIES_WHEEL_INFO", "WHEEL_MASTER_TROPHY", 150, "Wheelwright",
     "Solve the wheels in under five minutes."},
    {"HUNTER1", "Hunter1", "TROPHIES_HUNTER1", "TROPHIES_HUNTER1_INFO", "JUNIOR_TREASURE_HUNTER_TROPHY", 100,
     "Treasure Hunter", "Clear a hidden-object scene in under a minute."},
    {"HUNTER2", "Hunter2", "TROPHIES_HUNTER2", "TROPHIES_HUNTER2_INFO", "MASTER_TREASURE_HUNTER_TROPHY", 300,
     "Master Treasure Hunter", "Clear 3 hidden-object scenes, each in under five minutes."},
    {"MAYA1", "Maya1", "TROPHIES_MAYA1", "TROPHIES_MAYA1_INFO", "MAYA_JUNIOR_TROPHY", 100, "Handy",
     "Use 10 items in a row without a wrong try."},
    {"MAYA2", "Maya2", "TROPHIES_MAYA2", "TROPHIES_MAYA2_INFO", "MAYA_MASTER_TROPHY", 300, "Master of Tools",
     "Use 40 items in a row without a wrong try."},
    {"EAGLE", "Eagle", "TROPHIES_EAGLE", "TROPHIES_EAGLE_INFO", "EAGLE_EYE_TROPHY", 200, "Eagle Eye",
     "Find 4 traces, never leaving one behind."},
    {"RUNNER", "Runner", "TROPHIES_RUNNER", "TROPHIES_RUNNER_INFO", "RUNNER_TROPHY", 150, "Runner",
     "Finish 2 locations in a row within two minutes in all."},
    {"SPRINTER", "Sprinter", "TROPHIES_SPRINTER", "TROPHIES_SPRINTER_INFO", "SPRINTER_TROPHY", 300, "Sprinter",
     "Finish 5 locations in a row within five minutes in all."},
};

// Adds the quotes and escapes nothing, so the text must hold no quote of its own. The loop passes
// it image ids, which are plain.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The bar's fill starts this far into its picture.
constexpr int kBarMarginX = 12;
// A row draws the fill 6 px left and 5 px up, so the gold starts at 12 - 6 = 6 and 11 - 5 = 6
// inside the background. Being 400 x 16, it ends at 406 and 22, which leaves 6 px on the right and
// below in the 412 x 28 picture.
constexpr int kBarMarginY = 11;

}  // namespace

// Scenes, texts and the resource group are gathered in local variables, and the set takes copies
// of them at the end. Anything added to a local after that copy would not reach the result.
ContentSet TrophyRoomContent() {
    ContentSet set;
    // Ends in a slash because file names are appended to it directly, for the pictures, the
    // resources and the atlas alike.
    const std::string dir = "images/trophies/";
    // This assignment replaces the whole list, so it has to come before the loop that appends the
    // icons.
    set.images = {
        // The cabinet's shelves: a faint ring where each trophy stands once won.
        {dir + "Cabinet.png", 1024, 768, Fill::Gradient, 0xFF3A2414, 0xFF7A5030, "",
         [](Canvas& canvas) {
             // 19 is the number of rows in kTrophies, written by hand: a new trophy needs it
             // raised, or its shelf gets no ring.
             for (int index = 0; index < 19; ++index) {
                 // The same grid as the clips' x and y in the trophy loop; change both together.
                 // The last ring, index 18, is centred at 150 + 170 * 3 = 660 and 150 + 150 * 3 =
                 // 600, so it ends at y 652, above the buttons' 720.
                 const int cx = 150 + 170 * (index % 5), cy = 150 + 150 * (index / 5);
                 for (int y = cy - 52; y <= cy + 52; ++y)
                     for (int x = cx - 52; x <= cx + 52; ++x) {
                         // Squared distance from the centre, compared with squared radii so that
                         // no root is needed. A point 50 px out gives 2500, between 2304 and 2704,
                         // and is painted; the band starts at 48 px, half the width of a 96 px
                         // icon.
                         const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                         if (d >= 48 * 48 && d <= 52 * 52) canvas.Blend(x, y, 0xFFC8A070, 96);
                     }
             }
         }},
        {dir + "List.png", 1024, 768, Fill::Gradient, 0xFFE8DCC0, 0xFFB8A070, ""},
        {dir + "Glow.png", 120, 120, Fill::Ellipse, 0x80FFF0A0, 0x00FFD040, ""},
        {dir + "OkSign.png", 48, 48, Fill::Ellipse, 0xFF40C040, 0xFF207020, "OK"},
        {dir + "FailSign.png", 48, 48, Fill::Ellipse, 0xFFD04040, 0xFF702020, "X"},
        // A row draws the fill 6 px left of and 5 px above its background: the
        // fill's transparent margin puts the gold inside the background's frame.
        {dir + "Bar.png", kBarMarginX * 2 + 400, kBarMarginY + 16, Fill::Flat, 0x00000000, 0, "",
         [](Canvas& canvas) {
             // Paints only the 400 x 16 gold area, the upper eight rows lighter than the lower
             // eight. The margins keep the flat fill's zero alpha.
             for (int y = 0; y < 16; ++y)
                 for (int x = 0; x < 400; ++x)
                     canvas.Set(kBarMarginX + x, kBarMarginY + y, y < 8 ? 0xFFFFD040u : 0xFFC08010u);
         }},
        {dir + "BarBkg.png", 412, 28, Fill::Frame, 0xFF403020, 0xFF907050, ""},
        {dir + "ListLine.png", 700, 4, Fill::Flat, 0xFF806040, 0, ""},
        {dir + "SliderThumb.png", 24, 40, Fill::Frame, 0xFFC0A060, 0xFF604020, ""},
        {dir + "Button.png", 140, 48, Fill::Frame, 0xFF5A3A20, 0xFFD0B080, ""},
        {dir + "ButtonOver.png", 140, 48, Fill::Frame, 0xFF7A5A30, 0xFFFFE0A0, ""},
        {dir + "ButtonDown.png", 140, 48, Fill::Frame, 0xFF3A2410, 0xFFD0B080, ""},
    };
    // The font resources below name these same paths, so a renamed file has to change in both
    // places.
    set.fonts = {
        {"fonts/TrophyList18.txt", 18},
        {"fonts/TrophyLarge28.txt", 28},
    };

    // Stays open until the trophy loop has added the icon ids, and only then is copied into the
    // resource list.
    ResourceSection group{"Trophies", {}};
    // Captures the group and dir by reference, so each call adds to the group itself. The trophy
    // loop uses it too.
    auto image = [&](const std::string& id, const std::string& file) {
        group.resources.push_back({ResourceKind::Image, id, dir + file, ""});
    };
    image("IMAGE_TROP_CABINET", "Cabinet.png");
    image("IMAGE_TROP_LIST_BKG", "List.png");
    image("IMAGE_TROP_GLOW", "Glow.png");
    image("IMAGE_TROP_OK_SIGN", "OkSign.png");
    image("IMAGE_TROP_FAIL_SIGN", "FailSign.png");
    image("IMAGE_TROP_BAR", "Bar.png");
    image("IMAGE_TROP_BAR_BKG", "BarBkg.png");
    image("IMAGE_TROP_LIST_LINE", "ListLine.png");
    image("IMAGE_TROP_LIST_SLID", "SliderThumb.png");
    image("IMAGE_TROP_CVBUTT", "Button.png");
    image("IMAGE_TROP_CVBUTT_H", "ButtonOver.png");
    // The suffix _O goes with the Down picture, and _H with the Over one; the letters do not
    // follow the file names.
    image("IMAGE_TROP_CVBUTT_O", "ButtonDown.png");
    group.resources.push_back({ResourceKind::Font, "FONT_TROPHY_LIST_FONT", "fonts/TrophyList18.txt", ""});
    group.resources.push_back({ResourceKind::Font, "FONT_TROPHY_LARGE_FONT", "fonts/TrophyLarge28.txt", ""});
    // The view button's sound.
    group.resources.push_back({ResourceKind::Sound, "SND_COMMON_CHANGE_VIEW", "sounds/common/ChangeView", ""});

    // 512, 384 is the middle of the 1024 x 768 picture. The trophies, the glow and the buttons are
    // appended after this row.
    SceneFile cabinet{"properties/SceneTrophies1.xml",
                      {{ClipKind::Image, "Background", 512, 384, "Path=\"IMAGE_TROP_CABINET\""}},
                      {}};
    SceneFile list{"properties/SceneTrophies2.xml",
                   {{ClipKind::Image, "Background", 512, 384, "Path=\"IMAGE_TROP_LIST_BKG\""}},
                   {}};
    // Holds variables alone, no clips. Some keys also occur in the string table with another
    // meaning: TROPHIES_ARCH1 is the number 7 here and the name "Junior Archaeologist" there.
    SceneFile parameters{"properties/Trophies.xml", {}, {}};
    // The points of discoveries share the file with the trophies' points.
    SceneFile points{"properties/PointsMap.xml", {}, {{"OBSERVABLE_REVEALED", "50"},
                                                         {"CHILD_TRACE_REVEALED", "100"},
                                                         {"TWO_MATCHING_ELEMENTS", "25"},
                                                         {"HIDDEN_MATCHING_ELEMENTS", "20"}}};
    StringTableFile texts{"properties/localized/Trophies.xml", {}};

    // The icons, in a shelf of five columns, stand for the cabinet pictures too.
    const std::uint32_t colours[] = {0xFFE0B040, 0xFFC0C0D0, 0xFFD08040, 0xFF60A0E0, 0xFF80D080};
    // Counts the trophies for both colour and shelf. With five colours and five columns, each
    // column keeps one colour.
    int index = 0;
    for (const Trophy& t : kTrophies) {
        // The file is named after the object but the id below after the icon, so the crystal
        // trophy pairs IconCrys.png with IMAGE_TROP_CRYST.
        const std::string file = std::string("Icon") + t.object + ".png";
        const std::uint32_t colour = colours[index % 5];
        set.images.push_back({dir + file, 96, 96, Fill::Ellipse, colour, 0xFF402010, t.name});
        const std::string id = std::string("IMAGE_TROP_") + t.icon;
        image(id, file);
        const float x = 150.0f + 170.0f * static_cast<float>(index % 5);
        // The division is done on integers before the cast, which gives the row number. For index
        // 7, 7 / 5 is 1 and y is 300, while 7 % 5 is 2 and x is 490. Dividing floats would give
        // 1.4 and push the icon off its shelf.
        const float y = 150.0f + 150.0f * static_cast<float>(index / 5);
        // Starts hidden, so the cabinet first shows just the ring painted in its background.
        cabinet.clips.push_back({ClipKind::Image, t.object, x, y, "Path=" + Quoted(id) + " visible=\"0\""});
        cabinet.clips.push_back({ClipKind::Clip, std::string(t.object) + "C", x, y, ""});
        // The cabinet object's description: the size the pointer finds it by.
        cabinet.structs.push_back({std::string(t.object) + "D", {{"Width", "96"}, {"Height", "96"}}});
        // Variables are stored as text, hence the conversion: JUNIOR_ARCH_TROPHY becomes "100".
        points.variables.push_back({t.pointsKey, std::to_string(t.points)});
        texts.rows.push_back({t.nameKey, t.name});
        texts.rows.push_back({t.descKey, t.description});
        ++index;
    }
    // The combo scoring of take-and-use screens reads the same properties.
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"COMBO_LENGTH", "0"},
                                     {"COMBO_DIVIDER", "3"},
                                     {"COMBO_POINTS", "5"},
                                     {"CORRECT_ACTION_POINTS", "10"}})
        points.variables.push_back({key, value});
    // Also starts hidden. Its 0, 0 is no shelf position, as it belongs to no single trophy.
    cabinet.clips.push_back({ClipKind::Image, "glow", 0, 0, "Path=\"IMAGE_TROP_GLOW\" visible=\"0\""});
    // The two buttons share their pictures: each scene writes their words
    // over them, the view button naming the view it turns to.
    texts.rows.push_back({"TROPHIES_BUTTON_BACK", "Back"});
    texts.rows.push_back({"TROPHIES_BUTTON_LIST", "List"});
    texts.rows.push_back({"TROPHIES_BUTTON_CABINET", "Cabinet"});
    // Builds a text clip whose words come from the string table by key, as in
    // sText="L#TROPHIES_BUTTON_BACK". The key must therefore have a row in texts. The y of 720
    // matches the button clips, so the word lies on its button.
    const auto label = [](const char* name, float x, const char* key) {
        return ClipRow{ClipKind::Text, name, x, 720,
                       std::string("sText=\"L#") + key + "\" sFont=\"FONT_DEFAULT\" valign=\"center\""};
    };
    // Goes through pointers so that the clips land in the two scenes themselves; a list of
    // SceneFile values would hold copies.
    for (SceneFile* scene : {&cabinet, &list}) {
        scene->clips.push_back({ClipKind::Clip, "ExitButton", 940, 720, ""});
        scene->clips.push_back({ClipKind::Clip, "ShowButton", 90, 720, ""});
        scene->clips.push_back(label("ExitLabel", 940, "TROPHIES_BUTTON_BACK"));
        // Comparing addresses tells which scene is being filled: the cabinet's button reads "List"
        // and the list's reads "Cabinet".
        scene->clips.push_back(label("ShowLabel", 90, scene == &cabinet ? "TROPHIES_BUTTON_LIST" : "TROPHIES_BUTTON_CABINET"));
    }

    // The catalogue's defaults, written out so that they can be tuned.
    parameters.variables = {
        {"TROPHIES_ARCH1", "7"},           {"TROPHIES_ARCH2", "14"},
        {"TROPHIES_ARCH3", "30"},          {"TROPHIES_TRAP", "2"},
        {"TROPHIES_SLIDERS", "3"},         {"TROPHIES_LABIRYNTH_TIME", "120.0"},
        {"TROPHIES_LABIRYNTH_COUNT", "2"}, {"TROPHIES_LABIRYNTH_OCCURS", "2"},
        {"TROPHIES_TUBE_COUNT", "1"},      {"TROPHIES_TUBE_OCCURS", "3"},
        {"TROPHIES_RIDDLE_TIME", "80.0"},  {"TROPHIES_RIDDLE_COUNT", "12"},
        {"TROPHIES_RIDDLE_OCCURS", "12"},  {"TROPHIES_SOUNDS", "11"},
        {"TROPHIES_CRYS", "3"},            {"TROPHIES_FISH", "8"},
        {"TROPHIES_FISH_OCCURS", "16"},    {"TROPHIES_WHEEL_TIME", "300.0"},
        {"TROPHIES_WHEEL_COUNT", "1"},     {"TROPHIES_HUNTER1", "60.0"},
        {"TROPHIES_HUNTER2_TIME", "300.0"}, {"TROPHIES_HUNTER2_COUNT", "3"},
        {"TROPHIES_MAYA1", "10"},          {"TROPHIES_MAYA2", "40"},
        {"TROPHIES_EAGLE", "4"},           {"TROPHIES_RUNNER_TIME", "120.0"},
        {"TROPHIES_RUNNER_COUNT", "2"},    {"TROPHIES_SPRINTER_TIME", "300.0"},
        {"TROPHIES_SPRINTER_COUNT", "5"},
    };

    set.resourceLists = {{"properties/TrophiesResources.xml", {group}}};
    // Places four of the pictures in a 512 x 128 sheet without overlap. The signs are 48 px wide,
    // so the second starts at 52. The fill covers y 52 to 79 and its background 84 to 112. Recheck
    // these places whenever one of the pictures changes size.
    set.atlasSets = {{"properties/atlases/Trophies_atlas.xml",
                      {{512, 128,
                        {{dir + "OkSign.png", 0, 0, {"IMAGE_TROP_OK_SIGN"}},
                         {dir + "FailSign.png", 52, 0, {"IMAGE_TROP_FAIL_SIGN"}},
                         {dir + "Bar.png", 0, 52, {"IMAGE_TROP_BAR"}},
                         {dir + "BarBkg.png", 0, 84, {"IMAGE_TROP_BAR_BKG"}}}}}}};
    set.stringTables = {texts};
    // The file carries its extension here, while the sound resource in the group names the same
    // path without it.
    set.sounds = {{"sounds/common/ChangeView.ogg", Wave::Chirp, 600, 200}};
    // Copies all four, so this has to follow the loops and the parameters' assignment.
    set.scenes = {cabinet, list, parameters, points};
    return set;
}

}  // namespace Placeholders
