#include "support/ClickAim.h"

#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"
#include "scene/ActiveObject.h"
#include "scene/BaseObject.h"
#include "profile/PlayerProfile.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "game/GamesBase.h"
#include "support/GameHarness.h"
#include "support/HudClearance.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace TestSupport {

namespace {

std::atomic<bool> sChecks{false};

constexpr float kGameWidth = 1024, kGameHeight = 768;
// What AimFault answers for a press that lands on the item on the cursor.
const char* const kOnHeldItem = "the item on the cursor";

template <typename T>
std::string ClassName(const T& object) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(object).name();
    std::free(demangled);
    return name;
}

// A widget by its class, its parent's class and rectangle, and by the scene object whose button it is.
std::string Describe(const Tesmi::Widget& widget) {
    std::ostringstream out;
    out << ClassName(widget);
    if (const Tesmi::WidgetContainer* parent = widget.GetParent()) out << " in " << ClassName(*parent);
    const Tesmi::TPoint<int> at = widget.GetAbsolutePosition();
    out << " at (" << at.mX << ", " << at.mY << ") of " << widget.mWidth << " x " << widget.mHeight;
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i)
        if (const Tesmi::BaseObject* object = Tesmi::GetBaseObject(i))
            if (object->GetButton().get() == &widget) out << ", the button of " << object->GetName();
    return out.str();
}

// The name of the scene object whose button the widget is; empty for any other widget.
std::string ObjectName(const Tesmi::Widget& widget) {
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i)
        if (const Tesmi::BaseObject* object = Tesmi::GetBaseObject(i))
            if (object->GetButton().get() == &widget) return object->GetName();
    return {};
}

// The scene object whose button the widget is, if it takes clicks.
const Tesmi::ActiveObject* ClickableObject(const Tesmi::Widget& widget) {
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i)
        if (const auto* object = dynamic_cast<const Tesmi::ActiveObject*>(Tesmi::GetBaseObject(i)))
            if (object->GetButton().get() == &widget && !object->mClickHandler.empty()) return object;
    return nullptr;
}

// Whether the widget is the target or lies inside it.
bool Within(const Tesmi::Widget* widget, const Tesmi::Widget& target) {
    for (const Tesmi::WidgetContainer* w = widget; w; w = w->GetParent())
        if (w == &target) return true;
    return false;
}

// The overlay screen of the top screen that keeps the widget, by its class, or empty.
std::string OverlayOf(const GameHarness& g, const Tesmi::Widget& widget) {
    const Tesmi::GamesBase* top = g.TopScreen();
    if (!top || !top->GetScreens()) return {};
    for (const auto& screen : top->GetScreens()->GetScreens())
        for (const auto& kept : screen->GetWidgets())
            if (kept.get() == &widget) {
                std::ostringstream out;
                out << ", kept by the overlay screen " << ClassName(*screen) << (screen->IsVisible() ? " (shown)" : "");
                if (const auto* fading = dynamic_cast<const Tesmi::cFadingScreen*>(screen.get()))
                    out << " at alpha " << fading->GetAlpha();
                return out.str();
            }
    return {};
}

// What the top screen shows over its scene that holds clicks.
std::string Showing(const GameHarness& g) {
    std::ostringstream out;
    if (const Tesmi::GamesBase* top = g.TopScreen()) {
        if (top->IsDescriptionShown()) out << ", a description shows";
        if (top->IsMessageShown()) out << ", a message shows";
    }
    if (g.Hud() && g.Hud()->IsTrophyPopupShown()) out << ", a trophy pop-up shows";
    if (g.App().GetWidgetManager()->mMouseRestricted) out << ", a tutorial holds the clicks";
    return out.str();
}

}  // namespace

void SetClickChecks(bool on) { sChecks = on; }
bool ClickChecks() { return sChecks; }

const Tesmi::Widget* WidgetUnder(const GameHarness& g, float x, float y) {
    Tesmi::WidgetManager* manager = g.App().GetWidgetManager().get();
    if (!manager) return nullptr;
    g.GameToWindow(x, y);
    return manager->EnabledWidgetAtPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), nullptr,
                                         nullptr);
}

bool PressReachesNoButton(const GameHarness& g, float x, float y) {
    Tesmi::WidgetManager* manager = g.App().GetWidgetManager().get();
    if (!manager) return true;
    g.GameToWindow(x, y);
    const int wx = static_cast<int>(std::lround(x)), wy = static_cast<int>(std::lround(y));
    std::vector<Tesmi::ButtonEx*> aside;
    Tesmi::Widget* hit = manager->EnabledWidgetAtPoint(wx, wy, nullptr, nullptr);
    for (auto* catcher = dynamic_cast<Tesmi::ButtonEx*>(hit);
         catcher && catcher->mId == 0 && !catcher->mVisible && catcher->GetHitWhenHidden() && aside.size() < 8;
         catcher = dynamic_cast<Tesmi::ButtonEx*>(hit)) {
        catcher->SetHitWhenHidden(false);
        aside.push_back(catcher);
        hit = manager->EnabledWidgetAtPoint(wx, wy, nullptr, nullptr);
    }
    for (Tesmi::ButtonEx* catcher : aside) catcher->SetHitWhenHidden(true);
    return !dynamic_cast<Tesmi::ButtonWidget*>(hit);
}

void ClearPoint(const GameHarness& g, float& x, float& y) {
    static const float kXs[] = {512, 300, 724, 150, 874};
    static const float kYs[] = {300, 200, 400, 120, 500};
    for (float py : kYs)
        for (float px : kXs)
            if (PressReachesNoButton(g, px, py)) {
                x = px;
                y = py;
                return;
            }
    x = 512;
    y = 300;
}

bool TextWordsPoint(const GameHarness& g, float& x, float& y) {
    const Tesmi::GamesBase* top = g.TopScreen();
    Tesmi::GamesBase::DescriptionRect box;
    if (!top || !top->ShownTextBox(box)) return false;
    // The middle of the box, where its lines run; the box lies in window pixels.
    Tesmi::TesmiVector2 at(box.x + box.width / 2, box.y + box.height / 2);
    if (const auto zoom = Tesmi::System::GetZoomManager()) at = zoom->WindowToGame(at);
    x = at.x;
    y = at.y;
    return true;
}

namespace {

// What a click that only closes a text leaves as it was.
struct AroundAText {
    const Tesmi::GamesBase* top = nullptr;
    std::size_t screens = 0;
    std::string location;
    std::string held;
    std::vector<std::string> bar;

    explicit AroundAText(const GameHarness& g) : top(g.TopScreen()), screens(g.ScreenLog().size()) {
        if (const auto profile = g.Profile()) location = profile->msCurLocation;
        if (const auto* screen = dynamic_cast<const Tesmi::TakeUseGamesBase*>(top)) {
            if (const auto item = screen->GetHeldItem()) held = item->GetName();
            if (const auto& inventory = screen->GetInventory())
                for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
                    for (const auto& item : inventory->GetGroup(stack).mItems)
                        if (item) bar.push_back(item->GetName());
        }
    }
    std::string Changes(const GameHarness& g, const AroundAText& before) const {
        std::ostringstream out;
        if (top != before.top || screens != before.screens) out << "; the screens changed";
        if (location != before.location) out << "; the location changed to " << location;
        if (held != before.held) out << "; the cursor holds \"" << held << "\"";
        if (bar != before.bar) out << "; the bar changed";
        (void)g;
        return out.str();
    }
};

}  // namespace

std::string CloseTextOnItsWords(GameHarness& g, bool& shown) {
    float x = 0, y = 0;
    shown = TextWordsPoint(g, x, y);
    if (!shown) return {};
    const AroundAText before(g);
    g.MoveMouse(x, y);
    g.PressMouse(x, y, true);
    std::ostringstream out;
    // The texts' catchers are invisible buttons of id 0, and a press that
    // reaches the screen itself lands on no object; anything else took it.
    const Tesmi::Widget* pressed = g.App().GetWidgetManager()->mLastDownWidget;
    const auto* catcher = dynamic_cast<const Tesmi::ButtonEx*>(pressed);
    if (pressed && pressed != before.top && !(catcher && catcher->mId == 0 && !catcher->mVisible))
        out << "; the press reached " << Describe(*pressed);
    g.PressMouse(x, y, false);
    g.Frames(2);
    out << AroundAText(g).Changes(g, before);
    const std::string fault = out.str();
    if (fault.empty()) return {};
    std::ostringstream said;
    said << "a click on the words of the text at (" << x << ", " << y << ")" << fault.substr(1);
    return said.str();
}

std::string AimFault(const GameHarness& g, const Tesmi::Widget& target, float x, float y) {
    std::ostringstream out;
    if (x < 0 || y < 0 || x >= kGameWidth || y >= kGameHeight) {
        out << "the point lies off the game area";
        return out.str();
    }
    // The target's rectangle in game points; one of the GUI layer lies in the unzoomed view.
    const Tesmi::TPoint<int> at = target.GetAbsolutePosition();
    Tesmi::TesmiVector2 from(static_cast<float>(at.mX), static_cast<float>(at.mY));
    Tesmi::TesmiVector2 to(from.x + static_cast<float>(target.mWidth), from.y + static_cast<float>(target.mHeight));
    if (target.mGuiLayer)
        if (auto zoom = Tesmi::System::GetZoomManager()) {
            from = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(from));
            to = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(to));
        }
    if (x < from.x || y < from.y || x > to.x || y > to.y) {
        out << "the point lies outside it, " << Describe(target);
        return out.str();
    }
    const Tesmi::Widget* hit = WidgetUnder(g, x, y);
    if (Within(hit, target)) return {};
    // A tutorial pointing at the target holds every other click; its catcher passes the pointed one.
    if (g.App().GetWidgetManager()->mMouseRestricted && target.mMouseAllowed) return {};
    // Items of one name stacked in the bar: the top one is taken, as any of them would be.
    const std::string targetName = ObjectName(target);
    if (hit && !targetName.empty() && ObjectName(*hit) == targetName) return {};
    // A minigame's pointer over its object lends it the object's click: a press on it acts alike.
    const Tesmi::ActiveObject* over = hit ? ClickableObject(*hit) : nullptr;
    const Tesmi::ActiveObject* aimed = ClickableObject(target);
    if (over && aimed && over->mClickHandler.target_type() == aimed->mClickHandler.target_type()) return {};
    if (!hit) {
        out << "no widget takes a press there; the target is " << Describe(target);
        return out.str();
    }
    auto* top = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
    const boost::shared_ptr<Tesmi::Item> held = top ? top->GetHeldItem() : nullptr;
    if (held && (held->GetButton().get() == hit || ObjectName(*hit) == held->GetName())) return kOnHeldItem;
    out << "a press there lands on " << Describe(*hit) << OverlayOf(g, *hit) << Showing(g) << " drawn over " << Describe(target);
    return out.str();
}

void ClickOn(GameHarness& g, const Tesmi::Widget& target, float x, float y, const std::string& what) {
    if (!sChecks) {
        g.ClickAt(x, y);
        return;
    }
    // A target partly covered is aimed at where it shows: the first point of
    // a grid over its rectangle where a press lands on it.
    if (!AimFault(g, target, x, y).empty()) {
        const Tesmi::TPoint<int> at = target.GetAbsolutePosition();
        constexpr int kStep = 4;
        bool found = false;
        for (int dy = kStep / 2; dy < target.mHeight && !found; dy += kStep)
            for (int dx = kStep / 2; dx < target.mWidth && !found; dx += kStep) {
                const float px = static_cast<float>(at.mX + dx), py = static_cast<float>(at.mY + dy);
                if (!target.mGuiLayer && AimFault(g, target, px, py).empty()) {
                    x = px;
                    y = py;
                    found = true;
                }
            }
    }
    const std::string before = AimFault(g, target, x, y);
    g.MoveMouse(x, y);
    std::string fault = AimFault(g, target, x, y);
    // The held item came to the point with the pointer: what lay there before it counts.
    if (fault == kOnHeldItem) fault = before == kOnHeldItem ? std::string() : before;
    if (!fault.empty()) ADD_FAILURE() << "a click on " << what << " at (" << x << ", " << y << ") misses it: " << fault;
    // What a player clicks in a scene lies clear of the HUD and shows.
    for (const std::string& placed : ClickTargetFaults(g, target))
        ADD_FAILURE() << "a click on " << what << " finds it badly placed: " << placed;
    // A minigame is read again at each click, its tutorial closed or not:
    // what it shows only then lies clear of its HUD too (each fault once).
    Tesmi::GamesBase* top = g.TopScreen();
    if (top && !dynamic_cast<Tesmi::TakeUseGamesBase*>(top) && top->GetHud()) {
        static std::set<std::string> told;
        for (const std::string& fault : MinigameHudFaults(g))
            if (told.insert(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
                            top->GetClassName() + ": " + fault)
                    .second)
                ADD_FAILURE() << "a click on " << what << " in " << top->GetClassName() << ": " << fault;
    }
    g.PressMouse(x, y, true);
    g.PressMouse(x, y, false);
}

}  // namespace TestSupport
