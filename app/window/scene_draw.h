// SceneDrawer: draws the runtime's 3-D scene through its cameras, in their
// draw order (engine/render/camera.h), each clearing what it asks and
// drawing what its culling mask sees: every enabled renderer on an active object with its mesh holder's mesh
// (one draw per sub-mesh with that slot's material colour and main
// texture), terrains as height-field grids, particle systems as
// camera-facing sprites in their start colour while they are alive, and
// the trails of hitscan shots. Lighting is one directional
// light (the first enabled one, else a default sun) plus an ambient term.
// GPU copies of meshes and terrains are made on first sight and dropped
// when their source has not been drawn for a frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/window/gl.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"

namespace engine {
class Camera;
class Mesh;
class TerrainData;
}  // namespace engine

namespace app {

class SceneDrawer {
public:
    SceneDrawer(engine::Log& log, gl::TextureCache& textures);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    bool Ready() const { return m_program != 0; }
    // Clears the frame and draws the scene into a viewport of that size.
    void Draw(engine::Runtime& runtime, int width, int height);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  // first index, count
        uint64_t signature = 0;
        bool seen = false;
    };
    struct Vertex {
        float position[3], normal[3], uv[2];
    };

    GpuMesh& MeshFor(const engine::Mesh& mesh);
    GpuMesh& TerrainFor(const engine::TerrainData& data);
    void Upload(GpuMesh& g, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
    void Release(GpuMesh& g);
    void DrawObject(const engine::Mat4& model, GLuint texture, engine::Color color, bool lit);
    // One camera's view over what the cameras before it drew.
    void DrawView(engine::Runtime& runtime, const engine::Camera& camera, int width, int height);
    void DrawParticles(engine::Runtime& runtime, const engine::Camera& camera, engine::Vec3 right,
                       engine::Vec3 up);
    // Hitscan shots' trails while they show, as thin ribbons facing the eye.
    void DrawTrails(engine::Runtime& runtime, const engine::Camera& camera, engine::Vec3 eye);
    void DropUnseen(std::unordered_map<uint64_t, GpuMesh>& cache);

    gl::TextureCache& m_textures;
    GLuint m_program = 0;
    GLint m_uViewProj = -1, m_uModel = -1, m_uNormal = -1, m_uColor = -1, m_uTexture = -1, m_uLightDir = -1,
          m_uLightColor = -1, m_uAmbient = -1, m_uLit = -1;
    GpuMesh m_quad;
    GLuint m_particleTexture = 0;
    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuMesh> m_terrains;
    std::vector<const engine::Camera*> m_cameras;
    std::vector<Vertex> m_vertexScratch;
    std::vector<uint32_t> m_indexScratch;
};

}  // namespace app
