/*
 * Replays a style group's draw commands as cairo path segments, turning quadratic curves and
 * rounded rectangles into segments cairo has. Nothing is filled or stroked here: TreePainter sets
 * the matrix, starts a new path where it needs one and decides how the result is used. Rounded
 * rectangles and circles open their own sub-path, so no stray line joins them to what came before.
 */
#include "platform/render/ShapePath.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A negative width or height is flipped first, so x and y become the top left corner. Each radius
// is half the ellipse size, capped at half the side: a width of 10 with an ellipse width of 30
// gives 5, not 15.
void appendRoundRect(cairo_t* cairo, double x, double y, double w, double h, double ellipseW,
                     double ellipseH) {
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    double rx = std::min(ellipseW / 2, w / 2), ry = std::min(ellipseH / 2, h / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cairo, x, y, w, h);
        return;
    }
    // cairo_restore does not bring back the path, so the arc stays while the scaling that made a
    // unit circle an ellipse goes.
    auto corner = [&](double cx, double cy, double from, double to) {
        cairo_save(cairo);
        cairo_translate(cairo, cx, cy);
        cairo_scale(cairo, rx, ry);
        cairo_arc(cairo, 0, 0, 1, from, to);
        cairo_restore(cairo);
    };
    cairo_new_sub_path(cairo);
    corner(x + w - rx, y + ry, -kPi / 2, 0);
    corner(x + w - rx, y + h - ry, 0, kPi / 2);
    corner(x + rx, y + h - ry, kPi / 2, kPi);
    corner(x + rx, y + ry, kPi, 3 * kPi / 2);
    cairo_close_path(cairo);
}

}  // namespace

void appendShapePath(cairo_t* cairo, const ShapeGroup& group) {
    for (const DrawCommand& command : group.path) {
        const double* v = command.values;
        switch (command.kind) {
            case DrawCommand::Kind::MoveTo:
                cairo_move_to(cairo, v[0], v[1]);
                break;
            case DrawCommand::Kind::LineTo:
                cairo_line_to(cairo, v[0], v[1]);
                break;
            case DrawCommand::Kind::CurveTo: {
                // From (0, 0) with control (30, 60) to (60, 0), the cubic's control points are
                // (20, 40) and (40, 40).
                double x0 = 0, y0 = 0;
                if (cairo_has_current_point(cairo)) cairo_get_current_point(cairo, &x0, &y0);
                // The quadratic as a cubic: control points two thirds towards the control.
                cairo_curve_to(cairo, x0 + 2.0 / 3 * (v[0] - x0), y0 + 2.0 / 3 * (v[1] - y0),
                               v[2] + 2.0 / 3 * (v[0] - v[2]), v[3] + 2.0 / 3 * (v[1] - v[3]), v[2],
                               v[3]);
                break;
            }
            case DrawCommand::Kind::Rect:
                cairo_rectangle(cairo, v[0], v[1], v[2], v[3]);
                break;
            case DrawCommand::Kind::RoundRect:
                appendRoundRect(cairo, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case DrawCommand::Kind::Circle:
                cairo_new_sub_path(cairo);
                cairo_arc(cairo, v[0], v[1], std::fabs(v[2]), 0, 2 * kPi);
                cairo_close_path(cairo);
                break;
            default:
                break;
        }
    }
}

}  // namespace platform
