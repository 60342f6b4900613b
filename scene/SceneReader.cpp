// The structure of a scene file: its sections, the variables section, lists
// of clip elements and the include of another file's library.
#include "scene/Scene.h"

#include <tuple>
#include <utility>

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

// The new variable of the element's name, made empty in its place; null for
// a nameless element or a name already defined (the first definition wins).
sVar* AddVariable(Scene::VarMap& variables, const XMLElement& element)
{
    std::string name;
    if (!Scene::ReadStringAttrib(element, "name", name))
        return nullptr;
    // One look-up finds both whether the name is taken and where it goes.
    const auto at = variables.lower_bound(name);
    if (at != variables.end() && at->first == name)
        return nullptr;
    return &variables
                .emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(std::move(name)),
                              std::forward_as_tuple())
                ->second;
}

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
            RaiseError("Nieoczekiwana sekcja '%s' ", ItemName(item));
        }
    }
    if (!rootRead)
        RaiseError("Brak sekcji 'root' w scenie !");
    mSection = kSectionNone;
}

void Scene::ParseVariables()
{
    if (mReader->HasError())
        return;
    XMLElement item;
    while (mReader->NextElement(item)) {
        if (item.GetType() == XMLElement::TYPE_END)
            return;
        if (item.GetType() != XMLElement::TYPE_START)
            RaiseError("Nieoczekiwana sekcja '%s' ", ItemName(item));
        if (item.IsNamed("var")) {
            // A "var" without "value" holds the empty text.
            if (sVar* variable = AddVariable(mVariables, item))
                ReadStringAttrib(item, "value", variable->mValue);
        } else if (item.IsNamed("struct")) {
            ParseStruct(item);
        } else if (item.IsNamed("merge")) {
            std::string path;
            if (ReadStringAttrib(item, "scene", path))
                MergeVariables(path);
        } else {
            RaiseError("Nieoczekiwany obiekt '%s' ", ItemName(item));
        }
        SkipElement();
    }
}

void Scene::ParseStruct(const XMLElement& element)
{
    sVar* variable = AddVariable(mVariables, element);
    if (!variable)
        return;
    // Every attribute, the name too, is a sub-value.
    variable->mSubVars = boost::make_shared<std::vector<sNamedSubVar>>(element.GetAttributes().size());
    auto sub = variable->mSubVars->begin();
    for (const auto& attribute : element.GetAttributes()) {
        // The localized mark goes as StripLocalizedPrefix takes it off, but
        // before the text is stored, so that a short id needs no allocation.
        const char* value = attribute.second ? attribute.second : "";
        if (value[0] == 'L' && value[1] == '#' && value[2] != '\0')
            value += 2;
        sub->mName = attribute.first;
        sub->mValue = value;
        ++sub;
    }
}

void Scene::MergeVariables(const std::string& path)
{
    const boost::shared_ptr<Scene> merged = CreateScene();
    if (!merged->Load(path))
        return;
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
                read(*this, item, parent);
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

void Scene::SkipElement()
{
    XMLElement item;
    if (!mReader->NextElement(item) || item.GetType() != XMLElement::TYPE_END)
        RaiseError("Brak zamkniecia elementu");
}

bool Scene::IncludeLibrary(const std::string& path)
{
    const boost::shared_ptr<XMLParser> kept = mReader;
    mReader = boost::make_shared<XMLParser>();
    bool included = false;
    try {
        const SceneFileChain chain(path);
        if (!chain.Entered() || !mReader->OpenFile(path, 1, true))
            RaiseError("Nie mogê otworzyæ pliku %s", path.c_str());
        XMLElement item;
        while (!mReader->HasError() && mReader->NextElement(item)) {
            if (item.GetType() != XMLElement::TYPE_START)
                RaiseError("Nieoczekiwana sekcja '%s'", ItemName(item));
            if (!item.IsNamed("library"))
                RaiseError("Oczekiwalem sekcji 'library'a dostalem '%s'", ItemName(item));
            ParseChildren(mLibrary);
            included = true;
            break;
        }
    } catch (const xSceneException& error) {
        mLastError = error.what();
    } catch (...) {
        mLastError = "unexpected error";
    }
    mReader = kept;
    return included;
}

}  // namespace Tesmi
