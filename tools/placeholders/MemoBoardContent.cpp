// The memory board of chapter C: its scene with the board, seventeen holes,
// the accept and reset buttons, the chink with its crystal, the wall layers
// and stage pictures, the jewel glows and the hot spots; the group
// "MemoGame" with its pictures, sounds and particles; its texts, question
// page and atlas list.
#include "Canvas.h"
#include "ChapterTable.h"
#include "ContentTables.h"

#include <cmath>

#include "chapters/MemoBoard/MemoBoardRules.h"

namespace Placeholders {
namespace {

namespace Rules = Tesmi::MemoRules;

// The attribute text goes into the row exactly as given, so callers write the quotes themselves,
// and a name or id holding a quote would break it.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes = "",
                std::vector<ClipRow> children = {}) {
    // The fields are given by position. The element's tag comes last, after the children, although
    // it is the first parameter here.
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A shown picture carries no visible attribute at all; only a hidden one gets visible="0" added
// after its path.
ClipRow Picture(const std::string& name, float x, float y, const std::string& id, bool shown = true) {
    return Element("ImageEx", name, x, y, "Path=\"" + id + "\"" + (shown ? "" : " visible=\"0\""));
}

// A picture that starts hidden and takes half a second to fade either way, for marks that come and
// go during play.
ClipRow Fader(const std::string& name, float x, float y, const std::string& id) {
    return Element("InfFader", name, x, y,
                   "Path=\"" + id + "\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" visible=\"0\"");
}

ClipRow Clip(const std::string& name, float x, float y, std::vector<ClipRow> children = {}) {
    return Element("clip", name, x, y, "", std::move(children));
}

// Builds the two text references from one key: COLUMN gives L#MEMO_COLUMN_HINT and
// L#MEMO_COLUMN_CONTEXT. Both names, without the L#, must stand in the string table of
// MemoBoardContent. The sizes are stored as text.
StructRow Object(const std::string& name, const std::string& textKey, int width, int height) {
    const std::string key = "L#MEMO_" + textKey;
    return {name,
            {{"Hint", key + "_HINT"},
             {"Context", key + "_CONTEXT"},
             {"Width", std::to_string(width)},
             {"Height", std::to_string(height)},
             {"ClickSound", "SND_COMMON_CLICK"}}};
}

// One picture name yields the lying picture, the icon and the text. MACHETE needs
// IMAGE_MEMO_MACHETE and IMAGE_MEMO_MACHETE_ICON in the resource group and MEMO_MACHETE_CONTEXT in
// the string table. There is no hint field, so items need no _HINT text.
StructRow ItemDefinition(const std::string& name, const std::string& picture) {
    const std::string id = "IMAGE_MEMO_" + picture;
    return {name,
            {{"Lay", id},
             {"Icon", id + "_ICON"},
             {"Tex", id + "_ICON"},
             {"PickSound", "SOUND_JEWEL_PICK_UP"},
             {"DropSound", "SOUND_JEWEL_INSERT"},
             {"GatherSound", "SOUND_JEWEL_PICK_UP"},
             {"Context", "L#MEMO_" + picture + "_CONTEXT"}}};
}

// A spider from above, its legs in a different step in each of the four cells.
void PaintSpiders(Canvas& c) {
    // Must agree with cols="4" on the IMAGE_SPIDER row. The picture is 128 wide, so each cell gets
    // 32 px.
    const int cells = 4;
    const int cw = c.width / cells;
    for (int cell = 0; cell < cells; ++cell) {
        // The middle of this cell in picture coordinates: cell 1 starts at 32 and has its centre
        // at 48.
        const float cx = static_cast<float>(cell * cw) + static_cast<float>(cw) / 2.0f;
        const float cy = static_cast<float>(c.height) / 2.0f;
        // Even cells get -2 and odd cells +2, so the strip swings back and forth between two
        // poses.
        const float step = (cell % 2 ? 1.0f : -1.0f) * 2.0f;
        for (int y = 0; y < c.height; ++y)
            for (int x = cell * cw; x < (cell + 1) * cw; ++x) {
                // The half pixel measures from the pixel's middle, which keeps the figure
                // symmetric about the cell's centre.
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                // The body is an ellipse about 4.5 px to each side and 6 px up and down.
                bool on = (dx * dx) / 20.0f + (dy * dy) / 36.0f <= 1.0f;
                // Four legs a side, each a short slanting line out from the body.
                for (int leg = 0; leg < 4 && !on; ++leg) {
                    const float ly = -6.0f + 4.0f * static_cast<float>(leg) + (leg % 2 ? step : -step);
                    // Using the distance without its sign mirrors the legs, so one formula draws
                    // both sides.
                    const float reach = std::fabs(dx);
                    // A leg runs from 3 to 13 px out, short of the cell's half width of 16, so it
                    // never spills into the next cell. The slope of one half moves its tip 5 px up
                    // for the first two legs and 5 px down for the others; the 0.9 tolerance makes
                    // the line nearly 2 px thick.
                    on = reach > 3 && reach < 13 && std::fabs(dy - ly - (reach - 3) * (leg < 2 ? -0.5f : 0.5f)) < 0.9f;
                }
                // Pixels off the figure are left alone and keep the fill, which the Spider.png row
                // sets to colour 0.
                if (on) c.Set(x, y, 0xFF141014);
            }
    }
}

// The visible flag sits on the outer clip and not on the picture, so showing or hiding the state
// takes one change on the clip named OUT or OVER.
ClipRow HoverState(const char* name, const std::string& picture, bool shown) {
    return Element("clip", name, 0, 0, shown ? "" : "visible=\"0\"", {Picture("Picture", 0, 0, picture)});
}

// Both states lie on the same spot and start with OUT shown and OVER hidden. Whoever shows one has
// to hide the other, or the two pictures overlap.
ClipRow Indicator(const std::string& name, const std::string& picture, const std::string& over) {
    return Clip(name, 0, 0, {HoverState("OUT", picture, true), HoverState("OVER", over, false)});
}

// The board's clips in MemoScene, from the gate and holes to the slot and accept button, are
// placed as offsets from this point, so they follow together when the rest position in the rules
// changes.
constexpr float kBoardX = Rules::kRestX;
constexpr float kBoardY = Rules::kRestY;
// Size of Board.png, also used to find the plate's centre when the holes are painted. The Gate
// object in MemoScene repeats 300 by 320 as plain numbers and has to be changed along with these.
constexpr int kBoardWidth = 300;
constexpr int kBoardHeight = 320;
// Where the crystal sits on the board, from its centre (the accept button rides there).
constexpr int kSlotX = -3;
// Only the painted socket reads these two constants. MemoScene writes the same -3 and -47 out for
// HiddenCrystalSlot and AcceptButton, so a new place for the socket must be entered there too.
constexpr int kSlotY = -47;
// Where the wheel that shows the jewels again stands.
constexpr float kResetX = 506;
// Scene coordinates, unlike the slot's offsets above, so the wheel stays where it is if the
// board's rest position changes.
constexpr float kResetY = 62;

// A dark round hollow with a light rim `rimWidth` wide, centred at (cx, cy).
void PaintHollow(Canvas& c, float cx, float cy, float radius, std::uint32_t inside, std::uint32_t rim,
                 float rimWidth = 2.5f) {
    // The square searched reaches 3 px beyond the radius, so a rim wider than 3 px would be cut
    // off at its sides. For radius 13 around 150 the loop covers 134 to 166.
    for (int y = static_cast<int>(cy - radius - 3); y <= static_cast<int>(cy + radius + 3); ++y)
        for (int x = static_cast<int>(cx - radius - 3); x <= static_cast<int>(cx + radius + 3); ++x) {
            // Distance from the pixel's middle to the centre. The inside is tested first, so the
            // rim takes only the ring between radius and radius + rimWidth.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            if (d <= radius)
                c.Blend(x, y, inside, 255);
            else if (d <= radius + rimWidth)
                c.Blend(x, y, rim, 255);
        }
}

// The board: a stone plate in a thin border with the seventeen holes the
// jewels fit, each where its hole lies, and the socket the crystal goes into.
// The holes nearest each other lie 30 px apart and the outer ones 20 px from
// the plate's edge: each hole with its rim stays narrower than that, so the
// holes keep apart and clear of the border; a jewel covers its hole whole.
void PaintBoardHoles(Canvas& c) {
    // The border is drawn before the hollows, over the flat fill the picture already has;
    // everything farther in than 4 px keeps that fill.
    constexpr int kBorder = 4;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (x < kBorder || y < kBorder || x >= c.width - kBorder || y >= c.height - kBorder) c.Set(x, y, 0xFF908878);
    // Hole offsets count from the plate's centre, here (150, 160). MemoScene adds the same table
    // entries to the board's place, so the painted holes and the Hole clips come from one source
    // and cannot drift apart.
    const float cx = kBoardWidth / 2.0f, cy = kBoardHeight / 2.0f;
    for (const Rules::HoleOffset& hole : Rules::kHoleTable)
        PaintHollow(c, cx + static_cast<float>(hole.x), cy + static_cast<float>(hole.y), 13, 0xFF16120E, 0xFFB8AE9C,
                    1.5f);
    // Painted last, so the socket wins wherever it meets a hole. Its centre is at (147, 113), and
    // with the default rim it reaches 27.5 px out.
    PaintHollow(c, cx + kSlotX, cy + kSlotY, 25, 0xFF0E1420, 0xFF8090B0);
}

// Whether (x, y) lies in a cut gem filling the picture: a flat table on top,
// a girdle at two fifths of the height and a point at the bottom.
bool InGem(float x, float y, float w, float h) {
    // Working in fractions of the size lets one outline serve the 32 by 32 crystal, the 48 by 48
    // icon and the 56 by 48 accept gem.
    const float u = x / w, v = y / h;
    // The top 8 and the bottom 4 hundredths of the height stay empty.
    if (v < 0.08f || v > 0.96f) return false;
    if (v < 0.38f) {
        // At v = 0.08 the slant is 0.28, so the table spans 0.32 to 0.68 of the width. At v = 0.38
        // it is 0 and the gem is at its widest, 0.04 to 0.96.
        const float slant = (0.38f - v) / 0.30f * 0.28f;  // the crown narrows to the table
        return u > 0.04f + slant && u < 0.96f - slant;
    }
    // At v = 0.38 this is 0.46 each side of the middle, again 0.04 to 0.96, so the two parts join
    // without a step. It shrinks to 0 at v = 0.96. Changing one part's numbers means changing the
    // other's.
    const float half = 0.46f * (0.96f - v) / 0.58f;  // the pavilion narrows to the point
    return std::fabs(u - 0.5f) < half;
}

// Keeps the fill inside a gem's outline, edged darker, with its girdle line.
void CutGem(Canvas& c) {
    // The size is read from the canvas, so the painter can be given to a picture of another size
    // without change.
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            if (!InGem(px, py, w, h)) {
                // Clears what the fill left outside the outline; skipping on keeps the edge test
                // to pixels inside the gem.
                c.Set(x, y, 0);
                continue;
            }
            // A pixel counts as edge when a point 2 px away in one of four directions is already
            // outside, which gives an outline about 2 px thick. The last test marks rows whose
            // middle is less than 1 px from the girdle: at a height of 32 the girdle is at 12.16,
            // so rows 11 and 12 are darkened.
            const bool edge = !InGem(px - 2, py, w, h) || !InGem(px + 2, py, w, h) || !InGem(px, py - 2, w, h) ||
                              !InGem(px, py + 2, w, h) || std::fabs(py / h - 0.38f) < 0.5f / h * 2;
            // Inner pixels are not written, so the flat colour or gradient of the image row shows
            // through as the gem's face.
            if (edge) c.Set(x, y, 0xFF405890);
        }
}

// A bat seen from the front, its wings up, level, down and level again in
// the four cells.
void PaintBats(Canvas& c) {
    // Must agree with cols="4" on the IMAGE_NETOPEREK row; 192 px give four cells of 48.
    const int cells = 4;
    const int cw = c.width / cells;
    // Negative is up, because y grows downwards. The level pose stands twice, between up and down
    // and again before the loop restarts, so the wings pass through the middle on both strokes.
    const float lift[cells] = {-0.9f, 0.0f, 0.7f, 0.0f};
    for (int cell = 0; cell < cells; ++cell) {
        const float cx = static_cast<float>(cell * cw) + static_cast<float>(cw) / 2.0f;
        const float cy = static_cast<float>(c.height) / 2.0f;
        for (int y = 0; y < c.height; ++y)
            for (int x = cell * cw; x < (cell + 1) * cw; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                // The body is an ellipse 4 px to each side and 8 px up and down; the head is a
                // circle of about 3.5 px radius centred 9 px above the middle, so they overlap.
                const bool body = (dx * dx) / 16.0f + (dy * dy) / 64.0f <= 1.0f;
                const bool head = dx * dx + (dy + 9) * (dy + 9) <= 12.0f;
                // A wing: a band from the body out to the cell's edge, rising or
                // falling with the beat and thinning towards its tip.
                const float reach = std::fabs(dx) / (static_cast<float>(cw) / 2.0f - 2.0f);
                // The wing's middle line leaves the body at height 0 and bends further the farther
                // out it goes. In cell 0 the tip is at -0.9 * 1 * 20 * 0.8 = -14.4 px, still
                // inside the 40 px high picture.
                const float wingY = lift[cell] * reach * cy * 0.8f;
                // From 7 px thick at the body's centre down to 2.1 px at the tip.
                const float thickness = 7.0f * (1.0f - 0.7f * reach);
                // The limit reach <= 1 ends the wing 2 px before the cell's edge, so neighbouring
                // cells stay apart. The sine moves only the lower edge, by up to 2 px, which gives
                // it a wavy outline.
                const bool wing = std::fabs(dx) > 3 && reach <= 1.0f && dy > wingY - thickness / 2 &&
                                  dy < wingY + thickness / 2 + 2.0f * std::sin(reach * 9.0f);
                if (body || head || wing) c.Set(x, y, 0xFF1C141C);
            }
    }
}

// Clips without children only give a name and a place. Names, text keys and picture ids are plain
// strings, so the compiler will not notice one that no longer matches its counterpart in the
// resource group or string table.
SceneFile MemoScene() {
    SceneFile scene;
    scene.path = "properties/SceneMemo.xml";
    std::vector<ClipRow> stages;
    // Gives six hidden pictures, stage1a to stage3b. Side a stands at x 300 and side b at x 720,
    // the same x as the two columns.
    for (int stage = 1; stage <= 3; ++stage)
        for (const char* side : {"a", "b"}) {
            const std::string name = "stage" + std::to_string(stage) + side;
            // Stages 1, 2 and 3 lie at y 180, 240 and 300, so they go down the column in steps of
            // 60.
            stages.push_back(Picture(name, side[0] == 'a' ? 300.0f : 720.0f, 120.0f + 60.0f * static_cast<float>(stage),
                                     "IMAGE_MEMO_STAGE", false));
        }
    // This assignment replaces the whole list, so it has to come before the push_back calls below,
    // which add to it.
    scene.clips = {
        Clip("shake1", 0, 0, {Picture("Wall", 512, 384, "IMAGE_MEMO_BACKGROUND")}),
        Clip("shake2", 0, 0,
             {Picture("Column1Picture", 300, 340, "IMAGE_MEMO_COLUMN"),
              Picture("Column2Picture", 720, 340, "IMAGE_MEMO_COLUMN")}),
        Clip("shake3", 0, 0, stages),
        Clip("Column1", 300, 340),
        Clip("Column2", 720, 340),
        Clip("Gate", kBoardX, kBoardY),
        Clip("Chink", 860, 480, {Picture("hiddenCrystal", 0, 0, "IMAGE_MEMO_CRYSTAL", false)}),
        Clip("HiddenCrystalSlot", kBoardX - 3, kBoardY - 47),
        Element("particle", "WaterParticle", 860, 520, "Path=\"PARTICLE_MEMO_WATER\""),
        Clip("MemoBoard", 0, 0),
    };
    // Holes are numbered from 0, as in the rules' table, while glows and jewel pictures count from
    // 1. The count must not exceed the table's length, since the index is not checked.
    for (int j = 0; j < Rules::kHoleCount; ++j) {
        const Rules::HoleOffset& hole = Rules::kHoleTable[static_cast<std::size_t>(j)];
        scene.clips.push_back(Clip("Hole" + std::to_string(j), kBoardX + static_cast<float>(hole.x),
                                   kBoardY + static_cast<float>(hole.y)));
    }
    // Shares its place with HiddenCrystalSlot. All four pictures start hidden, so nothing of the
    // button shows over the painted socket until one is made visible.
    scene.clips.push_back(Clip("AcceptButton", kBoardX - 3, kBoardY - 47,
                               {Picture("buttonImage", 0, 0, "IMAGE_MEMO_ACCEPT", false),
                                Picture("glow", 0, 0, "IMAGE_MEMO_ACCEPT_GLOW", false),
                                Fader("good", 0, 0, "IMAGE_MEMO_ACCEPT_GOOD"),
                                Fader("bad", 0, 0, "IMAGE_MEMO_ACCEPT_BAD")}));
    // The wheel itself is visible from the start; only its glow begins hidden.
    scene.clips.push_back(Clip("ResetButton", kResetX, kResetY,
                               {Picture("Wheel", 0, 0, "IMAGE_MEMO_WHEEL"),
                                Picture("ResetButtonGlowImage", 0, 0, "IMAGE_RESET_GLOW", false)}));
    // One glow for each of the seven jewel pictures, all hidden and at the origin to begin with.
    for (int k = 1; k <= 7; ++k)
        scene.clips.push_back(Clip("Glow" + std::to_string(k), 0, 0, {Fader("glow", 0, 0, "IMAGE_MEMO_GLOW")}));
    scene.clips.push_back(Clip("MemoItems", 0, 0));
    scene.clips.push_back(Clip("BoardBangParticle", 0, 0));
    scene.clips.push_back(Clip("Spider1", 0, 0));
    scene.clips.push_back(Clip("Spider2", 0, 0));
    scene.clips.push_back(Clip("FlyingBat", 0, 0));
    scene.clips.push_back(Clip("M2", kBoardX, kBoardY - 130));
    scene.clips.push_back(Clip("M1", kBoardX, kBoardY - 155, {Element("int", "Dir", 0, 0, "value=\"0\"")}));
    scene.clips.push_back(Clip("Exit", 120, 420));
    scene.clips.push_back(Clip("MacroD", 120, 300));
    // Where the spawned items and the HUD's gears look for their own clips.
    scene.clips.push_back(Clip("Machete", 0, 0));
    scene.clips.push_back(Clip("HiddenCrystal", 0, 0));
    scene.clips.push_back(Clip("Gears", 0, 0));
    scene.clips.push_back(Clip("Items", 0, 0));
    scene.clips.push_back(Clip("DraggingItem", 0, 0));
    scene.clips.push_back(Clip("Inventory", kInventoryX, kInventoryY));
    scene.clips.push_back(Clip("Picked", 0, 0));
    scene.clips.push_back(Clip("Menu", 0, 0));
    // The four directions differ only in name and use the same two pictures, so the pointer looks
    // alike in each of them.
    for (int direction = 0; direction < 4; ++direction)
        scene.library.push_back(
            Indicator("Minigame" + std::to_string(direction), "IMAGE_MEMO_POINTER", "IMAGE_MEMO_POINTER_OVER"));
    scene.library.push_back(Indicator("ArrowL", "IMAGE_MEMO_POINTER", "IMAGE_MEMO_POINTER_OVER"));
    // Both columns share one pair of texts, and their 90 by 360 area equals the size of
    // Column.png. Each text key used with Object needs both a _HINT and a _CONTEXT entry in the
    // string table.
    scene.structs = {
        Object("Column1", "COLUMN", 90, 360),
        Object("Column2", "COLUMN", 90, 360),
        Object("Chink", "CHINK", 80, 60),
        Object("Gate", "GATE", 300, 320),
        Object("Hole", "HOLE", 30, 30),
        Object("AcceptButtonDef", "ACCEPT", 48, 48),
        Object("ResetButtonDef", "RESET", 64, 64),
        Object("HiddenCrystalSlot", "SLOT", 48, 48),
        Object("M2Def", "ENTRANCE", 120, 60),
        Object("ExitDef", "EXIT", 120, 240),
        ItemDefinition("MacheteDef", "MACHETE"),
        ItemDefinition("HiddenCrystalDef", "CRYSTAL"),
    };
    return scene;
}

// The page picture and its text share the centre of the 1024 by 768 screen, with the picture first
// in the list.
SceneFile QuestionPage() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Memo.xml";
    scene.clips = {Element("Image", "Page", 512, 384, "Path=\"IMAGE_MEMO_QUESTION\""),
                   Element("text", "Text", 512, 384, "sText=\"L#MEMO_QUESTION\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// The options are extra attribute text; the spider and bat rows use them for the cell count and
// the animation.
ResourceRow Image(const std::string& id, const std::string& file, const char* options = "") {
    return {ResourceKind::Image, id, "images/memo/" + file, options};
}

// The file is named without its ending here: Fire stands for sounds/memo/Fire.ogg and PickUp for
// sounds/memo/PickUp.wav.
ResourceRow Sound(const char* id, const char* file) { return {ResourceKind::Sound, id, std::string("sounds/memo/") + file, ""}; }

// The prefix ends inside the file name: HoleHint.xml becomes particles/MemoHoleHint.xml, which
// must equal the path given to Effect.
ResourceRow Particle(const char* id, const char* file) {
    return {ResourceKind::Particle, id, std::string("particles/Memo") + file, ""};
}

// The effects share the spark picture and all the fixed values here, so changing one of them
// alters every effect of the board at once.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.3f, 0.6f, 0.0f, 6.3f, 30.0f, 80.0f, 0.5f, 0.1f,
            start, end, true};
}

}  // namespace

// Fields are first assigned and later extended with the music's rows, so the order matters: an
// assignment to sounds or scenes after the merge would throw the music's part away.
ContentSet MemoBoardContent() {
    ContentSet set;
    // Indexed with k - 1 for jewels 1 to 7, so its length has to keep up with the loops over the
    // jewels.
    const std::uint32_t jewelColours[7] = {0xFFE03030, 0xFF30C040, 0xFF3060E0, 0xFFE0D030,
                                           0xFFB040D0, 0xFF30D0D0, 0xFFF08020};
    // Each path here is named again by an Image row in the group below; renaming a file means
    // changing both. Where a painter is given, it works on top of the row's fill.
    set.images = {
        {"images/memo/Background.png", 1024, 768, Fill::Gradient, 0xFF30302C, 0xFF585048, ""},
        {"images/memo/Board.png", kBoardWidth, kBoardHeight, Fill::Flat, 0xFF605850, 0, "", PaintBoardHoles},
        {"images/memo/Column.png", 90, 360, Fill::Frame, 0xFF504840, 0xFF807060, ""},
        {"images/memo/Stage.png", 60, 40, Fill::Ellipse, 0xFFFFE080, 0x40FFC040, ""},
        {"images/memo/Crystal.png", 32, 32, Fill::Gradient, 0xFFE0F0FF, 0xFF80A0FF, "", CutGem},
        // The crystal set into the board, which the player presses. A cut gem
        // with no word on it: a word wider than the gem's waist lost its ends
        // on the board, and the hover text names it.
        {"images/memo/Accept.png", 56, 48, Fill::Flat, 0xFFC8DCFF, 0, "", CutGem},
        {"images/memo/Wheel.png", 60, 60, Fill::Ellipse, 0xFF8C7C64, 0xFF4C4034, "Wheel"},
        {"images/memo/AcceptGlow.png", 64, 64, Fill::Ellipse, 0xC0FFFFFF, 0x00FFFFFF, ""},
        {"images/memo/AcceptGood.png", 64, 64, Fill::Ellipse, 0xC040FF40, 0x0040FF40, ""},
        {"images/memo/AcceptBad.png", 64, 64, Fill::Ellipse, 0xC0FF4040, 0x00FF4040, ""},
        {"images/memo/ResetGlow.png", 64, 64, Fill::Ellipse, 0xC0FFE0A0, 0x40FFC060, "Wheel"},
        {"images/memo/Glow.png", 56, 56, Fill::Ellipse, 0xC0FFFFA0, 0x00FFFF80, ""},
        {"images/memo/Spider.png", 128, 32, Fill::Flat, 0, 0, "", PaintSpiders},
        {"images/memo/Bat.png", 192, 40, Fill::Flat, 0, 0, "", PaintBats},
        {"images/memo/Pointer.png", 64, 64, Fill::Ellipse, 0xFFE0E0E0, 0xFF808080, ""},
        {"images/memo/PointerOver.png", 64, 64, Fill::Ellipse, 0xFFFFFFFF, 0xFFC0C0C0, ""},
        {"images/memo/Machete.png", 80, 40, Fill::Frame, 0xFF808080, 0xFFC0C0C0, "Machete"},
        // The bar's pictures, as large as every other item's: inside the bar's cell frame.
        {"images/memo/MacheteIcon.png", 48, 48, Fill::Ellipse, 0xFFC0C0C0, 0xFF606060, "Machete"},
        {"images/memo/CrystalIcon.png", 48, 48, Fill::Gradient, 0xFFE0F0FF, 0xFF80A0FF, "", CutGem},
        {"images/memo/Question.png", 1024, 768, Fill::Frame, 0xE0201810, 0xFFE0C090, ""},
    };
    // Each jewel bears its number. At 30 px across it just covers a hole, which with its rim
    // measures 2 * (13 + 1.5) = 29 px.
    for (int k = 1; k <= 7; ++k)
        set.images.push_back({"images/memo/Item" + std::to_string(k) + ".png", 30, 30, Fill::Ellipse,
                              jewelColours[k - 1], 0xFF202020, std::to_string(k)});
    set.sounds = {
        {"sounds/memo/Fire.ogg", Wave::Sine, 110, 1000},         {"sounds/memo/Water.ogg", Wave::Sine, 150, 1000},
        {"sounds/memo/GateMove.ogg", Wave::Sine, 90, 1000},      {"sounds/memo/BoardCollision.wav", Wave::Chirp, 80, 200},
        {"sounds/memo/ItemCollision.wav", Wave::Chirp, 900, 80}, {"sounds/memo/PickUp.wav", Wave::Sine, 660, 80},
        {"sounds/memo/Insert.wav", Wave::Sine, 440, 100},        {"sounds/memo/Verify.wav", Wave::Chirp, 500, 200},
        {"sounds/memo/Disappear.wav", Wave::Chirp, 1200, 300},   {"sounds/memo/Stars.wav", Wave::Chirp, 1500, 400},
        {"sounds/memo/Show.wav", Wave::Sine, 880, 200},          {"sounds/memo/BigInsert.wav", Wave::Sine, 330, 200},
    };
    set.particles = {
        Effect("particles/MemoHoleHint.xml", 30, 0.8f, 0xFFFFFFA0, 0x00FFE060),
        Effect("particles/MemoJewelGood.xml", 60, 0.3f, 0xFF60FF60, 0x0020C020),
        Effect("particles/MemoJewelBad.xml", 60, 0.3f, 0xFFFF6060, 0x00C02020),
        Effect("particles/MemoCrystalsAppear.xml", 40, 2.0f, 0xFFE0F0FF, 0x0080A0FF),
        Effect("particles/MemoCrystalsDisappear.xml", 60, 0.4f, 0xFFE0F0FF, 0x0080A0FF),
        Effect("particles/MemoSparkle2.xml", 40, 0.3f, 0xFFFFFFC0, 0x00FFFF80),
        Effect("particles/MemoJewelSparkle.xml", 20, 0.5f, 0xFFFFFFFF, 0x00FFFFC0),
        Effect("particles/MemoItemBang.xml", 80, 0.2f, 0xFFC0B0A0, 0x00806040),
        Effect("particles/MemoBoardBang.xml", 120, 0.3f, 0xFFC0B0A0, 0x00806040),
        Effect("particles/MemoWater.xml", 30, -1, 0xC080C0FF, 0x004080FF),
    };
    // Kept in a local list because the jewel rows and the music's rows are still to be added. Ids
    // used by the scene, the item definitions and the question page are declared here.
    std::vector<ResourceRow> group = {
        Image("IMAGE_MEMO_BACKGROUND", "Background.png"),
        Image("IMAGE_BOARD_ITEM", "Board.png"),
        Image("IMAGE_MEMO_COLUMN", "Column.png"),
        Image("IMAGE_MEMO_STAGE", "Stage.png"),
        Image("IMAGE_MEMO_CRYSTAL", "Crystal.png"),
        Image("IMAGE_MEMO_ACCEPT", "Accept.png"),
        Image("IMAGE_MEMO_WHEEL", "Wheel.png"),
        Image("IMAGE_MEMO_ACCEPT_GLOW", "AcceptGlow.png"),
        Image("IMAGE_MEMO_ACCEPT_GOOD", "AcceptGood.png"),
        Image("IMAGE_MEMO_ACCEPT_BAD", "AcceptBad.png"),
        Image("IMAGE_RESET_GLOW", "ResetGlow.png"),
        Image("IMAGE_MEMO_GLOW", "Glow.png"),
        Image("IMAGE_SPIDER", "Spider.png", "cols=\"4\" anim=\"once\" framedelay=\"25\""),
        Image("IMAGE_NETOPEREK", "Bat.png", "cols=\"4\" anim=\"loop\" framedelay=\"4\""),
        Image("IMAGE_MEMO_POINTER", "Pointer.png"),
        Image("IMAGE_MEMO_POINTER_OVER", "PointerOver.png"),
        Image("IMAGE_MEMO_MACHETE", "Machete.png"),
        Image("IMAGE_MEMO_MACHETE_ICON", "MacheteIcon.png"),
        Image("IMAGE_MEMO_CRYSTAL_ICON", "CrystalIcon.png"),
        Image("IMAGE_MEMO_QUESTION", "Question.png"),
        Sound("SOUND_MEMO_FIRE", "Fire"),
        Sound("SOUND_MEMO_WATER", "Water"),
        Sound("SOUND_MEMO_GATE_MOVE", "GateMove"),
        Sound("SOUND_BOARD_COLLISION", "BoardCollision"),
        Sound("SOUND_ITEM_COLLISION", "ItemCollision"),
        Sound("SOUND_JEWEL_PICK_UP", "PickUp"),
        Sound("SOUND_JEWEL_INSERT", "Insert"),
        Sound("SOUND_MEMO_VERIFY", "Verify"),
        Sound("SOUND_MEMO_JEWEL_DISAPPEAR", "Disappear"),
        Sound("SOUND_MEMO_STARS_FLYING", "Stars"),
        Sound("SOUND_MEMO_JEWEL_SHOW", "Show"),
        Sound("SOUND_MEMO_BIG_JEWEL_INSERT", "BigInsert"),
        Particle("PARTICLE_HOLE_HINT", "HoleHint.xml"),
        Particle("PARTICLE_JEWEL_GOOD", "JewelGood.xml"),
        Particle("PARTICLE_JEWEL_BAD", "JewelBad.xml"),
        Particle("PARTICLE_CRYSTALS_APPEAR", "CrystalsAppear.xml"),
        Particle("PARTICLE_CRYSTALS_DISAPPEAR", "CrystalsDisappear.xml"),
        Particle("PARTICLE_SIGN_SPARKLE2", "Sparkle2.xml"),
        Particle("PARTICLE_JEWEL_SPARKLE", "JewelSparkle.xml"),
        Particle("PARTICLE_ITEM_BANG", "ItemBang.xml"),
        Particle("PARTICLE_BOARD_BANG", "BoardBang.xml"),
        Particle("PARTICLE_MEMO_WATER", "Water.xml"),
    };
    for (int k = 1; k <= 7; ++k)
        group.push_back(Image("IMAGE_ITEM" + std::to_string(k), "Item" + std::to_string(k) + ".png"));
    // The board's music set, named after its class, joins the set list; its
    // track joins the board's group.
    ChapterTable music{"C", "properties/MemoResources.xml", {{"MemoGame", ""}}, {}};
    music.music = {{"TMemoBoard", "MUSIC_MEMO", "Memo"}};
    // Only the sounds, scenes and resource rows of this set are carried over; anything else it
    // holds is dropped with it.
    ContentSet musicSet = ChapterContent(music);
    set.sounds.insert(set.sounds.end(), musicSet.sounds.begin(), musicSet.sounds.end());
    set.scenes.insert(set.scenes.end(), musicSet.scenes.begin(), musicSet.scenes.end());
    // Flattens every section into the one group whatever its name, so the music's rows are listed
    // with the board's own. The table above names the same resource path, which is why its list is
    // not added as a second one.
    for (const ResourceListFile& list : musicSet.resourceLists)
        for (const ResourceSection& section : list.sections)
            group.insert(group.end(), section.resources.begin(), section.resources.end());
    // The group is copied at this point, so rows added to it afterwards would not reach the list.
    set.resourceLists = {{"properties/MemoResources.xml", {{"MemoGame", group}}}};
    // The 32 by 32 crystal lies at the top left of a 64 by 64 sheet, under the same id its
    // separate picture has in the group.
    set.atlasSets = {{"properties/atlases/Location_C_atlas.xml",
                      {{64, 64, {{"images/memo/Crystal.png", 0, 0, {"IMAGE_MEMO_CRYSTAL"}}}}}}};
    // Keys stand here without the L# that scene texts and object fields put before them.
    set.stringTables = {{"properties/localized/C.xml",
                         {{"MEMO_TUT_LAUNCH", "Remember where the jewels sit, then press the crystal."},
                          {"MEMO_TUT_PICKUP_GEMS", "Drag each jewel back into its own hole."},
                          {"MEMO_TUT_VERIFY", "Press the crystal to check the jewels."},
                          {"MEMO_TUT_RESET", "The wheel shows the jewels in their holes again."},
                          {"MEMO_QUESTION", "Put every jewel back into the hole it was shown in."},
                          {"MEMO_COLUMN_HINT", "An old stone column."},
                          {"MEMO_COLUMN_CONTEXT", "Column"},
                          {"MEMO_CHINK_HINT", "Something glitters in the chink."},
                          {"MEMO_CHINK_CONTEXT", "Chink"},
                          {"MEMO_GATE_HINT", "A stone board with seventeen holes. A crystal is missing."},
                          {"MEMO_GATE_CONTEXT", "Stone board"},
                          {"MEMO_HOLE_HINT", "A hole in the board."},
                          {"MEMO_HOLE_CONTEXT", "Hole"},
                          {"MEMO_ACCEPT_HINT", "The crystal in the board."},
                          {"MEMO_ACCEPT_CONTEXT", "Crystal"},
                          {"MEMO_RESET_HINT", "Show the jewels again"},
                          {"MEMO_RESET_CONTEXT", "Reset"},
                          {"MEMO_SLOT_HINT", "A crystal would fit here."},
                          {"MEMO_SLOT_CONTEXT", "Slot"},
                          {"MEMO_ENTRANCE_HINT", "The board waits."},
                          {"MEMO_ENTRANCE_CONTEXT", "Memory board"},
                          {"MEMO_EXIT_HINT", "The way on."},
                          {"MEMO_EXIT_CONTEXT", "Exit"},
                          {"MEMO_MACHETE_CONTEXT", "Machete"},
                          {"MEMO_CRYSTAL_CONTEXT", "Crystal"}}}};
    // Appended and not assigned, because the list may already hold the scenes taken from the music
    // set.
    set.scenes.push_back(MemoScene());
    set.scenes.push_back(QuestionPage());
    return set;
}

}  // namespace Placeholders
