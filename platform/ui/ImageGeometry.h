#pragma once
// Triangles of an image's rectangle, whole or filled part of the way (progress bars, radial
// cooldowns). Positions in the rectangle's own space; uv 0..1 across the rectangle (v up).
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Platform {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
// 2 top, 3 left (where the sweep starts).
using FillOrigin = int;

struct UIVertex {
    Vector2 position{0.f};
    Vector2 uv{0.f};
};

class ImageGeometry {
public:
    // Triangle list (3 vertices each); empty when nothing is visible (amount 0 or empty rect).
    // `amount` is clamped to 0..1; `clockwise` is the radial sweep direction on screen.
    static std::vector<UIVertex> Build(const Rect& rect, ImageType type, FillMethod method, FillOrigin origin,
                                       float amount, bool clockwise);
    // Sum of the triangles' areas (tests, tools).
    static float Area(const std::vector<UIVertex>& triangles);
};

} // namespace Platform
