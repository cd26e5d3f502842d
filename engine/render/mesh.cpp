/*
 * Checks mesh data as it is loaded, answers triangle queries over the sub-meshes and generates the
 * primitive shapes. Loaded either validates the given lists or hands an otherwise empty mesh to
 * BuildPrimitive. There a Builder appends vertices straight to the mesh and gathers the indices
 * aside, which become a single sub-mesh at the end. Grid lays out the plane, the cube's faces and,
 * through Lathe, the round shapes. SharedPrimitive keeps one finished mesh per shape.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void Mesh::Describe(RecordBuilder<Mesh>& r) {
    r.Name("Mesh");
    r.Field("primitive", &Mesh::primitive);
    r.Field("vertices", &Mesh::vertices, FieldRule::Items(kMaxMeshVertices));
    r.Field("normals", &Mesh::normals, FieldRule::Items(kMaxMeshVertices));
    r.Field("uv", &Mesh::uv, FieldRule::Items(kMaxMeshVertices));
    r.Field("subMeshes", &Mesh::subMeshes, FieldRule::Items(kMaxMeshIndices));
}
ENGINE_REGISTER_ASSET(Mesh);

std::string Mesh::Loaded() {
    if (primitive != PrimitiveShape::None) {
        // Has to come before the build, which clears all four lists and would silently drop data
        // given beside the primitive.
        if (!vertices.empty() || !normals.empty() || !uv.empty() || !subMeshes.empty())
            return "field 'primitive': a mesh is either a primitive or its own vertex data, not both";
        BuildPrimitive(primitive);
        return {};
    }
    if (!normals.empty() && normals.size() != vertices.size())
        return "field 'normals': expected one per vertex (" + std::to_string(vertices.size()) + "), found " +
               std::to_string(normals.size());
    if (!uv.empty() && uv.size() != vertices.size())
        return "field 'uv': expected one per vertex (" + std::to_string(vertices.size()) + "), found " +
               std::to_string(uv.size());
    if (subMeshes.size() > kMaxSubMeshes)
        return "field 'subMeshes': at most " + std::to_string(kMaxSubMeshes) + " sub-meshes, found " +
               std::to_string(subMeshes.size());
    size_t indices = 0;
    for (const auto& s : subMeshes) indices += s.size();
    if (indices > kMaxMeshIndices)
        return "field 'subMeshes': at most " + std::to_string(kMaxMeshIndices) + " indices in all, found " +
               std::to_string(indices);
    // Whoever reads the triangles indexes the vertex list with them unchecked.
    for (size_t s = 0; s < subMeshes.size(); ++s) {
        const std::string field = "field 'subMeshes[" + std::to_string(s) + "]': ";
        if (subMeshes[s].size() % 3 != 0)
            return field + "expected whole triangles (a multiple of 3 indices), found " +
                   std::to_string(subMeshes[s].size());
        for (int i : subMeshes[s])
            if (i < 0 || static_cast<size_t>(i) >= vertices.size())
                return field + "index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertices.size()) + " vertices";
    }
    return {};
}

const std::vector<int>& Mesh::SubMeshTriangles(size_t subMesh) const {
    static const std::vector<int> kNone;
    return subMesh < subMeshes.size() ? subMeshes[subMesh] : kNone;
}

// Sub-meshes added on the way stay empty: with one present, setting number 3 makes four, and 1 and
// 2 have no triangles. Indices are not checked here as they are in Loaded, so the caller must keep
// them within the vertices.
void Mesh::SetTriangles(std::vector<int> indices, size_t subMesh) {
    if (subMesh >= subMeshes.size()) subMeshes.resize(subMesh + 1);
    subMeshes[subMesh] = std::move(indices);
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

size_t Mesh::TriangleCount() const {
    size_t n = 0;
    // Divides per list, so leftover indices do not join across sub-meshes: lists of 4 and 5 give 1
    // + 1, not 9 / 3.
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

// Walks the sub-meshes, taking each one's triangles off t until t falls inside one. With 2 and 3
// triangles, t = 3 becomes 1 in the second, which is its entries 3 to 5. On false, out is left
// untouched.
bool Mesh::Triangle(size_t t, int out[3]) const {
    for (const auto& s : subMeshes) {
        const size_t n = s.size() / 3;
        if (t < n) {
            for (int k = 0; k < 3; ++k) out[k] = s[t * 3 + k];
            return true;
        }
        t -= n;
    }
    return false;
}

// primitive is not copied either: a new mesh filled from a built cube holds the cube's vertex data
// while its own primitive stays None.
void Mesh::CopyFrom(const Mesh& other) {
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    subMeshes = other.subMeshes;
}

namespace {

struct Builder {
    Mesh& mesh;
    std::vector<int> tris;
    int Vertex(Vec3 p, Vec3 n, Vec2 t) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n);
        mesh.uv.push_back(t);
        return static_cast<int>(mesh.vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
    // A grid of (columns + 1) x (rows + 1) vertices at point(u, v) for u, v in [0, 1].
    template <class P, class N>
    void Grid(int columns, int rows, P point, N normal) {
        // Offsets the indices past what earlier calls added; the cube's second face starts at 4.
        const int base = static_cast<int>(mesh.vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                // Both u = 0 and u = 1 get vertices. On a lathed shape they coincide in space, but
                // the seam needs both for the texture to end at 1 instead of running back to 0.
                const float u = static_cast<float>(c) / columns, v = static_cast<float>(r) / rows;
                Vertex(point(u, v), normal(u, v), {u, v});
            }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // up is the same column one row further: with 10 columns the first cell has i = 0
                // and up = 11, giving 0, 11, 1 and 1, 11, 12.
                const int i = base + r * (columns + 1) + c, up = i + columns + 1;
                Tri(i, up, i + 1);
                Tri(i + 1, up, up + 1);
            }
    }
    // A surface of revolution about y through the profile (radius, y) at v in [0, 1].
    template <class Profile>
    void Lathe(int segments, int rings, Profile profile) {
        const float tau = 2 * std::numbers::pi_v<float>;
        auto at = [&](float u, float v) {
            const Vec2 p = profile(v);
            return Vec3(std::sin(u * tau) * p.x, p.y, std::cos(u * tau) * p.x);
        };
        Grid(segments, rings, at, [&](float u, float v) {
            // Normal from the profile's tangent, turned outwards.
            const float dv = 1e-3f;
            const Vec2 a = profile(std::max(0.0f, v - dv)), b = profile(std::min(1.0f, v + dv));
            const Vec2 t = b - a;
            // Points outwards only if the profile runs from bottom to top: a side going up, (0,
            // 1), gives (1, 0), and a base going out, (1, 0), gives (0, -1).
            Vec2 n2(t.y, -t.x);
            if (glm::length(n2) < 1e-6f) n2 = Vec2(0, v < 0.5f ? -1.0f : 1.0f);
            n2 = glm::normalize(n2);
            return glm::normalize(Vec3(std::sin(u * tau) * n2.x, n2.y, std::cos(u * tau) * n2.x));
        });
    }
};

}  // namespace

void Mesh::BuildPrimitive(PrimitiveShape shape) {
    vertices.clear();
    normals.clear();
    uv.clear();
    subMeshes.clear();
    Builder b{*this, {}};
    const float pi = std::numbers::pi_v<float>;
    switch (shape) {
        case PrimitiveShape::None:
            break;
        case PrimitiveShape::Quad: {
            // Built by hand because Grid would order the coordinates (0, 0), (1, 0), (0, 1), (1,
            // 1).
            const Vec3 n(0, 0, -1);
            // Decals rely on this vertex order of the coordinates.
            b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
            b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
            b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
            b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
            b.Tri(0, 1, 2);
            b.Tri(2, 1, 3);
            break;
        }
        case PrimitiveShape::Plane:
            b.Grid(
                10, 10, [](float u, float v) { return Vec3(5 - 10 * u, 0, 5 - 10 * v); },
                [](float, float) { return kUp; });
            break;
        case PrimitiveShape::Cube: {
            // Each face its own four vertices so that normals stay flat.
            const Vec3 axes[6] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
            for (const Vec3 n : axes) {
                // The cross product vanishes for the top and bottom faces, so those take kRight.
                const Vec3 t = std::abs(n.y) > 0.5f ? kRight : glm::cross(kUp, n);
                const Vec3 s = glm::cross(n, t);
                b.Grid(
                    1, 1, [&](float u, float v) { return 0.5f * n + (u - 0.5f) * t + (v - 0.5f) * s; },
                    [&](float, float) { return n; });
            }
            break;
        }
        case PrimitiveShape::Sphere:
            b.Lathe(24, 16, [pi](float v) {
                const float a = pi * (v - 0.5f);
                return Vec2(0.5f * std::cos(a), 0.5f * std::sin(a));
            });
            break;
        case PrimitiveShape::Capsule:
            b.Lathe(24, 18, [pi](float v) {
                // Lower cap, straight side, upper cap over equal thirds of v.
                if (v < 1.0f / 3) {
                    // Runs from (0, -1) at v = 0 to (0.5, -0.5) at v = 1/3, where the side begins.
                    // The 18 rings are a multiple of 3, so rows of vertices fall on both joins.
                    const float a = pi * 0.5f * (3 * v - 1);
                    return Vec2(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a));
                }
                if (v > 2.0f / 3) {
                    const float a = pi * 0.5f * (3 * v - 2);
                    return Vec2(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
                }
                return Vec2(0.5f, -0.5f + (3 * v - 1));
            });
            break;
        case PrimitiveShape::Cylinder:
            // Three rings place one row on each profile point. A rim row serves cap and side
            // alike, so its normal is a blend of both, about (0.97, -0.24) at the bottom.
            b.Lathe(24, 3, [](float v) {
                // Bottom centre, bottom rim, top rim, top centre.
                const Vec2 p[4] = {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}};
                // v = 1 gives 3, and the limit of 2 keeps p[i + 1] inside the array; f is then 1,
                // which yields the last point.
                const int i = std::min(2, static_cast<int>(v * 3));
                const float f = v * 3 - i;
                return p[i] + (p[i + 1] - p[i]) * f;
            });
            break;
    }
    if (shape != PrimitiveShape::None) subMeshes.push_back(std::move(b.tris));
}

const Mesh* SharedPrimitive(PrimitiveShape shape) {
    // Every shape at once on first use: they are small, and identical for every runtime.
    using Table = std::array<std::unique_ptr<Mesh>, EnumNames<PrimitiveShape>::values.size()>;
    static const Table meshes = [] {
        Table all;
        for (auto [s, name] : EnumNames<PrimitiveShape>::values) {
            if (s == PrimitiveShape::None) continue;
            auto mesh = std::make_unique<Mesh>();
            mesh->SetName(name);
            mesh->primitive = s;
            mesh->BuildPrimitive(s);
            // The enum value is the slot, so the shapes have to stay numbered from 0 without gaps;
            // the slot of None stays null.
            all[static_cast<size_t>(s)] = std::move(mesh);
        }
        return all;
    }();
    const auto i = static_cast<size_t>(shape);
    return i < meshes.size() ? meshes[i].get() : nullptr;
}

}  // namespace engine
