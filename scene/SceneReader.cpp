// The structure of a scene file: its sections, the variables section, lists
// of clip elements and the include of another file's library.
#include "scene/Scene.h"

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
        std::string name;
        if (item.IsNamed("var")) {
            if (ReadStringAttrib(item, "name", name) && mVariables.count(name) == 0) {
                // A "var" without "value" holds the empty text.
                std::string value;
                ReadStringAttrib(item, "value", value);
                mVariables.emplace(name, sVar(value));
            }
        } else if (item.IsNamed("struct")) {
            if (ReadStringAttrib(item, "name", name) && mVariables.count(name) == 0)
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
    sVar variable;
    variable.mSubVars = boost::make_shared<std::vector<sNamedSubVar>>();
    variable.mSubVars->reserve(element.GetAttributes().size());
    for (const auto& attribute : element.GetAttributes()) {
        sNamedSubVar sub{attribute.first, attribute.second ? attribute.second : ""};
        StripLocalizedPrefix(sub.mValue);
        variable.mSubVars->push_back(std::move(sub));
    }
    std::string name;
    ReadStringAttrib(element, "name", name);
    mVariables.emplace(name, variable);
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
            if (const SceneElementReader read = FindSceneElementReader(item.GetName()))
                read(*this, item, parent);
        }
        ParseGraph(item);
        ParseTimelines(item, parent);
        // Any end tag ends the list, whatever its name.
        if (item.GetType() == XMLElement::TYPE_END)
            return;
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
