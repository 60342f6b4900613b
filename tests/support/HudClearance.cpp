#include "support/HudClearance.h"

#include "animation/TFader.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "graphics/Image.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/ActiveObject.h"
#include "scene/BaseObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TImageRenderable.h"
#include "scenegraph/TTransformTree.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "graphics/ImageLib.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

namespace TestSupport {

namespace {

constexpr float kGameWidth = 1024, kGameHeight = 768;
// An item's picture in the bar.
constexpr float kItemIconSize = 48;

ScreenBox Centred(const std::string& what, Tesmi::TesmiVector2 centre, float width, float height) {
    return {what, centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
}

// Shown through its whole line of clips.
bool ClipShown(const Tesmi::ClipBase& clip) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip);
    if (node && !node->IsVisible()) return false;
    for (auto parent = clip.GetParent(); parent; parent = parent->GetParent())
        if (const auto* p = dynamic_cast<const Tesmi::Clip*>(parent.get()); p && !p->IsVisible()) return false;
    return true;
}

enum class Picture { None, Image, Fader };

// The picture a clip draws and where (centred on the clip), shown or not.
Picture PictureOf(const Tesmi::ClipBase& clip, ScreenBox& box, bool& shown) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip);
    if (!node) return Picture::None;
    boost::shared_ptr<const Tesmi::TClipContent> content = node->GetContentConst();
    Tesmi::Image* image = nullptr;
    Picture kind = Picture::None;
    shown = ClipShown(clip);
    Tesmi::TesmiVector2 centre = node->GetTranslationAbsolute();
    // A moving picture: a transform of its own carrying the picture.
    if (const auto tree = boost::dynamic_pointer_cast<const Tesmi::TTransformTree>(content)) {
        centre = tree->GetTranslationAbsolute();
        content = tree->GetRenderable();
    }
    if (const auto ex = boost::dynamic_pointer_cast<const Tesmi::TImageExRenderable>(content)) {
        image = ex->GetImage();
        kind = Picture::Image;
        shown = shown && ex->IsVisible();
    } else if (const auto plain = boost::dynamic_pointer_cast<const Tesmi::TImageRenderable>(content)) {
        image = plain->GetImage();
        kind = Picture::Image;
        shown = shown && plain->IsVisible();
    } else if (const auto fader = boost::dynamic_pointer_cast<const Tesmi::TFader>(content)) {
        image = fader->GetImage();
        kind = Picture::Fader;
    }
    if (!image) return Picture::None;
    box = Centred(clip.GetPath(), centre, image->GetWidthF(), image->GetHeightF());
    return kind;
}

bool ShownPicture(const Tesmi::ClipBase& clip, ScreenBox& box) {
    bool shown = false;
    return PictureOf(clip, box, shown) == Picture::Image && shown;
}

// The scene's clips in drawing order (a clip before its children, children in order).
void DrawOrder(const Tesmi::ClipBase& clip, std::vector<const Tesmi::ClipBase*>& out) {
    out.push_back(&clip);
    if (const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip))
        for (int i = 0; i < node->GetChildCount(); ++i) DrawOrder(node->ChildAt(i), out);
}

bool Below(const Tesmi::ClipBase* clip, const Tesmi::ClipBase* ancestor) {
    for (auto parent = clip ? clip->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (parent.get() == ancestor) return true;
    return false;
}

ScreenBox ObjectBox(const Tesmi::BaseObject& object) {
    return Centred(object.GetName(), object.GetTranslationAbsolute(), float(object.mWidth), float(object.mHeight));
}

// The clip whose place in the scene's order draws the object: a table
// object's picture "<name>Picture" beside its clip, the object's clip when it
// draws itself there, or the items' container.
// The children are searched by hand: a scene's look-up of a missing path is
// logged as a miss, which the walkthroughs count.
const Tesmi::ClipBase* ChildNamed(const Tesmi::ClipBase* parent, const std::string& name) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(parent);
    const int index = node ? node->FindChildIndex(name) : -1;
    return index >= 0 ? &node->ChildAt(index) : nullptr;
}

// The clip at a dotted path from "_root", or null.
const Tesmi::ClipBase* ClipAt(const Tesmi::Scene& scene, const std::string& path) {
    const Tesmi::ClipBase* clip = scene.GetRoot().get();
    std::string::size_type start = path.find('.');
    if (path.compare(0, start, "_root") != 0) return nullptr;
    while (clip && start != std::string::npos) {
        const std::string::size_type end = path.find('.', start + 1);
        clip = ChildNamed(clip, path.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        start = end;
    }
    return clip;
}

const Tesmi::ClipBase* DrawnFrom(const Tesmi::BaseObject& object, const Tesmi::Scene& scene) {
    const Tesmi::ClipBase* parent = ClipAt(scene, object.mParentPath);
    if (const Tesmi::ClipBase* picture = ChildNamed(parent, object.GetName() + "Picture")) return picture;
    if (!object.mDrawnByContainer)
        if (const Tesmi::ClipBase* clip = ChildNamed(parent, object.GetName())) return clip;
    return ChildNamed(scene.GetRoot().get(), "Items");
}

void AddHudFaults(const ScreenBox& thing, const std::vector<ScreenBox>& hud, std::vector<std::string>& faults) {
    for (const ScreenBox& box : hud)
        if (thing.Meets(box)) faults.push_back(thing.Text() + " meets " + box.Text());
}

// A hot spot's indicator or exit arrow, a clip with "OUT" and "OVER" states:
// each picture its "OUT" state shows, with its box; false for any other clip.
template <typename Visit>
bool ForEachOutPicture(const Tesmi::Clip& node, Visit visit) {
    const int out = node.FindChildIndex("OUT");
    if (out < 0 || node.FindChildIndex("OVER") < 0) return false;
    if (const auto* state = dynamic_cast<const Tesmi::Clip*>(&node.ChildAt(out)))
        for (int i = 0; i < state->GetChildCount(); ++i) {
            ScreenBox box;
            bool shown = false;
            if (PictureOf(state->ChildAt(i), box, shown) != Picture::None) visit(box);
        }
    return true;
}

// Hot spot indicators and exit arrows: clips whose "OUT" state shows a picture.
void AddIndicatorFaults(const Tesmi::ClipBase& clip, const std::vector<ScreenBox>& hud, std::vector<std::string>& faults) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip);
    if (!node) return;
    const bool indicator = ForEachOutPicture(*node, [&](ScreenBox& box) {
        box.what = "the indicator " + node->GetPath();
        AddHudFaults(box, hud, faults);
    });
    if (indicator) return;
    for (int i = 0; i < node->GetChildCount(); ++i) AddIndicatorFaults(node->ChildAt(i), hud, faults);
}

// The round "Go" markers of the hot spots that lead to another place, where
// their pictures lie under the clip: those set up, and the places the scene
// keeps for those not set up yet (empty clips "Arrow..." of the scene's root,
// where the marker of its size stands once made).
constexpr float kGoMarkerSize = 64;
constexpr float kMinigameMarkerLength = 104;
// How far below its place an indicator starts its slide in.
constexpr float kMarkerSlide = 100;

void MarkerBoxes(const Tesmi::ClipBase& clip, std::vector<ScreenBox>& boxes, bool minigameMarkers) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip);
    if (!node) return;
    if (node->GetName().rfind("Arrow", 0) == 0 && node->GetChildCount() == 0 && !node->GetContentConst() &&
        node->GetParent() && !node->GetParent()->GetParent()) {
        boxes.push_back(Centred("the marker " + node->GetPath(), node->GetTranslationAbsolute(), kGoMarkerSize,
                                kGoMarkerSize));
        return;
    }
    // A minigame's marker not set up yet: its placeholder holds its direction.
    if (const int dir = node->FindChildIndex("Dir");
        minigameMarkers && dir >= 0 && node->GetParent() && !node->GetParent()->GetParent()) {
        const auto* holder = dynamic_cast<const Tesmi::Clip*>(&node->ChildAt(dir));
        const auto value = holder ? boost::dynamic_pointer_cast<const Tesmi::TClipVar>(holder->GetContentConst()) : nullptr;
        const bool upright = !value || value->GetInt() % 2 == 0;
        ScreenBox marker = Centred("the marker " + node->GetPath(), node->GetTranslationAbsolute(),
                                   upright ? kGoMarkerSize : kMinigameMarkerLength,
                                   upright ? kMinigameMarkerLength : kGoMarkerSize);
        marker.bottom += kMarkerSlide;
        boxes.push_back(marker);
        return;
    }
    const bool indicator = ForEachOutPicture(*node, [&](const ScreenBox& box) {
        // A marker as large as a "Go" one or a minigame's "?" one (upright or
        // lying), whatever its sway makes of it now.
        for (const auto& [width, height] : {std::pair<float, float>{kGoMarkerSize, kGoMarkerSize},
                                            {kGoMarkerSize, kMinigameMarkerLength},
                                            {kMinigameMarkerLength, kGoMarkerSize}})
            if ((minigameMarkers || width == height) && std::abs(box.right - box.left - width) < 8 && std::abs(box.bottom - box.top - height) < 8) {
                ScreenBox marker = Centred("the marker " + node->GetPath(),
                                           {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, width, height);
                // A minigame's marker is read over its whole way in: it slides up from below its place.
                if (width != height) marker.bottom += kMarkerSlide;
                boxes.push_back(marker);
                return;
            }
    });
    if (indicator) return;
    for (int i = 0; i < node->GetChildCount(); ++i) MarkerBoxes(node->ChildAt(i), boxes, minigameMarkers);
}

// Whether the clip is a picture of a hot spot's indicator or an exit's
// arrow (under its "OUT" or "OVER" state).
bool InMarker(const Tesmi::ClipBase& clip) {
    const auto state = clip.GetParent();
    const auto* holder = state ? dynamic_cast<const Tesmi::Clip*>(state->GetParent().get()) : nullptr;
    return holder && (state->GetName() == "OUT" || state->GetName() == "OVER") && holder->FindChildIndex("OUT") >= 0 &&
           holder->FindChildIndex("OVER") >= 0;
}

// The box round the words a picture writes, where it lies: its file's pure
// white or black pixels where it is opaque (the placeholder's letters), read
// once per file; false for a picture without words or whose file is not read.
bool WordsOf(const Tesmi::ClipBase& clip, const ScreenBox& place, ScreenBox& words) {
    const auto* node = dynamic_cast<const Tesmi::Clip*>(&clip);
    boost::shared_ptr<const Tesmi::TClipContent> content = node ? node->GetContentConst() : nullptr;
    if (const auto tree = boost::dynamic_pointer_cast<const Tesmi::TTransformTree>(content)) content = tree->GetRenderable();
    const Tesmi::Image* image = nullptr;
    if (const auto ex = boost::dynamic_pointer_cast<const Tesmi::TImageExRenderable>(content)) image = ex->GetImage();
    else if (const auto plain = boost::dynamic_pointer_cast<const Tesmi::TImageRenderable>(content)) image = plain->GetImage();
    else if (const auto fader = boost::dynamic_pointer_cast<const Tesmi::TFader>(content)) image = fader->GetImage();
    if (!image || image->GetResourcePath().empty()) return false;
    struct Ink {
        bool found = false;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    static std::map<std::string, Ink> inks;
    const std::string path = image->GetResourcePath();
    auto known = inks.find(path);
    if (known == inks.end()) {
        Ink ink;
        const auto decoded = Tesmi::ImageLib::LoadImageByExtension(DemoDataPath(path), false);
        if (decoded) {
            int left = decoded->mWidth, top = decoded->mHeight, right = -1, bottom = -1;
            for (int y = 0; y < decoded->mHeight; ++y)
                for (int x = 0; x < decoded->mWidth; ++x) {
                    const std::uint32_t p = decoded->mBits[static_cast<std::size_t>(y) * decoded->mWidth + x];
                    if ((p >> 24) != 0xFF || ((p & 0xFFFFFFu) != 0xFFFFFFu && (p & 0xFFFFFFu) != 0)) continue;
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                }
            ink = {right >= left, left, top, right + 1, bottom + 1};
        }
        known = inks.emplace(path, ink).first;
    }
    const Ink& ink = known->second;
    if (!ink.found) return false;
    words = {"the words of " + clip.GetPath(), place.left + float(ink.left), place.top + float(ink.top),
             place.left + float(ink.right), place.top + float(ink.bottom)};
    return true;
}

}  // namespace

std::vector<std::string> MarkersOnWords(const Tesmi::TakeUseGamesBase::sSubGame& sub, bool minigameMarkers) {
    std::vector<std::string> faults;
    if (!sub.mScene || !sub.mScene->GetRoot()) return faults;
    std::vector<ScreenBox> markers;
    MarkerBoxes(*sub.mScene->GetRoot(), markers, minigameMarkers);
    if (minigameMarkers && std::none_of(markers.begin(), markers.end(), [](const ScreenBox& box) {
            return box.right - box.left != box.bottom - box.top;
        }))
        faults.push_back("no minigame marker to read");
    // Every picture of the scene that writes words, shown now or later: an
    // object's, a thing's the scene shows, a state's; a marker's own
    // pictures and the scene's ground aside.
    std::vector<const Tesmi::ClipBase*> order;
    DrawOrder(*sub.mScene->GetRoot(), order);
    for (const Tesmi::ClipBase* picture : order) {
        ScreenBox box;
        bool shown = false;
        if (PictureOf(*picture, box, shown) == Picture::None || InMarker(*picture) ||
            (box.right - box.left >= kGameWidth && box.bottom - box.top >= kGameHeight))
            continue;
        ScreenBox words;
        if (!WordsOf(*picture, box, words)) continue;
        for (const ScreenBox& marker : markers)
            if (marker.Meets(words)) faults.push_back(marker.Text() + " lies on " + words.Text());
    }
    return faults;
}

std::vector<ScreenBox> ShownGoMarkers(const Tesmi::TakeUseGamesBase::sSubGame& sub) {
    std::vector<ScreenBox> markers;
    const auto* root = sub.mScene ? dynamic_cast<const Tesmi::Clip*>(sub.mScene->GetRoot().get()) : nullptr;
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto* node = dynamic_cast<const Tesmi::Clip*>(&root->ChildAt(i));
        if (!node || !ClipShown(*node)) continue;
        ForEachOutPicture(*node, [&](ScreenBox box) {
            if (std::abs(box.right - box.left - kGoMarkerSize) >= 8 || std::abs(box.bottom - box.top - kGoMarkerSize) >= 8)
                return;
            box.what = "the marker " + node->GetPath();
            markers.push_back(box);
        });
    }
    return markers;
}

std::string ScreenBox::Text() const {
    std::ostringstream out;
    out << what << " (" << left << ", " << top << ")-(" << right << ", " << bottom << ")";
    return out.str();
}

std::vector<ScreenBox> HudBoxes(Tesmi::TMenuWidget& hud, const Tesmi::Inventory* bar) {
    std::vector<ScreenBox> boxes;
    // The cells from the bar's top, each item's picture centred in its cell.
    if (bar) {
        const Tesmi::TesmiVector2 first = bar->CellCentre(0), last = bar->CellCentre(Tesmi::Inventory::kStackCount - 1);
        boxes.push_back({"the item bar's cells", first.x - bar->mSlotWidth / 2, bar->mPosition.y,
                         last.x + bar->mSlotWidth / 2, first.y + kItemIconSize / 2});
    }
    using Id = Tesmi::TMenuWidget::ButtonId;
    for (Id id : {Id::kNotebookButton, Id::kTrophyButton, Id::kHintButton, Id::kQuestionButton, Id::kMenuButton}) {
        const auto& button = hud.GetButton(id);
        if (!button) continue;
        const Tesmi::TPoint<int> at = button->GetAbsolutePosition();
        boxes.push_back({std::string("the HUD's button ") + Tesmi::TMenuWidget::kButtonClips[id], float(at.mX),
                         float(at.mY), float(at.mX + button->mWidth), float(at.mY + button->mHeight)});
    }
    const boost::shared_ptr<Tesmi::Scene> scene = hud.GetScene();
    if (!scene) return boxes;
    // The plate, the gears and the bar, whether they show now or later.
    for (const char* path : {"_root.HintText.Picture", "_root.Wheel1_1.Picture", "_root.Wheel1_2.Picture", "_root.E"}) {
        ScreenBox box;
        bool shown = false;
        if (const auto clip = scene->FindClip(path); clip && PictureOf(*clip, box, shown) != Picture::None) {
            box.what = std::string("the HUD's ") + path;
            boxes.push_back(box);
        }
    }
    return boxes;
}

std::vector<std::string> ObjectFaults(const Tesmi::BaseObject& object, const Tesmi::Scene& scene,
                                      const std::vector<ScreenBox>& hud) {
    std::vector<std::string> faults;
    if (!object.GetButton() || !scene.GetRoot()) return faults;
    const ScreenBox thing = ObjectBox(object);
    AddHudFaults(thing, hud, faults);

    std::vector<const Tesmi::ClipBase*> order;
    DrawOrder(*scene.GetRoot(), order);
    const bool item = dynamic_cast<const Tesmi::Item*>(&object) != nullptr;
    // An object that is not an item shows through some picture where it lies.
    if (!item && object.mVisible && object.mActive && object.mEnabled) {
        const float x = (thing.left + thing.right) / 2, y = (thing.top + thing.bottom) / 2;
        const bool drawn = std::any_of(order.begin(), order.end(), [&](const Tesmi::ClipBase* clip) {
            ScreenBox box;
            bool shown = false;
            if (PictureOf(*clip, box, shown) == Picture::None || !shown || !box.HoldsPoint(x, y)) return false;
            // A picture over the whole game area is the scene's ground.
            return !(box.left <= 0 && box.top <= 0 && box.right >= kGameWidth && box.bottom >= kGameHeight);
        });
        if (!drawn) faults.push_back(thing.Text() + " is not drawn: no picture shows where it lies");
    }
    // Nothing drawn after it covers it whole.
    const Tesmi::ClipBase* from = DrawnFrom(object, scene);
    ScreenBox own;
    if (!from || (from->GetName() != "Items" && !ShownPicture(*from, own))) return faults;
    // The pictures the object's own clip holds show the object in its states.
    const Tesmi::ClipBase* ownClip = ChildNamed(ClipAt(scene, object.mParentPath), object.GetName());
    const auto at = std::find(order.begin(), order.end(), from);
    for (auto later = at == order.end() ? order.end() : at + 1; later != order.end(); ++later) {
        ScreenBox cover;
        if (Below(*later, from) || (ownClip && (*later == ownClip || Below(*later, ownClip))) ||
            !ShownPicture(**later, cover))
            continue;
        if (cover.Holds(thing)) {
            faults.push_back(thing.Text() + " is drawn under " + cover.Text());
            break;
        }
    }
    return faults;
}

std::vector<std::string> SubSceneFaults(const Tesmi::TakeUseGamesBase::sSubGame& sub, const std::vector<ScreenBox>& hud) {
    std::vector<std::string> faults;
    if (!sub.mScene || !sub.mScene->GetRoot() || !sub.mScene->IsLoaded()) {
        faults.push_back("its scene is not loaded");
        return faults;
    }
    std::vector<const Tesmi::BaseObject*> objects;
    for (const auto& object : sub.mObjects) objects.push_back(object.get());
    for (const auto& slot : sub.mItemSlots) objects.push_back(slot.get());
    if (sub.mContainer)
        for (const auto& object : sub.mContainer->GetObjects()) objects.push_back(object.get());
    std::vector<const Tesmi::BaseObject*> seen;
    for (const Tesmi::BaseObject* object : objects) {
        if (!object || std::find(seen.begin(), seen.end(), object) != seen.end()) continue;
        seen.push_back(object);
        for (std::string& fault : ObjectFaults(*object, *sub.mScene, hud)) faults.push_back(std::move(fault));
    }
    AddIndicatorFaults(*sub.mScene->GetRoot(), hud, faults);
    return faults;
}

std::vector<std::uint32_t> RegionPixels(GameHarness& g, const ScreenBox& box) {
    float left = box.left, top = box.top, right = box.right, bottom = box.bottom;
    g.GameToWindow(left, top);
    g.GameToWindow(right, bottom);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
    std::vector<std::uint32_t> pixels;
    for (int y = std::max(0, int(top)); y < std::min(height, int(bottom)); ++y)
        for (int x = std::max(0, int(left)); x < std::min(width, int(right)); ++x)
            pixels.push_back(frame[static_cast<std::size_t>(y) * width + x]);
    return pixels;
}

double ChangedShare(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    if (before.empty() || before.size() != after.size()) return 0;
    // A channel has to move by more than a rounding step for the pixel to count.
    const auto differs = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return true;
        return false;
    };
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += differs(before[i], after[i]) ? 1 : 0;
    return double(changed) / double(before.size());
}

std::vector<std::string> ClickTargetFaults(const GameHarness& g, const Tesmi::Widget& target) {
    auto* screen = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen());
    auto* hud = screen ? dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get()) : nullptr;
    if (!hud) return {};
    const Tesmi::BaseObject* object = nullptr;
    for (int i = 0; i < Tesmi::kBaseObjectTableSize && !object; ++i)
        if (const Tesmi::BaseObject* candidate = Tesmi::GetBaseObject(i))
            if (candidate->GetButton().get() == &target) object = candidate;
    if (!object) return {};
    for (const Tesmi::TakeUseGamesBase::sSubGame* sub : screen->GetSubGames()) {
        if (!sub || !sub->mScene) continue;
        const auto same = [&](const auto& held) { return held.get() == object; };
        const bool lies = std::any_of(sub->mObjects.begin(), sub->mObjects.end(), same) ||
                          std::any_of(sub->mItemSlots.begin(), sub->mItemSlots.end(), same) ||
                          (sub->mContainer && std::any_of(sub->mContainer->GetObjects().begin(),
                                                          sub->mContainer->GetObjects().end(), same));
        if (lies) return ObjectFaults(*object, *sub->mScene, HudBoxes(*hud, screen->GetInventory().get()));
    }
    return {};
}

std::vector<ScreenBox> MinigameHudBoxes(Tesmi::TMenuWidget& hud) {
    std::vector<ScreenBox> boxes = HudBoxes(hud);
    // The Leave button, and the Skip/Finish button where it stands once risen
    // (it waits below the screen until then): its clip rises by this much.
    constexpr float kEndButtonRise = 360;
    if (const auto& exit = hud.GetButton(Tesmi::TMenuWidget::kMinigameExitButton)) {
        const Tesmi::TPoint<int> at = exit->GetAbsolutePosition();
        boxes.push_back({"the HUD's Leave button", float(at.mX), float(at.mY), float(at.mX + exit->mWidth),
                         float(at.mY + exit->mHeight)});
    }
    // The button lies centred on its clip, which rises inside a holder
    // clip: where it stands risen is the clip's place less what it has risen.
    const boost::shared_ptr<Tesmi::Scene> hudScene = hud.GetScene();
    const auto& end = hud.GetButton(Tesmi::TMenuWidget::kMinigameEndButton);
    const auto rising = hudScene && end ? hudScene->FindClip("_root.MinigameEndButt.ButtonClip") : nullptr;
    const auto button = rising ? hudScene->FindClip(Tesmi::TMenuWidget::kButtonClips[Tesmi::TMenuWidget::kMinigameEndButton])
                               : nullptr;
    if (button) {
        Tesmi::TesmiVector2 centre = button->GetTranslationAbsolute();
        centre.y += -kEndButtonRise - rising->GetTranslation().y;
        boxes.push_back(Centred("the HUD's Skip/Finish button", centre, float(end->mWidth), float(end->mHeight)));
    }
    return boxes;
}

std::vector<std::string> MinigameHudFaults(const GameHarness& g) {
    Tesmi::GamesBase* screen = g.TopScreen();
    auto* hud = screen ? dynamic_cast<Tesmi::TMenuWidget*>(screen->GetHud().get()) : nullptr;
    if (!hud) return {"no HUD on the minigame"};
    const std::vector<ScreenBox> boxes = MinigameHudBoxes(*hud);
    std::vector<std::string> faults;
    for (int i = 0; i < Tesmi::kBaseObjectTableSize; ++i) {
        const Tesmi::BaseObject* object = Tesmi::GetBaseObject(i);
        if (!object || object->mGame != screen || !object->GetButton()) continue;
        if (!object->mVisible || !object->mActive || !object->mEnabled) continue;
        AddHudFaults(ObjectBox(*object), boxes, faults);
    }
    return faults;
}

}  // namespace TestSupport
