// Chapter D, the temple's inner halls: the D1 scene with the fire, the wheels
// table, the gate and the exit; its texts, the critical-moment scene,
// cutscene 3, D1's sounds, the eyes' pictures, D1's and the cutscene's groups
// with their atlas lists and the music set. D2 and D3 come from
// ChapterD23Content.cpp into the same resource list.
#include "ChapterTable.h"
#include "ContentTables.h"

namespace Placeholders {

namespace {

// Builds the content of D1, the first hall of chapter D, together with the cutscene that follows
// the gate. SceneD1 fills the scene's rows, ChapterDContent wraps them in a ChapterTable, and
// ChapterContent makes the ContentSet from it. The set is then completed in place: AddFirePictures
// walks the finished clip tree and hangs two hidden ruby pictures in each fire slot, and the eyes'
// pictures, the cutscene's group and the cutscene itself are appended. These additions work on the
// generated rows, so they have to come after ChapterContent.
ChapterScene SceneD1() {
    // The last field is the scene's group; the same id stands in the table of ChapterDContent and
    // in its search for the section that takes the eyes.
    ChapterScene d1{"properties/SceneD1.xml", "D1", "properties/localized/D1.xml", "MacroD1Game"};
    // This assignment replaces the list, so it has to stay ahead of the appended rows.
    d1.clips = {{ChapterElement::Clip, "_root.FlyingBat", 0, 0}};
    d1.clips.push_back({ChapterElement::Image, "_root.Gate", 512, 280, true, 220, 300, {}, "Stone gate"});
    // The pictures of a ruby turning black in the fire; each fire slot shows
    // them as its "red" and "black" children (added below).
    d1.clips.push_back({ChapterElement::Image, "_root.RedRuby", -100, -100, false, 24, 24, {}, "Ruby"});
    // Both rubies start hidden at -100, -100 and are not shown from here. AddFirePictures names
    // their pictures IMAGE_D1_REDRUBY and IMAGE_D1_BLACKRUBY, so a renamed clip has to be followed
    // there.
    d1.clips.push_back({ChapterElement::Image, "_root.BlackRuby", -100, -100, false, 48, 24, {}, "Dark ruby"});
    // The formula 380 + 80 * n gives 540, 620 and 700, the places of Axis2 to Axis4, so each wheel
    // picture covers its axis. Axis1 at 460 gets no such picture.
    for (int n = 2; n <= 4; ++n)
        d1.clips.push_back(
            {ChapterElement::Fader, "_root.WheelOnBoard" + std::to_string(n), 380 + 80 * n, 560, false, 60, 60});
    // The glows use the axes' columns, 460 to 700, but lie lower, at 620 and 650. The eyes have a
    // spacing of their own: 140, 380, 620 and 860.
    for (int n = 1; n <= 4; ++n) {
        d1.clips.push_back({ChapterElement::Fader, "_root.WheelGlow" + std::to_string(n), 380 + 80 * n, 620, false, 70, 30});
        d1.clips.push_back({ChapterElement::Fader, "_root.WheelGlowIns" + std::to_string(n), 380 + 80 * n, 650, false, 50, 20});
        d1.clips.push_back({ChapterElement::Fader, "_root.Eyes" + std::to_string(n), 140 + 240 * (n - 1), 120, false, 60, 24});
    }
    // The rubies lie on the floor left of the table, above the bar.
    const int rubies[3][2] = {{150, 640}, {230, 660}, {310, 640}};
    // These clips are the parents of the three Ruby items below, whose own position is 0, 0, so a
    // ruby is moved by changing the array above.
    for (int n = 1; n <= 3; ++n)
        d1.clips.push_back({ChapterElement::Clip, "_root.Ruby" + std::to_string(n), rubies[n - 1][0], rubies[n - 1][1]});
    d1.clips.push_back({ChapterElement::Image, "_root.GlowWorm", 1030, 440, true, 12, 12, {}, "Firefly"});
    d1.clips.push_back({ChapterElement::Image, "_root.Shadow", 380, 0, true, 80, 220, {}, "A passing shadow"});
    // Also an assignment that has to precede the appended objects. The exit and the two ways share
    // their positions with the hot spots MacroE, ArrowD2 and ArrowD3.
    d1.objects = {
        {"Exit", "ExitDef", "_root", 512, 300, 200, 260, "Gate"},
        {"D1GotoD2", "D1GotoD2Def", "_root", 60, 400, 90, 200, "Way to the masks"},
        {"D1GotoD3", "D1GotoD3Def", "_root", 964, 400, 90, 200, "Way to the paintings"},
        {"Table", "TableDef", "_root", 600, 600, 300, 110, "Stone table"},
    };
    // Objects sharing a description: the first one's row makes it, the others are plain.
    d1.objects.push_back({"Fire1", "FireSlotDef", "_root", 186, 520, 32, 32, "Fire"});
    // Continues the row that Fire1 begins at 186, which is 150 + 36 * 1, and ends with Fire8 at
    // 438. A step of 36 leaves gaps of 4 between slots 32 wide. The names matter as well, since
    // AddFirePictures finds the slots by them.
    for (int n = 2; n <= 8; ++n) AddPlainObject(d1, "Fire" + std::to_string(n), 150 + 36 * n, 520, 32, 32, "Fire");
    d1.objects.push_back({"Circle", "CircleDef", "_root", 480, 640, 50, 50, "Stone circle"});
    AddPlainObject(d1, "Circle2", 540, 640, 50, 50, "Stone circle");
    // The front pair has a description of its own, so it begins with a full row again. The first
    // circle of all is named Circle, without a number.
    d1.objects.push_back({"Circle3", "FrontCircleDef", "_root", 660, 640, 50, 50, "Stone circle"});
    AddPlainObject(d1, "Circle4", 720, 640, 50, 50, "Stone circle");
    d1.objects.push_back({"CentralCircle", "CentralCircleDef", "_root", 600, 590, 60, 60, "Middle ring"});
    d1.objects.push_back({"Scratch", "ScratchDef", "_root", 860, 200, 60, 60, "Scratches"});
    d1.objects.push_back({"Axis1", "SmallAxisDef", "_root", 460, 560, 30, 30, "Axis"});
    d1.objects.push_back({"Axis2", "AxisDef", "_root", 540, 560, 40, 40, "Axis"});
    // Places the axes at 620 and 700, in step with Axis2 at 540. Axis1 is smaller and has its own
    // description, so it stays outside the shared group.
    for (int n = 3; n <= 4; ++n) AddPlainObject(d1, "Axis" + std::to_string(n), 380 + 80 * n, 560, 40, 40, "Axis");
    // The three rubies have the same name and kind but separate descriptions, each tied to its own
    // clip on the floor.
    d1.items = {{"Ruby", "Ruby", "RubyDef", "_root.Ruby1", 0, 0, "Ruby"},
                {"Ruby", "Ruby", "Ruby2Def", "_root.Ruby2", 0, 0, "Ruby"},
                {"Ruby", "Ruby", "Ruby3Def", "_root.Ruby3", 0, 0, "Ruby"},
                {"Wheel", "Wheel", "WheelDef", "", 0, 0, "Wheel"},
                {"Machete", "Machete", "MacheteDef", "", 0, 0, "Machete"},
                {"BlackRuby", "BlackRuby", "BlackRubyDef", "", 0, 0, "Dark ruby"}};
    d1.hotSpots = {{"ArrowD2", "Arrow", 60, 400},
                   {"ArrowD3", "Arrow", 964, 400},
                   {"MacroE", "ArrowL", 512, 300},
                   {"M1", "Minigame", 600, 560, 0}};
    d1.texts = {
        {"UseMacheteCircle", "D1_USE_MACHETE_CIRCLE", "The blade slides off the stone circle."},
        {"UseMacheteCentralCircle", "D1_USE_MACHETE_CENTRAL_CIRCLE", "The central circle will not be cut."},
        {"UseMacheteScratch1", "D1_USE_MACHETE_SCRATCH_1", "Someone has scratched the wall already."},
        {"UseMacheteScratch2", "D1_USE_MACHETE_SCRATCH_2", "More scratches would tell nothing."},
        {"UseMacheteAxis", "D1_USE_MACHETE_AXIS", "The axis wants a wheel, not a blade."},
        {"UseRubyAxis", "D1_USE_RUBY_AXIS", "The ruby does not fit the axis."},
        {"UseMacheteFire", "D1_USE_MACHETE_FIRE", "There is nothing in the fire to take out."},
    };
    // The two CUTSCENE3 texts are stored with D1's strings, and Cutscene3 refers to them by these
    // ids.
    d1.textIds = {
        {"D1_START_HINT", "A hall lit by a fire. A gate bars the way on."},
        {"D1_RUBY_CHANGE_COLOR", "The ruby turns black in the fire."},
        {"D1_FIRE_CANT_GET_RUBY", "The black ruby is too hot to take by hand."},
        {"D1_FIRE_HINT2", "Rubies turn black in this fire."},
        {"D1_WHEEL_ALREADY_INSERTED", "A wheel sits on this axis already."},
        {"D1_TABLE_HINT2", "All the wheels are in place."},
        {"D1_TRACE1", "Scratches on the wall"},
        {"CUTSCENE3_TEXT1", "Beyond the gate the passage goes down."},
        {"CUTSCENE3_TEXT2", "Fresh footprints lead into the dark."},
    };
    d1.variables = {{"LocationStartHint", "D1_START_HINT"}};
    return d1;
}

// Despite its name, path receives a resource id such as IMAGE_D1_REDRUBY. The picture sits at its
// parent's origin and starts hidden through visible="0".
ClipRow Picture(const std::string& name, const std::string& path) {
    return {ClipKind::Element, name, 0, 0, "Path=\"" + path + "\" visible=\"0\"", {}, "ImageEx"};
}

// Each fire slot's clip gets its "red" and "black" ruby pictures, hidden.
void AddFirePictures(std::vector<ClipRow>& clips) {
    // The row has to be taken by reference, or the children would be added to a copy and lost.
    for (ClipRow& row : clips) {
        // Matches "Fire" plus exactly one more character on a clip element, so Fire1 to Fire8
        // pass. A slot called Fire10 has six characters and would get no pictures.
        if (row.name.rfind("Fire", 0) == 0 && row.name.size() == 5 && row.element == "clip") {
            row.children.push_back(Picture("red", "IMAGE_D1_REDRUBY"));
            row.children.push_back(Picture("black", "IMAGE_D1_BLACKRUBY"));
        }
        // Descends so that slots are found at any depth. The new children are named red and black,
        // so they do not match and the recursion ends. A second run over the same tree would add a
        // second pair.
        AddFirePictures(row.children);
    }
}

CutsceneFile Cutscene3() {
    // The delay is passed as text and written unchanged; std::to_string would turn 0.2 into
    // 0.200000. With 0.2 and 0.8 the second line comes 0.6 after the first.
    const auto text = [](const char* id, int y, const char* delay) {
        return CutsceneRow{"text", std::string("sText=\"L#") + id + "\" positionX=\"512\" positionY=\"" +
                                       std::to_string(y) + "\" darkBackground=\"true\" wordWrap=\"800\" delay=\"" +
                                       delay + "\" fadingTime=\"0.5\" time=\"2\""};
    };
    return {"properties/Cutscenes/Cutscene3.xml",
            {{"defaults", "frameTime=\"3\""},
             {"frame", "",
              {{"image", "name=\"IMAGE_CUTSCENE3_BACKGROUND\""},
               text("CUTSCENE3_TEXT1", 340, "0.2"),
               text("CUTSCENE3_TEXT2", 440, "0.8")}}}};
}

}  // namespace

ContentSet ChapterDContent() {
    // ChapterD23Content names the same resource list under the key "D23", so the key and the group
    // ids here have to differ from the ones there.
    ChapterTable table{"D",
                       "properties/LocationDResources.xml",
                       {{"MacroD1Game", "properties/atlases/Location_D1_atlas.xml"},
                        {"Cutscene3", "properties/atlases/Cutscene3_atlas.xml"}},
                       {SceneD1()}};
    table.sounds = {
        {"SOUND_D_FIRE", "Fire", Wave::Sine, 90, 800},
        {"SOUND_D_RUBY_INTO_FIRE", "RubyIntoFire", Wave::Chirp, 600, 250},
        {"SOUND_D_RUBY_FROM_FIRE", "RubyFromFire", Wave::Chirp, 700, 250},
        {"SOUND_D_WHEEL_INTO_AXIS", "WheelIntoAxis", Wave::Sine, 260, 250},
        {"SOUND_D_FOOTSTEP", "Footstep", Wave::Sine, 110, 120},
    };
    table.majorHint = {"properties/CryticMoments/D.xml", "The wheels belong on the table's axes", 3};
    table.music = {{"TLocationD", "MUSIC_D", "LocationD"}, {"Cutscene3", "MUSIC_CUTSCENE3", "Cutscene3"}};
    ContentSet set = ChapterContent(table);
    // The fire pictures are rows of the generated clip tree, which exists only in the set, and go
    // into D1's scene alone.
    for (SceneFile& scene : set.scenes)
        if (scene.path == "properties/SceneD1.xml") AddFirePictures(scene.clips);

    // The eyes' cell animation and their glow, the cutscene's background.
    set.images.push_back({"images/chapterD/Eyes.png", 160, 20, Fill::Frame, 0xFF101010, 0xFFE0E040, ""});
    // The glow is as large as one cell of the eyes: Eyes.png is 160 wide and is declared below
    // with four columns, which gives cells of 40 by 20. Resize both together.
    set.images.push_back({"images/chapterD/EyesGlow.png", 40, 20, Fill::Ellipse, 0xFFFFFF80, 0xFF808000, ""});
    set.images.push_back({"images/chapterD/Cutscene3.png", 1024, 768, Fill::Gradient, 0xFF100808, 0xFF402010, ""});
    for (ResourceListFile& list : set.resourceLists) {
        if (list.path != table.resourceList) continue;
        for (ResourceSection& section : list.sections) {
            // All of chapter D's groups are loaded together: the eyes of D2 and D3 sit in D1's.
            if (section.id != "MacroD1Game") continue;
            section.resources.push_back({ResourceKind::Image, "IMAGE_MACRO_D_EYES", "images/chapterD/Eyes.png",
                                         "cols=\"4\" anim=\"once\" framedelay=\"25\""});
            section.resources.push_back(
                {ResourceKind::Image, "IMAGE_MACRO_D_EYES_2", "images/chapterD/EyesGlow.png", ""});
        }
        // The new section is appended after the loop over the sections has ended, because growing
        // the vector inside it could invalidate the reference in use.
        list.sections.push_back({"Cutscene3",
                                 {{ResourceKind::Image, "IMAGE_CUTSCENE3_BACKGROUND", "images/chapterD/Cutscene3.png",
                                   ""}}});
    }
    // The cutscene's group has no item icons: its atlas list is empty.
    set.atlasSets.push_back({"properties/atlases/Cutscene3_atlas.xml", {}});
    // The cutscene finds its background by the id declared in the section above.
    set.cutscenes.push_back(Cutscene3());
    return set;
}

}  // namespace Placeholders
