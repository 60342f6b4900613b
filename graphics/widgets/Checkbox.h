#pragma once
// An on/off box, drawn from a ticked and an unticked image, from two parts
// of one image, or as a plain framed box with a cross.
#include "core/Color.h"
#include "core/TRect.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class Image;

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxChanged(int /*id*/, bool /*ticked*/) {}
};

class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    void Draw(Graphics& g) override;
    // Any button toggles.
    void MouseDown(int x, int y, int button, int clicks) override;

    virtual void SetChecked(bool ticked, bool notify);
    virtual bool IsChecked() const { return mChecked; }

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    // Parts of the unticked image shown for each state, when mCheckedRect has a width.
    TRect<int> mCheckedRect;
    TRect<int> mUncheckedRect;
    Color mFrameColor = Color(255, 255, 255, 255);
    Color mFaceColor = Color(80, 80, 80, 255);
    Color mCheckColor = Color(255, 255, 0, 255);

private:
    void DrawPlainBox(Graphics& g);
};

}  // namespace Tesmi
