#pragma once
// Base of the widget tree: an ordered, z-sorted list of child widgets with the
// update, timed-update and draw walks, redraw requests and attachment to the
// tree's root (the WidgetManager). Containers do not own their children.
#include <list>

#include "core/TPoint.h"
#include "core/TRect.h"
#include "core/TesmiTransform2D.h"
#include "graphics/widgets/WidgetFlags.h"

namespace Tesmi {

class Graphics;
class Widget;
class WidgetManager;

// A widget coordinate as a whole pixel: truncated toward zero as a plain cast
// would, but held within +-2^28 (not-a-number gives 0), so that a widget
// placed far off any screen (by a damaged file, say) converts without
// overflow and leaves room for the parents' positions, sizes and offsets
// added to it.
inline int ToWidgetPixel(float value) {
    constexpr int kLimit = 1 << 28;
    if (value != value) return 0;
    if (value <= -static_cast<float>(kLimit)) return -kLimit;
    if (value >= static_cast<float>(kLimit)) return kLimit;
    return static_cast<int>(value);
}

class WidgetContainer {
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    virtual TRect<int> GetRect() const;
    // The rectangles overlap with a positive area; touching ones do not.
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* w);
    virtual void RemoveWidget(Widget* w);
    virtual bool HasWidget(const Widget* w) const;
    virtual void DisableWidget(Widget* w);
    virtual void RemoveAllWidgets(bool deleteThem, bool recursive);
    virtual void SetFocus(Widget* w);
    // True when a comes before b in a pre-order walk of this subtree.
    virtual bool IsDrawnBelow(const Widget* a, const Widget* b) const;
    virtual void SetAllNeedRedraw();
    virtual void BringToFront(Widget* w);
    virtual void BringToBack(Widget* w);
    virtual void MoveBehind(Widget* w, Widget* ref);
    virtual void MoveInFrontOf(Widget* w, Widget* ref);
    virtual TPoint<int> GetAbsolutePosition() const;
    virtual void SetChildNeedsRedraw(WidgetContainer* child);
    virtual void SetNeedsRedraw();
    virtual void SetChildNeedsFullRedraw(WidgetContainer* child);
    virtual void SetNeedsFullRedraw();
    virtual void OnAttached(WidgetManager* manager);
    virtual void OnDetached(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(WidgetFlagsState& state);
    virtual void UpdateElapsed(float seconds);
    virtual void UpdateElapsedAll(WidgetFlagsState& state, float seconds);
    virtual void Draw(Graphics& g);
    virtual void DrawAll(WidgetFlagsState& state, Graphics& g);
    virtual void RefreshAll();
    virtual void Refresh();
    virtual void SetTransform(const TesmiTransform2D& t);

    void RemoveFromParent();
    // Adds w to target and remembers it, so that detaching this container removes it again.
    void AddOwnedWidget(Widget* w, WidgetContainer* target);
    // Stops remembering w; a widget leaves its owner's list so when it is destroyed.
    void ForgetOwnedWidget(Widget* w);
    // Inserts w into the sorted child list as near to the requested position as its z-order allows.
    void InsertByZOrder(WidgetList::iterator requested, Widget* w);
    // The recursive hit test; (x, y) in this container's coordinates, local point out.
    Widget* GetWidgetAtHelper(int x, int y, int flags, int* localX, int* localY);

    const WidgetList& GetChildren() const { return mChildren; }
    WidgetManager* GetManager() const { return mManager; }
    WidgetContainer* GetParent() const { return mParent; }
    bool IsDirty() const { return mDirty; }

    WidgetList mAddedWidgets;
    // The container whose mAddedWidgets holds this one, if any.
    WidgetContainer* mAddedBy = nullptr;
    WidgetList mChildren;
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mWalkDisturbed = false;
    bool mMouseRestricted = false;
    WidgetList::iterator mWalkPosition = mChildren.end();
    int mLastUpdatePass = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    float mX = 0;
    float mY = 0;
    TesmiTransform2D mTransform = TesmiTransform2D::Identity();
    int mWidth = 0;
    int mHeight = 0;
    bool mTranslucent = false;
    int mFlagsAdd = 0;
    int mFlagsRemove = 0;
    int mOverlayPriority = 0;
    int mZOrder = 0;

protected:
    bool IsRoot() const;
    // Applies this container's masks to both words; returns the old words for RestoreFlags.
    WidgetFlagsState ApplyFlags(WidgetFlagsState& state) const;
    static void RestoreFlags(WidgetFlagsState& state, const WidgetFlagsState& saved);

    static void DrawChild(Widget& child, WidgetFlagsState& state, Graphics& g);
    static bool IsEnabled(const Widget& w);
    static bool IsVisible(const Widget& w);
    bool IsModalBase(const Widget* w) const;

    // Visits the children that include accepts, in list order, through
    // mWalkPosition, so that a visit may remove or move children: the walk
    // neither skips nor repeats the following child. Reaching the modal base
    // sets pastModal.
    template <class Include, class Visit>
    void WalkChildren(WidgetFlagsState& state, Include include, Visit visit);

private:
    // Takes w out of the list (moving an update walk on); false when w is not a child.
    bool Unlink(Widget* w);
    // Removes w from its manager, children first.
    void DropFromManager(Widget* w);
    void Reinsert(Widget* w, Widget* ref, bool after, bool toFront);
};

template <class Include, class Visit>
void WidgetContainer::WalkChildren(WidgetFlagsState& state, Include include, Visit visit) {
    // Nested walks of one container keep their own position and restore the outer one.
    const auto outer = mWalkPosition;
    for (mWalkPosition = mChildren.begin(); mWalkPosition != mChildren.end();) {
        mWalkDisturbed = false;
        Widget* child = *mWalkPosition;
        if (include(*child)) {
            if (IsModalBase(child)) state.pastModal = true;
            visit(*child);
        }
        if (!mWalkDisturbed) ++mWalkPosition;
    }
    mWalkPosition = outer;
    mWalkDisturbed = false;
}

}  // namespace Tesmi
