#pragma once

#include <cairo.h>

#include "platform/display/Shape.h"

namespace platform {

// Adds one style group's path to the context's current path, in the current user space.
void appendShapePath(cairo_t* cairo, const ShapeGroup& group);

}  // namespace platform
