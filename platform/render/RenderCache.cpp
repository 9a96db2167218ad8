/*
 * Releases the cached cairo surfaces, resetting pointer and key together, so a drop can be
 * repeated without destroying a surface twice.
 */
#include "platform/render/RenderCache.h"

namespace platform {

RenderCache::~RenderCache() {
    dropSubtree();
    dropTinted();
}

void RenderCache::dropSubtree() {
    if (subtree) cairo_surface_destroy(subtree);
    subtree = nullptr;
    subtreeKey = {};
}

void RenderCache::dropTinted() {
    if (tinted) cairo_surface_destroy(tinted);
    tinted = nullptr;
    tintKey = {};
}

}  // namespace platform
