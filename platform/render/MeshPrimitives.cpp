// Generated primitive meshes. Shapes are built in any winding and then turned so that every
// triangle winds clockwise seen from its normal's side (what the renderer treats as front).
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <numbers>

namespace Platform {

namespace {

// Collects the vertices and triangles of one mesh. Vertices come first, since Tri reads the
// positions and normals behind the indices it is given; Finish moves the vertex arrays out, so a
// builder serves for one mesh.
struct Builder {
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(const Vector3& p, const Vector3& n, const Vector2& t)
    {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<int>(pos.size()) - 1;
    }
    void Tri(int a, int b, int c)
    {
        // Drop slivers (sphere poles) and orient by the vertex normals.
        Vector3 f = Math::Cross(pos[b] - pos[a], pos[c] - pos[a]);
        // A threshold rather than a zero test, because sin(pi) in floats leaves the lower pole
        // ring a tiny radius instead of none.
        if (Math::SqrMagnitude(f) < 1e-12f)
            return;
        // If f points against the summed normals the order is reversed, and swapping two corners
        // turns it. Callers can therefore pass corners in either order.
        if (Math::Dot(f, nrm[a] + nrm[b] + nrm[c]) < 0.f)
            std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // A flat rectangle around `c` facing `n`, `up` along its height.
    void Quad(const Vector3& c, const Vector3& n, const Vector3& up, float halfW, float halfH)
    {
        // up and n must be perpendicular unit vectors, or the width comes out wrong. For n (0, 0,
        // -1) and up (0, 1, 0) this gives right (1, 0, 0).
        Vector3 right = Math::Cross(up, -n);
        int bl = Add(c - right * halfW - up * halfH, n, {0, 0});
        int tl = Add(c - right * halfW + up * halfH, n, {0, 1});
        int tr = Add(c + right * halfW + up * halfH, n, {1, 1});
        int br = Add(c + right * halfW - up * halfH, n, {1, 0});
        Tri(bl, tl, tr);
        Tri(bl, tr, br);
    }
    // Surface of revolution about y from profile rows (height, radius, normal y, normal radial).
    void Revolve(const std::vector<Vector4>& rows, int segments)
    {
        int base = static_cast<int>(pos.size());
        // A ring has segments + 1 vertices: the last repeats the first position with u = 1 instead
        // of 0, so the texture doesn't run backwards across the seam. v falls from 1 on the first
        // row to 0 on the last, a division that needs at least two rows.
        for (size_t r = 0; r < rows.size(); ++r)
            for (int s = 0; s <= segments; ++s) {
                float phi = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
                float cx = std::cos(phi), sz = std::sin(phi);
                const Vector4& row = rows[r];
                Add({row.y * cx, row.x, row.y * sz}, Math::Normalize(Vector3(row.w * cx, row.z, row.w * sz)),
                    {static_cast<float>(s) / static_cast<float>(segments),
                     1.f - static_cast<float>(r) / static_cast<float>(rows.size() - 1)});
            }
        int stride = segments + 1;
        for (int r = 0; r + 1 < static_cast<int>(rows.size()); ++r)
            for (int s = 0; s < segments; ++s) {
                // a and b are neighbours on one ring; c and d sit at the same angles on the next.
                // With 24 segments and base 0, a = 0 gives b = 1, c = 25, d = 26.
                int a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
                Tri(a, c, d);
                Tri(a, d, b);
            }
    }
    void Disc(float y, float radius, float ny, int segments)
    {
        // A cap gets vertices of its own with the flat normal, so its edge against the side stays
        // sharp.
        Vector3 n(0, ny, 0);
        int centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        int first = static_cast<int>(pos.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = 2.f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            Add({radius * std::cos(phi), y, radius * std::sin(phi)}, n,
                {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        for (int s = 0; s < segments; ++s)
            Tri(centre, first + s, first + s + 1);
    }
    std::shared_ptr<Mesh> Finish(std::string name)
    {
        auto m = std::make_shared<Mesh>(std::move(name));
        m->setVertices(std::move(pos));
        m->setNormals(std::move(nrm));
        m->setUv(std::move(uv));
        m->SetTriangles(tri, 0);
        return m;
    }
};

// Profile rows of a hemisphere-capped shape: sphere when halfLength is 0.
std::vector<Vector4> CapsuleProfile(float radius, float halfLength, int ringsPerCap)
{
    std::vector<Vector4> rows;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i <= ringsPerCap; ++i) {
        float t = 0.5f * pi * static_cast<float>(i) / static_cast<float>(ringsPerCap);
        rows.push_back({halfLength + radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
    }
    // A sphere starts at 1, since its lower half would repeat the equator row: 8 rings give 9 + 8
    // = 17 rows. A capsule keeps both rows, at +halfLength and -halfLength, and the strip between
    // them is its straight side.
    for (int i = halfLength > 0.f ? 0 : 1; i <= ringsPerCap; ++i) {
        float t = 0.5f * pi + 0.5f * pi * static_cast<float>(i) / static_cast<float>(ringsPerCap);
        rows.push_back({-halfLength + radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
    }
    return rows;
}

} // namespace

const std::vector<std::string>& Mesh::PrimitiveNames()
{
    // Has to match the names CreatePrimitive tests for.
    static const std::vector<std::string> names = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
    return names;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(std::string_view name)
{
    Builder b;
    if (name == "Box") {
        const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const auto& a : axes)
            for (float s : {1.f, -1.f}) {
                // On the y faces (0, 1, 0) would be parallel to the normal, and the cross product
                // in Quad would vanish.
                Vector3 up = a.y != 0.f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
                b.Quad(a * (0.5f * s), a * s, up, 0.5f, 0.5f);
            }
    } else if (name == "Sphere") {
        b.Revolve(CapsuleProfile(0.5f, 0.f, 8), 24);
    } else if (name == "Capsule") {
        b.Revolve(CapsuleProfile(0.5f, 0.5f, 6), 24);
    } else if (name == "Cylinder") {
        b.Revolve({{1.f, 0.5f, 0.f, 1.f}, {-1.f, 0.5f, 0.f, 1.f}}, 24);
        b.Disc(1.f, 0.5f, 1.f, 24);
        b.Disc(-1.f, 0.5f, -1.f, 24);
    } else if (name == "Plane") {
        const int cells = 10;
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                b.Add({static_cast<float>(x) - 5.f, 0.f, static_cast<float>(z) - 5.f}, {0, 1, 0},
                      {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                // A row holds 11 vertices, so the first cell is cut into 0, 11, 12 and 0, 12, 1.
                int a = z * (cells + 1) + x;
                b.Tri(a, a + cells + 1, a + cells + 2);
                b.Tri(a, a + cells + 2, a + 1);
            }
    } else if (name == "Quad") {
        b.Quad({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f, 0.5f);
    } else {
        return nullptr;
    }
    return b.Finish(std::string(name));
}

std::shared_ptr<Mesh> Mesh::SharedPrimitive(std::string_view name)
{
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    auto m = CreatePrimitive(name);
    // Unknown names aren't stored, so a repeated request tries again and gets null. Known ones
    // yield the same mesh to all callers, which is why MeshFilter::mesh() copies before editing.
    if (m)
        cache.emplace(std::string(name), m);
    return m;
}

} // namespace Platform
