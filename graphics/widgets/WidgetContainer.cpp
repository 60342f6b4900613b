/*
 * Keeps a tree of widgets in step with the manager at its root: linking, z-sorting, redraw
 * marking, walking and hit testing. Children sit in ascending z-order, are updated and drawn from
 * the front of the list, and are hit-tested from its end, so the one drawn last gets the mouse
 * first. Redraw requests climb through the parents to the root, which also marks overlapping
 * siblings. Update and draw walks carry one shared flags record that each container modifies on
 * entry and restores on exit. Removal detaches from the manager before the parent link and list
 * entry go, since the redraw request needs both.
 */
#include "graphics/widgets/WidgetContainer.h"

#include <iterator>

#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"

#include "graphics/Graphics.h"

namespace Tesmi {

WidgetContainer::~WidgetContainer() {
    RemoveFromParent();
    // Children outlive their container; they must not keep pointing at it.
    for (Widget* child : mChildren) child->mParent = nullptr;
    // Clears the back link so that an owned widget destroyed later does not call ForgetOwnedWidget
    // on a dead container.
    for (Widget* added : mAddedWidgets) added->mAddedBy = nullptr;
}

TRect<int> WidgetContainer::GetRect() const {
    return TRect<int>(ToWidgetPixel(mX), ToWidgetPixel(mY), mWidth, mHeight);
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const {
    return GetRect().Intersects(other->GetRect());
}

bool WidgetContainer::IsRoot() const {
    // The root is the manager itself, so a container is the root exactly when its manager pointer
    // refers to itself.
    return mManager != nullptr && static_cast<const WidgetContainer*>(mManager) == this;
}

void WidgetContainer::AddWidget(Widget* w) {
    if (w == nullptr || HasWidget(w)) return;
    // Asking for the end puts w over its siblings of equal z-order but still under higher ones. w
    // must have left any earlier parent, because the links below are simply overwritten.
    InsertByZOrder(mChildren.end(), w);
    w->mManager = mManager;
    w->mParent = this;
    if (mManager != nullptr) {
        w->OnAttached(mManager);
        w->SetNeedsFullRedraw();
        mManager->RefreshMouseOver();
    }
    SetNeedsRedraw();
}

bool WidgetContainer::Unlink(Widget* w) {
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (*it != w) continue;
        // Erasing invalidates the iterator of a walk standing on this child, so the walk is moved
        // on first. The flag tells WalkChildren not to advance again, which would skip a sibling.
        if (it == mWalkPosition) {
            mWalkPosition = std::next(it);
            mWalkDisturbed = true;
        }
        mChildren.erase(it);
        return true;
    }
    return false;
}

void WidgetContainer::DropFromManager(Widget* w) {
    WidgetManager* manager = w->mManager;
    if (manager == nullptr) return;
    // Descendants go first, while w still has its manager. The base OnDetached then visits the
    // children again, so an OnDetached override has to tolerate being called more than once.
    for (Widget* child : w->mChildren) w->DropFromManager(child);
    manager->DisableWidget(w);
    manager->ForgetSavedModal(w);
    w->OnDetached(manager);
    // Reaches the parent through w's own SetNeedsFullRedraw. It has to run while w is still
    // linked, because the root looks w up in its child list to find what it overlaps.
    w->SetChildNeedsFullRedraw(w);
    w->mManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* w) {
    if (w == nullptr || !HasWidget(w)) return;
    // The order matters: DropFromManager needs both mParent and the list entry. The widget is not
    // deleted here.
    DropFromManager(w);
    w->mParent = nullptr;
    Unlink(w);
}

bool WidgetContainer::HasWidget(const Widget* w) const {
    for (const Widget* child : mChildren)
        if (child == w) return true;
    return false;
}

void WidgetContainer::DisableWidget(Widget* /*w*/) {}

void WidgetContainer::RemoveAllWidgets(bool deleteThem, bool recursive) {
    // Taking the front child afresh each time keeps no iterator across hooks that may change the
    // list. The loop ends only because RemoveWidget takes the child out, so an override must do
    // that too.
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        RemoveWidget(child);
        // Must precede the delete. Without recursive, the grandchildren survive a deleted child
        // and merely lose their parent pointer.
        if (recursive) child->RemoveAllWidgets(deleteThem, recursive);
        if (deleteThem) delete child;
    }
}

void WidgetContainer::SetFocus(Widget* /*w*/) {}

namespace {

// Pre-order search; returns 1 when a is met first, 2 when b is, 0 when neither.
int FirstMet(const WidgetContainer& c, const Widget* a, const Widget* b) {
    for (const Widget* child : c.mChildren) {
        if (child == a) return 1;
        if (child == b) return 2;
        if (int found = FirstMet(*child, a, b)) return found;
    }
    return 0;
}

}  // namespace

bool WidgetContainer::IsDrawnBelow(const Widget* a, const Widget* b) const {
    // A parent is met before its descendants. When only a is in the subtree the answer is still
    // true; when neither is, it is false.
    return FirstMet(*this, a, b) == 1;
}

void WidgetContainer::SetAllNeedRedraw() {
    SetNeedsRedraw();
    for (Widget* child : mChildren) {
        // Marking the child first makes its own SetNeedsRedraw stop at the parent's mDirty check
        // instead of climbing to the root again.
        child->mDirty = true;
        child->SetAllNeedRedraw();
    }
}

// Keeps mChildren in ascending mZOrder, with the requested position deciding only among equals.
// For orders 0, 0, 5 and a new 0, a request for the end steps back over the 5 and inserts before
// it, while a request for the beginning inserts first. Changing mZOrder alone does not re-sort the
// list.
void WidgetContainer::InsertByZOrder(WidgetList::iterator requested, Widget* w) {
    auto pos = requested;
    // Forward: pass children of a lower z-order; insert before the first one
    // not lower when the child before it is not higher.
    for (; pos != mChildren.end(); ++pos) {
        if ((*pos)->mZOrder < w->mZOrder) continue;
        if (pos == mChildren.begin() || (*std::prev(pos))->mZOrder <= w->mZOrder) {
            mChildren.insert(pos, w);
            return;
        }
        break;
    }
    // Backward: step back while w sorts before the previous child.
    while (pos != mChildren.begin() && w->mZOrder < (*std::prev(pos))->mZOrder) --pos;
    mChildren.insert(pos, w);
}

void WidgetContainer::Reinsert(Widget* w, Widget* ref, bool after, bool toFront) {
    // w is unlinked before ref is looked up, so passing w as its own ref finds nothing and falls
    // back to the chosen end. Parent and manager links stay as they are.
    if (w == nullptr || !Unlink(w)) return;
    auto pos = toFront ? mChildren.begin() : mChildren.end();
    if (ref != nullptr) {
        for (auto it = mChildren.begin(); it != mChildren.end(); ++it) {
            if (*it == ref) {
                pos = after ? std::next(it) : it;
                break;
            }
        }
    }
    InsertByZOrder(pos, w);
    w->OrderChanged();
}

void WidgetContainer::BringToFront(Widget* w) {
    // The last child is drawn on top, so bringing to the front asks for the end of the list and
    // passes false for toFront.
    Reinsert(w, nullptr, false, false);
}

void WidgetContainer::BringToBack(Widget* w) {
    Reinsert(w, nullptr, false, true);
}

void WidgetContainer::MoveBehind(Widget* w, Widget* ref) {
    Reinsert(w, ref, false, false);
}

void WidgetContainer::MoveInFrontOf(Widget* w, Widget* ref) {
    // Z-order still wins: a widget of order 0 moved in front of one of order 5 ends up below it.
    Reinsert(w, ref, true, false);
}

TPoint<int> WidgetContainer::GetAbsolutePosition() const {
    // Each level is truncated before adding: 10.7 inside a parent at 5.6 gives 15, not 16. The hit
    // test subtracts positions the same way.
    TPoint<int> p(ToWidgetPixel(mX), ToWidgetPixel(mY));
    if (mParent != nullptr && !IsRoot()) {
        const TPoint<int> base = mParent->GetAbsolutePosition();
        p.mX += base.mX;
        p.mY += base.mY;
    }
    return p;
}

void WidgetContainer::SetChildNeedsRedraw(WidgetContainer* child) {
    // A dirty child has already passed its request up. Setting mDirty before the siblings are
    // visited also ends the recursion between this method and SetChildNeedsFullRedraw, as each
    // child gets past this check once.
    if (child->mDirty) return;
    SetNeedsRedraw();
    child->mDirty = true;
    if (!IsRoot()) return;
    // What lies beneath shows through a translucent child, so it has to be redrawn as well.
    if (child->mTranslucent) {
        SetChildNeedsFullRedraw(child);
        return;
    }
    auto it = mChildren.begin();
    while (it != mChildren.end() && *it != child) ++it;
    if (it == mChildren.end()) return;
    for (++it; it != mChildren.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child)) SetChildNeedsRedraw(*it);
}

void WidgetContainer::SetNeedsRedraw() {
    if (mParent != nullptr)
        mParent->SetChildNeedsRedraw(this);
    else
        mDirty = true;
}

void WidgetContainer::SetChildNeedsFullRedraw(WidgetContainer* child) {
    // Unlike SetChildNeedsRedraw there is no early return for a dirty child: one already waiting
    // for a redraw may be hidden or removed and must still have the widgets under it marked.
    SetNeedsFullRedraw();
    child->mDirty = true;
    if (mParent != nullptr) return;
    auto self = mChildren.begin();
    while (self != mChildren.end() && *self != child) ++self;
    if (self == mChildren.end()) return;

    // Only the part inside the container matters, so a cover need not reach beyond it. In an 800
    // by 600 container, a 200 by 200 child at (700, 500) leaves a last pixel of (799, 599). The 1
    // is subtracted because Contains excludes the far edges.
    const TRect<int> area = child->GetRect().Intersection(TRect<int>(0, 0, mWidth, mHeight));
    const int right = area.mX + area.mWidth - 1;
    const int bottom = area.mY + area.mHeight - 1;
    // Under the child: everything down to the first opaque widget that covers it.
    for (auto it = self; it != mChildren.begin();) {
        Widget* s = *--it;
        if (!s->mVisible) continue;
        if (!s->mTranslucent && s->Contains(area.mX, area.mY) && s->Contains(right, bottom)) {
            s->SetNeedsRedraw();
            break;
        }
        if (s->Intersects(child)) SetChildNeedsRedraw(s);
    }
    // Over the child: every overlapping widget.
    for (auto it = std::next(self); it != mChildren.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child)) SetChildNeedsRedraw(*it);
}

void WidgetContainer::SetNeedsFullRedraw() {
    if (mParent != nullptr)
        mParent->SetChildNeedsFullRedraw(this);
    else
        mDirty = true;
}

void WidgetContainer::OnAttached(WidgetManager* manager) {
    for (Widget* child : mChildren) {
        // The manager is set before the child's OnAttached, so that hook and the deeper levels can
        // already use it.
        child->mManager = manager;
        child->OnAttached(manager);
    }
    SetNeedsRedraw();
}

void WidgetContainer::OnDetached(WidgetManager* manager) {
    for (Widget* child : mChildren) {
        manager->DisableWidget(child);
        child->OnDetached(manager);
        child->mManager = nullptr;
    }
    manager->ClearPopup(this);
    // Owned widgets may sit outside this subtree, where the loop above does not reach them, so the
    // manager is asked to remove each one.
    for (Widget* added : mAddedWidgets) manager->RemoveWidget(added);
}

void WidgetContainer::Update() {
    ++mUpdateCount;
}

bool WidgetContainer::IsModalBase(const Widget* w) const {
    return mManager != nullptr && w == mManager->mModalBase;
}

bool WidgetContainer::IsEnabled(const Widget& w) {
    return !w.mDisabled;
}

bool WidgetContainer::IsVisible(const Widget& w) {
    return w.mVisible;
}

WidgetFlagsState WidgetContainer::ApplyFlags(WidgetFlagsState& state) const {
    const WidgetFlagsState saved = state;
    // Removal wins over addition: flags 5 with 16 added and 1 removed become 20. Both words are
    // changed because a walk may pass the modal base further down and switch from one to the
    // other.
    state.overFlags = (state.overFlags | mFlagsAdd) & ~mFlagsRemove;
    state.underFlags = (state.underFlags | mFlagsAdd) & ~mFlagsRemove;
    return saved;
}

void WidgetContainer::RestoreFlags(WidgetFlagsState& state, const WidgetFlagsState& saved) {
    // pastModal stays set for the rest of the walk once reached.
    state.overFlags = saved.overFlags;
    state.underFlags = saved.underFlags;
}

void WidgetContainer::UpdateAll(WidgetFlagsState& state) {
    const WidgetFlagsState saved = ApplyFlags(state);
    const int flags = state.Effective();
    if (flags & WIDGETFLAGS_MARK_DIRTY) SetNeedsRedraw();
    if (mManager == nullptr) {
        RestoreFlags(state, saved);
        return;
    }
    // The pass number keeps Update to one run per pass, even if the walk meets this container
    // again after a sibling moved it along the list.
    if ((flags & WIDGETFLAGS_UPDATE) && mLastUpdatePass != mManager->mUpdateCount) {
        mLastUpdatePass = mManager->mUpdateCount;
        Update();
    }
    // A disabled child is left out with its whole subtree. Update may have detached this container
    // by now; the walk copes, as IsModalBase accepts a null manager.
    WalkChildren(state, IsEnabled, [&state](Widget& child) { child.UpdateAll(state); });
    RestoreFlags(state, saved);
}

void WidgetContainer::UpdateElapsed(float /*seconds*/) {}

void WidgetContainer::UpdateElapsedAll(WidgetFlagsState& state, float seconds) {
    const WidgetFlagsState saved = ApplyFlags(state);
    if (mManager == nullptr) {
        RestoreFlags(state, saved);
        return;
    }
    if (state.Effective() & WIDGETFLAGS_UPDATE) UpdateElapsed(seconds);
    WalkChildren(state, IsEnabled,
                 [&state, seconds](Widget& child) { child.UpdateElapsedAll(state, seconds); });
    RestoreFlags(state, saved);
}

void WidgetContainer::Draw(Graphics& /*g*/) {}

// Each child draws into a copy of its parent's context translated by its position.
void WidgetContainer::DrawChild(Widget& child, WidgetFlagsState& state, Graphics& g) {
    Graphics copy(g);
    copy.Translate(child.mX, child.mY);
    child.DrawAll(state, copy);
}

void WidgetContainer::DrawAll(WidgetFlagsState& state, Graphics& g) {
    // Checked before this container draws, so overlays drawn here end up beneath it.
    if (mManager != nullptr && mManager->mLowestOverlayPriority < mOverlayPriority)
        mManager->DrawQueuedOverlays(mOverlayPriority);
    const WidgetFlagsState saved = ApplyFlags(state);
    if (state.Effective() & WIDGETFLAGS_DRAW) Draw(g);
    WalkChildren(state, IsVisible, [&state, &g](Widget& child) {
        DrawChild(child, state, g);
        // Clearing the flag lets the child's next redraw request climb again. Hidden children are
        // not visited and keep theirs, and this container's own flag is left to its caller.
        child.mDirty = false;
    });
    RestoreFlags(state, saved);
}

void WidgetContainer::RefreshAll() {
    Refresh();
    // This is a plain loop without the protection of WalkChildren, so a Refresh override must not
    // remove widgets from the list being walked.
    for (Widget* child : mChildren) child->RefreshAll();
}

void WidgetContainer::Refresh() {}

void WidgetContainer::SetTransform(const TesmiTransform2D& t) {
    mTransform = t;
}

void WidgetContainer::RemoveFromParent() {
    if (mParent == nullptr) return;
    // Only widgets are ever children.
    mParent->RemoveWidget(static_cast<Widget*>(this));
    // Covers a parent whose list does not hold this widget, where RemoveWidget returns without
    // clearing the link.
    mParent = nullptr;
}

void WidgetContainer::AddOwnedWidget(Widget* w, WidgetContainer* target) {
    if (w == nullptr || target == nullptr) return;
    // A widget is remembered by one owner, once: the list would otherwise
    // keep the pointers of widgets long gone and grow with every one made.
    if (w->mAddedBy != this) {
        if (w->mAddedBy != nullptr) w->mAddedBy->ForgetOwnedWidget(w);
        mAddedWidgets.push_back(w);
        w->mAddedBy = this;
    }
    target->AddWidget(w);
}

void WidgetContainer::ForgetOwnedWidget(Widget* w) {
    if (w == nullptr) return;
    mAddedWidgets.remove(w);
    // The check keeps a former owner from cutting the link to a newer one.
    if (w->mAddedBy == this) w->mAddedBy = nullptr;
}

// Tests the descendants of this container, not the container itself, and writes the local point
// only on a hit. No bounds are checked before descending, so a child placed outside its parent can
// still be found.
Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, int flags, int* localX, int* localY) {
    const int inherited = (flags | mFlagsAdd) & ~mFlagsRemove;
    bool belowModal = false;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Widget* w = *it;
        int childFlags = (inherited | w->mFlagsAdd) & ~w->mFlagsRemove;
        // belowModal is set only where mManager is known to be non-null, so the manager can be
        // used here.
        if (belowModal)
            childFlags = (childFlags | mManager->mBelowModalFlagsAdd) &
                         ~mManager->mBelowModalFlagsRemove;
        // A child that fails this test takes its whole subtree out of the search.
        const bool candidate = (childFlags & WIDGETFLAGS_ALLOW_MOUSE) &&
                               (w->mVisible || w->mHitWhenHidden) && !w->mDisabled &&
                               (!mMouseRestricted || w->mMouseAllowed);
        if (candidate) {
            const int wx = ToWidgetPixel(w->mX);
            const int wy = ToWidgetPixel(w->mY);
            // Descendants are drawn over w and so are asked first. For a point at (120, 80) and w
            // at (100, 50) they get (20, 30).
            if (Widget* found = w->GetWidgetAtHelper(x - wx, y - wy, childFlags, localX, localY))
                return found;
            int mx = x;
            int my = y;
            // The mapped point serves only w's own test; descendants were given the unmapped one
            // and map it themselves.
            w->MapMousePoint(&mx, &my);
            if (w->mTakesMouse && w->IsInsideInsetRect(mx, my) &&
                w->HitTestPoint(mx - wx, my - wy)) {
                *localX = mx - wx;
                *localY = my - wy;
                return w;
            }
        }
        // Set after w has been tested, so the modal base keeps its normal flags and only the
        // siblings under it get the manager's below-modal masks.
        if (mManager != nullptr && w == mManager->mModalBase) belowModal = true;
    }
    return nullptr;
}

}  // namespace Tesmi
