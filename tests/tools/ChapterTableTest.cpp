// A small chapter table: the files its content writes, its scene read back
// through the engine's scene reader, the shared set list and text table
// merged, and the rows it refuses by name.
#include "tools/placeholders/ChapterTable.h"
#include "tools/placeholders/XmlContentFiles.h"

#include "scene/ObjectDescs.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>

using namespace Placeholders;

namespace {

// Each test calls this afresh and gets its own copy, so a test may spoil or extend its table
// without touching the others. A change here reaches most tests below: they expect exact lists of
// files, resource ids and text keys made from these rows.
ChapterTable SmallTable() {
    // Both scenes name the same text file, so their words must end up in one string table, not
    // two.
    ChapterScene camp{"properties/SceneT.xml", "T", "properties/localized/T.xml"};
    // A row gives the element, the dotted path, the place within the parent and the visibility,
    // and for pictures also the size and the words. "_root.birds.left" has no row for its parent
    // "birds", so the content has to make that clip itself.
    camp.clips = {{ChapterElement::Clip, "_root.tent", 100, 200},
                  {ChapterElement::Image, "_root.tent.flag", 10, -40, false, 32, 24, {}, "Flag"},
                  {ChapterElement::Fader, "_root.glow", 500, 100},
                  {ChapterElement::Particle, "_root.tent.smoke", 0, -60, false},
                  {ChapterElement::Clip, "_root.birds.left", 20, 30, false}};
    camp.objects = {{"box", "BoxDef", "_root.tent", 40, 50, 120, 80, "Old box"},
                    {"Excavations", "ExcavationsDef", "_root", 700, 500, 200, 150, "Excavations"}};
    // Two items share ShedKeyDef: this must give one description and one picture. SpareKey names
    // no parent and no words; it is accepted beside ShedKey, which has both, and gets no clip in
    // the scene.
    camp.items = {{"ShedKey", "key", "ShedKeyDef", "_root.tent", 5, 6, "Shed key"}, {"SpareKey", "key", "ShedKeyDef"}};
    camp.slots = {{"hook", "HookDef", "_root.tent", 60, 10, 40, 40, "Hook"}};
    camp.exits = {{"Back", "BackDef", 64, 620, 64, 64, "Way back"}};
    // The number after the place picks the marker's picture: Minigame with 1 asks for
    // IMAGE_T_HOTSPOTMINIGAME1. MacroB gives none.
    camp.hotSpots = {{"M1", "Minigame", 300, 400, 1}, {"MacroB", "ArrowL", 900, 600}};
    // Such a row is written twice: as a scene variable, BoxLocked holding the id T_BOX_LOCKED, and
    // as the words under that id in the text table.
    camp.texts = {{"BoxLocked", "T_BOX_LOCKED", "The box is locked."}};
    camp.textIds = {{"T_TUTORIAL_1", "Click the box."}};
    camp.variables = {{"MajorHintSnd", "SND_COMMON_HMMM_01"}};
    ChapterScene search{"properties/SceneT_HO.xml", "T_HO", "properties/localized/T.xml"};
    search.objects = {{"Element1", "Element1Def", "_root", 300, 300, 40, 40, "Shard"}};
    search.hud = false;
    // Both scenes leave their group unset, and their resources all land in TGame. TOther therefore
    // stays without rows, and neither its section nor its atlas file may be written.
    ChapterTable table{"T", "properties/LocationTResources.xml",
                       {{"TGame", "properties/atlases/Location_T_atlas.xml"}, {"TOther", "properties/atlases/Other.xml"}},
                       {camp, search}};
    table.sounds = {{"SND_T_BIRDS", "Birds", Wave::Chirp, 880, 300}};
    table.majorHint = {"properties/CryticMoments/T.xml", "Look at the box", 2.5f};
    // The two numbers come back as x and y of the MUSIC_T clip below TLocationT in the set list.
    table.music = {{"TLocationT", "MUSIC_T", "LocationT", 1, 3}};
    return table;
}

// Works on any row type with a path member. Order and repeats are kept, so comparing the result
// with a list also checks the order in which files are written and that none is written twice.
template <class Row>
std::vector<std::string> Paths(const std::vector<Row>& rows) {
    std::vector<std::string> paths;
    for (const Row& row : rows) paths.push_back(row.path);
    return paths;
}

// Throws instead of returning null, so a missing scene fails the running test by its path. The
// reference points into the set: keep the set alive and its scenes unchanged while using it.
const SceneFile& SceneAt(const ContentSet& set, const std::string& path) {
    const auto it = std::find_if(set.scenes.begin(), set.scenes.end(), [&](const SceneFile& s) { return s.path == path; });
    if (it == set.scenes.end()) throw std::runtime_error("no scene " + path);
    return *it;
}

// The row at a dotted path below "_root", or null.
const ClipRow* RowAt(const std::vector<ClipRow>& rows, const std::string& path) {
    // Takes one name off the front per call: "tent.flag" looks for "tent" here and then for "flag"
    // among its children. Without a dot, substr(0, npos) is the whole path and the row itself is
    // the answer.
    const std::string::size_type dot = path.find('.');
    const std::string first = path.substr(0, dot);
    // Only the first row of a matching name is followed. If it lacks the rest of the path the
    // answer is null, even when a later sibling of the same name has it.
    for (const ClipRow& row : rows)
        if (row.name == first) return dot == std::string::npos ? &row : RowAt(row.children, path.substr(dot + 1));
    return nullptr;
}

TEST(ChapterTable, WritesScenesListsTablesPicturesSoundsAndMusicSet) {
    const ContentSet set = ChapterContent(SmallTable());
    // The order is part of the check: the scenes as the table lists them, then the major hint's
    // scene, then the set list.
    EXPECT_EQ(Paths(set.scenes), (std::vector<std::string>{"properties/SceneT.xml", "properties/SceneT_HO.xml",
                                                           "properties/CryticMoments/T.xml", kSetListPath}));
    EXPECT_EQ(Paths(set.stringTables), (std::vector<std::string>{"properties/localized/T.xml"}));
    EXPECT_EQ(Paths(set.resourceLists), (std::vector<std::string>{"properties/LocationTResources.xml"}));
    EXPECT_EQ(Paths(set.atlasSets), (std::vector<std::string>{"properties/atlases/Location_T_atlas.xml"}))
        << "a group without rows is another set's";
    EXPECT_EQ(Paths(set.particles), (std::vector<std::string>{"particles/chapterT/T_smoke.xml"}));
    // Pick, Drop and Gather have no row in the table; the content adds them ahead of the table's
    // own sounds, and the music comes last.
    EXPECT_EQ(Paths(set.sounds), (std::vector<std::string>{"sounds/chapterT/Pick.ogg", "sounds/chapterT/Drop.ogg",
                                                           "sounds/chapterT/Gather.ogg", "sounds/chapterT/Birds.ogg",
                                                           "music/LocationT.ogg"}));

    // Every resource lies in the first group and names a file the set writes.
    const ResourceListFile& list = set.resourceLists[0];
    ASSERT_EQ(list.sections.size(), 1u);
    EXPECT_EQ(list.sections[0].id, "TGame");
    std::vector<std::string> ids;
    for (const ResourceRow& row : list.sections[0].resources) {
        SCOPED_TRACE(row.id);
        ids.push_back(row.id);
        std::vector<std::string> written = Paths(set.images);
        for (const std::string& path : Paths(set.sounds)) written.push_back(path);
        for (const std::string& path : Paths(set.particles)) written.push_back(path);
        // A sound row holds its path without the extension, while the sound file is written with
        // ".ogg"; pictures and particles are listed by their full path. Without this step no sound
        // would match a written file.
        const std::string path = row.kind == ResourceKind::Sound ? row.path + ".ogg" : row.path;
        EXPECT_NE(std::find(written.begin(), written.end(), path), written.end());
    }
    // An id is made from the scene's key and the upper-cased last part of the name:
    // "_root.tent.flag" in scene T gives IMAGE_T_FLAG, and Element1 in scene T_HO gives
    // IMAGE_T_HO_ELEMENT1. Items go by their definition instead, hence IMAGE_T_SHEDKEYDEF and not
    // SHEDKEY.
    for (const char* id : {"IMAGE_T_BACKGROUND", "IMAGE_T_FLAG", "IMAGE_T_GLOW", "PARTICLE_T_SMOKE", "IMAGE_T_BOX",
                           "IMAGE_T_SHEDKEYDEF", "IMAGE_T_SHEDKEYDEF_ICON", "IMAGE_T_HOTSPOTMINIGAME1",
                           "IMAGE_T_HOTSPOTARROWLOVER", "IMAGE_T_ARROWDIM", "IMAGE_T_HO_ELEMENT1", "IMAGE_T_MAJORHINT",
                           "SND_T_PICK", "SND_T_BIRDS", "MUSIC_T"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "IMAGE_T_SHEDKEYDEF"), 1) << "one picture per definition";

    const AtlasRow& atlas = set.atlasSets[0].atlases.at(0);
    // Of all the pictures only the item's icon goes into the atlas, once for the two items sharing
    // the definition.
    ASSERT_EQ(atlas.images.size(), 1u);
    EXPECT_EQ(atlas.images[0].ids, (std::vector<std::string>{"IMAGE_T_SHEDKEYDEF_ICON"}));

    const std::vector<TextRow>& texts = set.stringTables[0].rows;
    // The words of an object, slot or exit are keyed by its name, those of an item by its
    // definition. The T_HO key is found here too because both scenes write into this one table.
    for (const char* key : {"T_BOX_CONTEXT", "T_BOX_HINT", "T_SHEDKEYDEF_CONTEXT", "T_BOX_LOCKED", "T_TUTORIAL_1",
                            "T_HO_ELEMENT1_CONTEXT", "T_HOOK_HINT", "T_BACK_CONTEXT"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TextRow& row) { return row.key == key; }))
            << key;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const TextRow& row) { return row.key == "T_BOX_CONTEXT" && row.text == "Old box"; }));

    const SceneFile& music = SceneAt(set, kSetListPath);
    ASSERT_EQ(music.clips.size(), 1u);
    EXPECT_EQ(music.clips[0].name, "TLocationT");
    ASSERT_EQ(music.clips[0].children.size(), 1u);
    EXPECT_EQ(music.clips[0].children[0].name, "MUSIC_T");
    EXPECT_FLOAT_EQ(music.clips[0].children[0].x, 1);
    EXPECT_FLOAT_EQ(music.clips[0].children[0].y, 3);
}

// The written scene through the engine's reader: the clips its code finds by
// path, the descriptions its factories read, the hot spots' library and texts.
TEST(ChapterTable, SceneReadsBackWithPathsDescriptionsAndHotSpots) {
    const ContentSet set = ChapterContent(SmallTable());
    TestSupport::TempDir dir;
    // Only the part after the last slash is kept, so "properties/CryticMoments/T.xml" becomes
    // "T.xml" in a flat folder. A further scene added to this list needs a file name of its own or
    // it overwrites another.
    for (const char* path : {"properties/SceneT.xml", "properties/CryticMoments/T.xml"})
        TestSupport::WriteFile(dir.File(std::string(path).substr(std::string(path).rfind('/') + 1)),
                               SceneXml(SceneAt(set, path)));

    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    ASSERT_TRUE(scene->Load(dir.File("SceneT.xml"))) << scene->GetLastError();
    // Clips are found with their visibility; pictures, faders and particles by their content.
    struct ClipCase {
        const char* path;
        bool visible;
    };
    // Besides the table's clips this covers those the content adds by itself: the exit's OUT and
    // OVER, of which only OUT starts visible, the panel clips such as Inventory and Menu, and a
    // library clip for each kind of hot spot.
    const ClipCase clips[] = {{"_root.tent", true},         {"_root.birds.left", false}, {"_root.tent.box", true},
                              {"_root.tent.ShedKey", true}, {"_root.tent.hook", true},   {"_root.Back.OVER", false},
                              {"_root.Back.OUT", true},     {"_root.M1", true},          {"_root.MacroB", true},
                              {"_root.Excavations", true},  {"_root.Items", true},       {"_root.Picked", true},
                              {"_root.Inventory", true},    {"_root.Menu", true},        {"_library.Minigame1", true},
                              {"_library.ArrowL", true}};
    for (const ClipCase& c : clips) {
        SCOPED_TRACE(c.path);
        const boost::shared_ptr<Tesmi::Clip> clip = scene->FindClip(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->IsVisible(), c.visible);
    }
    // Pictures, faders and particles need their loaded resources to be read; their rows are checked.
    struct ElementCase {
        const char* path;
        const char* element;
        const char* attribute;
    };
    // These paths start below "_root", as RowAt expects. An object's picture is a sibling of its
    // clip, not a child: "tent.box" has its picture at "tent.boxPicture". The attribute is
    // searched as one piece of text, so the smoke's row also fixes that visible follows Path
    // directly.
    const ElementCase elements[] = {{"Background", "Image", "Path=\"IMAGE_T_BACKGROUND\""},
                                    {"tent.flag", "ImageEx", "visible=\"0\""},
                                    {"glow", "InfFader", "Path=\"IMAGE_T_GLOW\""},
                                    {"tent.smoke", "particle", "Path=\"PARTICLE_T_SMOKE\" visible=\"0\""},
                                    {"tent.boxPicture", "ImageEx", "Path=\"IMAGE_T_BOX\""},
                                    {"Back.OUT.Picture", "ImageEx", "Path=\"IMAGE_T_ARROWDIM\""}};
    for (const ElementCase& c : elements) {
        SCOPED_TRACE(c.path);
        const ClipRow* row = RowAt(SceneAt(set, "properties/SceneT.xml").clips, c.path);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->element, c.element);
        EXPECT_NE(row->attributes.find(c.attribute), std::string::npos) << row->attributes;
    }
    EXPECT_EQ(scene->FindClip("_root.SpareKey"), nullptr) << "an item without a parent lies nowhere";
    // Translations are relative to the parent. The box reads 40 although its tent stands at 100; a
    // place counted from the root would be 140.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.tent.box")->GetTranslation().x, 40);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.tent")->GetTranslation().y, 200);

    Tesmi::sActiveObjectDesc object;
    // The description is found by definition name, not by clip name. It holds the ids of the
    // words, while the words themselves are in the text table.
    ASSERT_TRUE(scene->GetObjectDesc("BoxDef", object, {}));
    EXPECT_EQ(object.Width, 120);
    EXPECT_EQ(object.Height, 80);
    EXPECT_EQ(object.Hint, "T_BOX_HINT");
    EXPECT_EQ(object.Context, "T_BOX_CONTEXT");
    Tesmi::sItemSlotDesc slot;
    ASSERT_TRUE(scene->GetItemDesc("HookDef", slot, {}));
    EXPECT_EQ(slot.Width, 40);
    Tesmi::sHoItemInfo item;
    ASSERT_TRUE(scene->GetInventoryItemDesc("ShedKeyDef", item, {}));
    EXPECT_EQ(item.Lay, "IMAGE_T_SHEDKEYDEF");
    EXPECT_EQ(item.Icon, "IMAGE_T_SHEDKEYDEF_ICON");
    EXPECT_EQ(item.PickSound, "SND_T_PICK");
    EXPECT_EQ(scene->GetVarString("BoxLocked", ""), "T_BOX_LOCKED");
    EXPECT_EQ(scene->GetVarString("MajorHintSnd", ""), "SND_COMMON_HMMM_01");

    const boost::shared_ptr<Tesmi::Scene> hint = Tesmi::CreateScene();
    ASSERT_TRUE(hint->Load(dir.File("T.xml"))) << hint->GetLastError();
    // The display time is the last value of the table's major hint row, read back from the scene
    // written for the hint.
    EXPECT_FLOAT_EQ(hint->GetVarFloat("DisplayTime", 0), 2.5f);
}

// When several sets write the same path, the first set that has it keeps the file and takes the
// rows of the others in set order; the others lose the file. Otherwise each set would write its
// own version over the one before.
TEST(ChapterTable, SharedSetListTextTableAndResourceListBecomeOneFileInSetOrder) {
    ContentSet menu;
    menu.scenes = {{kSetListPath, {{ClipKind::Clip, "TMenuScreen", 0, 0, ""}}, {}}};
    menu.stringTables = {{"properties/localized/Tutorial.xml", {{"HO_TUT_LAUNCH", "Find."}}}};
    ContentSet chapter = ChapterContent(SmallTable());
    chapter.stringTables.push_back({"properties/localized/Tutorial.xml", {{"T_TUT", "Click."}}});
    ContentSet other;
    other.scenes = {{kSetListPath, {{ClipKind::Clip, "TLocationU", 0, 0, ""}}, {}}};
    // The sets are copied into the vector and merged there in place, so the results have to be
    // read from sets and not from menu, chapter or other.
    std::vector<ContentSet> sets = {menu, chapter, other};
    MergeSharedFiles(sets);

    ASSERT_EQ(sets[0].scenes.size(), 1u);
    std::vector<std::string> names;
    for (const ClipRow& clip : sets[0].scenes[0].clips) names.push_back(clip.name);
    EXPECT_EQ(names, (std::vector<std::string>{"TMenuScreen", "TLocationT", "TLocationU"}));
    // The set list was the last set's only scene, so nothing is left there, while the chapter
    // below keeps its own three scenes.
    EXPECT_TRUE(sets[2].scenes.empty());
    EXPECT_EQ(Paths(sets[1].scenes), (std::vector<std::string>{"properties/SceneT.xml", "properties/SceneT_HO.xml",
                                                               "properties/CryticMoments/T.xml"}));
    ASSERT_EQ(sets[0].stringTables[0].rows.size(), 2u);
    EXPECT_EQ(sets[0].stringTables[0].rows[1].key, "T_TUT");
    EXPECT_EQ(Paths(sets[1].stringTables), (std::vector<std::string>{"properties/localized/T.xml"}));
}

TEST(ChapterTable, RefusesARowThatRepeatsOrNamesNothingNamingTheTable) {
    struct Case {
        const char* what;
        std::function<void(ChapterTable&)> spoil;
    };
    // Each entry spoils one thing in an otherwise accepted table. T_BOX_HINT is in none of
    // SmallTable's rows: it is the id made for the box object, so that case sets a written id
    // against a generated one. The crate reuses BoxDef, which two items may do with their
    // definition but two objects may not.
    const Case cases[] = {
        {"a repeated clip path", [](ChapterTable& t) { t.scenes[0].clips.push_back({ChapterElement::Clip, "_root.glow", 0, 0}); }},
        {"an object where a clip is",
         [](ChapterTable& t) { t.scenes[0].objects.push_back({"flag", "FlagDef", "_root.tent", 0, 0, 9, 9}); }},
        {"a repeated resource id",
         [](ChapterTable& t) { t.scenes[0].clips.push_back({ChapterElement::Image, "_root.birds.flag", 0, 0}); }},
        {"a repeated description",
         [](ChapterTable& t) { t.scenes[0].objects.push_back({"crate", "BoxDef", "_root", 0, 0, 9, 9}); }},
        {"a repeated text id", [](ChapterTable& t) { t.scenes[0].textIds.push_back({"T_BOX_HINT", "Again."}); }},
        {"an unknown group", [](ChapterTable& t) { t.scenes[1].group = "Nowhere"; }},
        {"no key", [](ChapterTable& t) { t.key.clear(); }},
        {"a clip without a name", [](ChapterTable& t) { t.scenes[0].clips.push_back({ChapterElement::Clip, "_root.", 0, 0}); }},
        {"a hot spot's direction", [](ChapterTable& t) { t.scenes[0].hotSpots.push_back({"M2", "Minigame", 0, 0, 4}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for every case keeps one case's spoiling out of the next.
        ChapterTable table = SmallTable();
        c.spoil(table);
        try {
            ChapterContent(table);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The text looked for stops right after the opening quote, so it also fits the case
            // whose key was cleared. An exception of another type is not caught here and fails the
            // test.
            EXPECT_NE(std::string(e.what()).find("the chapter table \""), std::string::npos) << e.what();
        }
    }
}

}  // namespace

TEST(ChapterTable, ObjectTakesOverTheClipItsChildRowsMade) {
    ChapterScene hall{"properties/SceneM.xml", "M", "properties/localized/M.xml"};
    // The eye's row comes without a row for its parent, so the clip "Mask" is first made only to
    // hold it. The object of that name must then fill this clip with its own place, 300 and 200,
    // and keep the eye as a child. Door differs in having a row of its own.
    hall.clips = {{ChapterElement::Image, "_root.Mask.eye", 0, -10, false, 16, 16, {}, "Eye"},
                  {ChapterElement::Clip, "_root.Door", 5, 5},
                  {ChapterElement::Image, "_root.Door.knob", 1, 1, true, 96, 96, {}, "Knob"}};
    hall.objects = {{"Mask", "MaskDef", "_root", 300, 200, 80, 90, "Mask"}};
    const ContentSet set = ChapterContent({"M", "properties/LocationMResources.xml", {{"MGame", ""}}, {hall}});
    const SceneFile& scene = SceneAt(set, "properties/SceneM.xml");
    const ClipRow* mask = RowAt(scene.clips, "Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_FLOAT_EQ(mask->x, 300);
    EXPECT_FLOAT_EQ(mask->y, 200);
    ASSERT_NE(RowAt(scene.clips, "Mask.eye"), nullptr);
    // RowAt would be content with the first of two clips named Mask, so the rows are counted as
    // well.
    EXPECT_EQ(std::count_if(scene.clips.begin(), scene.clips.end(), [](const ClipRow& row) { return row.name == "Mask"; }), 1);

    // A clip placed by its own row is no object's to take.
    hall.objects.push_back({"Door", "DoorDef", "_root", 10, 10, 20, 20, "Door"});
    // Door already got its place, 5 and 5, from its clip row. The object wants 10 and 10, and the
    // table is refused instead of one place silently winning.
    EXPECT_THROW(ChapterContent({"M", "properties/LocationMResources.xml", {{"MGame", ""}}, {hall}}), std::runtime_error);
}

// Objects of one name under two parents: their pictures' ids stay apart while
// the table is built, and the scene's clips get their plain names back.
TEST(ChapterTable, ObjectsOfOneNameUnderTwoParentsKeepTheirOwnPictures) {
    ChapterScene hall{"properties/SceneM.xml", "M", "properties/localized/M.xml"};
    // UniqueName joins the parent to the name, so that two objects called "01" do not ask for one
    // picture id. The clips carry these longer names until RestorePlainNames is run on them.
    hall.objects = {{UniqueName("Paintings", "01"), "PaintingDef", "_root.Paintings", 100, 100, 40, 40, "Painting"},
                    {UniqueName("Lianas", "01"), "LianaDef", "_root.Lianas", 300, 100, 40, 40, "Liana"}};
    EXPECT_THROW(ChapterContent({"M", "properties/LocationMResources.xml", {{"MGame", ""}},
                                 {[] {
                                     ChapterScene plain{"properties/SceneM.xml", "M", "properties/localized/M.xml"};
                                     plain.objects = {{"01", "PaintingDef", "_root.Paintings", 100, 100, 40, 40, "Painting"},
                                                      {"01", "LianaDef", "_root.Lianas", 300, 100, 40, 40, "Liana"}};
                                     return plain;
                                 }()}}),
                 std::runtime_error)
        << "plain names share a picture id";
    ContentSet set = ChapterContent({"M", "properties/LocationMResources.xml", {{"MGame", ""}}, {hall}});
    // This has to come after ChapterContent. By then the picture ids are already written into the
    // rows' attributes, so giving the clips their plain names back cannot make the two pictures
    // clash.
    for (SceneFile& scene : set.scenes) RestorePlainNames(scene.clips);
    const SceneFile& scene = SceneAt(set, "properties/SceneM.xml");
    for (const char* path : {"Paintings.01", "Paintings.01Picture", "Lianas.01", "Lianas.01Picture"})
        EXPECT_NE(RowAt(scene.clips, path), nullptr) << path;
    // Both rows have the same size and visibility and differ in the picture they name; equal
    // attributes would mean that both objects show one picture.
    EXPECT_NE(RowAt(scene.clips, "Paintings.01Picture")->attributes, RowAt(scene.clips, "Lianas.01Picture")->attributes);
}

// No word is made from a name the code finds a thing by: a thing a player
// sees that the table gives no words fails the run, naming it.
TEST(ChapterTable, AThingWithoutWordsFailsTheRunNamingIt) {
    // The first part is the name the error must give: the plain name for objects, slots, exits and
    // items, but the whole path for clips. BowlWater is the only item of its definition, unlike
    // SpareKey in SmallTable, which has no words either but shares its definition with an item
    // that has them.
    const std::pair<const char*, void (*)(ChapterScene&)> cases[] = {
        {"EyeBlue", [](ChapterScene& s) { s.objects.push_back({"EyeBlue", "EyeBlueDef", "_root", 1, 2, 30, 30}); }},
        {"BirdSlot", [](ChapterScene& s) { s.slots.push_back({"BirdSlot", "BirdSlotDef", "_root", 1, 2, 30, 30}); }},
        {"Closer", [](ChapterScene& s) { s.exits.push_back({"Closer", "CloserDef", 1, 2}); }},
        {"BowlWater", [](ChapterScene& s) { s.items.push_back({"BowlWater", "Bowl", "BowlWaterDef"}); }},
        {"_root.sliders", [](ChapterScene& s) { s.clips.push_back({ChapterElement::Image, "_root.sliders", 1, 2}); }},
        {"_root.Door2", [](ChapterScene& s) { s.clips.push_back({ChapterElement::State, "_root.Door2", 1, 2}); }},
        {"_root.Lid", [](ChapterScene& s) { s.clips.push_back({ChapterElement::FadeOut, "_root.Lid", 1, 2}); }},
    };
    for (const auto& [name, add] : cases) {
        ChapterTable table = SmallTable();
        // The row is added to the first scene, which is why the message below has to name
        // properties/SceneT.xml.
        add(table.scenes[0]);
        try {
            ChapterContent(table);
            ADD_FAILURE() << name << " without words was written";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string(name) + " in properties/SceneT.xml no words"),
                      std::string::npos)
                << error.what();
        }
    }
    // A glow has no words of its own.
    ChapterTable glow = SmallTable();
    // The fader is the counterpart to the cases above: it is drawn as well, yet the table must be
    // accepted without words for it.
    glow.scenes[0].clips.push_back({ChapterElement::Fader, "_root.Shine", 1, 2});
    EXPECT_NO_THROW(ChapterContent(glow));
}

TEST(ChapterTable, ItemsReadAsTheirWordsAndAFindAsTheWordItsListAsks) {
    ChapterTable table = SmallTable();
    table.scenes[0].items.push_back({"BlCrys", "Crystal", "BlCrysDef", "_root", 1, 2, "Blue crystal"});
    ChapterScene search{"properties/SceneT_HO2.xml", "T_HO2", "properties/localized/T.xml"};
    search.textIds = {{"T_HO2_SHARD", "Shard"}, {"T_HO2_COIN", "Coin"}};
    // The finds are numbered in list order, so the shard becomes Element1Def and the coin
    // Element2Def. Each takes its words from the text id it names, so those ids are put into the
    // scene before it is handed over. The scene is moved from here and must not be used
    // afterwards.
    table.scenes.push_back(HiddenObjectScene(std::move(search), {{"shard", "T_HO2_SHARD", 10, 10},
                                                                 {"coin", "T_HO2_COIN", 50, 50}}));
    const ContentSet set = ChapterContent(table);
    // All three scenes name the same text file, so this first table holds the words of the items
    // and of the finds.
    const std::vector<TextRow>& texts = set.stringTables[0].rows;
    const auto text = [&](const std::string& key) {
        for (const TextRow& row : texts)
            if (row.key == key) return row.text;
        return std::string("(missing)");
    };
    EXPECT_EQ(text("T_SHEDKEYDEF_CONTEXT"), "Shed key");
    EXPECT_EQ(text("T_BLCRYSDEF_CONTEXT"), "Blue crystal");
    EXPECT_EQ(text("T_HO2_ELEMENT1DEF_CONTEXT"), "Shard");
    EXPECT_EQ(text("T_HO2_ELEMENT2DEF_CONTEXT"), "Coin");
    // The bar's icon says the whole word, not its first two letters.
    for (const ImageRow& image : set.images)
        if (image.path.find("BlCrysDef") != std::string::npos) {
            EXPECT_EQ(image.label, "Blue crystal") << image.path;
        }
}


namespace {

// Returns a pointer into the scene's rows, valid only as long as the scene is, or null when no
// description has the name.
const StructRow* DescriptionNamed(const SceneFile& scene, const std::string& name) {
    for (const StructRow& row : scene.structs)
        if (row.name == name) return &row;
    return nullptr;
}

// Values are kept as text. A missing one gives an empty string, on which std::stof throws, so a
// description without a width or height fails the test that reads it.
std::string ValueNamed(const StructRow& row, const std::string& name) {
    for (const VariableRow& value : row.values)
        if (value.name == name) return value.value;
    return {};
}

}  // namespace

// A "Go" marker moved off the words of the exit it stands on takes a click
// wherever it is drawn: the exit's click area reaches over it, while the
// exit's picture stays. A marker that stays where it was put leaves the
// object as the table has it. (I2's marker back to the hall took no click.)
TEST(ChapterTable, AnExitsClickAreaReachesOverItsMovedMarker) {
    ChapterScene cave{"properties/SceneW.xml", "W", "properties/localized/W.xml"};
    // Each object has a marker placed exactly on its centre. The shelf writes its words on its
    // picture and the rock, by its last value, does not; only the shelf's marker has a reason to
    // move.
    cave.objects = {{"Shelf", "ShelfDef", "_root", 900, 420, 160, 60, "The way back"},
                    {"Rock", "RockDef", "_root", 300, 400, 80, 80, "Rock", false}};
    cave.hotSpots = {{"ArrowA", "Arrow", 900, 420}, {"ArrowB", "Arrow", 300, 400}};
    const ContentSet set = ChapterContent({"W", "properties/LocationWResources.xml", {{"WGame", ""}}, {cave}});
    const SceneFile& scene = SceneAt(set, "properties/SceneW.xml");
    const ClipRow* marker = RowAt(scene.clips, "ArrowA");
    const ClipRow* shelf = RowAt(scene.clips, "Shelf");
    const ClipRow* picture = RowAt(scene.clips, "ShelfPicture");
    const StructRow* description = DescriptionNamed(scene, "ShelfDef");
    ASSERT_TRUE(marker && shelf && picture && description);
    ASSERT_LT(marker->y, 420) << "the marker stands above the shelf's words";
    // Width and Height are full sizes around the clip's centre, so half of each gives the edges.
    // The shelf as listed, 160 by 60 at (900, 420), covers 820 to 980 across and 390 to 450 down.
    const float halfWidth = std::stof(ValueNamed(*description, "Width")) / 2;
    const float halfHeight = std::stof(ValueNamed(*description, "Height")) / 2;
    // The area holds the marker (64 x 64) and the shelf's picture whole.
    EXPECT_LE(shelf->y - halfHeight, marker->y - 32);
    // Reaching up to the marker must not cost the lower edge. Were the marker at y 360, its top
    // would be at 328, and an area from there to 450 would be 122 high with its centre at 389: the
    // clip's own place may shift, so the edges are compared and not the centre.
    EXPECT_GE(shelf->y + halfHeight, 420 + 30);
    EXPECT_LE(shelf->x - halfWidth, 900 - 80);
    EXPECT_GE(shelf->x + halfWidth, 900 + 80);
    // The picture is a clip beside the shelf's, so it can stay at the table's place while the
    // click area grows or shifts.
    EXPECT_FLOAT_EQ(picture->x, 900);
    EXPECT_FLOAT_EQ(picture->y, 420);

    // The rock writes no words: its marker stays, and so does its area.
    const ClipRow* rock = RowAt(scene.clips, "Rock");
    const StructRow* rockArea = DescriptionNamed(scene, "RockDef");
    ASSERT_TRUE(rock && rockArea && RowAt(scene.clips, "ArrowB"));
    EXPECT_FLOAT_EQ(RowAt(scene.clips, "ArrowB")->y, 400);
    EXPECT_FLOAT_EQ(rock->y, 400);
    // Compared as text: the height must be written just as the table's 80, not merely come close
    // to it.
    EXPECT_EQ(ValueNamed(*rockArea, "Height"), "80");
}
