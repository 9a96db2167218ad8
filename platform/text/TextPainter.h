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
// The same faded by `alpha` without drawing into a group first, when that looks the same: text in
// runs of one colour, nothing drawn beside the glyphs, no letter looks. Answers whether it drew;
// otherwise it drew nothing.
bool paintTextFieldFaded(cairo_t* cr, const TextField& field, double alpha);

}  // namespace platform::text
