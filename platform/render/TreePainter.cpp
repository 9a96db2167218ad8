/*
 * Walks a display tree depth first and draws it with cairo, carrying a matrix and a colour
 * transform down from parent to child. paintNode drops what cannot show and sends masked nodes
 * through paintMasked; both ways lead to paintPlaced, which chooses between a cached picture,
 * nine-slice regions and live drawing. Live drawing ends in paintContents, which paints the node's
 * own content and then calls paintNode for the children. Tinted bitmaps and cached subtrees are
 * kept in a RenderCache on the node, so they outlast the painter, and are redrawn when their keys
 * change. The optional motion record lets moving bitmaps sit on whole pixels and tells the caller
 * which areas to paint again.
 */
#include "platform/render/TreePainter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/render/ColorMath.h"
#include "platform/render/FadedCopy.h"
#include "platform/render/RenderCache.h"
#include "platform/render/ShapePath.h"

#if __has_include("platform/display/TextField.h") && __has_include("platform/text/TextPainter.h")
#include "platform/display/TextField.h"
#include "platform/text/TextPainter.h"
// Text is optional at build time: without both headers paintText compiles to an empty body and
// text fields draw nothing.
#define EASELRY_HAS_TEXT 1
#endif

namespace platform {

namespace {

// Caches bigger than this are not worth the memory; such subtrees are drawn live.
constexpr int kLargestCacheSide = 8192;

// Replaces the context's matrix instead of multiplying into it, so the matrix given must already
// hold the whole way from the node's units to the target.
void setMatrix(cairo_t* cairo, const Matrix& m) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cairo, &matrix);
}

// A matrix that cannot be inverted, such as one with a zero scale, would put the cairo context
// into an error state, and everything drawn on it afterwards would be lost.
bool drawable(const Matrix& m) {
    return m.invertible();
}

// Antialiased edges reach into the pixel beside the bounds.
constexpr double kEdgeReach = 1;

// The area the context can still change, in the space matrices here map to.
Rect deviceClip(cairo_t* cairo) {
    cairo_matrix_t saved;
    cairo_get_matrix(cairo, &saved);
    // Clip extents are answered in user space, so the matrix is set aside to get them in target
    // pixels.
    cairo_identity_matrix(cairo);
    double left, top, right, bottom;
    cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    cairo_set_matrix(cairo, &saved);
    return Rect::fromEdges(left, top, right, bottom);
}

// Whether a subtree drawn through matrix can reach the clip.
bool reaches(const DisplayObject& node, const Matrix& matrix, const Rect& clip) {
    // The grown bounds keep edge pixels: a node ending at 99.5 still reaches a clip starting at
    // 100, because its tested edge is 100.5.
    Rect bounds = node.paintBounds();
    if (bounds.isEmpty()) return false;
    Rect device = matrix.applyToRect(bounds);
    device = {device.x - kEdgeReach, device.y - kEdgeReach, device.width + 2 * kEdgeReach,
              device.height + 2 * kEdgeReach};
    return !device.intersection(clip).isEmpty();
}

// The node's alpha is folded into the alpha multiplier, so one transform carries both down the
// tree: alpha 0.5 with a multiplier of 0.8 gives 0.4.
ColorTransform ownColor(const DisplayObject& node) {
    ColorTransform own = node.colorTransform();
    own.alphaMultiplier *= node.alpha();
    return own;
}

}  // namespace

// The context and the motion record are borrowed and must outlive the painter. A null motion turns
// off the whole-pixel snapping in placeBitmap.
TreePainter::TreePainter(cairo_t* cairo, Smoothing forcedSmoothing, MotionSnap* motion)
    : cairo_(cairo), forcedSmoothing_(forcedSmoothing), motion_(motion) {}

void TreePainter::paintNode(const DisplayObject& node, const Matrix& parentMatrix,
                            const ColorTransform& parentColor) {
    // A node serving as a mask is not drawn in its own right; paintMasked reads it from the node
    // it masks.
    if (!node.visible() || node.isMask()) return;
    ColorTransform color = parentColor.concat(ownColor(node));
    if (color::invisible(color)) return;
    if (node.mask())
        paintMasked(node, parentMatrix, color);
    else
        paintPlaced(node, parentMatrix, color);
}

// Expects visibility, colour and mask to be settled by the caller. The nine-slice branch gets the
// parent's matrix because it builds its own placement without the node's scale; the other two take
// the finished product.
void TreePainter::paintPlaced(const DisplayObject& node, const Matrix& parentMatrix,
                              const ColorTransform& color) {
    Matrix matrix = node.matrix().concat(parentMatrix);
    if (!drawable(matrix)) return;
    if (node.bitmapCache())
        paintCached(node, matrix, color);
    else if (node.usesNineSlice())
        paintNineSlice(node, parentMatrix, color);
    else
        paintContents(node, matrix, color);
}

void TreePainter::paintContents(const DisplayObject& node, const Matrix& matrix,
                                const ColorTransform& color) {
    paintOwnContent(node, matrix, color);
    auto children = node.displayChildren();
    if (children.empty()) return;
    // One reading serves all the children, since each painter below restores whatever clip it
    // narrows.
    Rect clip = deviceClip(cairo_);
    for (const auto& child : children) {
        // Culling: a child that cannot reach the area being drawn is not visited. Nine-slice
        // children are drawn through their regions, so they are always visited.
        if (!child->usesNineSlice() && !reaches(*child, child->matrix().concat(matrix), clip))
            continue;
        paintNode(*child, matrix, color);
    }
}

// paintText is the fallback for every other type and draws nothing unless the node is a text
// field, so plain containers pass through it harmlessly.
void TreePainter::paintOwnContent(const DisplayObject& node, const Matrix& matrix,
                                  const ColorTransform& color) {
    if (auto* shape = dynamic_cast<const Shape*>(&node))
        paintShape(*shape, matrix, color);
    else if (auto* bitmap = dynamic_cast<const Bitmap*>(&node))
        paintBitmap(*bitmap, matrix, color);
    else
        paintText(node, matrix, color);
}

void TreePainter::paintShape(const Shape& shape, const Matrix& matrix,
                             const ColorTransform& color) {
    const auto& groups = shape.groups();
    if (groups.empty()) return;
    cairo_save(cairo_);
    setMatrix(cairo_, matrix);
    // With the even-odd rule, an inner outline within the same group cuts a hole, whichever way it
    // was drawn.
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
    for (const ShapeGroup& group : groups) {
        color::Rgba fill = color::transformed(color, group.fillRgb, group.fillAlpha);
        color::Rgba line = color::transformed(color, group.lineRgb, group.lineAlpha);
        bool fills = group.filled && fill.alpha > 0;
        bool strokes = group.stroked() && line.alpha > 0;
        if (!fills && !strokes) continue;
        cairo_new_path(cairo_);
        appendShapePath(cairo_, group);
        if (fills) {
            cairo_set_source_rgba(cairo_, fill.red, fill.green, fill.blue, fill.alpha);
            // The path is preserved so the stroke below can follow the same outline; the stroke
            // comes second and so lies over the fill's edge.
            cairo_fill_preserve(cairo_);
        }
        if (strokes) {
            cairo_set_source_rgba(cairo_, line.red, line.green, line.blue, line.alpha);
            cairo_set_line_width(cairo_, group.lineWidth());
            cairo_stroke_preserve(cairo_);
        }
    }
    // The path is not part of the saved state, so it would otherwise survive the restore and join
    // the next path built on this context.
    cairo_new_path(cairo_);
    cairo_restore(cairo_);
}

// Answers the matrix to draw with: the given one at rest, or one with its offsets rounded while
// the bitmap moves. The pixel data must exist, which paintBitmap checks before calling.
Matrix TreePainter::placeBitmap(const Bitmap& bitmap, const Matrix& matrix) {
    // Only an unscaled bitmap draws the same at a whole pixel without its filter.
    if (!motion_ || !(matrix.a == 1 && matrix.d == 1 && matrix.axisAligned())) return matrix;
    auto& slot = bitmap.renderCache();
    if (!slot) slot = std::make_shared<RenderCache>();
    // Renderer may paint one frame as several areas, visiting the same bitmap in each. Movement is
    // decided at the first visit only; a second comparison would find the matrix just stored and
    // wrongly call the bitmap at rest. A placedFrame of 0 means not placed yet, which works
    // because frame numbers start at 1, and a first appearance does not count as movement.
    if (slot->placedFrame != motion_->frame) {
        slot->moving = slot->placedFrame != 0 && !(slot->placedMatrix == matrix);
        slot->placedMatrix = matrix;
        slot->placedFrame = motion_->frame;
    }
    if (!slot->moving) return matrix;
    Matrix snapped = matrix;
    snapped.tx = std::round(matrix.tx);
    snapped.ty = std::round(matrix.ty);
    if (snapped == matrix) return matrix;
    const Rect own{0, 0, static_cast<double>(bitmap.pixelData()->width()),
                   static_cast<double>(bitmap.pixelData()->height())};
    // Covers both the true and the drawn place, so the next frame repaints them and a bitmap that
    // has stopped is drawn exactly. A 10 by 10 picture at (10.4, 3.6) is drawn at (10, 4) and
    // records x from 10 to 20.4 and y from 3.6 to 14.
    motion_->snapped.push_back(matrix.applyToRect(own).united(snapped.applyToRect(own)));
    return snapped;
}

// A pure fade is applied while painting and needs no copy. Any other colour change is baked into a
// copy, alpha included, so paintAlpha then stays 1 and the fade is not applied twice.
void TreePainter::paintBitmap(const Bitmap& bitmap, const Matrix& placement,
                              const ColorTransform& color) {
    const auto& pixels = bitmap.pixelData();
    if (!pixels || pixels->isEmpty()) return;
    const Matrix matrix = placeBitmap(bitmap, placement);
    cairo_surface_t* source = pixels->readSurface();
    double paintAlpha = 1;
    if (color::alphaOnly(color)) {
        paintAlpha = std::clamp(color.alphaMultiplier, 0.0, 1.0);
    } else {
        // A tinted copy, kept while the pixels and the tint stay the same.
        auto& slot = bitmap.renderCache();
        if (!slot) slot = std::make_shared<RenderCache>();
        // The pixel object's address catches a bitmap given other pixels, and the change count
        // catches edits to the same ones.
        RenderCache::TintKey key{pixels.get(), pixels->changeCount(), color};
        if (!slot->tinted || !(slot->tintKey == key)) {
            // This has to come before the assignment below, which overwrites the raw surface
            // pointer.
            slot->dropTinted();
            slot->tinted =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels->width(), pixels->height());
            cairo_t* copy = cairo_create(slot->tinted);
            cairo_set_source_surface(copy, source, 0, 0);
            cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
            cairo_paint(copy);
            cairo_destroy(copy);
            color::applyToSurface(slot->tinted, color);
            slot->tintKey = key;
        }
        source = slot->tinted;
    }
    if (paintAlpha <= 0) return;
    bool smooth = forcedSmoothing_ == Smoothing::On || bitmap.smoothing() == Smoothing::On;
    // At whole pixels and unscaled, every pixel is a copy: no filter, nothing to pad.
    const bool copied = matrix.a == 1 && matrix.d == 1 && matrix.axisAligned() &&
                        matrix.tx == std::round(matrix.tx) && matrix.ty == std::round(matrix.ty);
    cairo_save(cairo_);
    setMatrix(cairo_, matrix);
    cairo_set_source_surface(cairo_, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cairo_);
    cairo_pattern_set_filter(pattern,
                             smooth && !copied ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Pad: a scaled picture keeps a hard edge instead of fading into transparency.
    cairo_pattern_set_extend(pattern, copied ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_PAD);
    // Padding repeats the edge pixels without end, so this clip is what keeps the paint calls
    // below within the picture.
    cairo_rectangle(cairo_, 0, 0, pixels->width(), pixels->height());
    cairo_clip(cairo_);
    // The faded copy is tried only at whole-pixel offsets, where the casts to int lose nothing.
    // When it answers false, the ordinary cairo paint does the work.
    if (paintAlpha >= 1)
        cairo_paint(cairo_);
    else if (!copied || !paintFadedCopy(cairo_, source, static_cast<int>(matrix.tx),
                                        static_cast<int>(matrix.ty), paintAlpha))
        cairo_paint_with_alpha(cairo_, paintAlpha);
    cairo_restore(cairo_);
}

// Tries the cheapest way first: direct drawing when the colour changes nothing, then a fade
// applied to the runs, and last an offscreen group. The group is coloured or faded as one finished
// picture, so overlapping parts of the text do not show through each other.
void TreePainter::paintText(const DisplayObject& node, const Matrix& matrix,
                            const ColorTransform& color) {
#ifdef EASELRY_HAS_TEXT
    auto* field = dynamic_cast<const TextField*>(&node);
    if (!field) return;
    cairo_save(cairo_);
    setMatrix(cairo_, matrix);
    const bool fadeOnly = color::alphaOnly(color);
    const double alpha = std::clamp(color.alphaMultiplier, 0.0, 1.0);
    if (color.isIdentity()) {
        text::paintTextField(cairo_, *field);
    } else if (fadeOnly && text::paintTextFieldFaded(cairo_, *field, alpha)) {
        // Faded in each run's colour: no group for one field, and no clip for one either.
    } else {
        // Clip first: the group then covers only the text, not the whole frame.
        Rect area = field->drawnBounds();
        cairo_rectangle(cairo_, area.x, area.y, area.width, area.height);
        cairo_clip(cairo_);
        cairo_push_group(cairo_);
        text::paintTextField(cairo_, *field);
        if (fadeOnly) {
            cairo_pop_group_to_source(cairo_);
            cairo_paint_with_alpha(cairo_, alpha);
        } else {
            // The pattern is owned here and destroyed after painting, while the surface taken from
            // it is only borrowed. The tint must go into that surface before the group is painted.
            cairo_pattern_t* group = cairo_pop_group(cairo_);
            cairo_surface_t* surface = nullptr;
            if (cairo_pattern_get_surface(group, &surface) == CAIRO_STATUS_SUCCESS)
                color::applyToSurface(surface, color);
            cairo_set_source(cairo_, group);
            cairo_paint(cairo_);
            cairo_pattern_destroy(group);
        }
    }
    cairo_restore(cairo_);
#else
    (void)node, (void)matrix, (void)color;
#endif
}

// Draws the node's whole content once per region, each time clipped to the region's target and
// stretched by its matrix. The grid is dereferenced unchecked, so this relies on paintPlaced
// calling it only when usesNineSlice() holds.
void TreePainter::paintNineSlice(const DisplayObject& node, const Matrix& parentMatrix,
                                 const ColorTransform& color) {
    NineSlice slice(node.localBounds(), *node.scale9Grid(), node.scaleX(), node.scaleY());
    // The node's scale went into the slice above; keeping it in the placement as well would apply
    // it twice.
    Matrix placement = node.placementWithoutScale().concat(parentMatrix);
    for (const NineSlice::Region& region : slice.regions()) {
        cairo_save(cairo_);
        setMatrix(cairo_, placement);
        // Hard clip edges: neighbouring regions share their edge pixels exactly.
        cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cairo_, region.target.x, region.target.y, region.target.width,
                        region.target.height);
        cairo_clip(cairo_);
        // Only the clip is hard-edged. Antialiasing is turned back on so the content inside it
        // keeps smooth edges.
        cairo_set_antialias(cairo_, CAIRO_ANTIALIAS_DEFAULT);
        paintContents(node, NineSlice::regionMatrix(region).concat(placement), color);
        cairo_restore(cairo_);
    }
}

// Draws the subtree into an image once and reuses it while the key stays equal: content version,
// colour, clip, size and matrix. The cached rectangle is dereferenced unchecked, so the node must
// have one.
void TreePainter::paintCached(const DisplayObject& node, const Matrix& matrix,
                              const ColorTransform& color) {
    Rect clip = *node.bitmapCache();
    if (clip.isEmpty()) return;
    // A fade only changes how the cache is composited; a tint is drawn into it.
    bool fadeOnly = color::alphaOnly(color);
    ColorTransform drawColor = fadeOnly ? ColorTransform{} : color;
    double paintAlpha = fadeOnly ? std::clamp(color.alphaMultiplier, 0.0, 1.0) : 1;

    RenderCache::SubtreeKey key;
    key.version = node.contentVersion();
    key.color = drawColor;
    key.clip = clip;
    // Flipped placements have a negative a or d and take the other branch, with the rotated and
    // slanted ones.
    bool aligned = matrix.axisAligned() && matrix.a > 0 && matrix.d > 0;
    double originX = 0, originY = 0, scale = 1;
    if (aligned) {
        // Pixel-aligned: the cache keeps the sub-pixel phase, so it matches a live drawing and
        // survives whole-pixel moves.
        Rect device = matrix.applyToRect(clip);
        // The small tolerance keeps rounding noise from adding a pixel: 9.9999999999 counts as 10.
        // For a clip from 10.25 to 20.5 the origin is 10 and the width ceil(10.5) = 11. With the
        // clip starting at 0, a move from 10.25 to 13.25 leaves the phase at 0.25, so the key
        // still matches.
        originX = std::floor(device.x + 1e-9);
        originY = std::floor(device.y + 1e-9);
        key.width = static_cast<int>(std::ceil(device.right() - originX - 1e-9));
        key.height = static_cast<int>(std::ceil(device.bottom() - originY - 1e-9));
        key.matrix = {matrix.a, 0, 0, matrix.d, matrix.tx - originX, matrix.ty - originY};
    } else {
        // The longer of the two mapped axes sets the resolution, so neither is drawn with fewer
        // pixels than it fills. At scale 2 and any angle, a 50 by 20 clip becomes 100 by 40. The
        // angle itself is not in the key, so turning reuses the picture while the computed scale
        // stays equal.
        scale = std::max(std::hypot(matrix.a, matrix.b), std::hypot(matrix.c, matrix.d));
        key.width = static_cast<int>(std::ceil(clip.width * scale));
        key.height = static_cast<int>(std::ceil(clip.height * scale));
        key.matrix = Matrix::translation(-clip.x, -clip.y).concat(Matrix::scaling(scale, scale));
    }
    if (key.width <= 0 || key.height <= 0) return;
    // The clip matches the cached rectangle, so a live drawing shows the same extent. The full
    // colour goes down the tree here, since there is no finished picture to fade.
    if (key.width > kLargestCacheSide || key.height > kLargestCacheSide) {
        cairo_save(cairo_);
        setMatrix(cairo_, matrix);
        cairo_rectangle(cairo_, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cairo_);
        paintContents(node, matrix, color);
        cairo_restore(cairo_);
        return;
    }

    auto& slot = node.renderCache();
    if (!slot) slot = std::make_shared<RenderCache>();
    if (!slot->subtree || !(slot->subtreeKey == key)) {
        slot->dropSubtree();
        slot->subtree = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height);
        cairo_t* inner = cairo_create(slot->subtree);
        setMatrix(inner, key.matrix);
        cairo_rectangle(inner, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(inner);
        // No motion record is passed on: positions in here are cache pixels, which would mean
        // nothing among the frame areas Renderer repaints. The version of the colour without the
        // fade is used, as the fade is applied when the image is placed.
        TreePainter(inner, forcedSmoothing_).paintContents(node, key.matrix, drawColor);
        cairo_destroy(inner);
        cairo_surface_flush(slot->subtree);
        slot->subtreeKey = key;
    }

    cairo_save(cairo_);
    if (aligned) {
        // The origin is a whole pixel, so each cache pixel lands on one target pixel and nothing
        // is resampled.
        cairo_identity_matrix(cairo_);
        cairo_set_source_surface(cairo_, slot->subtree, originX, originY);
    } else {
        setMatrix(cairo_, matrix);
        cairo_translate(cairo_, clip.x, clip.y);
        // Undoes the cache's own scale so that its pixels measure node units again: at scale 2,
        // each covers half a unit before the placement matrix enlarges it.
        cairo_scale(cairo_, 1 / scale, 1 / scale);
        cairo_set_source_surface(cairo_, slot->subtree, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_BILINEAR);
    }
    if (paintAlpha < 1)
        cairo_paint_with_alpha(cairo_, paintAlpha);
    else
        cairo_paint(cairo_);
    cairo_restore(cairo_);
}

// Both branches continue with paintPlaced, not paintNode, which would see the mask again and come
// straight back here. The colour passed in already includes the node's own.
void TreePainter::paintMasked(const DisplayObject& node, const Matrix& parentMatrix,
                              const ColorTransform& color) {
    const DisplayObject& mask = *node.mask();
    Matrix maskMatrix = node.maskToParent().concat(parentMatrix);
    int areas = countMaskAreas(mask);
    if (areas == 0) return;  // an empty mask shows nothing
    cairo_save(cairo_);
    if (areas == 1) {
        cairo_new_path(cairo_);
        // Points are fixed in target space as they are added, so later matrix changes do not move
        // them. If the mask's matrix cannot be inverted the path stays empty, and clipping to an
        // empty path hides the node.
        appendMaskPath(mask, maskMatrix);
        cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cairo_);
        paintPlaced(node, parentMatrix, color);
    } else {
        // Several areas make a union, which one clip path cannot: mask through an alpha group.
        cairo_push_group(cairo_);
        // The content is finished in a group of its own first, and the mask's coverage is drawn
        // separately, so neither affects the other until cairo_mask joins them.
        paintPlaced(node, parentMatrix, color);
        cairo_pattern_t* content = cairo_pop_group(cairo_);
        cairo_push_group_with_content(cairo_, CAIRO_CONTENT_ALPHA);
        fillMaskAreas(mask, maskMatrix);
        cairo_pattern_t* coverage = cairo_pop_group(cairo_);
        cairo_identity_matrix(cairo_);
        cairo_set_source(cairo_, content);
        cairo_mask(cairo_, coverage);
        // Both patterns came from cairo_pop_group and belong to this method; they may go once the
        // masking is done.
        cairo_pattern_destroy(coverage);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cairo_);
}

// Counts what appendMaskPath and fillMaskAreas would draw, so the three must agree on what an area
// is: each filled group of a shape, or the content rectangle of another node. Strokes do not
// count. A shape with two filled groups gives 2 and takes the group route, because overlaps in a
// single even-odd path would cancel out.
int TreePainter::countMaskAreas(const DisplayObject& mask) const {
    int count = 0;
    if (auto* shape = dynamic_cast<const Shape*>(&mask)) {
        for (const ShapeGroup& group : shape->groups())
            if (group.filled) ++count;
    } else if (!mask.contentBounds().isEmpty()) {
        ++count;
    }
    for (const auto& child : mask.displayChildren())
        if (child->visible()) count += countMaskAreas(*child);
    return count;
}

// Adds to the current path without clearing it, which paintMasked has done beforehand. It also
// leaves the context's matrix changed, for the caller's restore to undo.
void TreePainter::appendMaskPath(const DisplayObject& mask, const Matrix& matrix) {
    if (!drawable(matrix)) return;
    setMatrix(cairo_, matrix);
    if (auto* shape = dynamic_cast<const Shape*>(&mask)) {
        for (const ShapeGroup& group : shape->groups())
            if (group.filled) appendShapePath(cairo_, group);
    } else {
        // Anything but a shape masks by its whole rectangle, whatever its content looks like
        // inside it.
        Rect area = mask.contentBounds();
        if (!area.isEmpty()) cairo_rectangle(cairo_, area.x, area.y, area.width, area.height);
    }
    for (const auto& child : mask.displayChildren())
        if (child->visible()) appendMaskPath(*child, child->matrix().concat(matrix));
}

// Filling the areas one after another in opaque paint makes overlaps add up to a union, while
// holes within one group stay open.
void TreePainter::fillMaskAreas(const DisplayObject& mask, const Matrix& matrix) {
    if (!drawable(matrix)) return;
    // Each area alone, opaque: alpha does not matter to a mask.
    cairo_set_source_rgba(cairo_, 0, 0, 0, 1);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    if (auto* shape = dynamic_cast<const Shape*>(&mask)) {
        for (const ShapeGroup& group : shape->groups()) {
            if (!group.filled) continue;
            setMatrix(cairo_, matrix);
            cairo_new_path(cairo_);
            appendShapePath(cairo_, group);
            cairo_fill(cairo_);
        }
    } else if (Rect area = mask.contentBounds(); !area.isEmpty()) {
        setMatrix(cairo_, matrix);
        cairo_new_path(cairo_);
        cairo_rectangle(cairo_, area.x, area.y, area.width, area.height);
        cairo_fill(cairo_);
    }
    // Hidden children are left out here just as in the count. A matrix that cannot be inverted
    // ends the walk for the whole subtree below it.
    for (const auto& child : mask.displayChildren())
        if (child->visible()) fillMaskAreas(*child, child->matrix().concat(matrix));
}

}  // namespace platform
