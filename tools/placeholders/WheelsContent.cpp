// The wheels minigame's content: its scene ("properties/SceneWheels2D.xml")
// with the table, seven arms with their wheels, glows and effects, the signs,
// centre glows and wheels, the eyes, both variants (fires and lava), the
// button definitions and the five values; its texts, question-hint page,
// pictures, sounds and particles in the group "WheelsMinigame2D". The scene is
// written only when the oracle solves seeded boards of every stage.
#include "Canvas.h"
#include "ContentTables.h"
#include "XmlContentFiles.h"

#include "minigames/rules/WheelsRules.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace Placeholders {
namespace {

// The highest stage's wheel count: the table gets this many arms, the proof runs its stages up to
// it, and the scene states it as MaxWheels.
constexpr int kMaxWheels = 7;
// Handed to Scramble in the proof and written into the scene as Complexity. Keep both uses on this
// one constant, or the proof would cover other scrambles than the scene asks for.
constexpr int kComplexity = 6;
constexpr float kTableX = 512, kTableY = 360;
// Distance from the table's centre to a wheel's centre. The beam picture is 200 pixels tall and is
// placed half this length out, so a change here needs a new Arm.png size as well.
constexpr float kArmLength = 200;
// Raising this takes more than the number: kStageColours is read at sign - 1, and the centre wheel
// resources are listed by hand, one for each sign.
constexpr int kSigns = 4;
constexpr int kFires = 12;
constexpr int kLavaBlows = 4;

// The attributes are ready-made XML text that ClipXml copies in without escaping, so callers write
// the quotes themselves and must escape special characters in the values.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// A picture that is not shown still stands in the scene under its name, with visible="0".
ClipRow Picture(const std::string& name, float x, float y, const std::string& image, bool shown = true) {
    return Element("ImageEx", name, x, y, "Path=\"" + image + "\"" + (shown ? "" : " visible=\"0\""));
}

// Effects are paused unless the caller passes false, as the fires and the lava's two flames do.
ClipRow Particle(const std::string& name, float x, float y, const char* id, bool paused = true) {
    return Element("particle", name, x, y, std::string("Path=\"") + id + "\"" + (paused ? " Paused=\"1\"" : ""));
}

// A fader that rests until the game starts it once.
ClipRow Fader(const std::string& name, float x, float y, const char* image) {
    return Element("InfFader", name, x, y,
                   std::string("Path=\"") + image + "\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" Looping=\"0\"" +
                       " visible=\"0\"");
}

// The file name must match a picture row in WheelsContent, which writes it under the same
// images/wheels/ folder. Unlike the sound rows, the path keeps its extension.
ResourceRow Image(const char* id, const std::string& file) {
    return {ResourceKind::Image, id, "images/wheels/" + file, ""};
}

// An arm: the wheel at its end, with its picture, hover and good glows, dust,
// fade-in and spawn effect. Arms of the first stage stand at their places
// around the table; the others wait upright and unseen until their stage
// adds them.
ClipRow Arm(int arm) {
    // Half a step of offset centres each arm in its share of the circle. With three first wheels,
    // for example, arms 1, 2 and 3 would stand at 60, 180 and 300 degrees. No first-stage arm gets
    // 0 degrees, the angle at which the later arms wait.
    const float rotation = arm <= Tesmi::Wheels::kFirstWheels
                               ? (static_cast<float>(arm) - 0.5f) * 360.0f / Tesmi::Wheels::kFirstWheels
                               : 0.0f;
    // The wheel lies straight up from the arm's origin, as y grows downward, so rotating the arm
    // clip carries the wheel round the table's centre. Its fader uses the wheel's own picture, so
    // both have the same shape and size.
    ClipRow wheel = Element("clip", "Wheel", 0, -kArmLength, "",
                            {Picture("Picture", 0, 0, "IMAGE_WHEELS2D_WHEEL"),
                             Picture("Glow", 0, 0, "IMAGE_WHEELS2D_GLOW", false),
                             Picture("GoodGlow", 0, 0, "IMAGE_WHEELS2D_GOOD_GLOW", false),
                             Particle("Dust", 0, 0, "PARTICLE_WHEELS2D_DUST"),
                             Fader("WheelFader", 0, 0, "IMAGE_WHEELS2D_WHEEL"),
                             Particle("CreateEffect", 0, 0, "PARTICLE_WHEELS2D_CREATE")});
    // The mark beyond the wheel points at the part of it that counts.
    const std::string hidden = arm <= Tesmi::Wheels::kFirstWheels ? "" : " visible=\"0\"";
    // The hidden text starts with a space because it follows the rotate attribute directly. The
    // mark's extra 52 is half the 80-pixel wheel plus half the 24-pixel mark, 40 + 12, so the
    // arrow's tip just meets the wheel's edge.
    return Element("clip", "Arm" + std::to_string(arm), 0, 0, "rotate=\"" + std::to_string(rotation) + "\"" + hidden,
                   {Picture("Beam", 0, -kArmLength / 2, "IMAGE_WHEELS2D_ARM"), wheel,
                    Picture("Mark", 0, -kArmLength - 52, "IMAGE_WHEELS2D_MARK")});
}

// Builds the scene as rows; SceneXml later turns them into text. The order of the pushes is the
// order in the file, and children's coordinates are relative to their parent clip.
SceneFile WheelsScene() {
    SceneFile scene;
    scene.path = "properties/SceneWheels2D.xml";
    std::vector<ClipRow>& c = scene.clips;
    c.push_back(Picture("background1", 512, 384, "IMAGE_WHEELS2D_BACKGROUND_FIRE"));
    c.push_back(Picture("background2", 512, 384, "IMAGE_WHEELS2D_BACKGROUND_LAVA"));
    std::vector<ClipRow> lava = {Picture("img", 0, 0, "IMAGE_WHEELS2D_LAVA"),
                                 Particle("LavaFire_1", -300, 0, "PARTICLE_WHEELS2D_LAVA_FIRE", false),
                                 Particle("LavaFire_2", 300, 0, "PARTICLE_WHEELS2D_LAVA_FIRE", false)};
    // The blows stand at -360, -120, 120 and 360 from the lava clip's centre, which at x 512 puts
    // them between 152 and 872 on the screen.
    for (int blow = 1; blow <= kLavaBlows; ++blow)
        lava.push_back(Particle("LavaBlow_" + std::to_string(blow), -360.0f + 240.0f * static_cast<float>(blow - 1),
                                -20, "PARTICLE_WHEELS2D_LAVA_BLOW"));
    c.push_back(Element("clip", "lava", 512, 700, "", lava));
    // Twelve fires at steps of 86 run from x 40 to 986, so the row spans the 1024-pixel
    // background.
    for (int fire = 1; fire <= kFires; ++fire)
        c.push_back(Particle("Fire_" + std::to_string(fire), 40.0f + 86.0f * static_cast<float>(fire - 1), 740,
                             "PARTICLE_WHEELS2D_FIRE", false));
    // The four pairs stand at x 392, 472, 552 and 632, evenly about the screen's centre at 512. A
    // new count needs a new start to stay centred.
    for (int sign = 1; sign <= kSigns; ++sign)
        c.push_back(Fader("Eyes" + std::to_string(sign), 392.0f + 80.0f * static_cast<float>(sign - 1), 60,
                          "IMAGE_WHEELS2D_EYES"));
    // The table's centre shows the stage's colour round the reset button: the
    // first stage's from the start, each later stage's fader over the one
    // before, so the signs are listed in the order their stages come.
    const std::string first = std::to_string(Tesmi::Wheels::SignOfTarget(Tesmi::Wheels::kFirstTarget));
    std::vector<ClipRow> table = {Picture("Plate", 0, 0, "IMAGE_WHEELS2D_TABLE"),
                                  Picture("FirstStageColour", 0, 0, "IMAGE_WHEELS2D_CENTER_WHEEL" + first)};
    // Counting on from the first target and wrapping at kSigns visits each of the four targets
    // once. If the first target were 2, the order would be 2, 3, 0, 1.
    for (int stage = 0; stage < kSigns; ++stage) {
        const int sign = Tesmi::Wheels::SignOfTarget((Tesmi::Wheels::kFirstTarget + stage) % kSigns);
        const std::string n = std::to_string(sign);
        // The pointer from c_str() lives until the end of this statement, which is long enough
        // because Fader builds its attribute text from it before returning.
        table.push_back(Fader("CenterWheel" + n, 0, 0, ("IMAGE_WHEELS2D_CENTER_WHEEL" + n).c_str()));
        table.push_back(Fader("CenterGlow" + n, 0, 0, "IMAGE_WHEELS2D_CENTER_GLOW"));
        // The place follows the sign's number, not the stage: signs 1 to 4 stand at -330, -110,
        // 110 and 330 whatever order they are listed in.
        const float x = -330.0f + 220.0f * static_cast<float>(sign - 1);
        // Each sign has three effects at the same point, told apart by the letter, such as Sign1a,
        // Sign1b and Sign1c.
        for (const char* part : {"a", "b", "c"})
            table.push_back(Particle("Sign" + n + part, x, 300, "PARTICLE_WHEELS2D_SIGN"));
    }
    for (int arm = 1; arm <= kMaxWheels; ++arm)
        table.push_back(Arm(arm));
    // Listed after the arms, whose beams all reach in to the table's centre, where this button
    // lies.
    table.push_back(Element("clip", "ResetButton", 0, 0, "", {Picture("Picture", 0, 0, "IMAGE_WHEELS2D_RESET")}));
    c.push_back(Element("clip", "Table", kTableX, kTableY, "", table));
    // These clips are written without children; they give the scene named places, and the
    // inventory's position comes from constants outside this table.
    c.push_back(Element("clip", "Items", 0, 0, ""));
    c.push_back(Element("clip", "Inventory", kInventoryX, kInventoryY, ""));
    c.push_back(Element("clip", "Picked", 0, 0, ""));
    c.push_back(Element("clip", "Menu", 0, 0, ""));
    // Values are text because they become XML attributes. MaxWheels and Complexity come from the
    // constants that EveryStageSolvable uses, so the scene and its proof cannot drift apart.
    scene.variables = {{"MaxWheels", std::to_string(kMaxWheels)},
                       {"WheelsRotationTime", "0.5"},
                       {"NextStageTime", "1.5"},
                       {"Complexity", std::to_string(kComplexity)},
                       {"ResetTime", "1.0"}};
    // Each struct becomes one element with its values as attributes. The context keys, without
    // their L# prefix, must exist in the string table below. The wheel button's 80 by 80 matches
    // the wheel picture.
    scene.structs = {{"WheelButtonDef",
                      {{"Context", "L#WHEELS2D_WHEEL_CONTEXT"},
                       {"Width", "80"},
                       {"Height", "80"},
                       {"ClickSound", "SND_COMMON_CLICK"}}},
                     {"ResetButtonDef",
                      {{"Context", "L#WHEELS2D_RESET_CONTEXT"},
                       {"Width", "96"},
                       {"Height", "96"},
                       {"ClickSound", "SND_COMMON_CLICK"}}}};
    return scene;
}

// The first question-hint page of the game.
SceneFile QuestionHintsScene() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Wheels.xml";
    // The text key, without L#, must match the WHEELS2D_QUESTION_1 row of the string table.
    scene.clips = {Element("text", "Page1", 512, 384, "sText=\"L#WHEELS2D_QUESTION_1\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// The runtime's generator, so that the proof sees boards as the game makes them.
std::uint32_t sRandState = 0;
int Rand() {
    // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on. From
    // state 1 the new state is 2745024, and shifting right by 16 gives 41. The mask keeps answers
    // between 0 and 32767.
    sRandState = sRandState * 214013u + 2531011u;
    return static_cast<int>((sRandState >> 16) & 0x7FFF);
}

// Seeded links and scrambles of every stage that the oracle must solve.
bool EveryStageSolvable() {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        // The state is set once for a seed and runs on through its stages, so the board of a later
        // stage depends on the draws of the earlier ones. Changing the first stage or the call
        // order changes which boards are tested.
        sRandState = seed;
        for (int wheels = Tesmi::Wheels::kFirstWheels; wheels <= kMaxWheels; ++wheels) {
            std::vector<int> links, positions, clicks;
            const int target = Tesmi::Wheels::TargetOfStage(wheels);
            // Links come first because Scramble needs them, and both draw from the same generator,
            // so swapping them would give other boards.
            Tesmi::Wheels::BuildLinks(links, wheels, &Rand);
            Tesmi::Wheels::Scramble(positions, links, wheels, target, kComplexity, &Rand);
            // The oracle must find clicks and the replay must confirm that they work. The short
            // circuit keeps the replay from running on the clicks of a search that failed.
            if (!Tesmi::Wheels::OracleClicks(positions, links, target, clicks) ||
                !Tesmi::Wheels::ReplayClicks(positions, links, target, clicks))
                return false;
        }
    }
    return true;
}

// The stage colours by target position, as the game colours its glows.
constexpr std::uint32_t kStageColours[Tesmi::Wheels::kPositions] = {0xFFFCD25A, 0xFFDC00EF, 0xFF21FAF2, 0xFF8AE106};

// A wheel of four coloured quarters: the wheel stands at quarter turn p
// turned (p + 0.5) x 90 degrees, which brings the quarter of colour p
// (counted clockwise from the top) outward, where the arm's mark points.
void PaintWheel(Canvas& canvas) {
    const double c = canvas.width / 2.0, radius = c - 1, rim = 4;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            // Adding 0.5 measures from the pixel's middle, which keeps the wheel symmetric: at
            // width 80 the centre is 40, and columns 39 and 40 lie at -0.5 and +0.5.
            const double dx = x + 0.5 - c, dy = y + 0.5 - c, d = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the disc are cleared. On the 80-pixel wheel the radius is 39, while
            // the corner pixel is about 55.9 from the centre.
            if (d > radius) {
                canvas.Set(x, y, 0);
                continue;
            }
            // Clockwise from the top, in degrees.
            const double angle = std::fmod(std::atan2(dx, -dy) * 180.0 / 3.14159265358979 + 360.0, 360.0);
            const int quarter = static_cast<int>(angle / 90.0) % Tesmi::Wheels::kPositions;
            // The rim and a hub of radius 8 are dark, and the quarter's colour fills the ring
            // between them.
            canvas.Set(x, y, d > radius - rim || d < 8 ? 0xFF302010 : kStageColours[quarter]);
        }
}

// The effects made here share one look and differ in emission, lifetime and the two colours. Every
// caller passes an end colour with zero opacity, so the sparks fade out.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.4f, 0.9f, 0.0f, 1.2f, 30.0f, 80.0f, 0.6f, 0.2f,
            start, end, true};
}

}  // namespace

// Three names tie the set together: the scene refers to resource ids, the resource list maps ids
// to paths, and the picture, sound and particle rows create the files at those paths. Rename one
// and the others must follow.
ContentSet WheelsContent() {
    ContentSet set;
    // The wheel row carries PaintWheel as its own painter, so its two colours stay zero; the
    // painter takes its colours from kStageColours instead.
    set.images = {
        {"images/wheels/BackgroundFire.png", 1024, 768, Fill::Gradient, 0xFF301008, 0xFF803010, ""},
        {"images/wheels/BackgroundLava.png", 1024, 768, Fill::Gradient, 0xFF200808, 0xFFA02000, ""},
        {"images/wheels/Lava.png", 1024, 120, Fill::Gradient, 0xFFFF6000, 0xFF801000, ""},
        {"images/wheels/Table.png", 300, 300, Fill::Ellipse, 0xFF806040, 0xFF403020, ""},
        {"images/wheels/Arm.png", 24, 200, Fill::Frame, 0xFF504030, 0xFF907050, ""},
        {"images/wheels/Wheel.png", 80, 80, Fill::Flat, 0, 0, "", &PaintWheel},
        {"images/wheels/Mark.png", 24, 24, Fill::ArrowDown, 0xFFFFFFFF, 0xFF202020, ""},
        {"images/wheels/Glow.png", 96, 96, Fill::Ellipse, 0x80FFFFFF, 0x00FFFFFF, ""},
        {"images/wheels/GoodGlow.png", 104, 104, Fill::Ellipse, 0xC0FFFFFF, 0x00FFFFFF, ""},
        {"images/wheels/CenterWheel.png", 120, 120, Fill::Ellipse, 0xFFC0A060, 0xFF604020, ""},
        {"images/wheels/CenterGlow.png", 160, 160, Fill::Ellipse, 0xC0FFE080, 0x00FFC040, ""},
        {"images/wheels/Eyes.png", 64, 32, Fill::Ellipse, 0xFFFF4020, 0xFF801000, ""},
        {"images/wheels/Reset.png", 84, 84, Fill::Frame, 0xFF404060, 0xFFA0A0E0, "Reset"},
    };
    // The centre shows the stage's colour, a wide ring round the reset button.
    for (int sign = 1; sign <= kSigns; ++sign)
        set.images.push_back({"images/wheels/CenterWheel" + std::to_string(sign) + ".png", 170, 170, Fill::Ellipse,
                              kStageColours[sign - 1], kStageColours[sign - 1], ""});
    // These paths carry extensions, while the sound resources below name the same files without
    // them.
    set.sounds = {
        {"sounds/wheels/RotateLoop.ogg", Wave::Sine, 160, 500},
        {"sounds/wheels/RotateEnd.wav", Wave::Sine, 320, 120},
        {"sounds/wheels/MoveLoop.ogg", Wave::Sine, 120, 500},
        {"sounds/wheels/MoveEnd.wav", Wave::Sine, 240, 120},
        {"sounds/wheels/Reset.ogg", Wave::Chirp, 200, 400},
        {"sounds/wheels/LevelFinished.ogg", Wave::Chirp, 600, 600},
        {"sounds/wheels/WheelSpawn.wav", Wave::Chirp, 900, 250},
    };
    // One group holds every id that the scene above uses. The four numbered centre wheels must
    // keep step with the loop that makes their pictures from kSigns.
    set.resourceLists = {{"properties/WheelsResources.xml",
                          {{"WheelsMinigame2D",
                            {
                                Image("IMAGE_WHEELS2D_BACKGROUND_FIRE", "BackgroundFire.png"),
                                Image("IMAGE_WHEELS2D_BACKGROUND_LAVA", "BackgroundLava.png"),
                                Image("IMAGE_WHEELS2D_LAVA", "Lava.png"),
                                Image("IMAGE_WHEELS2D_TABLE", "Table.png"),
                                Image("IMAGE_WHEELS2D_ARM", "Arm.png"),
                                Image("IMAGE_WHEELS2D_WHEEL", "Wheel.png"),
                                Image("IMAGE_WHEELS2D_GLOW", "Glow.png"),
                                Image("IMAGE_WHEELS2D_GOOD_GLOW", "GoodGlow.png"),
                                Image("IMAGE_WHEELS2D_CENTER_WHEEL", "CenterWheel.png"),
                                Image("IMAGE_WHEELS2D_CENTER_WHEEL1", "CenterWheel1.png"),
                                Image("IMAGE_WHEELS2D_CENTER_WHEEL2", "CenterWheel2.png"),
                                Image("IMAGE_WHEELS2D_CENTER_WHEEL3", "CenterWheel3.png"),
                                Image("IMAGE_WHEELS2D_CENTER_WHEEL4", "CenterWheel4.png"),
                                Image("IMAGE_WHEELS2D_MARK", "Mark.png"),
                                Image("IMAGE_WHEELS2D_CENTER_GLOW", "CenterGlow.png"),
                                Image("IMAGE_WHEELS2D_EYES", "Eyes.png"),
                                Image("IMAGE_WHEELS2D_RESET", "Reset.png"),
                                {ResourceKind::Sound, "SOUND_WHEELS_ROTATE_LOOP", "sounds/wheels/RotateLoop", ""},
                                {ResourceKind::Sound, "SOUND_WHEELS_ROTATE_END", "sounds/wheels/RotateEnd", ""},
                                {ResourceKind::Sound, "SOUND_WHEELS_MOVE_LOOP", "sounds/wheels/MoveLoop", ""},
                                {ResourceKind::Sound, "SOUND_WHEELS_MOVE_END", "sounds/wheels/MoveEnd", ""},
                                {ResourceKind::Sound, "SOUND_WHEELS_RESET", "sounds/wheels/Reset", ""},
                                {ResourceKind::Sound, "SOUND_WHEELS2D_LEVEL_FINISHED", "sounds/wheels/LevelFinished",
                                 ""},
                                {ResourceKind::Sound, "SOUND_WHEELS_WHEEL_SPAWN", "sounds/wheels/WheelSpawn", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_ARROW", "particles/WheelsArrow.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_DUST", "particles/WheelsDust.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_CREATE", "particles/WheelsCreate.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_SIGN", "particles/WheelsSign.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_FIRE", "particles/WheelsFire.xml", ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_LAVA_FIRE", "particles/WheelsLavaFire.xml",
                                 ""},
                                {ResourceKind::Particle, "PARTICLE_WHEELS2D_LAVA_BLOW", "particles/WheelsLavaBlow.xml",
                                 ""},
                            }}}}};
    // Keys stand here without the L# that the scenes put before them.
    set.stringTables = {{"properties/localized/Wheels2D.xml",
                         {{"WHEELS2D_TUT_LAUNCH", "Turn every wheel to the colour of the stage."},
                          {"WHEELS2D_TUT_MOVE_WHEEL",
                           "Click a wheel to turn it forward, right-click to turn it back. Another wheel turns "
                           "with it."},
                          {"WHEELS2D_TUT_RESET", "The Reset button in the middle scrambles the wheels again."},
                          {"WHEELS2D_WHEEL_CONTEXT", "Wheel"},
                          {"WHEELS2D_RESET_CONTEXT", "Reset"},
                          {"WHEELS2D_QUESTION_1", "Each wheel is linked to another; find which turns with which."}}}};
    set.scenes = {QuestionHintsScene()};
    // The row holds functions, not text: neither the scene nor its proof is worked out here, but
    // when the row's file is made.
    set.xmlFiles = {{"properties/SceneWheels2D.xml", [] { return SceneXml(WheelsScene()); }, &EveryStageSolvable}};
    // The arrow effect is spelled out because its spread, speeds and sizes differ from those that
    // Effect fixes.
    set.particles = {
        {"particles/WheelsArrow.xml", "Spark.png", 60, 3.5f, 0.3f, 0.6f, 0.0f, 6.3f, 10.0f, 30.0f, 0.5f, 0.1f,
         0xFFFFFFA0, 0x00FFD040, true},
        Effect("particles/WheelsDust.xml", 30, -1.0f, 0xA0C0A080, 0x00806040),
        Effect("particles/WheelsCreate.xml", 80, 0.4f, 0xFFFFFFFF, 0x00FFE080),
        Effect("particles/WheelsSign.xml", 60, -1.0f, 0xFFFFE080, 0x00FF8000),
        Effect("particles/WheelsFire.xml", 40, -1.0f, 0xFFFFC040, 0x00FF2000),
        Effect("particles/WheelsLavaFire.xml", 40, -1.0f, 0xFFFF8000, 0x00FF0000),
        Effect("particles/WheelsLavaBlow.xml", 120, 0.5f, 0xFFFFA000, 0x00FF2000),
    };
    // The chapter that opens the game loads its atlas list; the game packs no pictures into atlases.
    set.atlasSets.push_back({"properties/atlases/Minigame_Wheels_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
