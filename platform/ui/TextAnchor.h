#pragma once
// Where content sits inside a rectangle: text alignment and layout-group child alignment. The
// anchor type is the one world texts use (platform/render/TextMesh.h), so one name serves both.
#include "platform/core/Math.h"
#include "platform/render/TextMesh.h"

namespace Platform {

// Fractions of free space before the content: x from the left, y from the top (0, 0.5 or 1).
inline Vector2 AnchorFractions(TextAnchor a)
{
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace Platform
