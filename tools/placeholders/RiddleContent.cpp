// The letter riddle of the ancient chest: the chest of chapters D, F and G
// with eight teeth, four signs and the item inside; four questions per
// chapter with answers of four to eight letters, the tutorial's texts, the
// two fonts, the particles and sounds, in the resource group
// "RiddleMinigame".
#include "ContentTables.h"

namespace Placeholders {
namespace {

// Eight teeth of 64 make a row 512 wide, so a left edge at 256 centres it in the 1024-wide
// background, from 256 to 768. A change to the tooth width needs a new kAnswerX to keep the row
// centred.
constexpr float kAnswerX = 256, kAnswerY = 430;
constexpr int kToothWidth = 64, kToothHeight = 110;

// A question and its answer are paired by index alone. The name goes into file paths, resource ids
// and text keys, so it must suit all three. A list with fewer than four entries still compiles and
// leaves null pointers at its end.
struct Riddle {
    const char* name;
    const char* questions[4];
    const char* answers[4];
    const char* prize;  // what the chapter gives when the chest opens: the item inside shows it
};

// ChestScene lays out eight teeth, one for a letter, so eight letters is the longest answer that
// fits: MOUNTAIN fills the row, COMB needs half of it.
const Riddle kRiddles[] = {
    {"D",
     {"What has many teeth but cannot bite?", "What runs all day but never walks?",
      "What gets wetter the more it dries?", "What has roots nobody sees and stands taller than trees?"},
     {"COMB", "RIVER", "TOWEL", "MOUNTAIN"},
     "Wheel"},
    {"F",
     {"What has keys but opens no lock?", "What has a face and two hands but no arms?",
      "What has a neck but no head?", "Which building has the most stories?"},
     {"PIANO", "CLOCK", "BOTTLE", "LIBRARY"},
     "Oil"},
    {"G",
     {"What travels around the world while staying in a corner?", "What has one eye but cannot see?",
      "What follows you by day and leaves you at night?", "What begins with T, ends with T and holds tea?"},
     {"STAMP", "NEEDLE", "SHADOW", "TEAPOT"},
     "Crank"},
};

// The row is filled by position, with the element's tag last, so the order here must follow the
// fields of ClipRow.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// The position goes on the outer clip and the image sits at its origin, so moving the clip carries
// the image along. The image argument is a resource id from Resources(), not a file path.
ClipRow Picture(const std::string& name, float x, float y, const char* image) {
    return Element("clip", name, x, y, "", {Element("ImageEx", "Picture", 0, 0, std::string("Path=\"") + image + "\"")});
}

// The riddle's effects differ only in path, emission, lifetime and the two colours; a change to
// the other numbers alters them all.
ParticleRow Effect(const char* path, float emission, float lifetime, std::uint32_t start, std::uint32_t end) {
    return {path, "Spark.png", emission, lifetime, 0.3f, 0.8f, 0.0f, 6.3f, 30.0f, 90.0f, 0.6f, 0.2f,
            start, end, true};
}

// Clips are added from back to front: background, item, teeth, texts, signs. Moving a push_back
// therefore changes what covers what.
SceneFile ChestScene(const Riddle& riddle) {
    SceneFile scene;
    scene.path = std::string("properties/SceneRiddle_") + riddle.name + ".xml";
    scene.clips = {Element("Image", "Background", 512, 384, "Path=\"IMAGE_RIDDLE_CHEST_BACKGROUND\"")};
    // The item sits inside the chest, behind the teeth.
    scene.clips.push_back(Element("clip", "ItemClip", 512, 480, "",
                                  {Element("ImageEx", "Item", 0, 0,
                                           std::string("Path=\"IMAGE_RIDDLE_CHEST_ITEM_") + riddle.name + "\"")}));
    // The offsets are centres, hence the added half width: tooth 1 stands at 256 + 0 + 32 = 288
    // and tooth 8 at 256 + 448 + 32 = 736.
    std::vector<ClipRow> teeth;
    for (int n = 1; n <= 8; ++n)
        teeth.push_back(Picture("t" + std::to_string(n), kAnswerX + float(kToothWidth * (n - 1) + kToothWidth / 2),
                                kAnswerY + 30, "IMAGE_DUNGEON_RIDDLE_TOOTH_01"));
    // The parent stays at 0, 0 because the teeth already carry scene coordinates; any other
    // position would shift the whole row.
    scene.clips.push_back(Element("clip", "Teeth", 0, 0, "", teeth));
    // Each place holds the child the game replaces with its letters or text.
    const auto place = [](const char* name, float x, float y) {
        // Outer clip and child share one name. The child lies at the origin, so whatever replaces
        // it starts exactly at x, y.
        return Element("clip", name, x, y, "", {Element("clip", name, 0, 0, "")});
    };
    // Each shadow goes in before its text and two units right and down, so that it shows from
    // beneath.
    scene.clips.push_back(place("AnswerShadow", kAnswerX + 2, kAnswerY + 2));
    scene.clips.push_back(place("Answer", kAnswerX, kAnswerY));
    scene.clips.push_back(place("QuestionShadow", 259, 182));
    scene.clips.push_back(place("Question", 257, 180));
    for (int n = 1; n <= 4; ++n) {
        // The signs stand at 212, 412, 612 and 812, evenly about the centre at 512.
        const float x = 212.0f + 200.0f * float(n - 1);
        scene.clips.push_back(Element("InfFader", "Sign" + std::to_string(n), x, 620,
                                      "Path=\"IMAGE_RIDDLE_CHEST_SIGN\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" "
                                      "Looping=\"0\" Paused=\"1\""));
        // Shares its sign's position and follows it in the list, so an effect placed here appears
        // over that sign.
        scene.clips.push_back(Element("clip", "SignParticle" + std::to_string(n), x, 620, ""));
    }
    // This is the middle of the row of teeth, halfway between 288 and 736, at kAnswerY + 30. The
    // numbers are written out, so they must be changed by hand when the row moves.
    scene.clips.push_back(Element("clip", "ParticleLetters", 512, 460, ""));
    scene.clips.push_back(Element("clip", "Menu", 0, 0, ""));
    return scene;
}

// Keys join the chapter's name and a number counted from 1: for D, q = 0 gives QUEST_D_1 with the
// comb's question and ANSWER_D_1 with COMB.
StringTableFile Texts(const Riddle& riddle) {
    StringTableFile table{std::string("properties/localized/Riddle_") + riddle.name + ".xml", {}};
    for (int q = 0; q < 4; ++q) {
        const std::string number = std::string(riddle.name) + "_" + std::to_string(q + 1);
        table.rows.push_back({"QUEST_" + number, riddle.questions[q]});
        table.rows.push_back({"ANSWER_" + number, riddle.answers[q]});
    }
    return table;
}

// The question button's page of the riddle.
SceneFile QuestionHints() {
    SceneFile scene;
    scene.path = "properties/QuestionHints/Riddle.xml";
    // The text for this key stands in Riddle_Common.xml, which RiddleContent fills.
    scene.clips = {Element("text", "Text", 512, 384, "sText=\"L#RIDDLE_QUESTION_HINT\" sFont=\"FONT_DEFAULT\"")};
    return scene;
}

// Ids here must match those the scenes name, and paths must match the files RiddleContent lists.
// Sounds are given without an extension, though their files end in .wav or .ogg.
ResourceListFile Resources() {
    std::vector<ResourceRow> rows = {
        {ResourceKind::Image, "IMAGE_RIDDLE_CHEST_BACKGROUND", "images/riddle/Chest.png", ""},
        {ResourceKind::Image, "IMAGE_DUNGEON_RIDDLE_TOOTH_01", "images/riddle/Tooth.png", ""},
        {ResourceKind::Image, "IMAGE_RIDDLE_CHEST_SIGN", "images/riddle/Sign.png", ""},
        {ResourceKind::Font, "FONT_DUNGEON_RIDDLE_QUESTION", "fonts/RiddleQuestion22.txt", ""},
        {ResourceKind::Font, "FONT_DUNGEON_RIDDLE_ANSWER", "fonts/RiddleAnswer40.txt", ""},
        {ResourceKind::Sound, "SOUND_ANCIENT_CHEST_SWITCH_LETTER", "sounds/riddle/SwitchLetter", ""},
        {ResourceKind::Sound, "SOUND_ANCIENT_CHEST_LEVEL_FINISHED", "sounds/riddle/LevelFinished", ""},
        {ResourceKind::Sound, "SOUND_ANCIENT_CHEST_NEW_RIDDLE", "sounds/riddle/NewRiddle", ""},
        {ResourceKind::Sound, "SOUND_ANCIENT_CHEST_TEETH_MOVE", "sounds/riddle/TeethMove", ""},
        {ResourceKind::Particle, "PARTICLE_ANCIENT_CHEST_A", "particles/RiddleLettersA.xml", ""},
        {ResourceKind::Particle, "PARTICLE_ANCIENT_CHEST_X", "particles/RiddleLettersX.xml", ""},
        {ResourceKind::Particle, "PARTICLE_ANCIENT_CHEST_Z", "particles/RiddleLettersZ.xml", ""},
        {ResourceKind::Particle, "PARTICLE_ANCIENT_CHEST_HINT", "particles/RiddleHint.xml", ""},
    };
    // ChestScene builds the same id from the same name, so both must change together.
    for (const Riddle& riddle : kRiddles)
        rows.push_back({ResourceKind::Image, std::string("IMAGE_RIDDLE_CHEST_ITEM_") + riddle.name,
                        std::string("images/riddle/Item") + riddle.name + ".png", ""});
    // For n = 1 this ties PARTICLE_ANCIENT_CHEST_SIGN1_WIN to particles/RiddleSign1.xml, the path
    // RiddleContent builds in its own loop.
    for (int n = 1; n <= 4; ++n)
        rows.push_back({ResourceKind::Particle, "PARTICLE_ANCIENT_CHEST_SIGN" + std::to_string(n) + "_WIN",
                        "particles/RiddleSign" + std::to_string(n) + ".xml", ""});
    return {"properties/RiddleResources.xml", {{"RiddleMinigame", rows}}};
}

}  // namespace

ContentSet RiddleContent() {
    ContentSet set;
    set.images = {
        {"images/riddle/Chest.png", 1024, 768, Fill::Gradient, 0xFF402818, 0xFF201008, ""},
        {"images/riddle/Tooth.png", kToothWidth, kToothHeight, Fill::Frame, 0xFF807060, 0xFFB0A090, ""},
        {"images/riddle/Sign.png", 80, 80, Fill::Ellipse, 0xFFFFE080, 0xFFC08020, ""},
    };
    // The prize is the picture's label, so the item for D reads "Wheel".
    for (const Riddle& riddle : kRiddles)
        set.images.push_back({std::string("images/riddle/Item") + riddle.name + ".png", 100, 100, Fill::Ellipse,
                              0xFF80E0FF, 0xFF2060A0, riddle.prize});
    set.fonts = {{"fonts/RiddleQuestion22.txt", 22}, {"fonts/RiddleAnswer40.txt", 40}};
    set.sounds = {
        {"sounds/riddle/SwitchLetter.wav", Wave::Sine, 660, 80},
        {"sounds/riddle/LevelFinished.ogg", Wave::Chirp, 400, 500},
        {"sounds/riddle/NewRiddle.ogg", Wave::Chirp, 600, 400},
        {"sounds/riddle/TeethMove.ogg", Wave::Chirp, 120, 900},
    };
    set.particles = {
        Effect("particles/RiddleLettersA.xml", 50, 0.5f, 0xFFFFF0C0, 0x00FFC040),
        Effect("particles/RiddleLettersX.xml", 50, 0.5f, 0xFFC0F0FF, 0x0040A0FF),
        Effect("particles/RiddleLettersZ.xml", 50, 0.5f, 0xFFFFC0F0, 0x00FF40A0),
        Effect("particles/RiddleHint.xml", 60, 2.0f, 0xFFFFFFA0, 0x00FFFF40),
    };
    for (int n = 1; n <= 4; ++n)
        set.particles.push_back(Effect(("particles/RiddleSign" + std::to_string(n) + ".xml").c_str(), 80, 0.6f,
                                       0xFFFFF0A0, 0x00FFA020));
    set.resourceLists = {Resources()};
    // This assignment replaces the whole list, so it has to come before the loop that appends each
    // chapter's table.
    set.stringTables = {{"properties/localized/Riddle_Common.xml",
                         {{"ANCIENT_CHEST_TUTORIAL_1",
                           "The chest asks four questions. Its teeth spell the answer, one letter each."},
                          {"ANCIENT_CHEST_TUTORIAL_2", "Click a tooth to turn it to its next letter."},
                          {"RIDDLE_QUESTION_HINT",
                           "Turn the teeth until they spell the answer to the question. The first letter is given."}}}};
    for (const Riddle& riddle : kRiddles) {
        set.scenes.push_back(ChestScene(riddle));
        set.stringTables.push_back(Texts(riddle));
    }
    set.scenes.push_back(QuestionHints());
    // The chapter that opens the game loads its atlas list; the game packs no pictures into atlases.
    set.atlasSets.push_back({"properties/atlases/Minigame_Riddle_atlas.xml", {}});
    return set;
}

}  // namespace Placeholders
