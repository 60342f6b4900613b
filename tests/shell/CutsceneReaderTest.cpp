// The cutscene reader: which files fail and with which text, what the
// attributes of each item make, and that any prefix of the generated
// cutscenes reads without a crash, keeping only complete frames.
#include <string>
#include <vector>

#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "scenegraph/TTransform.h"
#include "shell/CutsceneFixture.h"

namespace {

using Tesmi::Cutscene;

class CutsceneReader : public CutsceneTest::Fixture {
protected:
    template <class T>
    static boost::shared_ptr<T> Item(const Cutscene& c, std::size_t frame, std::size_t item) {
        return boost::dynamic_pointer_cast<T>(c.GetFrames().at(frame).items.at(item));
    }
};

TEST_F(CutsceneReader, FailuresEndTheReadingWithTheirTextAndKeepCompleteFrames) {
    const std::string good = "<frame time=\"2\"><image name=\"IMAGE_A\"/></frame>";
    std::string deep;
    for (int i = 0; i < 40; ++i) deep += "<clip>";
    struct Case {
        std::string body;
        std::string error;
        bool followed = true;  // by a further good frame
    } cases[] = {
        {"<bogus/>", "Unexpected section 'bogus'"},
        {"<frame><move speedX=\"1\"/></frame>", "Unexpected section 'move'"},
        {"<defaults><zoom/></defaults>", "Unexpected section 'zoom'"},
        {"<frame><image name=\"IMAGE_A\"><text/></image></frame>", "Unexpected section 'text'"},
        {"<skipRanges><skipRange endTime=\"3\"/></skipRanges>", "The attribute 'begTime' is missing"},
        {"<skipRanges><skipRange begTime=\"3\"/></skipRanges>", "The attribute 'endTime' is missing"},
        {"<skipRanges><range/></skipRanges>", "Unexpected section 'range'"},
        {"<frame><sound looping=\"yes\"/></frame>", "'looping'"},
        {"<frame><image bFlipV=\"true\"/></frame>", "'bFlipV'"},
        {"<frame time=\"2s\"/>", "'time'"},
        {"<frame time=\"nan\"/>", "'time'"},
        {"<frame><focus alpha=\"x\"/></frame>", "'alpha'"},
        {"<frame><text font=\"NO_SUCH_FONT\"/></frame>", "NO_SUCH_FONT"},
        // The input ends where the end tag of a movement is expected.
        {"<frame><clip><move speedX=\"1\">", "XML syntax error: the file ends before its elements are closed on Line 1",
         false},
        // Clips nested beyond the limit fail instead of exhausting the stack.
        {"<frame>" + deep, "Clips nested too deeply", false},
    };
    for (const Case& c : cases) {
        auto cutscene = Make(good + c.body + (c.followed ? good : ""));
        EXPECT_FALSE(cutscene->PreLoadMap()) << c.body;
        EXPECT_NE(cutscene->GetLastError().find(c.error), std::string::npos) << c.body << ": " << cutscene->GetLastError();
        ASSERT_EQ(cutscene->GetFrames().size(), 1u) << c.body;
        EXPECT_EQ(cutscene->GetFrames()[0].time, 2.0f);
    }
}

TEST_F(CutsceneReader, FilesWithoutTheRootReadNothing) {
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"<scene><frame/></scene>", "Expected the section 'cutscene', found 'scene'"},
        {"</cutscene>", "Unexpected section 'cutscene'"},
        {"", "No section 'cutscene'"},
    };
    for (const Case& c : cases) {
        TestSupport::WriteFile(dir.File("root.xml"), c.text);
        Cutscene cutscene(&app, dir.File("root.xml"), "");
        EXPECT_FALSE(cutscene.PreLoadMap()) << c.text;
        EXPECT_EQ(cutscene.GetLastError(), c.error) << c.text;
        EXPECT_TRUE(cutscene.GetFrames().empty());
    }
    Cutscene missing(&app, dir.File("none.xml"), "");
    EXPECT_FALSE(missing.PreLoadMap());
    EXPECT_EQ(missing.GetLastError(), "Cannot open the file '" + dir.File("none.xml") + "'");

    // The input ends where the end tag of a movement is expected.
    TestSupport::WriteFile(dir.File("cut.xml"), "<cutscene><frame/><frame><clip><move speedX=\"1\">");
    Cutscene cut(&app, dir.File("cut.xml"), "");
    EXPECT_FALSE(cut.PreLoadMap());
    EXPECT_EQ(cut.GetLastError(), "XML syntax error: the file ends before its elements are closed on Line 1");
    EXPECT_EQ(cut.GetFrames().size(), 1u);

    // Blank text around the root and anything after it are fine.
    TestSupport::WriteFile(dir.File("root.xml"), "\n  <cutscene><frame/></cutscene>\n<junk>");
    Cutscene fine(&app, dir.File("root.xml"), "");
    EXPECT_TRUE(fine.PreLoadMap()) << fine.GetLastError();
    EXPECT_EQ(fine.GetFrames().size(), 1u);
}

TEST_F(CutsceneReader, FrameTimesFollowTheDefaults) {
    auto c = Make("<frame/><defaults frameTime=\"3\"><image name=\"IMAGE_A\"/></defaults><frame/><clip/>"
                  "<frame><clip/></frame><frame time=\"0.5\"/><defaults/><frame/>"
                  "<skipRanges><skipRange begTime=\"2\" endTime=\"6\"/><skipRange begTime=\"3\" endTime=\"10\">"
                  "</skipRange></skipRanges>");
    // A clip directly in the root is no section.
    EXPECT_FALSE(c->PreLoadMap());
    c = Make("<frame/><defaults frameTime=\"3\"><image name=\"IMAGE_A\"/></defaults><frame/>"
             "<frame><clip/></frame><frame time=\"0.5\"/><defaults/><frame/>"
             "<skipRanges><skipRange begTime=\"2\" endTime=\"6\"/>text<skipRange begTime=\"3\" endTime=\"10\">"
             "</skipRange></skipRanges>");
    ASSERT_TRUE(c->PreLoadMap()) << c->GetLastError();
    std::vector<float> times;
    for (const Cutscene::Frame& frame : c->GetFrames()) times.push_back(frame.time);
    EXPECT_EQ(times, (std::vector<float>{5, 3, 3, 0.5f, 5}));
    EXPECT_EQ(Item<Cutscene::ClipCutscene>(*c, 2, 0)->Frame::time, 3.0f);
    EXPECT_EQ(Item<Cutscene::ClipCutscene>(*c, 2, 0)->FrameBase::time, 3.0f);
    EXPECT_TRUE(c->GetDefaults().items.empty()) << "the second defaults element reset them";
    ASSERT_EQ(c->GetSkipRanges().size(), 2u);
    EXPECT_EQ(c->GetSkipRanges()[1].begTime, 3.0f);
    EXPECT_EQ(c->GetSkipRanges()[1].endTime, 10.0f);
}

TEST_F(CutsceneReader, CommonAttributesPlaceTheItem) {
    auto c = Make("<frame>"
                  "<image name=\"IMAGE_A\" positionX=\"10\" transx=\"30\" positionY=\"7\" scale=\"2\" scaleY=\"3\""
                  " rotate=\"90\" bFlipH=\"1\" bFlipV=\"2\" fadeInTime=\"1\" fadingTime=\"4\" delay=\"0.5\" time=\"2\""
                  " startAnimTime=\"1\"/>"
                  "<image Path=\"IMAGE_A\" align=\"left\" valign=\"bottom\" scale=\"2\"/>"
                  "<image name=\"NO_SUCH_IMAGE\" align=\"right\"/>"
                  "<focus positionY=\"100\" alpha=\"300\"><zoom scale=\"2\" time=\"0\"/></focus>"
                  "<clip positionX=\"100\"><image name=\"IMAGE_A\"/><move speedX=\"5\"/></clip>"
                  "</frame>");
    ASSERT_TRUE(c->PreLoadMap()) << c->GetLastError();
    auto a = Item<Cutscene::FrameImage>(*c, 0, 0);
    EXPECT_EQ(a->x, 30);
    EXPECT_EQ(a->y, 7);
    EXPECT_EQ(a->scaleX, 2);
    EXPECT_EQ(a->scaleY, 3);
    EXPECT_EQ(a->fadeInTime, 4);
    EXPECT_EQ(a->fadeOutTime, 4);
    EXPECT_EQ(a->startAnimTime, 1);
    EXPECT_EQ(a->stopAnimTime, -1);
    EXPECT_EQ(a->transform->GetScale().x, -2) << "mirrored horizontally";
    EXPECT_EQ(a->transform->GetScale().y, 3) << "only the value 1 mirrors";
    EXPECT_NEAR(a->transform->GetRotationDegrees(), 90, 1e-3);
    EXPECT_EQ(a->transform->GetTranslation().x, 30);

    // Aligned by half a cell (40 x 20) times the scale; the centre by default.
    auto b = Item<Cutscene::FrameImage>(*c, 0, 1);
    EXPECT_EQ(b->name, "IMAGE_A");
    EXPECT_EQ(b->transform->GetTranslation().x, 512 + 40);
    EXPECT_EQ(b->transform->GetTranslation().y, 384 - 20);
    auto none = Item<Cutscene::FrameImage>(*c, 0, 2);
    EXPECT_TRUE(none->image) << "an unknown picture stays in its frame";
    EXPECT_NEAR(none->transform->GetTranslation().x, 512, 1);

    auto focus = Item<Cutscene::FrameImage>(*c, 0, 3);
    EXPECT_TRUE(focus->focus);
    EXPECT_FALSE(focus->transform);
    EXPECT_EQ(focus->x, 512);
    EXPECT_EQ(focus->y, 100);
    EXPECT_EQ(focus->alpha, 300 % 256);
    EXPECT_EQ(focus->zooms.size(), 1u);

    auto clip = Item<Cutscene::ClipCutscene>(*c, 0, 4);
    EXPECT_EQ(clip->items.size(), 1u);
    ASSERT_EQ(clip->moves.size(), 1u);
    EXPECT_EQ(clip->moves[0].speedX, 5);
    EXPECT_EQ(clip->moves[0].time, 1) << "the default";
}

TEST_F(CutsceneReader, TextSoundAndImageAttributes) {
    auto c = Make("<frame>"
                  "<text sText=\"L#HELLO\" justification=\"Right\" darkBackground=\"true\" color=\"0x80FF0000\""
                  " wordWrap=\"300\" fadingTime=\"2\"/>"
                  "<text sText=\"L#\" justification=\"LEFT\" darkBackground=\"True\" color=\"FF0000\"/>"
                  "<text justification=\"middle\" darkBackground=\"1\"/>"
                  "<sound id=\"SND\" looping=\"1\" fadeout=\"true\" balance=\"-20\" volume=\"0.5\" time=\"3\"/>"
                  "<Sound looping=\"false\" fadeout=\"0\"/>"
                  "<ImageEx name=\"IMAGE_A\" color=\"FF0000\" Filtering=\"0\" additive=\"1\"/>"
                  "<Image name=\"IMAGE_A\" color=\"0x40102030\"/>"
                  "</frame>");
    ASSERT_TRUE(c->PreLoadMap()) << c->GetLastError();
    const Cutscene::Frame& frame = c->GetFrames().at(0);
    ASSERT_EQ(frame.texts.size(), 3u);
    EXPECT_EQ(frame.items.size(), 7u);
    auto t0 = frame.texts[0], t1 = frame.texts[1], t2 = frame.texts[2];
    EXPECT_EQ(t0->text->GetTextId(), "HELLO");
    EXPECT_EQ(t1->text->GetTextId(), "L#") << "too short to lose its prefix";
    EXPECT_EQ((std::vector<int>{t0->justification, t1->justification, t2->justification}),
              (std::vector<int>{1, -1, 0}));
    EXPECT_EQ((std::vector<bool>{t0->darkBackground, t1->darkBackground, t2->darkBackground}),
              (std::vector<bool>{true, false, false}));
    EXPECT_EQ(t0->color.mAlpha, 0x80);
    EXPECT_EQ(t0->color.mRed, 0xFF);
    EXPECT_EQ(t1->color.mAlpha, 0xFF) << "no 0x: white stays";
    EXPECT_EQ(t1->color.mGreen, 0xFF);
    EXPECT_EQ(t0->text->GetWidth(), 300);
    EXPECT_EQ(t2->text->GetWidth(), 1024);
    EXPECT_EQ(t0->fadingTime, 2);
    EXPECT_EQ(t0->fadeInTime, 2);
    EXPECT_EQ(t0->font, Resources().FindFont("FONT_DEFAULT"));

    auto s = Item<Cutscene::FrameSound>(*c, 0, 3);
    EXPECT_EQ(s->id, "SND");
    EXPECT_TRUE(s->looping);
    EXPECT_TRUE(s->fadeout);
    EXPECT_EQ(s->balance, -20);
    EXPECT_EQ(s->volume, 0.5);
    EXPECT_EQ(s->time, 3);
    auto s2 = Item<Cutscene::FrameSound>(*c, 0, 4);
    EXPECT_FALSE(s2->looping);
    EXPECT_FALSE(s2->fadeout);

    auto transparent = Item<Cutscene::FrameImage>(*c, 0, 5);
    EXPECT_EQ(transparent->image->GetImageColor().mAlpha, 0) << "no 0x: transparent black";
    EXPECT_FALSE(transparent->image->GetFiltering());
    auto tinted = Item<Cutscene::FrameImage>(*c, 0, 6);
    EXPECT_EQ(tinted->image->GetImageColor().mAlpha, 0x40);
    EXPECT_EQ(tinted->image->GetImageColor().mBlue, 0x30);
    EXPECT_TRUE(tinted->image->GetFiltering());
}

TEST_F(CutsceneReader, EveryPrefixOfTheGeneratedCutscenesReadsCompleteFramesOnly) {
    for (const char* name : {"properties/CutsceneMainMenu.xml", "properties/Cutscenes/Credits.xml"}) {
        const std::string text = TestSupport::ReadFile(TestSupport::DemoDataFolder() + "/" + name);
        ASSERT_FALSE(text.empty()) << name;
        TestSupport::WriteFile(dir.File("whole.xml"), text);
        Cutscene whole(&app, dir.File("whole.xml"), "");
        ASSERT_TRUE(whole.PreLoadMap()) << name << ": " << whole.GetLastError();
        ASSERT_FALSE(whole.GetFrames().empty());
        for (std::size_t size = 0; size <= text.rfind('>'); ++size) {
            TestSupport::WriteFile(dir.File("part.xml"), text.substr(0, size));
            Cutscene part(&app, dir.File("part.xml"), "");
            EXPECT_FALSE(part.PreLoadMap()) << size;
            ASSERT_LE(part.GetFrames().size(), whole.GetFrames().size());
            for (std::size_t i = 0; i < part.GetFrames().size(); ++i)
                ASSERT_EQ(part.GetFrames()[i].items.size(), whole.GetFrames()[i].items.size()) << size;
        }
    }
}

}  // namespace
