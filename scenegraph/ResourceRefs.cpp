/*
 * Turns images and fonts into the path strings that stand for them in a save, and looks them up
 * again through the resource manager.
 */
#include "scenegraph/ResourceRefs.h"

#include "core/System.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

bool GetImageRefPath(const Image* image, std::string& path)
{
    // On false the path is left untouched.
    if (!image || !image->GetResourceRecord())
        return false;
    path = image->GetResourcePath();
    return true;
}

Image* FindResourceImage(const std::string& idOrPath)
{
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    return resources ? resources->GetImage(idOrPath) : nullptr;
}

bool GetFontRefPath(const Font* font, std::string& path)
{
    if (!font)
        return false;
    path = font->GetName();
    return true;
}

Font* FindFontByRefPath(const std::string& path)
{
    // The local shared pointer keeps the manager alive during the lookup.
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    return resources ? resources->FindFontByPath(path) : nullptr;
}

}  // namespace Tesmi
