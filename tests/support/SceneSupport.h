#pragma once
// Scenes for tests: files written into a temporary folder and loaded.
#include <string>

#include <boost/shared_ptr.hpp>

#include "scene/Scene.h"

namespace TestSupport {

// A scene loaded from a file holding only an empty "root": both trees exist
// and are empty.
boost::shared_ptr<Tesmi::Scene> MakeEmptyScene();

}  // namespace TestSupport
