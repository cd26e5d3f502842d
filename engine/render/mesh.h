// Mesh: vertex data (positions, normals, texture coordinates) and one or more
// sub-meshes, each a list of vertex indices taken three at a time. The full
// index list is the sub-meshes' lists one after another, so triangle t of the
// mesh is entries 3t, 3t + 1, 3t + 2 of Triangles().
// Scene data gives either the vertex data and sub-meshes (lists of indices)
// or a primitive shape; loading refuses indices outside the vertex list.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"
#include "engine/math/types.h"

namespace engine {

// Limits of the data a mesh asset declares: vertices (and so normals and
// texture coordinates), sub-meshes, and indices over all sub-meshes.
inline constexpr size_t kMaxMeshVertices = size_t{1} << 20;
inline constexpr size_t kMaxSubMeshes = 256;
inline constexpr size_t kMaxMeshIndices = 3 * kMaxMeshVertices;

enum class PrimitiveShape { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };
template <>
struct EnumNames<PrimitiveShape> {
    static constexpr std::array<std::pair<PrimitiveShape, const char*>, 7> values{
        {{PrimitiveShape::None, "None"},
         {PrimitiveShape::Cube, "Cube"},
         {PrimitiveShape::Sphere, "Sphere"},
         {PrimitiveShape::Capsule, "Capsule"},
         {PrimitiveShape::Cylinder, "Cylinder"},
         {PrimitiveShape::Plane, "Plane"},
         {PrimitiveShape::Quad, "Quad"}}};
};

class Mesh : public Asset {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<std::vector<int>> subMeshes;
    // The shape scene data asked for; loading builds it (see BuildPrimitive).
    PrimitiveShape primitive = PrimitiveShape::None;

    size_t SubMeshCount() const { return subMeshes.size(); }
    // Index list of one sub-mesh; empty for an index out of range.
    const std::vector<int>& SubMeshTriangles(size_t subMesh) const;
    // Replaces one sub-mesh's list, adding sub-meshes up to it when needed.
    void SetTriangles(std::vector<int> indices, size_t subMesh = 0);
    // All sub-meshes' indices in order.
    std::vector<int> Triangles() const;
    size_t TriangleCount() const;
    // Vertex indices of triangle t of the full list; false when t is out of range.
    bool Triangle(size_t t, int out[3]) const;
    // Copies all vertex and index data of `other` (not the name).
    void CopyFrom(const Mesh& other);
    // Fills this mesh with a unit primitive: cube of side 1, sphere of
    // diameter 1, capsule and cylinder of height 2 and radius 0.5, plane of
    // 10 x 10 facing up, quad of 1 x 1 facing -z whose four vertices carry the
    // texture coordinates (0, 0), (0, 1), (1, 0), (1, 1) in that order.
    void BuildPrimitive(PrimitiveShape shape);

    std::string Loaded() override;
    static void Describe(RecordBuilder<Mesh>& r);
};

// The unit primitive of that shape (see BuildPrimitive), built once for the
// whole process and shared by everything drawn with it; null for None. It is
// never edited: whoever wants to change it edits a copy (MeshHolder::GetMesh).
const Mesh* SharedPrimitive(PrimitiveShape shape);

}  // namespace engine
