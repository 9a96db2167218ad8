#pragma once

#include <cairo.h>

namespace platform {
class TextField;
}

namespace platform::text {

// Draws a field's text in the field's local space; the caller has applied the transform,
// alpha and clip. A fixed-size box clips its text; letter looks, when set, draw each letter on
// its own and are not clipped, so that a letter may travel outside the box.
void paintTextField(cairo_t* cr, const TextField& field);

}  // namespace platform::text
