/*
 * Checks how a Checkbox changes state, whom it tells and what it draws. Mouse presses and
 * SetChecked both change the tick, and a listener records each notification as the id followed by
 * "on" or "off". For drawing, a table of image, part and tick combinations is run through a
 * recording GuiGraphics and compared as text lines.
 */
#include "graphics/widgets/Checkbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GuiGraphics.h"
#include "graphics/RegistryScope.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/WidgetTestDoubles.h"

namespace Tesmi {
namespace {

using Lines = std::vector<std::string>;

class RecordingCheckboxListener : public CheckboxListener {
public:
    void CheckboxChanged(int id, bool ticked) override {
        log.push_back(std::to_string(id) + (ticked ? " on" : " off"));
    }
    Lines log;
};

TEST(CheckboxTest, AnyButtonTogglesAndNotifiesSetCheckedOnlyWhenAsked) {
    RecordingCheckboxListener listener;
    Checkbox box(nullptr, nullptr, 3, &listener);
    EXPECT_TRUE(box.GetHandCursorOnHover());
    // Three presses from unticked give on, off, on, so the box ends ticked. The silent SetChecked
    // adds nothing to the log, and the one asked to notify adds the fourth line.
    for (int button : {0, 1, 2}) box.MouseDown(1, 1, button, 1);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false, false);
    EXPECT_FALSE(box.IsChecked());
    box.SetChecked(true, true);
    EXPECT_EQ(listener.log, (Lines{"3 on", "3 off", "3 on", "3 on"}));

    // A box without a listener must still toggle.
    Checkbox silent(nullptr, nullptr, 1, nullptr);
    silent.MouseDown(1, 1, 0, 1);
    EXPECT_TRUE(silent.IsChecked());
}

TEST(CheckboxTest, DrawsImagesPartsOrAPlainBox) {
    RegistryScope registry;
    PixelImage off(16, 16), on(17, 17), strip(32, 16);
    struct Case {
        Image* unchecked;
        Image* checked;
        bool parts;
        bool ticked;
        Lines expected;
    };
    // With both images the tick picks one; with a single image the part rectangles pick a half of
    // the strip. A single image without parts draws nothing, while no image at all gives the plain
    // box, with a yellow cross when ticked.
    const Case cases[] = {
        {&off, &on, false, false, {"image 16x16 0,0"}},
        {&off, &on, false, true, {"image 17x17 0,0"}},
        {&strip, nullptr, true, true, {"image 32x16 0,0 part 16,0 16x16"}},
        {&strip, nullptr, true, false, {"image 32x16 0,0 part 0,0 16x16"}},
        {&off, nullptr, false, true, {}},
        {nullptr, &on, false, true, {}},
        {nullptr, nullptr, false, false, {"fill 0,0 20x20 #ffffffff", "fill 1,1 18x18 #ff505050"}},
        {nullptr, nullptr, false, true,
         {"fill 0,0 20x20 #ffffffff", "fill 1,1 18x18 #ff505050", "line 1,1 18,18 #ffffff00",
          "line 19,1 1,18 #ffffff00"}},
    };
    for (const Case& c : cases) {
        Checkbox box(c.unchecked, c.checked, 1, nullptr);
        box.Resize(0, 0, 20, 20);
        if (c.parts) {
            box.mCheckedRect = TRect<int>(16, 0, 16, 16);
            box.mUncheckedRect = TRect<int>(0, 0, 16, 16);
        }
        box.SetChecked(c.ticked, false);
        GuiGraphics g;
        box.Draw(g);
        // The pointer difference is the index of the failing case.
        EXPECT_EQ(DescribeDrawing(g), c.expected) << &c - cases;
    }
}

}  // namespace
}  // namespace Tesmi
