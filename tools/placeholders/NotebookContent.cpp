// The notebook's content: its scene ("properties/SceneNotebook.xml") with the
// seven tunables, the object definitions, the page texts' clips, the arrows,
// bookmarks and sketch, the map with an area and glow per chapter and an
// icon per place; its texts, fonts, pictures and sounds; the sketch of the
// demo room's painting; and the HUD's notebook and trophy sounds.
#include "ContentTables.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Placeholders {
namespace {

// Takes the strings and children by value and moves them into the row, so nested clips are built
// inside out without extra copies. The tag goes last because the row's fields are filled by
// position: kind, name, place, attributes, children, tag.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A hidden picture gets a second attribute, and the space before it keeps the two apart:
// Path="IMAGE_NOTE_ICON" visible="0". The id is put between the quotes unescaped, so it must not
// hold a quote itself.
ClipRow Picture(const std::string& name, float x, float y, const std::string& image, bool shown = true) {
    return Element("ImageEx", name, x, y, "Path=\"" + image + "\"" + (shown ? "" : " visible=\"0\""));
}

// The row's values are texts, so the sizes are converted here. An empty context or sound still
// gets its entry, with an empty value.
StructRow Definition(const char* name, int width, int height, const char* context, const char* clickSound) {
    return {name,
            {{"Context", context},
             {"Width", std::to_string(width)},
             {"Height", std::to_string(height)},
             {"ClickSound", clickSound}}};
}

// One row feeds the map's clips, the picture ids and the chapter titles, so a new chapter needs no
// other change here as long as its place on the map is free.
struct Chapter {
    // Used as a suffix and so unique: "1" gives MAP_1, MAP_1_GLOW, IMAGE_NOTE_MAP_1 and
    // NOTE_CHAPTER_NAME_1.
    const char* name;
    float x, y;  // the area's centre on the map
    // Each code names a clip, "D1" giving ICON_D1; their order here is the icons' order from left
    // to right.
    std::vector<const char*> codes;
    const char* title;
};

// The game's chapters and their places, as the application lists them.
const Chapter kChapters[] = {
    {"1", 620, 190, {"A", "B"}, "Chapter I: The Camp"},
    {"2", 840, 190, {"C", "D1", "D2", "D3"}, "Chapter II: The Fire Hall"},
    {"3", 620, 320, {"E1", "E2", "E3", "E4", "E5"}, "Chapter III: The Jungle"},
    {"4", 840, 320, {"F", "G1", "G2"}, "Chapter IV: The Cenote"},
    {"5", 620, 450, {"H1", "H2", "H3"}, "Chapter V: The Caves"},
    {"6", 840, 450, {"I1", "I2", "I3"}, "Chapter VI: The Lake"},
    {"7", 620, 580, {"J", "K1", "K2", "K3"}, "Chapter VII: The Lava Temple"},
    {"8", 840, 580, {"L"}, "Chapter VIII: The Courtyard"},
};

// Ends in a slash because file names are appended to it directly.
const char* const kDir = "images/notebook/";

// Takes the bare file name, which must match one of the pictures painted in NotebookContent, since
// both get the same folder in front.
ResourceRow Image(const std::string& id, const std::string& file) {
    return {ResourceKind::Image, id, kDir + file, ""};
}

}  // namespace

// Lists the files to make first, then builds the resource sections and the scene side by side,
// because each chapter adds to both. The finished tables are copied into the set at the end.
ContentSet NotebookContent() {
    ContentSet set;
    // A std::string, since two plain character pointers cannot be joined with +.
    const std::string dir = kDir;
    // The glows run from a half or more opaque at the top to an alpha of 0 at the bottom, and each
    // is larger than the picture it lies on: 64 x 48 for the 48 x 32 arrow.
    set.images = {
        {dir + "Book.png", 1024, 768, Fill::Gradient, 0xFFE8D8B0, 0xFFC8B080, ""},
        {dir + "Arrow.png", 48, 32, Fill::Frame, 0xFF6A4A28, 0xFFD0A060, ">"},
        {dir + "ArrowBack.png", 48, 32, Fill::Frame, 0xFF6A4A28, 0xFFD0A060, "<"},
        {dir + "ArrowGlow.png", 64, 48, Fill::Ellipse, 0x80FFF0A0, 0x00FFD040, ""},
        {dir + "Bookmark.png", 72, 90, Fill::Frame, 0xFF803020, 0xFFE08060, ""},
        {dir + "MapArea.png", 200, 110, Fill::Frame, 0xFFB09060, 0xFF705030, ""},
        {dir + "MapGlow.png", 220, 130, Fill::Ellipse, 0xA0FFF0A0, 0x00FFD040, ""},
        {dir + "Icon.png", 28, 28, Fill::Ellipse, 0xFF403020, 0xFF907050, ""},
        {dir + "IconGlow.png", 40, 40, Fill::Ellipse, 0xA0FFFFC0, 0x00FFE080, ""},
        {dir + "Exit.png", 64, 48, Fill::Frame, 0xFF503820, 0xFFD0A060, "X"},
        {dir + "SketchPainting.png", 200, 140, Fill::Frame, 0xFFF0E8D0, 0xFF604830, "Painting"},
    };
    set.fonts = {{"fonts/NotebookText18.txt", 18}, {"fonts/NotebookBookmarks16.txt", 16}};
    // These rows carry the file extension; the resource rows for the same sounds below leave it
    // out.
    set.sounds = {
        {"sounds/common/NotebookPage.wav", Wave::Chirp, 600, 120},
        {"sounds/common/NotebookOpen.wav", Wave::Chirp, 300, 150},
        {"sounds/common/NewTrophy.ogg", Wave::Chirp, 800, 400},
    };

    // Not complete yet: the chapter loop below adds one map picture per chapter.
    ResourceSection notebook{"Notebook",
                             {Image("IMAGE_NOTE_BOOK", "Book.png"),
                              Image("IMAGE_NOTE_ARROW", "Arrow.png"),
                              Image("IMAGE_NOTE_ARROW_BACK", "ArrowBack.png"),
                              Image("IMAGE_NOTE_ARROW_GLOW", "ArrowGlow.png"),
                              Image("IMAGE_NOTE_BOOKMARK", "Bookmark.png"),
                              Image("IMAGE_NOTE_MAP_GLOW", "MapGlow.png"),
                              Image("IMAGE_NOTE_ICON", "Icon.png"),
                              Image("IMAGE_NOTE_ICON_GLOW", "IconGlow.png"),
                              Image("IMAGE_NOTE_EXIT", "Exit.png"),
                              Image("IMAGE_NOTE_SKETCH_Painting", "SketchPainting.png")}};
    // Fonts and sounds are in before any notebook opens; the HUD plays the sounds.
    ResourceSection common{
        "CommonGame1",
        {{ResourceKind::Font, "FONT_NOTEBOOK_TEXT", "fonts/NotebookText18.txt", ""},
         {ResourceKind::Font, "FONT_NOTEBOOK_BOOKMARKS", "fonts/NotebookBookmarks16.txt", ""},
         {ResourceKind::Sound, "SND_COMMON_NOTEBOOK_PAGE", "sounds/common/NotebookPage", ""},
         {ResourceKind::Sound, "SND_COMMON_NOTEBOOK_OPEN", "sounds/common/NotebookOpen", ""},
         {ResourceKind::Sound, "SND_COMMON_NEW_TROPHY", "sounds/common/NewTrophy", ""}}};

    SceneFile scene;
    scene.path = "properties/SceneNotebook.xml";
    std::vector<ClipRow>& c = scene.clips;
    c.push_back(Picture("Background", 512, 384, "IMAGE_NOTE_BOOK"));
    c.push_back(Element("clip", "ChapterNameText", 280, 110, ""));
    c.push_back(Element("clip", "Text", 95, 170, ""));
    c.push_back(Element("clip", "Sketch", 280, 520, ""));
    c.push_back(Element("clip", "PageNrText", 280, 690, ""));
    // The left arrow turns back and says so.
    const std::tuple<const char*, float, const char*> arrows[] = {{"ArrowLeft", 130, "IMAGE_NOTE_ARROW_BACK"},
                                                                  {"ArrowRight", 430, "IMAGE_NOTE_ARROW"}};
    // The inner names are the same for both arrows; only the outer clip's name tells them apart.
    for (const auto& [side, x, picture] : arrows)
        c.push_back(Element("clip", side, x, 690, "",
                            {Element("clip", "ArrowClip", 0, 0, "",
                                     {Picture("image", 0, 0, picture),
                                      Picture("glow", 0, 0, "IMAGE_NOTE_ARROW_GLOW", false)})}));
    const std::pair<const char*, float> bookmarks[] = {{"BookmarkLetters", 150}, {"BookmarkNotes", 250}, {"BookmarkMap", 350}};
    // The bookmarks are 90 high and stand 100 apart, which leaves 10 between them.
    for (const auto& [name, y] : bookmarks)
        c.push_back(Element("clip", name, 985, y, "",
                            {Picture("picture", 0, 0, "IMAGE_NOTE_BOOKMARK"), Element("clip", "text", 0, 0, "")}));
    for (const Chapter& chapter : kChapters) {
        const std::string area = std::string("MAP_") + chapter.name;
        c.push_back(Picture(area, chapter.x, chapter.y, "IMAGE_NOTE_MAP_" + std::string(chapter.name), false));
        // Shares the area's centre. The chapters stand 220 apart across and 130 down, exactly the
        // glow's size, so neighbouring glows meet without overlapping.
        c.push_back(Element("InfFader", area + "_GLOW", chapter.x, chapter.y,
                            "Path=\"IMAGE_NOTE_MAP_GLOW\" fFadeInTime=\"0.8\" fFadeOutTime=\"0.8\" Looping=\"0\" "
                            "Paused=\"1\""));
        // Five icons at steps of 35 are centred on the area: chapter 3 at 620 puts them at 550,
        // 585, 620, 655 and 690. Shorter rows start at the same left edge, and a sixth icon would
        // reach past the 200 wide area.
        float x = chapter.x - 70;
        for (const char* code : chapter.codes) {
            // Both the icon and its glow start hidden, so a place shows nothing at first.
            c.push_back(Element("clip", std::string("ICON_") + code, x, chapter.y + 20, "",
                                {Picture("icon", 0, 0, "IMAGE_NOTE_ICON", false),
                                 Picture("glow", 0, 0, "IMAGE_NOTE_ICON_GLOW", false)}));
            x += 35;
        }
        // Every chapter has its own id, but all of them point to the one MapArea.png.
        notebook.resources.push_back(Image("IMAGE_NOTE_MAP_" + std::string(chapter.name), "MapArea.png"));
    }
    c.push_back(Element("clip", "Exit2", 990, 730, "", {Picture("picture", 0, 0, "IMAGE_NOTE_EXIT")}));
    c.push_back(Element("clip", "Exit3", 40, 730, "", {Picture("picture", 0, 0, "IMAGE_NOTE_EXIT")}));
    scene.variables = {{"ButtonsFadeTime", "0.3"},   {"TextFadingTime", "0.3"}, {"WaverScale", "4"},
                       {"WaverSpeed", "6"},          {"WaverDamping", "0"},     {"BookmarkSlideTime", "0.2"},
                       {"MapFadeTime", "1"}};
    // The sizes repeat those of the painted pictures by hand, so a picture resized above needs its
    // row here changed too.
    scene.structs = {Definition("Exit2Def", 64, 48, "", "SND_COMMON_MENUCLICK"),
                     Definition("Exit3Def", 64, 48, "", "SND_COMMON_MENUCLICK"),
                     Definition("ArrowButtonDef", 48, 32, "", ""),
                     Definition("BookmarkButtonDef", 72, 90, "", ""),
                     Definition("MapButtonDef", 28, 28, "", "")};

    StringTableFile texts{"properties/localized/Notebook.xml",
                          {{"NOTE_EMPTY_PAGE", "No notes here yet."},
                           {"NOTE_LETTERS", "Letters"},
                           {"NOTE_NOTES", "Notes"},
                           {"NOTE_MAP_CONTEXT", "Map"},
                           {"TUT_HINT_1", "This is your notebook: letters and clues are kept here."},
                           {"TUT_HINT_2", "The map shows the places you have been. Click one to read its chapter."},
                           {"TUT_HINT_3", "Turn the pages with the arrows."},
                           {"TUT_HINT_4", "The bookmarks switch between letters and notes."}}};
    // Adds a title per chapter, chapter 3 becoming NOTE_CHAPTER_NAME_3, before the table is copied
    // into the set.
    for (const Chapter& chapter : kChapters)
        texts.rows.push_back({std::string("NOTE_CHAPTER_NAME_") + chapter.name, chapter.title});

    // Copies both sections, so this has to come after the chapter loop; a picture added to the
    // notebook section later would not reach the set.
    set.resourceLists = {{"properties/NotebookResources.xml", {notebook, common}}};
    set.stringTables = {texts};
    set.scenes = {scene};
    set.atlasSets.push_back({"properties/atlases/Notebook_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
