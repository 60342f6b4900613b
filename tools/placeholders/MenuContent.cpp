// The main menu's content: its scene with the sliding menu panel and bar,
// the player-name and profile-creation frames and the quit question; the
// profile chooser's scene; the options dialog's scene; their pictures, the
// three fonts, the glow and particle above the menu, the menu's texts and its
// music. The resource rows join the group "Shell".
#include "ContentTables.h"

namespace Placeholders {
namespace {

// The attributes have no default value, so a plain clip passes an empty string. The text is stored
// as given, and callers supply the quotes inside it.
ClipRow Element(const char* element, const std::string& name, float x, float y, std::string attributes,
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// Visible pictures get no visible attribute; hidden ones get visible="0" after the path.
ClipRow Picture(const std::string& name, float x, float y, const std::string& id, bool visible = true) {
    return Element("Image", name, x, y, "Path=\"" + id + "\"" + (visible ? "" : " visible=\"0\""));
}

// A text's place lies above the middle of its line.
ClipRow Text(const std::string& name, float x, float y, const std::string& key, const char* font = "FONT_DEFAULT") {
    // Callers pass the middle of the line and the row is placed 14 px higher: a label for y 630 is
    // stored at 616. Rows built directly with Element get no such shift, which is why NameFull
    // subtracts the 14 itself; it needs a visible attribute that this helper cannot add.
    return Element("text", name, x, y - 14, "sText=\"L#" + key + "\" sFont=\"" + font + "\"");
}

// Starts hidden, takes one second to fade either way and has 0.3 as its lower limit, so the glow
// is meant to pulse and not to vanish between beats.
ClipRow Glow(const std::string& name, float x, float y, const char* id) {
    return Element("InfFader", name, x, y,
                   std::string("Path=\"") + id + "\" fFadeInTime=\"1\" fFadeOutTime=\"1\" fMinFade=\"0.3\" visible=\"0\"");
}

// A button's place with its label over it, and its glow behind.
void AddMenuButton(std::vector<ClipRow>& rows, const std::string& clip, float x, float y, const char* key) {
    // Only the clip and the label are added here. The glow rows come from the caller, which pushes
    // them earlier so that they precede the buttons in the list.
    rows.push_back(Element("clip", clip, x, y, ""));
    // The label is a sibling of the clip and not its child, so it takes the same x and y and is
    // named after it, as in button1_label. Moving one without the other would part them.
    rows.push_back(Text(clip + "_label", x, y, key));
}

// Children are placed relative to their clip, so a whole panel moves by changing one pair of
// numbers. In the profile frame the 370 by 56 field is centred at (8, -29), which puts its top
// left corner at (-177, -57); EditWidget at (-172, -54) therefore starts 5 px in and 3 px down
// from that corner.
SceneFile MainMenuScene() {
    // The panel comes first and its glow next, so that the buttons and labels pushed later follow
    // them in the list.
    std::vector<ClipRow> menu = {Picture("Panel", 0, 0, "IMAGE_MM_MENU_PANEL"), Glow("menu_glow", 0, 0, "IMAGE_MM_MENU_GLOW")};
    // Offsets from the Menu clip at y 380, so the three buttons stand at 280, 380 and 480 on the
    // screen. The 340 px high panel covers 210 to 550 and holds them all.
    const float rows[] = {-100, 0, 100};
    // Glow names count from 1 to match the button clips: i = 0 gives button1_glow at the height of
    // button1.
    for (int i = 0; i < 3; ++i)
        menu.push_back(Glow("button" + std::to_string(i + 1) + "_glow", 0, rows[i], "IMAGE_MM_BUTTON_GLOW"));
    menu.push_back(Glow("button4_glow", -160, 270, "IMAGE_MM_BUTTON_GLOW"));
    menu.push_back(Glow("button5_glow", 160, 270, "IMAGE_MM_BUTTON_GLOW"));
    AddMenuButton(menu, "button1", 0, rows[0], "MENU_PLAY");
    // The badge sits up and to the right of the play button. It is 84 px wide, so its right side
    // reaches 92 + 42 = 134, inside the panel's half width of 150. Using rows[0] keeps it with the
    // button if the row moves.
    menu.push_back(Picture("NewGameImg", 92, rows[0] - 24, "IMAGE_MM_NEW_GAME"));
    AddMenuButton(menu, "button2", 0, rows[1], "MENU_OPTIONS");
    AddMenuButton(menu, "button3", 0, rows[2], "MENU_QUIT");
    // The spot is the middle of the panel's upper edge, half of its 340 px height above the
    // centre.
    menu.push_back(Element("particle", "part_above", 0, -170, "Path=\"PARTICLE_MM_ABOVE\""));

    // A second list for the lower bar. Its places count from the Bar clip at (512, 700), not from
    // the menu.
    std::vector<ClipRow> bar = {Picture("Panel", 0, 0, "IMAGE_MM_BAR")};
    // The two buttons lie 160 px either side of the bar's centre, at x 352 and 672, on its middle
    // line.
    AddMenuButton(bar, "button4", -160, 0, "MENU_TROPHIES");
    AddMenuButton(bar, "button5", 160, 0, "MENU_CREDITS");

    SceneFile scene;
    scene.path = "properties/SceneMainMenu.xml";
    // The menu and bar lists are moved into their clips here, so they must be complete by now and
    // are not to be used afterwards. The name frame, the profile frame and the quit question start
    // hidden. The player's name is drawn twice, the shadow first and one pixel right and down, and
    // both texts start empty: code that sets one has to set the other to the same name.
    scene.clips = {
        Picture("Background", 512, 384, "IMAGE_MAINMENU_BACKGROUND"),
        Picture("Frame1", 60, 384, "IMAGE_MM_FRAME_SIDE"),
        Picture("Frame2", 512, 30, "IMAGE_MM_FRAME_TOP"),
        Picture("Frame3", 964, 384, "IMAGE_MM_FRAME_SIDE"),
        Element("text", "Title", 512, 140, "sText=\"L#MENU_TITLE\" sFont=\"FONT_DEFAULT\""),
        Element("clip", "Menu", 760, 380, "", std::move(menu)),
        Element("clip", "Bar", 512, 700, "", std::move(bar)),
        Element("clip", "PlayerNameFrame", 250, 330, "visible=\"0\"",
                {Picture("Panel", 0, 0, "IMAGE_MM_NAME_FRAME"), Text("Welcome", 0, -40, "MENU_WELCOME"),
                 Element("text", "nameShadow", 1, -5, "sText=\"\" sFont=\"FONT_PLYER_NAME_TYPE\" color=\"-12566464\""),
                 Element("text", "name", 0, -6, "sText=\"\" sFont=\"FONT_PLYER_NAME_TYPE\""),
                 Element("clip", "Button", 0, 55, "")}),
        Element("clip", "CreateProfileFrame", 512, 384, "visible=\"0\"",
                {Picture("Panel", 0, 0, "IMAGE_MM_CREATE_FRAME"), Text("Prompt", 0, -90, "MENU_ENTER_NAME"),
                 Picture("Field", 8, -29, "IMAGE_MM_NAME_FIELD"), Element("clip", "EditWidget", -172, -54, ""),
                 // Shown while letters typed beyond the name's length are dropped.
                 Element("text", "NameFull", -95, 40 - 14,
                         "sText=\"L#MENU_NAME_FULL\" sFont=\"FONT_DEFAULT\" visible=\"0\""),
                 Element("clip", "OKButtH", 80, 60, ""), Element("clip", "FailButtH", 170, 60, "")}),
        Element("clip", "YESNO", 512, 384, "visible=\"0\"",
                {Picture("Panel", 0, 0, "IMAGE_MM_QUESTION_FRAME"), Text("Question", 0, -50, "MENU_QUIT_QUESTION"),
                 Element("clip", "YES_CLIP", -80, 40, "", {Element("clip", "YesBtn", 0, 0, "")}),
                 Element("clip", "NO_CLIP", 80, 40, "", {Element("clip", "NoBtn", 0, 0, "")})}),
    };
    return scene;
}

// The list frame is 600 by 640 around (512, 384), so it covers x 212 to 812 and y 64 to 704. The
// buttons at y 630 lie inside its lower edge. A row picture is 42 px high against the step of 45,
// which leaves 3 px between neighbouring names.
SceneFile ProfilesScene() {
    SceneFile scene;
    scene.path = "properties/ProfilesWidget.xml";
    // BUTTONS sits at the origin, so its children are in screen coordinates, like the Ok and Exit
    // clips beside it. The question holds no buttons of its own: Ok and Exit stay outside it and
    // are not hidden by its visible="0", so they have to be shown and hidden separately.
    scene.clips = {
        Picture("List", 512, 384, "IMAGE_MM_PROFILES_LIST"),
        Text("Title", 512, 125, "MENU_PROFILES"),
        // The name rows lie at y 165 + 45 i; each row clip is centred on its name.
        Element("clip", "ProfileButtons", 512, 158, ""),
        Element("clip", "BUTTONS", 0, 0, "",
                {Element("clip", "New", 345, 630, ""), Text("NewLabel", 345, 630, "MENU_NEW_PROFILE"),
                 Element("clip", "Delete", 530, 630, ""), Text("DeleteLabel", 530, 630, "MENU_DELETE_PROFILE")}),
        // Yes and No of the delete question, inside the list's frame.
        Element("clip", "Ok", 660, 630, ""),
        Element("clip", "Exit", 740, 630, ""),
        Element("clip", "YESNO", 512, 384, "visible=\"0\"",
                {Picture("Panel", 0, 0, "IMAGE_MM_QUESTION_FRAME"), Text("Question", 0, -30, "MENU_DELETE_QUESTION"),
                 // The name of the player the question deletes, set when it is asked.
                 Element("text", "Name", 0, 10, "sText=\"\" sFont=\"FONT_PLAYER_NAME_CHOOSE\"")}),
    };
    return scene;
}

// Everything here is in screen coordinates except the contents of the warning. Each slider clip
// lies 15 px below the place given for its label: 255 and 270 for music, 335 and 350 for sounds.
SceneFile OptionsScene() {
    SceneFile scene;
    scene.path = "properties/SceneOptions.xml";
    // Checkbox clips are placed by their corner, while labels and pictures go by their middle. The
    // box is 40 px square, so the one at (340, 480) has its centre at (360, 500), where
    // FullscreenDisable lies; that picture is 44 px square and covers the box with 2 px to spare
    // on each side. The cover and the warning both start hidden.
    scene.clips = {
        Picture("Panel", 512, 384, "IMAGE_MM_OPTIONS_PANEL"),
        Text("Title", 512, 200, "MENU_OPTIONS"),
        Text("MusicLabel", 512, 255, "MENU_MUSIC"),
        Element("clip", "musicVolumeSlider", 512, 270, ""),
        Text("SoundLabel", 512, 335, "MENU_SOUNDS"),
        Element("clip", "soundVolumeSlider", 512, 350, ""),
        Text("CursorLabel", 560, 440, "MENU_CUSTOM_CURSOR"),
        Element("clip", "cursorCheckbox", 340, 420, ""),
        Text("FullscreenLabel", 560, 500, "MENU_FULL_SCREEN"),
        Element("clip", "fullscreenCheckbox", 340, 480, ""),
        Picture("FullscreenDisable", 360, 500, "IMAGE_MM_FULLSCREEN_DISABLE", false),
        Element("clip", "exit", 512, 580, ""),
        Element("clip", "FullscreenWarning", 512, 640, "visible=\"0\"",
                {Picture("Panel", 0, 0, "IMAGE_MM_WARNING_FRAME"), Text("Text", 0, 0, "MENU_FULL_SCREEN_WARNING")}),
    };
    return scene;
}

// Takes the full path, with no folder added, and leaves the options empty.
ResourceRow Image(const char* id, const char* path) { return {ResourceKind::Image, id, path, ""}; }

}  // namespace

// The parts refer to each other only by text: a scene names an id, the resource row ties the id to
// a path, and the image, font or particle row describes the file at that path. A change to one
// name has to be made in each place, as the compiler cannot see a mismatch.
ContentSet MenuContent() {
    ContentSet set;
    // The normal, over and down pictures of a button share one size, so a button does not jump or
    // change its area when its state changes. Keep them equal when resizing one.
    set.images = {
        {"images/menu/MenuPanel.png", 300, 340, Fill::Frame, 0xD0302040, 0xFFC0A0E0, ""},
        {"images/menu/Bar.png", 560, 90, Fill::Frame, 0xD0302040, 0xFFC0A0E0, ""},
        {"images/menu/FrameSide.png", 40, 600, Fill::Gradient, 0xFF503060, 0xFF201028, ""},
        {"images/menu/FrameTop.png", 900, 40, Fill::Gradient, 0xFF503060, 0xFF201028, ""},
        {"images/menu/MenuGlow.png", 320, 360, Fill::Ellipse, 0x60FFE0A0, 0x00FFC060, ""},
        {"images/menu/ButtonGlow.png", 280, 90, Fill::Ellipse, 0x80FFF0C0, 0x00FFD080, ""},
        {"images/menu/NewGame.png", 84, 40, Fill::Frame, 0xFFB03020, 0xFFFFD0A0, "New"},
        {"images/menu/NameFrame.png", 320, 170, Fill::Frame, 0xFF302040, 0xFFE0C080, ""},
        {"images/menu/CreateFrame.png", 460, 260, Fill::Frame, 0xFF302040, 0xFFE0C080, ""},
        {"images/menu/NameField.png", 370, 56, Fill::Frame, 0xFFF4ECDC, 0xFF806090, ""},
        {"images/menu/QuestionFrame.png", 400, 200, Fill::Frame, 0xFF302040, 0xFFE0C080, ""},
        {"images/menu/MmOk.png", 64, 64, Fill::Ellipse, 0xFF60E060, 0xFF207020, "Yes"},
        {"images/menu/MmOkOver.png", 64, 64, Fill::Ellipse, 0xFFA0FFA0, 0xFF309030, "Yes"},
        {"images/menu/MmOkDown.png", 64, 64, Fill::Ellipse, 0xFF40B040, 0xFF105010, "Yes"},
        {"images/menu/MmFail.png", 64, 64, Fill::Ellipse, 0xFFE06060, 0xFF702020, "No"},
        {"images/menu/MmFailOver.png", 64, 64, Fill::Ellipse, 0xFFFFA0A0, 0xFF903030, "No"},
        {"images/menu/MmFailDown.png", 64, 64, Fill::Ellipse, 0xFFB04040, 0xFF501010, "No"},
        {"images/menu/Ok.png", 80, 80, Fill::Ellipse, 0xFF60E060, 0xFF207020, "OK"},
        {"images/menu/OkOver.png", 80, 80, Fill::Ellipse, 0xFFA0FFA0, 0xFF309030, "OK"},
        {"images/menu/Fail.png", 80, 80, Fill::Ellipse, 0xFFE06060, 0xFF702020, "X"},
        {"images/menu/FailOver.png", 80, 80, Fill::Ellipse, 0xFFFFA0A0, 0xFF903030, "X"},
        {"images/menu/ChangeProfile.png", 200, 44, Fill::Frame, 0xFF6A4A20, 0xFFE0C080, "Change player"},
        {"images/menu/ChangeProfileOver.png", 200, 44, Fill::Frame, 0xFF8A6430, 0xFFFFE0A0, "Change player"},
        {"images/menu/ChangeProfileDown.png", 200, 44, Fill::Frame, 0xFF4A3010, 0xFFE0C080, "Change player"},
        {"images/menu/ProfilesList.png", 600, 640, Fill::Frame, 0xFF281830, 0xFFE0C080, ""},
        {"images/menu/ProfileRow.png", 420, 42, Fill::Frame, 0x80604080, 0xFFFFE0A0, ""},
        {"images/menu/PlayerButton.png", 180, 50, Fill::Frame, 0xFF6A4A20, 0xFFE0C080, ""},
        {"images/menu/PlayerButtonOver.png", 180, 50, Fill::Frame, 0xFF8A6430, 0xFFFFE0A0, ""},
        {"images/menu/PlayerButtonDown.png", 180, 50, Fill::Frame, 0xFF4A3010, 0xFFE0C080, ""},
        {"images/menu/OptionsPanel.png", 520, 520, Fill::Frame, 0xFF302040, 0xFFE0C080, ""},
        {"images/menu/SliderTrack.png", 330, 36, Fill::Frame, 0xFF403050, 0xFFA090B0, ""},
        {"images/menu/SliderThumb.png", 48, 48, Fill::Ellipse, 0xFFFFE080, 0xFFC08020, ""},
        {"images/menu/CheckboxOff.png", 40, 40, Fill::Frame, 0xFF403050, 0xFFE0C080, ""},
        {"images/menu/CheckboxOn.png", 40, 40, Fill::Frame, 0xFF40A040, 0xFFE0C080, "X"},
        {"images/menu/FullscreenDisable.png", 44, 44, Fill::Flat, 0xA0000000, 0, ""},
        {"images/menu/WarningFrame.png", 640, 60, Fill::Frame, 0xFF602020, 0xFFFFC0A0, ""},
        {"images/menu/Exit.png", 160, 50, Fill::Frame, 0xFF6A4A20, 0xFFE0C080, "Back"},
        {"images/menu/ExitOver.png", 160, 50, Fill::Frame, 0xFF8A6430, 0xFFFFE0A0, "Back"},
        {"images/menu/ExitDown.png", 160, 50, Fill::Frame, 0xFF4A3010, 0xFFE0C080, "Back"},
    };
    // Each path carries the size in its name and the size follows as a number, so the two should
    // be changed together, along with the font row in the resource list.
    set.fonts = {{"fonts/PlayerName28.txt", 28}, {"fonts/PlayerNameChoose24.txt", 24}, {"fonts/TrophyFont18.txt", 18}};
    // One effect for the spot above the menu panel. Its path must be the one the PARTICLE_MM_ABOVE
    // row names. The values are given by position, so a number added or left out shifts the
    // meaning of those after it.
    set.particles = {{"particles/MenuAbove.xml", "Spark.png", 30, -1, 0.6f, 1.4f, 0.0f, 0.8f, 20.0f, 50.0f, 0.5f,
                      0.1f, 0xFFFFF0C0, 0x00FFC060, true}};
    // All rows go into the one section CommonGame2. The three IMAGE_MM_PROFILES_BUTT ids share a
    // single picture, so a profile row looks the same in each state until they get files of their
    // own. IMAGE_MM_QUESTION_FRAME serves both the quit question and the delete question. The
    // spelling FONT_PLYER_NAME_TYPE is repeated in the main menu's texts and has to stay the same
    // in both.
    set.resourceLists = {{"properties/MenuResources.xml",
                          {{"CommonGame2",
                            {
                                Image("IMAGE_MM_MENU_PANEL", "images/menu/MenuPanel.png"),
                                Image("IMAGE_MM_BAR", "images/menu/Bar.png"),
                                Image("IMAGE_MM_FRAME_SIDE", "images/menu/FrameSide.png"),
                                Image("IMAGE_MM_FRAME_TOP", "images/menu/FrameTop.png"),
                                Image("IMAGE_MM_MENU_GLOW", "images/menu/MenuGlow.png"),
                                Image("IMAGE_MM_BUTTON_GLOW", "images/menu/ButtonGlow.png"),
                                Image("IMAGE_MM_NEW_GAME", "images/menu/NewGame.png"),
                                Image("IMAGE_MM_NAME_FRAME", "images/menu/NameFrame.png"),
                                Image("IMAGE_MM_CREATE_FRAME", "images/menu/CreateFrame.png"),
                                Image("IMAGE_MM_NAME_FIELD", "images/menu/NameField.png"),
                                Image("IMAGE_MM_QUESTION_FRAME", "images/menu/QuestionFrame.png"),
                                Image("IMAGE_MM_OK_SIGN", "images/menu/MmOk.png"),
                                Image("IMAGE_MM_OK_SIGN_H", "images/menu/MmOkOver.png"),
                                Image("IMAGE_MM_OK_SIGN_O", "images/menu/MmOkDown.png"),
                                Image("IMAGE_MM_FAIL_SIGN", "images/menu/MmFail.png"),
                                Image("IMAGE_MM_FAIL_SIGN_H", "images/menu/MmFailOver.png"),
                                Image("IMAGE_MM_FAIL_SIGN_O", "images/menu/MmFailDown.png"),
                                Image("IMAGE_OK_SIGN", "images/menu/Ok.png"),
                                Image("IMAGE_OK_SIGN_H", "images/menu/OkOver.png"),
                                Image("IMAGE_FAIL_SIGN", "images/menu/Fail.png"),
                                Image("IMAGE_FAIL_SIGN_H", "images/menu/FailOver.png"),
                                Image("IMAGE_MM_CHANGE_PRF", "images/menu/ChangeProfile.png"),
                                Image("IMAGE_MM_CHANGE_PRF_OVER", "images/menu/ChangeProfileOver.png"),
                                Image("IMAGE_MM_CHANGE_PRF_ON", "images/menu/ChangeProfileDown.png"),
                                Image("IMAGE_MM_PROFILES_LIST", "images/menu/ProfilesList.png"),
                                Image("IMAGE_MM_PROFILES_BUTT", "images/menu/ProfileRow.png"),
                                Image("IMAGE_MM_PROFILES_BUTT_H", "images/menu/ProfileRow.png"),
                                Image("IMAGE_MM_PROFILES_BUTT_O", "images/menu/ProfileRow.png"),
                                Image("IMAGE_MM_PLAYER_BUTT", "images/menu/PlayerButton.png"),
                                Image("IMAGE_MM_PLAYER_BUTT_H", "images/menu/PlayerButtonOver.png"),
                                Image("IMAGE_MM_PLAYER_BUTT_O", "images/menu/PlayerButtonDown.png"),
                                Image("IMAGE_MM_OPTIONS_PANEL", "images/menu/OptionsPanel.png"),
                                Image("IMAGE_MM_SLIDERS_BCKG", "images/menu/SliderTrack.png"),
                                Image("IMAGE_MM_SLIDER_THUMB", "images/menu/SliderThumb.png"),
                                Image("IMAGE_MM_CHECKBOX_OFF", "images/menu/CheckboxOff.png"),
                                Image("IMAGE_MM_CHECKBOX_ON", "images/menu/CheckboxOn.png"),
                                Image("IMAGE_MM_FULLSCREEN_DISABLE", "images/menu/FullscreenDisable.png"),
                                Image("IMAGE_MM_WARNING_FRAME", "images/menu/WarningFrame.png"),
                                Image("IMAGE_GUI_IGM_EXIT", "images/menu/Exit.png"),
                                Image("IMAGE_GUI_IGM_EXIT_O", "images/menu/ExitOver.png"),
                                Image("IMAGE_GUI_IGM_EXIT_P", "images/menu/ExitDown.png"),
                                {ResourceKind::Font, "FONT_PLYER_NAME_TYPE", "fonts/PlayerName28.txt", ""},
                                {ResourceKind::Font, "FONT_PLAYER_NAME_CHOOSE", "fonts/PlayerNameChoose24.txt", ""},
                                {ResourceKind::Font, "FONT_TROPHY_FONT", "fonts/TrophyFont18.txt", ""},
                                {ResourceKind::Particle, "PARTICLE_MM_ABOVE", "particles/MenuAbove.xml", ""},
                            }}}}};
    // Keys stand without the L# that Text puts before them. MENU_OPTIONS labels the menu button
    // and also heads the options dialog. The limit of 10 letters is written out in both
    // MENU_ENTER_NAME and MENU_NAME_FULL, so a new limit changes two texts. Each DAMAGED text has
    // a single %s for the file's new name; a translation has to keep that one placeholder and add
    // no other.
    set.stringTables = {{"properties/localized/Menu.xml",
                         {{"MENU_TITLE", "Velmorrow"},
                          {"MENU_PLAY", "Play"},
                          {"MENU_OPTIONS", "Options"},
                          {"MENU_QUIT", "Quit"},
                          {"MENU_TROPHIES", "Trophies"},
                          {"MENU_CREDITS", "Credits"},
                          {"MENU_WELCOME", "Welcome,"},
                          {"MENU_ENTER_NAME", "Your name, up to 10 letters:"},
                          {"MENU_NAME_FULL", "10 letters at most"},
                          {"MENU_QUIT_QUESTION", "Do you really want to quit?"},
                          {"MENU_PROFILES", "Players"},
                          {"MENU_NEW_PROFILE", "New"},
                          {"MENU_DELETE_PROFILE", "Delete"},
                          {"MENU_DELETE_QUESTION", "Delete this player?"},
                          {"MENU_MUSIC", "Music"},
                          {"MENU_SOUNDS", "Sounds"},
                          {"MENU_CUSTOM_CURSOR", "Game cursor"},
                          {"MENU_FULL_SCREEN", "Full screen"},
                          {"MENU_FULL_SCREEN_WARNING", "Windowed mode is not possible on this desktop"},
                          // Told when a damaged file of the player's was kept aside ("%s": its new name).
                          {"DAMAGED_SAVED_GAME",
                           "Your saved game was damaged and could not be read, so this place starts afresh. The "
                           "damaged file is kept aside as %s."},
                          {"DAMAGED_PROFILE",
                           "A player profile was damaged and could not be read. The damaged file is kept aside as %s."},
                          {"DAMAGED_SETTINGS",
                           "The settings file was damaged and could not be read, so the settings are back at their "
                           "defaults. The damaged file is kept aside as %s."}}}};
    // Each builder returns a complete scene with its own path, and none depends on another having
    // run, so a further scene only needs its own builder and a place in this list.
    set.scenes = {MainMenuScene(), ProfilesScene(), OptionsScene()};
    return set;
}

}  // namespace Placeholders
