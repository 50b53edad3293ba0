/*
 * Builds the triangle list for an image rectangle that is drawn whole or filled in part. Straight
 * fills cut the rectangle down to a smaller one and emit it through Quad. The radial fill makes a
 * fan around the centre, with Boundary finding the points on the outline. Vertices go through At,
 * which takes uv from the full rectangle, so a partial fill crops the picture instead of squeezing
 * it.
 */
#include "platform/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
UIVertex At(const Rect& r, const Vector2& p)
{
    return {p, {r.width > 0.f ? (p.x - r.x) / r.width : 0.f, r.height > 0.f ? (p.y - r.y) / r.height : 0.f}};
}
void Quad(std::vector<UIVertex>& out, const Rect& r, const Vector2& a, const Vector2& b)
{
    const Vector2 p00 = a, p10{b.x, a.y}, p11 = b, p01{a.x, b.y};
    // Both triangles share the diagonal from p00 to p11 and have the same winding, clockwise with
    // y up; the radial fan instead winds in its sweep direction.
    for (const Vector2& p : {p00, p01, p11, p00, p11, p10})
        out.push_back(At(r, p));
}
// Where the ray from the centre at `angle` (radians, 0 = +x, counter-clockwise) leaves the rect.
Vector2 Boundary(const Rect& r, float angle)
{
    const Vector2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Distance along the ray to the left or right side. A nearly vertical ray never gets there, so
    // infinity leaves the choice to the top or bottom side, and the smaller distance below is the
    // side hit first.
    const float tx = std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : INFINITY;
    const float ty = std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : INFINITY;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}
} // namespace

std::vector<UIVertex> ImageGeometry::Build(const Rect& r, ImageType type, FillMethod method, FillOrigin origin,
                                           float amount, bool clockwise)
{
    std::vector<UIVertex> out;
    if (r.width <= 0.f || r.height <= 0.f)
        return out;
    // A simple image ignores the amount, so it is drawn whole even at 0.
    if (type == ImageType::Simple) {
        Quad(out, r, r.min(), r.max());
        return out;
    }
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f)
        return out;
    switch (method) {
    case FillMethod::Horizontal: {
        const float w = r.width * amount;
        if (origin == 1)
            Quad(out, r, {r.xMax() - w, r.yMin()}, r.max());
        else
            Quad(out, r, r.min(), {r.xMin() + w, r.yMax()});
        return out;
    }
    case FillMethod::Vertical: {
        const float h = r.height * amount;
        if (origin == 1)
            Quad(out, r, {r.xMin(), r.yMax() - h}, r.max());
        else
            Quad(out, r, r.min(), {r.xMax(), r.yMin() + h});
        return out;
    }
    case FillMethod::Radial360: {
        constexpr float Pi = 3.14159265358979f;
        const float starts[4] = {-Pi / 2.f, 0.f, Pi / 2.f, Pi};
        const float start = starts[std::clamp(origin, 0, 3)];
        // Angles grow counter-clockwise, so a clockwise sweep is negative. The amount is a share
        // of the full turn, not of the area.
        const float sweep = amount * 2.f * Pi * (clockwise ? -1.f : 1.f);
        // Boundary points: the start, every corner inside the sweep, the end; then a fan.
        const float hw = r.width * 0.5f, hh = r.height * 0.5f;
        // Taken from the half sizes because the corners lie on the 45 degree diagonals only in a
        // square.
        const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
        std::vector<float> angles{0.f};
        for (float ca : cornerAngles) {
            // Offset of this corner from the start, measured in the sweep's direction, 0..2pi.
            float d = (ca - start) * (clockwise ? -1.f : 1.f);
            // fmod keeps the sign of its input, so a negative offset needs a full turn added. In a
            // square, counter-clockwise from the left (pi), the lower right corner at -pi/4 gives
            // -5pi/4, which becomes 3pi/4.
            d = std::fmod(d, 2.f * Pi);
            if (d < 0.f) d += 2.f * Pi;
            // Without the corners inside the sweep the fan would cut straight across them. A
            // square filled to 0.5 clockwise from the bottom gets the offsets 0, pi/4, 3pi/4 and
            // pi, so three triangles cover its left half.
            if (d > 1e-6f && d < std::fabs(sweep))
                angles.push_back(d);
        }
        angles.push_back(std::fabs(sweep));
        std::sort(angles.begin(), angles.end());
        const Vector2 c = r.center();
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const float a0 = start + angles[i] * (clockwise ? -1.f : 1.f);
            const float a1 = start + angles[i + 1] * (clockwise ? -1.f : 1.f);
            // A corner almost at the end of the sweep would add a triangle with no visible area.
            if (angles[i + 1] - angles[i] <= 1e-7f)
                continue;
            out.push_back(At(r, c));
            out.push_back(At(r, Boundary(r, a0)));
            out.push_back(At(r, Boundary(r, a1)));
        }
        return out;
    }
    }
    return out;
}

float ImageGeometry::Area(const std::vector<UIVertex>& t)
{
    float area = 0.f;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector2 a = t[i + 1].position - t[i].position, b = t[i + 2].position - t[i].position;
        // Half the cross product of two edges; the absolute value makes the winding irrelevant.
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

} // namespace Platform
