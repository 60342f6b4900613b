#include "scenegraph/SaveArchive.h"
#include "animation/TFader.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::TFader)
