// The cutscenes' content: the intro played before the main menu (a title
// fading in, a text, a chime, an emblem that moves and zooms), the credits
// (text frames with two skip ranges), the two scenes the cutscene screen
// plays them over (skip button, click-to-continue sign, the credits' zoom
// view), their pictures, texts, resource group and atlas, and the music
// sets named after the cutscene files.
#include "ContentTables.h"

namespace Placeholders {
namespace {

CutsceneRow Row(const char* element, std::string attributes, std::vector<CutsceneRow> children = {}) {
    return {element, std::move(attributes), std::move(children)};
}

// A centred text of the string table shown with a dark box behind it.
CutsceneRow Text(const char* id, float y, const std::string& timing) {
    // The id gets the "L#" prefix here, so callers pass the bare key of the string table. The cast
    // keeps the position a whole number: 420 is written as "420", where to_string of the float
    // would give "420.000000"; a fraction in y is dropped. `timing` comes last and is pasted in as
    // ready-made attributes, so it must not repeat one already written.
    return Row("text", "sText=\"L#" + std::string(id) + "\" positionX=\"512\" positionY=\"" +
                           std::to_string(static_cast<int>(y)) + "\" darkBackground=\"true\" wordWrap=\"800\" " +
                           timing);
}

CutsceneFile IntroCutscene() {
    // One frame holds the whole intro. The emblem's three effects overlap: delay plus time ends
    // the move at 1.5, the zoom at 2 and the rotation at 2.5, all below the default frameTime of
    // 3. Check these sums again when changing either side.
    return {"properties/CutsceneMainMenu.xml",
            {Row("defaults", "frameTime=\"3\""),
             Row("frame", "",
                 {Row("image", "name=\"IMAGE_CUTSCENE_BACKGROUND\""),
                  Row("image", "name=\"IMAGE_CUTSCENE_TITLE\" positionY=\"300\" fadeInTime=\"1\" time=\"2\""),
                  Row("image", "name=\"IMAGE_CUTSCENE_EMBLEM\" positionX=\"212\" positionY=\"560\" scale=\"0.5\"",
                      {Row("move", "speedX=\"200\" time=\"1\" accelTime=\"0.5\" slowdownTime=\"0.5\" delay=\"0.5\""),
                       Row("zoom", "scale=\"1\" time=\"1\" delay=\"1\""),
                       Row("rotate", "angle=\"360\" time=\"2\" delay=\"0.5\"")}),
                  Text("CUTSCENE_INTRO_TEXT", 440, "delay=\"0.5\" fadingTime=\"0.5\" time=\"1.5\""),
                  Row("sound", "id=\"SND_CUTSCENE_CHIME\" delay=\"0.2\""),
                  Row("focus", "positionX=\"512\" positionY=\"300\" alpha=\"128\" time=\"1\"")})}};
}

CutsceneFile CreditsCutscene() {
    // The two skip ranges overlap between 5 and 6, and the second ends at 12, which is the four
    // text frames below times the default frameTime of 3. Adding a text would bring that product
    // to 15, so the last endTime has to be looked at together with the list of texts.
    std::vector<CutsceneRow> sections = {
        Row("defaults", "frameTime=\"3\"", {Row("image", "name=\"IMAGE_CREDITS_BACKGROUND\"")}),
        Row("skipRanges", "",
            {Row("skipRange", "begTime=\"0\" endTime=\"6\""), Row("skipRange", "begTime=\"5\" endTime=\"12\"")}),
    };
    // Each id becomes one frame, in this order, and needs a row with the same key in the string
    // table built in CutsceneContent.
    const char* const texts[] = {"CREDITS_1", "CREDITS_2", "CREDITS_3", "CREDITS_4"};
    for (const char* id : texts)
        sections.push_back(
            Row("frame", "",
                {Row("image", "name=\"IMAGE_CREDITS_BACKGROUND\""),
                 Row("clip", "positionX=\"512\" positionY=\"384\"",
                     // Placed in the clip: x 0 is the clip's middle (an image left unplaced would lie
                     // at the screen's middle from the clip, half off the right edge).
                     {Row("image", "name=\"IMAGE_CREDITS_EMBLEM\" positionX=\"0\" positionY=\"-200\" align=\"center\""),
                      Row("zoom", "scale=\"1.1\" time=\"3\"")}),
                 Text(id, 420, "fadingTime=\"0.5\" time=\"2\"")}));
    return {"properties/Cutscenes/Credits.xml", std::move(sections)};
}

ClipRow Element(const char* element, const char* name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    // The values follow the order of ClipRow's fields, which is why the element's name, the first
    // parameter, stands last. ClipKind::Element is what makes that name count.
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// The skip button with its picture shown while the pointer is over it, and
// the sign shown while a click skips ahead, both inside the credits' view.
SceneFile CutsceneScene(const char* path, std::vector<VariableRow> variables) {
    SceneFile scene;
    scene.path = path;
    // Both clips stand at points inside the credits' zoom view, which spans x 64 to 960 and y 48
    // to 720: the button at 880, 690 and the sign at 512, 690. Moving either one means checking it
    // against that view as well as the full 1024 by 768 screen. The pressed picture and the sign
    // start with visible="0".
    scene.clips = {
        Element("clip", "Skip", 880, 690, "",
                {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_CUTSCENE_SKIP\""),
                 Element("clip", "skipBtnPress", 0, 0, "visible=\"0\"",
                         {Element("ImageEx", "Picture", 0, 0, "Path=\"IMAGE_CUTSCENE_SKIP_OVER\"")})}),
        Element("clip", "ClickToContinue", 512, 690, "visible=\"0\"",
                {Element("text", "Label", 0, -14, "sText=\"L#CUTSCENE_CLICK_TO_CONTINUE\" sFont=\"FONT_DEFAULT\"")}),
    };
    scene.variables = std::move(variables);
    // Width and Height repeat the 140 by 44 size of the two skip pictures, so a resized picture
    // needs new values here.
    scene.structs = {{"SkipDef", {{"Context", "L#CUTSCENE_SKIP"}, {"Width", "140"}, {"Height", "44"}}}};
    return scene;
}

}  // namespace

// Builds the text by walking the rows depth first, so elements appear in the order the rows were
// listed. Names and attributes are copied without escaping: a row must already hold valid XML,
// with "&amp;" for an ampersand inside a value.
std::string CutsceneXml(const CutsceneFile& file) {
    // A local struct with a static function, because the writer calls itself by name for the
    // children, which a plain lambda cannot do.
    struct Writer {
        static void Write(const CutsceneRow& row, const std::string& indent, std::string& xml) {
            xml += indent + "<" + row.element + (row.attributes.empty() ? "" : " " + row.attributes);
            // A row without children closes itself, as in <skipRange begTime="0" endTime="6"/>,
            // and needs no end tag.
            if (row.children.empty()) {
                xml += "/>\n";
                return;
            }
            xml += ">\n";
            // Each level adds two spaces: a credits frame is indented by 2, its clip by 4 and the
            // clip's zoom by 6.
            for (const CutsceneRow& child : row.children) Write(child, indent + "  ", xml);
            xml += indent + "</" + row.element + ">\n";
        }
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cutscene>\n";
    for (const CutsceneRow& section : file.sections) Writer::Write(section, "  ", xml);
    return xml + "</cutscene>\n";
}

ContentSet CutsceneContent() {
    ContentSet set;
    set.images = {
        {"images/cutscene/Background.png", 1024, 768, Fill::Gradient, 0xFF0C0820, 0xFF402860, ""},
        {"images/cutscene/Title.png", 480, 120, Fill::Frame, 0xFF302050, 0xFFE0C080, "Velmorrow"},
        {"images/cutscene/Emblem.png", 96, 96, Fill::Ellipse, 0xFFFFE0A0, 0xFFA06020, "V"},
        {"images/cutscene/Skip.png", 140, 44, Fill::Frame, 0xFF403020, 0xFFC0A070, "Skip"},
        {"images/cutscene/SkipOver.png", 140, 44, Fill::Frame, 0xFF605030, 0xFFFFE0A0, "Skip"},
        {"images/credits/Background.png", 1024, 768, Fill::Gradient, 0xFF081818, 0xFF205050, ""},
        {"images/credits/Emblem.png", 128, 128, Fill::Ellipse, 0xFFC0FFE0, 0xFF208060, "Credits"},
    };
    set.sounds = {{"sounds/cutscene/Chime.wav", Wave::Chirp, 520, 300}};
    // The ids tie this list to the cutscene rows, the scenes and the atlas, which name them as
    // plain strings; the compiler will not notice a mismatch, so rename them everywhere at once.
    // The chime's path has no extension here, while its sound row says ".wav" to choose the
    // format.
    set.resourceLists = {{"properties/CutsceneResources.xml",
                          {{"WowScreen",
                            {
                                {ResourceKind::Image, "IMAGE_CUTSCENE_BACKGROUND", "images/cutscene/Background.png", ""},
                                {ResourceKind::Image, "IMAGE_CUTSCENE_TITLE", "images/cutscene/Title.png", ""},
                                {ResourceKind::Image, "IMAGE_CUTSCENE_EMBLEM", "images/cutscene/Emblem.png", ""},
                                {ResourceKind::Image, "IMAGE_CUTSCENE_SKIP", "images/cutscene/Skip.png", ""},
                                {ResourceKind::Image, "IMAGE_CUTSCENE_SKIP_OVER", "images/cutscene/SkipOver.png", ""},
                                {ResourceKind::Sound, "SND_CUTSCENE_CHIME", "sounds/cutscene/Chime", ""},
                            }},
                           {"Credits",
                            {
                                {ResourceKind::Image, "IMAGE_CREDITS_BACKGROUND", "images/credits/Background.png", ""},
                                {ResourceKind::Image, "IMAGE_CREDITS_EMBLEM", "images/credits/Emblem.png", ""},
                            }}}}};
    // The atlas is exactly as large as its single picture, 128 by 128, so the emblem fills it from
    // 0, 0. A larger emblem needs a larger atlas.
    set.atlasSets = {{"properties/atlases/Credits_atlas.xml",
                      {{128, 128, {{"images/credits/Emblem.png", 0, 0, {"IMAGE_CREDITS_EMBLEM"}}}}}}};
    // Keys stand here without the "L#" that the cutscenes and scenes put before them.
    set.stringTables = {{"properties/localized/Cutscenes.xml",
                         {{"CUTSCENE_INTRO_TEXT", "A house on the hill keeps its secrets."},
                          {"CUTSCENE_SKIP", "Skip"},
                          {"CUTSCENE_CLICK_TO_CONTINUE", "Click to continue"},
                          {"CREDITS_1", "Velmorrow"},
                          {"CREDITS_2", "Made by the Tesmi team"},
                          {"CREDITS_3", "Placeholder pictures and sounds by our own tools"},
                          {"CREDITS_4", "Thank you for playing"}}}};
    // Both scenes share their clips and differ only in path and variables. The credits' view is
    // centred and keeps the screen's proportions: 896 of 1024 and 672 of 768 are both 0.875,
    // leaving margins of 64 at each side and 48 above and below. Change the four values together
    // to keep it so.
    set.scenes = {
        CutsceneScene("properties/SceneCutscene.xml", {}),
        // The credits show the middle of the game area enlarged.
        CutsceneScene("properties/SceneCutsceneCredits.xml",
                      {{"ZoomX", "64"}, {"ZoomY", "48"}, {"ZoomWidth", "896"}, {"ZoomHeight", "672"}}),
    };
    set.cutscenes = {IntroCutscene(), CreditsCutscene()};
    return set;
}

}  // namespace Placeholders
