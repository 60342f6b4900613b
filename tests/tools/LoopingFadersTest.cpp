// A fader that loops (fades in and out for ever) calls the player's
// attention. Things a step changes (a cut path, a turned head, lit eyes)
// hold still once shown; only the glows and hints listed here may pulse.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A fader allowed to loop: its scene file (under data/), its clip's own
// name, and what it calls the player to.
struct AllowedLoop {
    const char* file;
    const char* name;
    const char* reason;
};

const AllowedLoop kAllowedLoops[] = {
    {"properties/SceneMainMenu.xml", "menu_glow", "the main menu's glow behind its buttons"},
    {"properties/SceneMainMenu.xml", "button1_glow", "a menu button's glow"},
    {"properties/SceneMainMenu.xml", "button2_glow", "a menu button's glow"},
    {"properties/SceneMainMenu.xml", "button3_glow", "a menu button's glow"},
    {"properties/SceneMainMenu.xml", "button4_glow", "a menu button's glow"},
    {"properties/SceneMainMenu.xml", "button5_glow", "a menu button's glow"},
    {"properties/Menu.xml", "Glow", "the HUD's glow over a button that has news"},
    {"properties/SceneDemoRoom.xml", "WindowGlow", "the demo room's window, the thing to look at"},
    {"properties/SceneMemo.xml", "glow", "a jewel's hole glowing where a jewel belongs"},
    {"properties/SceneMemo.xml", "good", "the crystal's answer to a check"},
    {"properties/SceneMemo.xml", "bad", "the crystal's answer to a check"},
    {"properties/SceneA_Rotate.xml", "GlowHinge1", "a turning hinge's glow"},
    {"properties/SceneA_Rotate.xml", "GlowHinge2", "a turning hinge's glow"},
    {"properties/SceneA_Rotate.xml", "GlowHinge3", "a turning hinge's glow"},
    {"properties/SceneH_Rotate1.xml", "GlowHinge1", "a turning hinge's glow"},
    {"properties/SceneH_Rotate1.xml", "GlowHinge2", "a turning hinge's glow"},
    {"properties/SceneH_Rotate1.xml", "GlowHinge3", "a turning hinge's glow"},
    {"properties/SceneI_Rotate.xml", "GlowHinge1", "a turning hinge's glow"},
    {"properties/SceneI_Rotate.xml", "GlowHinge2", "a turning hinge's glow"},
    {"properties/SceneI_Rotate.xml", "GlowHinge3", "a turning hinge's glow"},
    {"properties/SceneL_Rotate.xml", "GlowHinge1", "a turning hinge's glow"},
    {"properties/SceneL_Rotate.xml", "GlowHinge2", "a turning hinge's glow"},
    {"properties/SceneL_Rotate.xml", "GlowHinge3", "a turning hinge's glow"},
    {"properties/SceneB.xml", "GateGlow", "the gate's glow once its stones are set: the way on"},
    {"properties/SceneB.xml", "ToothGlow", "where the fang belongs"},
    {"properties/SceneB.xml", "ScaleGlow", "where the scale belongs"},
    {"properties/SceneB.xml", "EyeGGlow", "where a snake's eye belongs"},
    {"properties/SceneB.xml", "EyeBGlow", "where a snake's eye belongs"},
    {"properties/SceneB.xml", "EyeOGlow", "where a snake's eye belongs"},
    {"properties/SceneB.xml", "EyeWGlow", "where a snake's eye belongs"},
    {"properties/SceneB.xml", "ChildrenTraceImg", "the children's trace, a hint to be found"},
    {"properties/SceneJ1.xml", "ChildrenTraceImg", "the children's trace, a hint to be found"},
    {"properties/SceneD1.xml", "WheelGlow1", "the wheels' glow: the wheels' game is ready"},
    {"properties/SceneD1.xml", "WheelGlow2", "the wheels' glow: the wheels' game is ready"},
    {"properties/SceneD1.xml", "WheelGlow3", "the wheels' glow: the wheels' game is ready"},
    {"properties/SceneD1.xml", "WheelGlow4", "the wheels' glow: the wheels' game is ready"},
    {"properties/SceneD1.xml", "WheelGlowIns1", "a wheel's short glow as it goes in"},
    {"properties/SceneD1.xml", "WheelGlowIns2", "a wheel's short glow as it goes in"},
    {"properties/SceneD1.xml", "WheelGlowIns3", "a wheel's short glow as it goes in"},
    {"properties/SceneD1.xml", "WheelGlowIns4", "a wheel's short glow as it goes in"},
    {"properties/SceneD2.xml", "GlowEyes4a", "a mask's eyes warning of a wrong ruby"},
    {"properties/SceneD2.xml", "GlowEyes2a", "a mask's eyes warning of a wrong ruby"},
    {"properties/SceneE1.xml", "Fader", "an open gate's glow: a way on"},
    {"properties/SceneE4.xml", "AxeGlow", "the axe's glow: the thing to take"},
    {"properties/SceneL1.xml", "Handle", "where the door's handle belongs"},
};

// Each scene file under data/ by its path there, in a fixed order.
std::vector<std::string> FaderSceneFiles() {
    const std::filesystem::path root = TestSupport::DemoDataFolder();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string FaderAttribute(const std::string& tag, const std::string& name) {
    std::smatch match;
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(tag, match, pattern) ? match[1].str() : std::string();
}

// A fader tag loops unless it says Looping="0" (the loader's default is to
// loop); a counted fader ends too.
bool FaderLoops(const std::string& tag) {
    const std::string looping = FaderAttribute(tag, "Looping");
    const bool off = looping == "0" || looping == "false";
    const std::string cycles = FaderAttribute(tag, "Cycles");
    return !off && (cycles.empty() || cycles == "0");
}

// The looping faders of a scene file's text: (file, name) pairs.
std::vector<std::pair<std::string, std::string>> LoopingFadersOf(const std::string& file, const std::string& text) {
    std::vector<std::pair<std::string, std::string>> found;
    static const std::regex tagPattern("<InfFader\\b[^>]*>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tagPattern); it != std::sregex_iterator(); ++it)
        if (FaderLoops(it->str())) found.emplace_back(file, FaderAttribute(it->str(), "name"));
    return found;
}

bool LoopAllowed(const std::pair<std::string, std::string>& fader) {
    for (const AllowedLoop& allowed : kAllowedLoops)
        if (fader.first == allowed.file && fader.second == allowed.name) return true;
    return false;
}

}  // namespace

// The rule itself on fixture tags: the loader's default loops, Looping="0"
// and a count of phases end.
TEST(LoopingFaders, ATagLoopsUnlessItSaysOtherwise) {
    const std::string text =
        "<InfFader name=\"Pulse\" Path=\"P\" fMinFade=\"0.3\"/>"
        "<InfFader name=\"Held\" Path=\"P\" fFadeInTime=\"0.4\" Looping=\"0\" visible=\"0\"/>"
        "<InfFader name=\"Counted\" Path=\"P\" Cycles=\"3\"/>"
        "<InfFader name=\"AlsoPulse\" Looping=\"1\"/>";
    const auto found = LoopingFadersOf("properties/SceneX.xml", text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].second, "Pulse");
    EXPECT_EQ(found[1].second, "AlsoPulse");
    EXPECT_FALSE(LoopAllowed({"properties/SceneA.xml", "Jungle"}));
    EXPECT_TRUE(LoopAllowed({"properties/SceneB.xml", "ToothGlow"}));
    EXPECT_FALSE(LoopAllowed({"properties/SceneK2.xml", "ToothGlow"})) << "allowed in its own scene only";
}

// Every looping fader of every scene under data/ is a listed glow or hint,
// and every listed one is still there (a list that names what is gone says
// nothing).
TEST(LoopingFaders, EveryLoopingFaderInTheContentIsAGlowOrAHint) {
    std::set<std::pair<std::string, std::string>> seen;
    int scenes = 0;
    for (const std::string& file : FaderSceneFiles()) {
        const std::string text = TestSupport::ReadFile(TestSupport::DemoDataPath(file));
        if (text.find("<InfFader") == std::string::npos) continue;
        ++scenes;
        for (const auto& fader : LoopingFadersOf(file, text)) {
            seen.insert(fader);
            EXPECT_TRUE(LoopAllowed(fader)) << fader.first << ": the fader \"" << fader.second
                                        << "\" pulses for ever; a state fades in once and holds";
        }
    }
    EXPECT_GT(scenes, 20) << "the scenes under data/ were not found";
    for (const AllowedLoop& allowed : kAllowedLoops)
        EXPECT_EQ(seen.count({allowed.file, allowed.name}), 1u)
            << allowed.file << ": \"" << allowed.name << "\" is listed as a glow (" << allowed.reason
            << ") but no looping fader has that name";
}
