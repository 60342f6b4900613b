#pragma once
// Widget-flag bits passed down the tree and the per-walk record that carries them.
namespace Tesmi {

enum WidgetFlags {
    WIDGETFLAGS_UPDATE = 1,        // run Update and UpdateElapsed
    WIDGETFLAGS_MARK_DIRTY = 2,    // request a redraw on every update walk
    WIDGETFLAGS_DRAW = 4,          // call the widget's own Draw
    WIDGETFLAGS_CLIP = 8,          // part of the default flags; tested by nothing
    WIDGETFLAGS_ALLOW_MOUSE = 16,  // the widget and its subtree may take the mouse
    WIDGETFLAGS_ALLOW_FOCUS = 32,  // the widget may keep the focus below a modal base
};

// Flags of one walk: overFlags hold at and after the modal base, underFlags before it.
struct WidgetFlagsState {
    int overFlags = 0;
    int underFlags = 0;
    bool pastModal = true;

    int Effective() const { return pastModal ? overFlags : underFlags; }
};

}  // namespace Tesmi
