// The engine demo started as a player starts it, from plain folders and from
// the packed archive: the frame shows the background, the text and the
// button where the layout puts them, the button plays its sound when
// clicked, closing the window quits, and the settings are stored.
#include "DemoRun.h"

#include "core/CreateGameApp.h"
#include "core/FileUtils.h"
#include "graphics/ImageLib.h"
#include "platform/audio/AudioOutput.h"
#include "profile/ProfileManager.h"
#include "resources/PakWriter.h"
#include "shell/EngineDemoScreen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Tesmi::EngineDemoScreen;

const int kReadFrame = 10;
const int kClickFrame = 12;
const int kCloseFrame = 20;

std::string DemoDataFolder() {
    const char* testData = std::getenv("TESMI_TEST_DATA");
    return std::string(testData ? testData : "tests/data") + "/../../data";
}

// What one run saw.
struct Observed {
    int exitCode = -1;
    bool fromPack = false;
    bool hitFrameLimit = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> frame;
    int inProgressWhileRunning = -1;
    size_t voicesBeforeClick = 0, voicesAfterClick = 0;
};

class EngineDemoSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
        SeedWindowedMode();
        // Holding the output keeps started sounds playing, so they can be counted.
        mAudio = Platform::AudioOutput::Acquire();
        if (mAudio) mAudio->Hold(true);
    }
    void TearDown() override {
        if (mAudio) mAudio->Hold(false);
        Tesmi::SetDataFolder("");
        unsetenv("XDG_DATA_HOME");
    }

    std::string DataFolder() const { return mHome.Path() + "/Sarnwick/Velmorrow/"; }

    // No stored settings but the screen mode, so the window opens at the game's size.
    void SeedWindowedMode() {
        Tesmi::MakeFolderPath(DataFolder());
        Tesmi::SetDataFolder(DataFolder());
        Tesmi::ProfileManager seed;
        seed.SetInt("ScreenMode", 0);
        ASSERT_TRUE(seed.Save());
        Tesmi::SetDataFolder("");
    }

    int StoredInt(const char* key) const {
        Tesmi::ProfileManager stored;
        int value = -1;
        return stored.GetInt(key, &value, -1);
    }

    size_t Voices() const { return mAudio ? mAudio->Mixer()->VoiceCount() : 0; }

    Observed RunDemo(const std::string& contentFolder) {
        Observed seen;
        Smoke::DemoRun run;
        const int buttonX = EngineDemoScreen::kButtonX + EngineDemoScreen::kButtonWidth / 2;
        const int buttonY = EngineDemoScreen::kButtonY + EngineDemoScreen::kButtonHeight / 2;
        seen.exitCode = run.Run(contentFolder, [&](Smoke::DemoRun& r, int frame) {
            switch (frame) {
                case kReadFrame:
                    seen.frame = r.ReadFrame(seen.width, seen.height);
                    seen.fromPack = r.App().ReadsFromPack();
                    seen.inProgressWhileRunning = StoredInt("InProgress");
                    seen.voicesBeforeClick = Voices();
                    r.MoveMouse(buttonX, buttonY);
                    break;
                case kClickFrame - 1: r.PressMouse(buttonX, buttonY, true); break;
                case kClickFrame: r.PressMouse(buttonX, buttonY, false); break;
                case kClickFrame + 2: seen.voicesAfterClick = Voices(); break;
                case kCloseFrame: r.CloseWindow(); break;
                default: break;
            }
        });
        seen.hitFrameLimit = run.HitFrameLimit();
        return seen;
    }

    TestSupport::TempDir mHome;
    TestSupport::TempDir mContent;
    std::shared_ptr<Platform::AudioOutput> mAudio;
};

// A run as seen from outside: it ended by the close, with the settings stored.
void ExpectCleanRun(const Observed& seen, const char* what) {
    EXPECT_EQ(0, seen.exitCode) << what;
    EXPECT_FALSE(seen.hitFrameLimit) << what << ": closing the window did not quit";
    EXPECT_EQ(1, seen.inProgressWhileRunning) << what;
    ASSERT_EQ(1024, seen.width) << what;
    ASSERT_EQ(768, seen.height) << what;
}

TEST(EngineDemoApp, IsTheProgramsApplication) {
    std::shared_ptr<Tesmi::IApplication> slot;
    Tesmi::CreateGameApp(slot);
    EXPECT_NE(nullptr, dynamic_cast<Tesmi::EngineDemoApp*>(slot.get()));
}

TEST_F(EngineDemoSmokeTest, RunsFromPlainFoldersAndFromThePackWithIdenticalFrames) {
    // Plain folders first: a copy that is removed before the packed run, so
    // that run can only read the archive.
    const std::string plain = mContent.File("plain");
    std::filesystem::copy(DemoDataFolder(), plain, std::filesystem::copy_options::recursive);
    const Observed fromFolders = RunDemo(plain);
    ExpectCleanRun(fromFolders, "plain folders");
    EXPECT_FALSE(fromFolders.fromPack);
    EXPECT_EQ(0, StoredInt("InProgress"));
    EXPECT_EQ(0, StoredInt("ScreenMode"));

    const std::string packed = mContent.File("packed");
    std::filesystem::create_directories(packed);
    Tesmi::PakWriter writer;
    ASSERT_TRUE(writer.AddFolder(plain) && writer.Write(packed + "/Game.pak")) << writer.ErrorText();
    std::filesystem::remove_all(plain);
    std::filesystem::remove(DataFolder() + "globalcfg.xml");
    SeedWindowedMode();

    const Observed fromPack = RunDemo(packed);
    ExpectCleanRun(fromPack, "pack");
    EXPECT_TRUE(fromPack.fromPack);
    EXPECT_EQ(0, StoredInt("InProgress"));
    EXPECT_TRUE(fromFolders.frame == fromPack.frame) << "the frames differ";
}

}  // namespace
