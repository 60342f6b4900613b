#pragma once
// Scene files written into a temporary folder, and a listing of clip trees
// that shows names, nesting and order at a glance.
#include <string>

#include <boost/shared_ptr.hpp>

#include "scene/Scene.h"
#include "support/TestSupport.h"

namespace SceneTest {

class SceneFiles {
public:
    // Writes the file; its full path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = mDir.File(name);
        TestSupport::WriteFile(path, text);
        return path;
    }
    std::string Path(const std::string& name) const { return mDir.File(name); }

    // A new scene loaded from the text; `loaded` receives Load's answer.
    boost::shared_ptr<Tesmi::Scene> Load(const std::string& text, bool* loaded = nullptr,
                                         const std::string& name = "scene.xml") const
    {
        const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
        const bool ok = scene->Load(Write(name, text));
        if (loaded)
            *loaded = ok;
        return scene;
    }

private:
    TestSupport::TempDir mDir;
};

// "A(B,C),D": the children of the clip, each with its own children.
inline std::string Tree(const boost::shared_ptr<Tesmi::ClipBase>& clip)
{
    std::string out;
    const auto node = boost::dynamic_pointer_cast<Tesmi::Clip>(clip);
    if (!node)
        return out;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const boost::shared_ptr<Tesmi::ClipBase> child = node->GetChild(i);
        out += (i ? "," : "") + child->GetName();
        const std::string below = Tree(child);
        if (!below.empty())
            out += "(" + below + ")";
    }
    return out;
}

// "name=value;" for every variable, plain or struct ("name{a=1,b=2}").
inline std::string Variables(const Tesmi::Scene& scene)
{
    std::string out;
    for (const auto& entry : scene.GetVariables()) {
        out += entry.first;
        if (entry.second.IsStruct()) {
            out += "{";
            for (const Tesmi::sNamedSubVar& sub : *entry.second.mSubVars)
                out += sub.mName + "=" + sub.mValue + ",";
            out += "}";
        } else {
            out += "=" + entry.second.mValue;
        }
        out += ";";
    }
    return out;
}

// A scene whose root holds `body`.
inline boost::shared_ptr<Tesmi::Scene> LoadRoot(const SceneTest::SceneFiles& files, const std::string& body,
                                                bool* loaded = nullptr)
{
    return files.Load("<scene><root>" + body + "</root></scene>", loaded);
}

}  // namespace SceneTest
