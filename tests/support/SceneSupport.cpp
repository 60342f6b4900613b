/*
 * Builds the scene through the ordinary file loader, writing a tiny XML file first because Load
 * takes a path.
 */
#include "support/SceneSupport.h"

#include "support/TestSupport.h"

namespace TestSupport {

boost::shared_ptr<Tesmi::Scene> MakeEmptyScene()
{
    const TempDir dir;
    WriteFile(dir.File("empty.xml"), "<scene><root/></scene>");
    const boost::shared_ptr<Tesmi::Scene> scene = Tesmi::CreateScene();
    scene->Load(dir.File("empty.xml"));
    return scene;
}

}  // namespace TestSupport
