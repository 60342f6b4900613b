/*
 * Fills both output parameters from one application pointer, held until width and height are read.
 */
#include "graphics/ApplicationSize.h"

#include "core/IApplication.h"
#include "core/System.h"

namespace Tesmi {

void GetApplicationSize(int& width, int& height) {
    const std::shared_ptr<IApplication> app = System::GetApplication();
    width = app ? app->GetWidth() : 1024;
    height = app ? app->GetHeight() : 768;
}

}  // namespace Tesmi
