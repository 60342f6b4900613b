// Turns a chapter table into content rows: the clip tree from dotted paths,
// description structs, a labelled picture per visible row, resource sections
// per group with atlas lists of the item icons, string tables and music sets.
#include "ChapterTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace Placeholders {
namespace {

// Puts the element's kind last, as ClipRow expects, and leaves attributes and children empty
// unless given. The attributes are ready-made text such as visible="0", written by the callers
// with their own quotes.
ClipRow Element(const std::string& element, const std::string& name, float x, float y, std::string attributes = "",
                std::vector<ClipRow> children = {}) {
    return {ClipKind::Element, name, x, y, std::move(attributes), std::move(children), element};
}

// "wallRuins" -> "WALLRUINS", "A_HO" -> "A_HO"; anything but letters and digits becomes "_".
std::string Upper(const std::string& name) {
    // Different names can come out alike: "a-b" and "a.b" both give "A_B". Where the result makes
    // a resource or text id, the second one is then refused as a repeat.
    std::string out;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold.
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(c)) : '_';
    return out;
}

// A colour pair of its own for every picture, picked from its id.
std::pair<std::uint32_t, std::uint32_t> Colours(const std::string& id) {
    // The 32-bit FNV-1a hash, so an id gets the same colours on every run and no table of colours
    // has to be kept.
    std::uint32_t hash = 2166136261u;
    for (char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each colour byte is cut to at most 0x7F and raised by 0x60, so it lies between 0x60 and 0xDF
    // and no sum carries into the next byte.
    const std::uint32_t light = 0xFF000000u | ((hash & 0x7F7F7Fu) + 0x606060u);
    // Half of the light colour. Clearing the lowest bit of each byte first keeps the shift from
    // pushing it into the byte below: 0xDF becomes 0xDE and then 0x6F.
    const std::uint32_t dark = 0xFF000000u | ((light & 0xFEFEFEu) >> 1);
    return {light, dark};
}

// The dotted path without its leading "_root", split at the dots.
std::vector<std::string> Steps(const std::string& path) {
    // "_root.Mask.Eye" gives Mask and Eye; "_root" and an empty path give no steps, which the
    // callers take as the scene's top level.
    std::vector<std::string> steps;
    if (path.empty()) return steps;
    std::string::size_type start = 0;
    // The bound includes the end of the path, so a path ending in a dot yields one last empty
    // step. AddClip refuses a clip with such a name.
    while (start <= path.size()) {
        const std::string::size_type dot = std::min(path.find('.', start), path.size());
        steps.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    if (!steps.empty() && steps.front() == "_root") steps.erase(steps.begin());
    return steps;
}

// Builds one chapter table's content, checking its names as it goes.
class Builder {
public:
    // Keeps a reference to the table, which must therefore outlive the builder. At least one group
    // is required because the first serves as the default for scenes and as the home of all
    // sounds.
    explicit Builder(const ChapterTable& table) : mTable(table) {
        if (table.key.empty() || table.resourceList.empty() || table.groups.empty())
            Fail("needs a key, a resource list and a group");
        for (const ChapterGroup& group : table.groups) {
            if (group.name.empty()) Fail("has a group without a name");
            mGroupOrder.push_back(group.name);
        }
    }

    // The order is needed. Scenes come first, as their items decide whether AddSounds adds the
    // item sounds; sounds precede music, which looks for its files among them; the resource list
    // comes last, when every step has added its rows. The results are moved out, so a builder can
    // be used once.
    ContentSet Build() {
        for (const ChapterScene& scene : mTable.scenes) AddScene(scene);
        AddSounds();
        AddMajorHint();
        AddMusic();
        AddResourcesAndAtlases();
        for (auto& table : mTables) mSet.stringTables.push_back(std::move(table));
        return std::move(mSet);
    }

private:
    // Every broken rule ends here with an exception that names the table, as in: the chapter table
    // "K" repeats the resource id X. Nothing half built is handed back.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("the chapter table \"" + mTable.key + "\" " + what);
    }

    std::string Folder() const { return "chapter" + mTable.key; }

    // Ids are unique across all groups and kinds of one table. Rows keep the order in which they
    // were added to their group.
    void AddResource(const std::string& group, ResourceKind kind, const std::string& id, const std::string& path) {
        if (!mIds.insert(id).second) Fail("repeats the resource id " + id);
        mResources[group].push_back({kind, id, path, ""});
    }

    // A labelled picture under the group; answers its id.
    std::string Picture(const std::string& group, const std::string& id, const std::string& file, int width,
                        int height, Fill fill, const std::string& label, std::uint32_t colour = 0) {
        const std::string path = "images/" + Folder() + "/" + file + ".png";
        // A colour of 0 means that none was given and the id picks the pair; otherwise the given
        // colour is paired with its half.
        const auto colours = colour ? std::make_pair(colour, 0xFF000000u | ((colour & 0xFEFEFEu) >> 1)) : Colours(id);
        // The new picture is the last in the list when this method returns; AddItem relies on that
        // to mark the icon it has just made.
        mSet.images.push_back({path, width, height, fill, colours.first, colours.second, label});
        AddResource(group, ResourceKind::Image, id, path);
        return id;
    }

    void AddText(const ChapterScene& scene, const std::string& id, const std::string& text) {
        // The check joins string table and id, so two scenes may use one text id if their string
        // tables differ.
        if (!mTextIds.insert(scene.stringTable + "/" + id).second) Fail("repeats the text id " + id);
        auto table = std::find_if(mTables.begin(), mTables.end(),
                                  [&](const StringTableFile& file) { return file.path == scene.stringTable; });
        // Adding a table can move the vector's storage, so the iterator is taken anew. Scenes that
        // name the same string table share one file.
        if (table == mTables.end()) {
            mTables.push_back({scene.stringTable, {}});
            table = mTables.end() - 1;
        }
        table->rows.push_back({id, text});
    }

    // The clip at the dotted path, made (as a plain clip at 0, 0) with every
    // missing step on the way.
    ClipRow& At(std::vector<ClipRow>& root, const std::vector<std::string>& steps) {
        std::vector<ClipRow>* level = &root;
        ClipRow* found = nullptr;
        for (const std::string& step : steps) {
            auto it = std::find_if(level->begin(), level->end(), [&](const ClipRow& row) { return row.name == step; });
            // The added clip has no attributes and lies at 0, 0, which is the mark by which
            // PlaceObjectClip later knows a clip made just as a step. Adding it can move its
            // siblings, so references to clips on this level must not be kept across a call.
            if (it == level->end()) {
                level->push_back(Element("clip", step, 0, 0));
                it = level->end() - 1;
            }
            found = &*it;
            level = &found->children;
        }
        // There must be at least one step, or there is no clip to return. The callers handle the
        // scene's top level before they call.
        return *found;
    }

    // Adds `row` under the parent path; a name already there is an error.
    void Place(SceneFile& file, const std::string& parent, ClipRow row) {
        // Names have to be unique among siblings because paths are resolved by name: with two
        // alike, At would reach just the first.
        const std::vector<std::string> steps = Steps(parent);
        std::vector<ClipRow>& level = steps.empty() ? file.clips : At(file.clips, steps).children;
        for (const ClipRow& sibling : level)
            if (sibling.name == row.name) Fail("repeats the clip " + parent + "." + row.name + " in " + file.path);
        level.push_back(std::move(row));
    }

    // Adds `row` under the parent path just before the sibling `under` when
    // rows under that path made it already (a mask's sockets), so that what
    // they hold is drawn over the picture; at the end otherwise.
    void PlaceUnder(SceneFile& file, const std::string& parent, const std::string& under, ClipRow row) {
        const std::vector<std::string> steps = Steps(parent);
        std::vector<ClipRow>& level = steps.empty() ? file.clips : At(file.clips, steps).children;
        const auto it = std::find_if(level.begin(), level.end(), [&](const ClipRow& r) { return r.name == under; });
        // With no such sibling the order doesn't matter, and Place does the check for repeats
        // itself.
        if (it == level.end()) return Place(file, parent, std::move(row));
        for (const ClipRow& sibling : level)
            if (sibling.name == row.name) Fail("repeats the clip " + parent + "." + row.name + " in " + file.path);
        level.insert(it, std::move(row));
    }

    // An object's clip; a plain clip that rows under the object's path made
    // first (its socket pictures, say) becomes the object's clip and keeps them.
    void PlaceObjectClip(SceneFile& file, const std::string& parent, ClipRow row) {
        // Called for an object's own clip, after the clips of the table are in the tree. Without
        // this step, a clip path that runs through the object's name would make the object a
        // repeat and stop the build.
        const std::vector<std::string> steps = Steps(parent);
        std::vector<ClipRow>& level = steps.empty() ? file.clips : At(file.clips, steps).children;
        for (ClipRow& sibling : level)
            if (sibling.name == row.name && sibling.element == "clip" && sibling.attributes.empty() &&
                sibling.x == 0 && sibling.y == 0) {
                // Only the position changes. The children keep their numbers, which now count from
                // the object's place instead of from the parent's origin.
                sibling.x = row.x;
                sibling.y = row.y;
                return;
            }
        Place(file, parent, std::move(row));
    }

    // Begins with a space because it is appended to other attributes. Where visibility is the sole
    // attribute, the callers write it out without one.
    static std::string Visibility(bool shown) { return shown ? "" : " visible=\"0\""; }

    // Turns one table row into a clip and, depending on its kind, a picture or a particle file
    // with its resource. Rows must come in drawing order, as each is added after its siblings.
    void AddClip(const ChapterScene& scene, SceneFile& file, const std::string& group, const ChapterClip& clip) {
        std::vector<std::string> steps = Steps(clip.path);
        if (steps.empty() || steps.back().empty()) Fail("has a clip without a name in " + file.path);
        const std::string name = steps.back();
        // Cuts off the name and, if there is one, the dot before it: "_root.GateImg" has 13
        // characters, less 7 and 1 leaves "_root". A path that is just a name leaves an empty
        // parent, the top level.
        const std::string parent = clip.path.substr(0, clip.path.size() - name.size() - (clip.path.size() > name.size()));
        // Built from the last step alone, so two pictures named Eye under different parents of one
        // scene would get the same id and be refused. UniqueName gives such clips distinct names
        // for the build.
        const std::string id = scene.key + "_" + Upper(name);
        const std::string hidden = Visibility(clip.shown);
        // The clip's own picture, lettered with `label`, as a Path attribute.
        const auto ownPicture = [&](const std::string& label, Fill fill = Fill::Ellipse) {
            return "Path=\"" + Picture(group, "IMAGE_" + id, scene.key + "_" + name, clip.width, clip.height, fill, label) +
                   "\"";
        };
        const bool worded = clip.kind == ChapterElement::Image || clip.kind == ChapterElement::State ||
                            clip.kind == ChapterElement::FadeOut;
        // Checked before anything is made. Lit and Fader clips may stay without words, and then
        // their picture has no caption.
        if (worded && clip.label.empty()) Fail("gives the picture " + clip.path + " in " + file.path + " no words");
        const std::string& labelled = clip.label;
        switch (clip.kind) {
        case ChapterElement::Clip:
            Place(file, parent, Element("clip", name, clip.x, clip.y, clip.shown ? "" : "visible=\"0\""));
            break;
        case ChapterElement::Image:
            Place(file, parent,
                  Element("ImageEx", name, clip.x, clip.y,
                          ownPicture(labelled, clip.opaque ? Fill::Frame : Fill::Ellipse) + hidden));
            break;
        case ChapterElement::State:
            // Runs once when started and stays at full strength; a close and
            // Continue bring it back as it stands.
            Place(file, parent,
                  Element("InfFader", name, clip.x, clip.y,
                          ownPicture(labelled, Fill::Frame) + " fFadeInTime=\"0.4\" Looping=\"0\"" + hidden));
            break;
        // Unlike a State, it also has a time for fading out. Looping is off, so it doesn't pulse.
        case ChapterElement::Lit:
            Place(file, parent,
                  Element("InfFader", name, clip.x, clip.y,
                          ownPicture(clip.label) + " fFadeInTime=\"0.6\" fFadeOutTime=\"0.6\" Looping=\"0\"" + hidden));
            break;
        // The one fading kind that leaves Looping unset, with a lowest strength of 0.3.
        case ChapterElement::Fader:
            Place(file, parent,
                  Element("InfFader", name, clip.x, clip.y,
                          ownPicture(clip.label) + " fFadeInTime=\"2\" fFadeOutTime=\"2\" fMinFade=\"0.3\"" + hidden));
            break;
        case ChapterElement::FadeOut:
            // Shown and hidden as a picture is; paused at full strength until started.
            Place(file, parent,
                  Element("InfFader", name, clip.x, clip.y,
                          ownPicture(labelled) + " bFadeInFirst=\"0\" Looping=\"0\" Paused=\"1\" fFadeOutTime=\"1.5\"" +
                              hidden));
            break;
        case ChapterElement::Particle: {
            const std::string path = "particles/" + Folder() + "/" + scene.key + "_" + name + ".xml";
            // Colours come from the clip's id, and the second one has its top byte cleared.
            const auto colours = Colours(id);
            mSet.particles.push_back({path, "../Spark.png", 40, -1.0f, 0.4f, 0.9f, 0.0f, 1.2f, 30.0f, 80.0f, 0.6f,
                                      0.2f, colours.first, colours.second & 0x00FFFFFFu, true});
            AddResource(group, ResourceKind::Particle, "PARTICLE_" + id, path);
            Place(file, parent, Element("particle", name, clip.x, clip.y, "Path=\"PARTICLE_" + id + "\"" + hidden));
            break;
        }
        case ChapterElement::Bezier: {
            // The points are numbered from 0: a first point of 300, 600 becomes PX0="300"
            // PY0="600". The count is written from the list itself, so the two agree even when it
            // is empty. The row's width and height are not used.
            std::string points = "PointsCount=\"" + std::to_string(clip.points.size()) + "\" fTime=\"1\"";
            for (std::size_t n = 0; n < clip.points.size(); ++n)
                points += " PX" + std::to_string(n) + "=\"" + std::to_string(clip.points[n].first) + "\" PY" +
                          std::to_string(n) + "=\"" + std::to_string(clip.points[n].second) + "\"";
            Place(file, parent, Element("BezierPath", name, clip.x, clip.y, points + hidden));
            break;
        }
        }
    }

    // Makes the row that ties an object, slot or exit to its size and texts. The text ids come
    // from the name, so these names must differ within a scene even after Upper.
    StructRow Description(const ChapterScene& scene, const std::string& definition, const std::string& name,
                          const std::string& context, int width, int height, bool clickSound) {
        const std::string key = scene.key + "_" + Upper(name);
        if (context.empty()) Fail("gives " + name + " in " + scene.path + " no words");
        // One label gives two texts: "A doormat" is the context as it stands, and "A doormat."
        // with a full stop is the hint.
        AddText(scene, key + "_CONTEXT", context);
        AddText(scene, key + "_HINT", context + ".");
        StructRow row{definition,
                      {{"Hint", "L#" + key + "_HINT"},
                       {"Context", "L#" + key + "_CONTEXT"},
                       {"Width", std::to_string(width)},
                       {"Height", std::to_string(height)}}};
        if (clickSound) row.values.push_back({"ClickSound", "SND_COMMON_CLICK"});
        return row;
    }

    void AddStruct(SceneFile& file, StructRow row) {
        // Descriptions are looked up by name, so a scene may hold one of each. Items that share a
        // definition avoid this check, because AddItem returns early for them.
        for (const StructRow& other : file.structs)
            if (other.name == row.name) Fail("repeats the description " + row.name + " in " + file.path);
        file.structs.push_back(std::move(row));
    }

    // A hover state of an exit or indicator: a clip holding its picture.
    static ClipRow HoverState(const char* name, const std::string& picture, bool shown) {
        return Element("clip", name, 0, 0, shown ? "" : "visible=\"0\"",
                       {Element("ImageEx", "Picture", 0, 0, "Path=\"" + picture + "\"")});
    }

    // The chapter's picture shared by all its scenes (made once).
    std::string SharedPicture(const std::string& group, const std::string& name, int width, int height, Fill fill,
                              const std::string& label) {
        // The id carries the table's key, not the scene's, so every scene of the chapter gets the
        // same one. The picture goes into the group that asks first; later calls with another
        // group just receive the id.
        const std::string id = "IMAGE_" + Upper(mTable.key) + "_" + Upper(name);
        if (mIds.count(id) == 0) Picture(group, id, name, width, height, fill, label);
        return id;
    }

    // Where a clip at the dotted path lies in the scene: the sum of the
    // places of the clips on the way ("_root" itself at 0, 0).
    std::pair<float, float> Offset(const SceneFile& file, const std::string& path) const {
        float x = 0, y = 0;
        const std::vector<ClipRow>* level = &file.clips;
        for (const std::string& step : Steps(path)) {
            const auto it = std::find_if(level->begin(), level->end(), [&](const ClipRow& row) { return row.name == step; });
            // A missing step ends the walk with the sum so far. Nothing is added to the tree,
            // unlike in At.
            if (it == level->end()) break;
            x += it->x;
            y += it->y;
            level = &it->children;
        }
        return {x, y};
    }

    // The words the scene's pictures write in their middle, shown now or
    // later: an object's picture, and a picture, state or fade-out the table
    // labels. A line of words is as wide as its picture less a margin of two
    // pixels either side, at most, and reaches a fifth of its height either
    // side of its centre.
    struct Words {
        float x, y, halfWidth, halfHeight;
    };

    // Reads parent places from the tree, so clips and objects have to be placed before. Hidden
    // pictures count as well, since they may show later.
    std::vector<Words> PicturesWords(const SceneFile& file, const ChapterScene& scene) const {
        std::vector<Words> words;
        const auto add = [&](const std::string& parent, int x, int y, int width, int height) {
            const auto [parentX, parentY] = Offset(file, parent);
            words.push_back({parentX + static_cast<float>(x), parentY + static_cast<float>(y),
                             std::max(12.0f, static_cast<float>(width) / 2 - 2),
                             std::max(12.0f, 0.2f * static_cast<float>(height))});
        };
        for (const ChapterObject& object : scene.objects)
            if (object.picture) add(object.parent, object.x, object.y, object.width, object.height);
        for (const ChapterClip& clip : scene.clips) {
            const bool worded = clip.kind == ChapterElement::Image || clip.kind == ChapterElement::State ||
                                clip.kind == ChapterElement::FadeOut;
            if (!worded || clip.label.empty()) continue;
            const std::vector<std::string> steps = Steps(clip.path);
            const std::string parent =
                clip.path.substr(0, clip.path.size() - steps.back().size() - (clip.path.size() > steps.back().size()));
            add(parent, clip.x, clip.y, clip.width, clip.height);
        }
        return words;
    }

    // A hot spot's round "Go" marker (64 x 64) stands clear of the words the
    // scene's pictures write: above them, or below where above would reach
    // the HUD's top row. Minigame markers stand where the table puts them.
    ChapterHotSpot ClearOfWords(const SceneFile& file, const ChapterScene& scene, ChapterHotSpot spot) const {
        if (spot.kind == "Minigame") return spot;
        constexpr float kHalf = 32, kGap = 2, kHudRow = 100;
        const std::vector<Words> words = PicturesWords(file, scene);
        // A marker moved off one line of words can land on another, so the words are checked again
        // until a pass moves nothing. Six passes at most keep it from going back and forth for
        // good between two of them.
        for (int pass = 0; pass < 6; ++pass) {
            bool moved = false;
            for (const Words& at : words) {
                // Far enough on one axis is enough to be clear, and just touching counts as clear.
                if (std::abs(static_cast<float>(spot.x) - at.x) >= at.halfWidth + kHalf ||
                    std::abs(static_cast<float>(spot.y) - at.y) >= at.halfHeight + kHalf)
                    continue;
                // Rounded up the screen here and down the screen in the other case, so the gap
                // doesn't shrink below its 2 points. For the door in K1 at y 290 this is 290 - 30
                // - 32 - 2 = 226, whose top edge at 194 is below the row at 100, so the marker
                // stays above the words.
                const float above = std::floor(at.y - at.halfHeight - kHalf - kGap);
                spot.y = static_cast<int>(above - kHalf >= kHudRow ? above : std::ceil(at.y + at.halfHeight + kHalf + kGap));
                moved = true;
            }
            if (!moved) break;
        }
        return spot;
    }

    // A marker moved off the words still takes a click wherever it is drawn:
    // the object that stands where the hot spot was put (the exit it leads
    // through) gets a click area reaching over the marker as well. Its
    // picture stays where it is.
    void ClickAreaUnderMarker(SceneFile& file, const ChapterScene& scene, const ChapterHotSpot& put,
                              const ChapterHotSpot& placed) {
        constexpr int kHalf = 32;
        for (const ChapterObject& object : scene.objects) {
            const auto [parentX, parentY] = Offset(file, object.parent);
            // An exact match is needed, which works because tables give whole numbers. An object
            // even one point away keeps its old click area.
            if (parentX + static_cast<float>(object.x) != static_cast<float>(put.x) ||
                parentY + static_cast<float>(object.y) != static_cast<float>(put.y))
                continue;
            // The new area is the smallest box around both the object and the marker. For the
            // secret door in K1, 90 x 150 at 310, 290 with the marker at y 226, it runs from 265
            // to 355 and from 194 to 365.
            const int left = std::min(put.x - object.width / 2, placed.x - kHalf);
            const int right = std::max(put.x + object.width - object.width / 2, placed.x + kHalf);
            const int top = std::min(put.y - object.height / 2, placed.y - kHalf);
            const int bottom = std::max(put.y + object.height - object.height / 2, placed.y + kHalf);
            // An even size, so that the centre lies on a whole point.
            const int width = (right - left + 1) / 2 * 2, height = (bottom - top + 1) / 2 * 2;
            // That box is 171 high, which rounds up to 172, so the clip moves to y 194 + 86 = 280.
            // The object's picture is a sibling of this clip and is not moved along.
            ClipRow& clip = At(file.clips, Steps(object.parent + "." + object.name));
            clip.x = static_cast<float>(left + width / 2) - parentX;
            clip.y = static_cast<float>(top + height / 2) - parentY;
            // The size lives in the description, not in the clip. Both have to change together, or
            // the area would be centred in one place and sized for another.
            for (StructRow& row : file.structs)
                if (row.name == object.definition)
                    for (VariableRow& value : row.values) {
                        if (value.name == "Width") value.value = std::to_string(width);
                        if (value.name == "Height") value.value = std::to_string(height);
                    }
        }
    }

    // Adds the marker's clip to the scene and, for the first marker of its look, the indicator it
    // uses to the scene's library. The spot must already have its final place.
    void AddHotSpot(SceneFile& file, const std::string& group, const ChapterHotSpot& spot) {
        const bool minigame = spot.kind == "Minigame";
        if (minigame && (spot.direction < 0 || spot.direction > 3))
            Fail("turns the hot spot " + spot.name + " to a direction other than 0 to 3");
        std::vector<ClipRow> children;
        // The direction is passed on as a child that holds a value and has no picture.
        if (minigame) children.push_back(Element("int", "Dir", 0, 0, "value=\"" + std::to_string(spot.direction) + "\""));
        Place(file, "", Element("clip", spot.name, spot.x, spot.y, "", std::move(children)));
        const std::string indicator = minigame ? "Minigame" + std::to_string(spot.direction) : spot.kind;
        // One indicator serves all markers of the same kind and direction, so three upright
        // minigames need just one.
        for (const ClipRow& row : file.library)
            if (row.name == indicator) return;
        // Directions 0 and 2 give an upright marker of 64 x 104, 1 and 3 a lying one of 104 x 64.
        // Other kinds are 64 x 64, the size ClearOfWords reckons with.
        const bool upright = !minigame || spot.direction % 2 == 0;
        const int width = minigame ? (upright ? 64 : 104) : 64;
        const int height = minigame ? (upright ? 104 : 64) : 64;
        const std::string base = minigame ? "HotSpotMinigame" + std::to_string(spot.direction) : "HotSpot" + spot.kind;
        const std::string out = SharedPicture(group, base, width, height, Fill::Ellipse, minigame ? "?" : "Go");
        const std::string over = SharedPicture(group, base + "Over", width, height, Fill::Frame, minigame ? "?" : "Go");
        file.library.push_back(Element("clip", indicator, 0, 0, "", {HoverState("OUT", out, true), HoverState("OVER", over, false)}));
    }

    // Builds a scene file in a fixed order. Clips come before objects, so that an object can take
    // over a clip made on the way to its children, and hot spots come after both, because their
    // places depend on the pictures' words.
    void AddScene(const ChapterScene& scene) {
        if (scene.path.empty() || scene.key.empty() || scene.stringTable.empty())
            Fail("has a scene without a path, key or string table");
        // A scene that names no group falls to the first one. A name that isn't in the table is
        // refused, as its resources would be left out of the resource list.
        const std::string group = scene.group.empty() ? mGroupOrder.front() : scene.group;
        if (std::find(mGroupOrder.begin(), mGroupOrder.end(), group) == mGroupOrder.end())
            Fail("puts " + scene.path + " in the unknown group " + group);
        SceneFile file;
        file.path = scene.path;
        // The background is a plain gradient: a caption on it would stand
        // behind the scene's pictures, half covered, and tell a player nothing.
        file.clips.push_back(Element("Image", "Background", 512, 384,
                                     "Path=\"" +
                                         Picture(group, "IMAGE_" + Upper(scene.key) + "_BACKGROUND",
                                                 scene.key + "_Background", 1024, 768, Fill::Gradient, "") +
                                         "\""));
        for (const ChapterClip& clip : scene.clips) AddClip(scene, file, group, clip);
        for (const ChapterObject& object : scene.objects) {
            if (object.name.empty() || object.definition.empty()) Fail("has an object without a name or definition");
            const std::string id = "IMAGE_" + Upper(scene.key) + "_" + Upper(object.name);
            // The picture is a sibling named after the object with "Picture" added, not a child.
            // That lets ClickAreaUnderMarker move the object's clip without it.
            if (object.picture)
                PlaceUnder(file, object.parent, object.name,
                      Element("ImageEx", object.name + "Picture", object.x, object.y,
                              "Path=\"" +
                                  Picture(group, id, scene.key + "_" + object.name, object.width, object.height,
                                          Fill::Ellipse,
                                          object.context) +
                                  "\"" + Visibility(object.pictureShown)));
            PlaceObjectClip(file, object.parent, Element("clip", object.name, object.x, object.y));
            AddStruct(file, Description(scene, object.definition, object.name, object.context, object.width,
                                        object.height, true));
        }
        for (const ChapterSlot& slot : scene.slots) {
            if (slot.name.empty() || slot.definition.empty()) Fail("has a slot without a name or definition");
            // Uses Place, so a slot can't take over a clip that is already there; such a name is
            // refused.
            Place(file, slot.parent, Element("clip", slot.name, slot.x, slot.y));
            AddStruct(file, Description(scene, slot.definition, slot.name, slot.context, slot.width, slot.height, false));
        }
        for (const ChapterItem& item : scene.items) AddItem(scene, file, group, item);
        for (const ChapterExit& exit : scene.exits) {
            if (exit.name.empty() || exit.definition.empty()) Fail("has an exit without a name or definition");
            const std::string dim = SharedPicture(group, "ArrowDim", 48, 48, Fill::Ellipse, "");
            // OVER starts hidden and OUT shown. IMAGE_ARROW is referred to by name, while the dim
            // picture is made once for the chapter.
            Place(file, "",
                  Element("clip", exit.name, exit.x, exit.y, "",
                          {HoverState("OVER", "IMAGE_ARROW", false), HoverState("OUT", dim, true)}));
            AddStruct(file, Description(scene, exit.definition, exit.name, exit.context, exit.width, exit.height, true));
        }
        for (const ChapterHotSpot& spot : scene.hotSpots) {
            const ChapterHotSpot placed = ClearOfWords(file, scene, spot);
            // Comparing y is enough, as ClearOfWords moves a spot up or down but not sideways.
            if (placed.y != spot.y) ClickAreaUnderMarker(file, scene, spot, placed);
            AddHotSpot(file, group, placed);
        }
        for (const ChapterText& text : scene.texts) {
            file.variables.push_back({text.variable, "L#" + text.id});
            AddText(scene, text.id, text.text);
        }
        for (const TextRow& row : scene.textIds) AddText(scene, row.key, row.text);
        for (const VariableRow& variable : scene.variables) file.variables.push_back(variable);
        // A scene that lays out its own Menu or Items has to switch this off, or the names would
        // repeat; HiddenObjectScene does so.
        if (scene.hud) {
            for (const char* name : {"Items", "Picked", "Inventory", "Menu"})
                Place(file, "", std::string(name) == "Inventory" ? Element("clip", name, kInventoryX, kInventoryY)
                                                                   : Element("clip", name, 0, 0));
            // A search list is written on the HUD's bar: it is drawn after the HUD.
            const auto list = std::find_if(file.clips.begin(), file.clips.end(),
                                           [](const ClipRow& row) { return row.name == "List"; });
            // Moves List behind all its siblings and keeps the order of the rest.
            if (list != file.clips.end()) std::rotate(list, list + 1, file.clips.end());
        }
        mSet.scenes.push_back(std::move(file));
    }

    void AddItem(const ChapterScene& scene, SceneFile& file, const std::string& group, const ChapterItem& item) {
        if (item.name.empty() || item.definition.empty()) Fail("has an item without a name or definition");
        // An item without a parent isn't lying in the scene; everything below is still made for
        // it.
        if (!item.parent.empty()) Place(file, item.parent, Element("clip", item.name, item.x, item.y));
        // The first item of a definition supplies its label, colour and pictures. For later ones
        // these values are not read, so they have to suit the first.
        for (const StructRow& row : file.structs)
            if (row.name == item.definition) return;  // a definition serves several items
        const std::string key = Upper(scene.key) + "_" + Upper(item.definition);
        if (item.label.empty()) Fail("gives the item " + item.name + " in " + scene.path + " no words");
        const std::string& label = item.label;
        const std::string lay = Picture(group, "IMAGE_" + key, scene.key + "_" + item.definition, 64, 48,
                                        Fill::Ellipse, label, item.colour);
        const std::string icon = Picture(group, "IMAGE_" + key + "_ICON", scene.key + "_" + item.definition + "Icon",
                                         48, 48, Fill::Ellipse, label, item.colour);
        // Refers to the icon, and so must directly follow the call that made it; another Picture
        // in between would take the mark instead.
        mSet.images.back().labelHigh = true;  // clear of the count the bar writes over a stack
        mIcons[group].push_back({"images/" + Folder() + "/" + scene.key + "_" + item.definition + "Icon.png", icon});
        AddText(scene, key + "_CONTEXT", label);
        // These three ids are not checked here. AddSounds makes them, and does so because
        // mHasItems is set below.
        const std::string sounds = "SND_" + Upper(mTable.key) + "_";
        AddStruct(file, {item.definition,
                         {{"Lay", lay},
                          {"Icon", icon},
                          {"Tex", icon},
                          {"PickSound", sounds + "PICK"},
                          {"DropSound", sounds + "DROP"},
                          {"GatherSound", sounds + "GATHER"},
                          {"Context", "L#" + key + "_CONTEXT"}}});
        mHasItems = true;
    }

    void AddSound(const std::string& id, const std::string& file, Wave wave, int frequency, int lengthMs) {
        const std::string path = "sounds/" + Folder() + "/" + file;
        // The file gets the ending .ogg, while the resource row names the path without it.
        mSet.sounds.push_back({path + ".ogg", wave, frequency, lengthMs});
        AddResource(mGroupOrder.front(), ResourceKind::Sound, id, path);
    }

    void AddSounds() {
        // Made once for the chapter, however many items it has, and left out when it has none.
        if (mHasItems) {
            const std::string prefix = "SND_" + Upper(mTable.key) + "_";
            AddSound(prefix + "PICK", "Pick", Wave::Sine, 660, 100);
            AddSound(prefix + "DROP", "Drop", Wave::Sine, 330, 100);
            AddSound(prefix + "GATHER", "Gather", Wave::Chirp, 990, 200);
        }
        for (const ChapterSound& sound : mTable.sounds) {
            if (sound.id.empty() || sound.file.empty()) Fail("has a sound without an id or file");
            AddSound(sound.id, sound.file, sound.wave, sound.frequency, sound.lengthMs);
        }
    }

    void AddMajorHint() {
        const ChapterMajorHint& hint = mTable.majorHint;
        // An empty path means the chapter has no such scene, which is not an error.
        if (hint.path.empty()) return;
        SceneFile file;
        file.path = hint.path;
        const std::string picture =
            SharedPicture(mGroupOrder.front(), "MajorHint", 600, 400, Fill::Frame, hint.label);
        file.clips.push_back(Element("ImageEx", "Picture", 512, 384, "Path=\"" + picture + "\""));
        // For a floating value to_string writes six decimals, so 3 comes out as "3.000000".
        // Dropping the zeros leaves "3.", and the next line drops the dot. A value of 2.5 ends as
        // "2.5".
        std::string time = std::to_string(hint.displayTime);
        time.erase(time.find_last_not_of('0') + 1);
        if (!time.empty() && time.back() == '.') time.pop_back();
        file.variables.push_back({"DisplayTime", time});
        mSet.scenes.push_back(std::move(file));
    }

    void AddMusic() {
        if (mTable.music.empty()) return;
        SceneFile list;
        // Every chapter with music writes to this one path. MergeSharedFiles later joins these
        // files into a single list.
        list.path = kSetListPath;
        for (const ChapterMusic& music : mTable.music) {
            if (music.set.empty() || music.track.empty() || music.file.empty())
                Fail("has a music set without a name, track or file");
            const std::string path = "music/" + music.file + ".ogg";
            // Several rows may play the same file. It is then written and registered once, under
            // the track of the first row that names it.
            if (std::none_of(mSet.sounds.begin(), mSet.sounds.end(),
                             [&](const SoundRow& row) { return row.path == path; })) {
                mSet.sounds.push_back({path, Wave::Sine, 196, 2000});
                AddResource(mGroupOrder.front(), ResourceKind::Music, music.track, path);
            }
            auto set = std::find_if(list.clips.begin(), list.clips.end(),
                                    [&](const ClipRow& row) { return row.name == music.set; });
            if (set == list.clips.end()) {
                list.clips.push_back(Element("clip", music.set, 0, 0));
                set = list.clips.end() - 1;
            }
            // A track's clip has no place on the screen: its x and y carry the smallest and
            // largest number of repeats.
            set->children.push_back(Element("clip", music.track, static_cast<float>(music.minRepeats),
                                            static_cast<float>(music.maxRepeats)));
        }
        mSet.scenes.push_back(std::move(list));
    }

    // One section per group with rows, in the groups' order; the group's
    // atlas list packs its item icons in one row.
    void AddResourcesAndAtlases() {
        ResourceListFile list{mTable.resourceList, {}};
        for (const ChapterGroup& group : mTable.groups) {
            const auto rows = mResources.find(group.name);
            // A group without resources gets neither a section nor an atlas list.
            if (rows == mResources.end()) continue;
            list.sections.push_back({group.name, rows->second});
            if (group.atlasList.empty()) continue;
            AtlasSetFile atlases{group.atlasList, {}};
            const auto icons = mIcons.find(group.name);
            if (icons != mIcons.end()) {
                // Icons of 48 x 48 stand 64 apart, in a single row. The width doubles until they
                // fit: K1 has nine items, so x ends at 576 and the width goes from 64 up to 1024.
                // A group without icons still gets its list, with no atlas in it.
                AtlasRow atlas{64, 64, {}};
                int x = 0;
                for (const auto& icon : icons->second) {
                    atlas.images.push_back({icon.first, x, 0, {icon.second}});
                    x += 64;
                }
                while (atlas.width < x) atlas.width *= 2;
                atlases.atlases.push_back(std::move(atlas));
            }
            mSet.atlasSets.push_back(std::move(atlases));
        }
        mSet.resourceLists.push_back(std::move(list));
    }

    // Not a copy, so the table must stay alive and unchanged while the builder works.
    const ChapterTable& mTable;
    std::vector<std::string> mGroupOrder;
    ContentSet mSet;
    // Every resource id given out so far. It serves to refuse repeats and tells SharedPicture
    // whether its picture exists.
    std::set<std::string> mIds;
    std::set<std::string> mTextIds;
    std::map<std::string, std::vector<ResourceRow>> mResources;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> mIcons;  // group: (file, id)
    // Held apart from mSet until the end, as later scenes may still add rows to an earlier table.
    std::vector<StringTableFile> mTables;
    bool mHasItems = false;
};

// Later files of a path are appended to the first and removed. Only files
// after the first are erased, so the pointer to the first stays valid.
template <class File, class Append>
void MergeByPath(std::vector<ContentSet>& sets, std::vector<File> ContentSet::*files, Append append) {
    std::map<std::string, File*> first;
    for (ContentSet& set : sets) {
        std::vector<File>& list = set.*files;
        // There is no step in the loop's head, because erase already answers the next file. It
        // shifts just the files from this one on, which have no pointer in the map yet. The vector
        // of sets itself must not grow meanwhile.
        for (auto it = list.begin(); it != list.end();) {
            const auto found = first.find(it->path);
            if (found == first.end()) {
                first[it->path] = &*it;
                ++it;
            } else {
                // The rows are taken over before the file is erased. They follow those of earlier
                // sets, so the order of the sets decides the order of the rows.
                append(*found->second, *it);
                it = list.erase(it);
            }
        }
    }
}

// Copies the rows without looking for repeats: a name present in both files is there twice
// afterwards.
template <class Row>
void AppendRows(std::vector<Row>& to, const std::vector<Row>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The builder lives for this one expression, so its reference to the table stays valid even when
// the caller passes a temporary.
ContentSet ChapterContent(const ChapterTable& table) { return Builder(table).Build(); }

// Takes the scene by value and answers the changed copy. The words in textIds must already be
// filled in, since the finds get their labels from them; items and variables that are there are
// kept.
ChapterScene HiddenObjectScene(ChapterScene search, const std::vector<HiddenFind>& finds) {
    search.hud = false;
    // Replaces whatever clips the scene had. List stands last to be drawn over the others, as the
    // step in AddScene that moves it there is skipped without the HUD.
    search.clips = {{ChapterElement::Clip, "_root.Menu", 0, 0},
                    {ChapterElement::Clip, "_root.Items", 0, 0},
                    {ChapterElement::Clip, "_root.List", 157, 700}};
    int n = 0;
    for (const HiddenFind& find : finds) {
        ++n;
        const std::string element = "Element" + std::to_string(n);
        // A find reads as the word its list asks for.
        std::string label;
        // If no row has the find's name, the label stays empty and the build stops at an item
        // without words. With several such rows the last one counts.
        for (const TextRow& row : search.textIds)
            if (row.key == find.name) label = row.text;
        // Each find gets a definition of its own, Element1Def and so on, and with it its own
        // picture, even when two finds share a type.
        search.items.push_back({element, find.type, element + "Def", "_root", find.x, find.y, label});
        search.variables.push_back({element + "Name", find.name});
        search.variables.push_back({element + "Type", find.type});
    }
    // Equals the highest number used above, so a reader can go from Element1Name up to this count;
    // it is "0" for an empty list.
    search.variables.push_back({"ElementsCount", std::to_string(n)});
    search.variables.push_back({"ListColSize", "3"});
    return search;
}

namespace {
const char* const kUniqueMark = "__";
}  // namespace

// UniqueName("Mask", "Eye") gives "Mask__Eye", so that clips alike in name under different parents
// get different picture ids.
std::string UniqueName(const std::string& parent, const std::string& name) { return parent + kUniqueMark + name; }

// Undoes UniqueName once the content is built. Run on the finished clip rows, it shortens names
// but leaves the picture ids in their attributes as they were.
void RestorePlainNames(std::vector<ClipRow>& rows) {
    for (ClipRow& row : rows) {
        // Cuts at the first mark: "Mask__Eye" becomes "Eye", and "A__B__C" becomes "B__C". A plain
        // name that contains the mark by itself would be shortened too.
        const std::string::size_type mark = row.name.find(kUniqueMark);
        if (mark != std::string::npos) row.name.erase(0, mark + std::string(kUniqueMark).size());
        RestorePlainNames(row.children);
    }
}

// Gives a picture with an empty clip over it, named as AddScene names those of an object, but
// without a description, so there is no hint, size or click sound. The label must not be empty.
void AddPlainObject(ChapterScene& scene, const std::string& name, int x, int y, int width, int height,
                    const std::string& label) {
    scene.clips.push_back({ChapterElement::Image, "_root." + name + "Picture", x, y, true, width, height, {}, label});
    scene.clips.push_back({ChapterElement::Clip, "_root." + name, x, y});
}

// Joins files that several chapters write to, such as the music set list and the cutscenes' string
// table. Images, sounds, particles, cutscenes and atlas lists are left as they are, so their paths
// must already differ between the sets.
void MergeSharedFiles(std::vector<ContentSet>& sets) {
    MergeByPath(sets, &ContentSet::scenes, [](SceneFile& to, const SceneFile& from) {
        AppendRows(to.clips, from.clips);
        AppendRows(to.variables, from.variables);
        AppendRows(to.structs, from.structs);
        AppendRows(to.library, from.library);
    });
    MergeByPath(sets, &ContentSet::stringTables,
                [](StringTableFile& to, const StringTableFile& from) { AppendRows(to.rows, from.rows); });
    // Whole sections are appended. Two sections with the same id stay separate entries, as their
    // resources are not joined.
    MergeByPath(sets, &ContentSet::resourceLists,
                [](ResourceListFile& to, const ResourceListFile& from) { AppendRows(to.sections, from.sections); });
}

}  // namespace Placeholders
