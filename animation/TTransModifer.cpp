/*
 * Defines the abstract modifier's virtual destructor out of line, in one place.
 */
#include "animation/TTransModifer.h"

namespace Tesmi {

TTransModifer::~TTransModifer() = default;

}  // namespace Tesmi
