// The structure of a scene file: its sections, the variables section, lists
// of clip elements and the include of another file's library.
#include "scene/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "resources/XMLElement.h"
#include "resources/XMLParser.h"
#include "scene/SceneElements.h"
#include "scene/SceneFileChain.h"

namespace Tesmi {

namespace {

// Lists open inside one another, over every scene being read (a merge reads
// another scene while this one waits), so deep nesting in a file fails the
// load instead of exhausting the stack.
int gOpenLists = 0;
constexpr int kMaxOpenLists = 200;

class OpenList {
public:
    OpenList()
    {
        if (gOpenLists >= kMaxOpenLists)
            Scene::RaiseError("Elements nested too deeply");
        ++gOpenLists;
    }
    ~OpenList() { --gOpenLists; }
    OpenList(const OpenList&) = delete;
    OpenList& operator=(const OpenList&) = delete;
};

bool IsStart(const XMLElement& item, const char* name)
{
    return item.GetType() == XMLElement::TYPE_START && item.IsNamed(name);
}

// Whether `name` is the attribute name `known` (lower-case letters), compared
// as the element compares its names.
bool IsAttributeNamed(const char* name, const char* known, bool caseInsensitive)
{
    if (!caseInsensitive)
        return std::strcmp(name, known) == 0;
    // A byte with bit 5 set equals a lower-case letter only when the byte is
    // that letter in either case.
    for (; *known; ++name, ++known) {
        if ((static_cast<unsigned char>(*name) | 0x20u) != static_cast<unsigned char>(*known))
            return false;
    }
    return *name == '\0';
}

// The texts of the element's "name" and "value" attributes; null where one
// is absent or empty.
void FindNameAndValue(const XMLElement& element, const char*& name, const char*& value)
{
    name = nullptr;
    value = nullptr;
    const XMLElement::AttributeMap& attributes = element.GetAttributes();
    const bool caseInsensitive = attributes.IsCaseInsensitive();
    attributes.ForEachUnordered([&](const char* attribute, const char* text) {
        if (!text || !*text)
            return;
        if (IsAttributeNamed(attribute, "name", caseInsensitive))
            name = text;
        else if (IsAttributeNamed(attribute, "value", caseInsensitive))
            value = text;
    });
}

// The variables of a section as read, put into the map together: sorted by
// name, they go in one after another at the map's end rather than each
// being searched for among those before. The first definition of a name
// wins, over those read later and under any the map holds already. Names
// and texts point into the reader's text, which outlives the section.
class PendingVariables {
public:
    PendingVariables() = default;
    PendingVariables(const PendingVariables&) = delete;
    PendingVariables& operator=(const PendingVariables&) = delete;

    // A "var" element: its value text, the empty text without one.
    void AddVar(const XMLElement& element)
    {
        const char* name = nullptr;
        const char* value = nullptr;
        FindNameAndValue(element, name, value);
        if (name)
            Add(name, value, nullptr);
    }

    // A "struct" element: every attribute, the name too, is a sub-value, in
    // name order.
    void AddStruct(const XMLElement& element)
    {
        const char* name = nullptr;
        const char* value = nullptr;
        FindNameAndValue(element, name, value);
        if (!name)
            return;
        auto subVars = boost::make_shared<std::vector<sNamedSubVar>>(element.GetAttributes().size());
        auto sub = subVars->begin();
        for (const auto& attribute : element.GetAttributes()) {
            // The localized mark goes as StripLocalizedPrefix takes it off, but
            // before the text is stored, so that a short id needs no allocation.
            const char* text = attribute.second ? attribute.second : "";
            if (text[0] == 'L' && text[1] == '#' && text[2] != '\0')
                text += 2;
            // Appending to the empty strings takes a shorter path than assigning.
            sub->mName.append(attribute.first);
            sub->mValue.append(text);
            ++sub;
        }
        Add(name, nullptr, std::move(subVars));
    }

    // Puts the variables read into the map and forgets them.
    void MoveInto(Scene::VarMap& variables)
    {
        if (mEntries.empty())
            return;
        std::vector<Key> keys(mEntries.size());
        for (std::size_t i = 0; i < mEntries.size(); ++i)
            keys[i] = Key{mEntries[i].mPrefix, i};
        // Equal names sort in the order read, the first definition first.
        std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
            if (a.mPrefix != b.mPrefix)
                return a.mPrefix < b.mPrefix;
            const int order = CompareTails(mEntries[a.mIndex], mEntries[b.mIndex]);
            return order != 0 ? order < 0 : a.mIndex < b.mIndex;
        });
        // Past every name the map holds, each goes in at the end.
        const Entry& least = mEntries[keys.front().mIndex];
        const bool appending =
            variables.empty() || variables.rbegin()->first.compare(0, std::string::npos, least.mName, least.mLength) < 0;
        const Entry* previous = nullptr;
        for (const Key& key : keys) {
            Entry& entry = mEntries[key.mIndex];
            if (previous && previous->mPrefix == entry.mPrefix && CompareTails(*previous, entry) == 0)
                continue;
            previous = &entry;
            Scene::VarMap::iterator at;
            if (appending) {
                at = variables.emplace_hint(variables.end(), std::piecewise_construct,
                                            std::forward_as_tuple(entry.mName, entry.mLength), std::forward_as_tuple());
            } else {
                std::string name(entry.mName, entry.mLength);
                at = variables.lower_bound(name);
                if (at != variables.end() && at->first == name)
                    continue;
                at = variables.emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(std::move(name)),
                                            std::forward_as_tuple());
            }
            if (entry.mValue)
                at->second.mValue.append(entry.mValue);
            at->second.mSubVars = std::move(entry.mSubVars);
        }
        mEntries.clear();
    }

private:
    struct Entry {
        std::uint64_t mPrefix;  // the first eight bytes, as a big-endian number
        const char* mName;
        std::size_t mLength;
        const char* mValue;
        boost::shared_ptr<std::vector<sNamedSubVar>> mSubVars;
    };
    struct Key {
        std::uint64_t mPrefix;
        std::size_t mIndex;
    };

    void Add(const char* name, const char* value, boost::shared_ptr<std::vector<sNamedSubVar>> subVars)
    {
        const std::size_t length = std::strlen(name);
        // Zero bytes past a short name sort it before its extensions, as
        // the map's byte-wise order does.
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < length ? static_cast<unsigned char>(name[i]) : 0u);
        mEntries.push_back(Entry{prefix, name, length, value, std::move(subVars)});
    }

    // The order of two names with the same first eight bytes.
    static int CompareTails(const Entry& a, const Entry& b)
    {
        if (a.mLength <= 8 || b.mLength <= 8)
            return a.mLength < b.mLength ? -1 : a.mLength > b.mLength ? 1 : 0;
        const std::size_t common = std::min(a.mLength, b.mLength) - 8;
        if (const int order = std::memcmp(a.mName + 8, b.mName + 8, common))
            return order;
        return a.mLength < b.mLength ? -1 : a.mLength > b.mLength ? 1 : 0;
    }

    std::vector<Entry> mEntries;
};

}  // namespace

void Scene::ParseScene()
{
    if (mReader->HasError())
        return;
    bool libraryRead = false;
    bool rootRead = false;
    XMLElement item;
    while (mReader->NextElement(item)) {
        if (!libraryRead && IsStart(item, "library")) {
            libraryRead = true;
            mSection = kSectionLibrary;
            mLibrary = NewClip("_library");
            ParseChildren(mLibrary);
        } else if (!rootRead && IsStart(item, "root")) {
            rootRead = true;
            mSection = kSectionRoot;
            item.SetAttribute("name", "_root");
            CreateClip(item, boost::shared_ptr<Clip>(), true);
        } else if (IsStart(item, "variables")) {
            mSection = kSectionVariables;
            ParseVariables();
        } else if (IsStart(item, "properties")) {
            if (!mReader->SkipToEndOf("properties"))
                break;
        } else if (item.GetType() == XMLElement::TYPE_END) {
            break;
        } else {
            RaiseError("Unexpected section '%s'", ItemName(item));
        }
    }
    // A file cut short ends the sections early: that, not what is missing, is the fault.
    RaiseIfReaderFailed();
    if (!rootRead)
        RaiseError("The scene has no 'root' section");
    mSection = kSectionNone;
}

void Scene::ParseVariables()
{
    if (mReader->HasError())
        return;
    PendingVariables pending;
    try {
        XMLElement item;
        while (mReader->NextElement(item)) {
            if (item.GetType() == XMLElement::TYPE_END)
                break;
            if (item.GetType() != XMLElement::TYPE_START)
                RaiseError("Unexpected section '%s'", ItemName(item));
            if (item.IsNamed("var")) {
                pending.AddVar(item);
            } else if (item.IsNamed("struct")) {
                pending.AddStruct(item);
            } else if (item.IsNamed("merge")) {
                std::string path;
                if (ReadStringAttrib(item, "scene", path)) {
                    // What this section defined so far stands over the merged scene's.
                    pending.MoveInto(mVariables);
                    MergeVariables(path);
                }
            } else {
                RaiseError("Unexpected object '%s'", ItemName(item));
            }
            SkipElement();
        }
    } catch (...) {
        // A failed load keeps the variables read before the fault.
        pending.MoveInto(mVariables);
        throw;
    }
    pending.MoveInto(mVariables);
}

void Scene::ParseStruct(const XMLElement& element)
{
    PendingVariables pending;
    pending.AddStruct(element);
    pending.MoveInto(mVariables);
}

void Scene::MergeVariables(const std::string& path)
{
    const boost::shared_ptr<Scene> merged = CreateScene();
    if (!merged->Load(path)) {
        // A merged file that is there but cannot be read fails this scene too.
        if (merged->mUnreadable) {
            mUnreadable = true;
            RaiseError("%s", merged->mLastError.c_str());
        }
        return;
    }
    // insert keeps a name already defined here: the first definition wins.
    mVariables.insert(merged->mVariables.begin(), merged->mVariables.end());
}

void Scene::ParseChildren(const boost::shared_ptr<Clip>& parent)
{
    if (mReader->HasError())
        return;
    const OpenList open;
    XMLElement item;
    while (mReader->NextElement(item)) {
        if (item.GetType() == XMLElement::TYPE_START) {
            // A clip element, else perhaps a graph or the timelines (names
            // the table does not hold).
            if (const SceneElementReader read = FindSceneElementReader(item.GetName())) {
                const int first = parent->GetChildCount();
                read(*this, item, parent);
                if (mSection == kSectionRoot)
                    HandColoursToNewChildren(*parent, first);
            } else {
                ParseGraph(item);
                ParseTimelines(item, parent);
            }
        } else if (item.GetType() == XMLElement::TYPE_END) {
            // Any end tag ends the list, whatever its name.
            return;
        }
    }
}

void Scene::HandColoursToNewChildren(Clip& parent, int first)
{
    const int count = parent.GetChildCount();
    if (first < count) {
        const Color product = parent.GetColorProduct();
        for (int i = first; i < count; ++i) {
            ClipBase& child = parent.ChildAt(i);
            if (&child != mColouredAsMade)
                child.SetColor(product);
        }
    }
    mColouredAsMade = nullptr;
}

void Scene::SkipElement()
{
    if (!mReader->SkipEndTag()) {
        RaiseIfReaderFailed();
        RaiseError("An element is not closed");
    }
}

bool Scene::IncludeLibrary(const std::string& path)
{
    const boost::shared_ptr<XMLParser> kept = mReader;
    mReader = boost::make_shared<XMLParser>();
    bool included = false;
    try {
        const SceneFileChain chain(path);
        if (!chain.Entered() || !mReader->OpenFile(path, 1, true))
            RaiseError("Cannot open the file %s", path.c_str());
        XMLElement item;
        while (!mReader->HasError() && mReader->NextElement(item)) {
            if (item.GetType() != XMLElement::TYPE_START)
                RaiseError("Unexpected section '%s'", ItemName(item));
            if (!item.IsNamed("library"))
                RaiseError("Expected the section 'library', found '%s'", ItemName(item));
            ParseChildren(mLibrary);
            RaiseIfReaderFailed();
            included = true;
            break;
        }
        RaiseIfReaderFailed();
    } catch (const xSceneException& error) {
        mLastError = error.what();
    } catch (...) {
        mLastError = "unexpected error";
    }
    mReader = kept;
    // A library that is there but cannot be read fails the scene that includes it.
    if (mUnreadable)
        RaiseError("%s", mLastError.c_str());
    return included;
}

}  // namespace Tesmi
