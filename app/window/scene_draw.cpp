/*
 * Draws one frame of the scene with OpenGL, using one shader program for solid meshes, terrain
 * grids, sprites and trails. Draw clears the frame, picks the sun and runs DrawView for each
 * camera, which draws the opaque objects first and the blended ones after them. Geometry passes
 * through two caches that upload a source again when its signature changes, and whatever no camera
 * drew is released at the end of the frame. Sprites and trails share a single unit quad, stretched
 * by the model matrix. All calls, the constructor and destructor included, need the same GL
 * context to be current.
 */
#include "app/window/scene_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/hitscan_effects.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_holder.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/terrain.h"
#include "engine/render/terrain_data.h"

namespace app {
namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

// Attribute locations 0, 1 and 2 must match those that Upload sets up. The normal goes out
// unnormalised because interpolation would change its length anyway; the fragment shader divides
// by it.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormal * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// uLightDir is the direction the light travels in, hence the minus sign in the dot product. A
// normal of almost no length, as on a vertex that no triangle uses, counts as fully lit instead of
// dividing by zero. With uLit at 0 the colour times the texture goes out unchanged, which sprites
// and trails use.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        float len = length(vNormal);
        float diffuse = len > 1e-6 ? max(dot(vNormal / len, -uLightDir), 0.0) : 1.0;
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    fragColor = vec4(rgb, base.a);
}
)";

constexpr Color kSky{0.47f, 0.62f, 0.80f, 1};
constexpr Color kTerrainColour{0.36f, 0.52f, 0.27f, 1};
constexpr Color kTrailColour{1.0f, 0.93f, 0.6f, 0.9f};
// The whole width of the ribbon, since the quad it scales is one unit high.
constexpr float kTrailWidth = 0.04f;  // metres
// Each sprite costs its own draw call, so this bounds the calls for one system.
constexpr int kMaxSpritesPerSystem = 48;

// The generation is part of the key, so an object that takes over a freed index does not find the
// old object's GPU copy. Index 3 with generation 2 gives 0x300000002.
uint64_t Key(engine::ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// The multiplication after the XOR makes the result depend on order, so two vertices that swap
// places change the signature.
uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 0x100000001b3ull;
}

// Hashes the bit pattern and not the rounded value, so even the smallest change of a coordinate
// counts; 1.0f goes in as 0x3f800000.
uint64_t MixFloat(uint64_t h, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return Mix(h, bits);
}

}  // namespace

SceneDrawer::SceneDrawer(engine::Log& log, gl::TextureCache& textures) : m_textures(textures) {
    m_program = gl::MakeProgram(kVertexShader, kFragmentShader, log);
    // Without a program the quad and the sprite texture are not made either; Ready then gives
    // false and Draw stops after its black clear.
    if (!m_program) return;
    m_uViewProj = glGetUniformLocation(m_program, "uViewProj");
    m_uModel = glGetUniformLocation(m_program, "uModel");
    m_uNormal = glGetUniformLocation(m_program, "uNormal");
    m_uColor = glGetUniformLocation(m_program, "uColor");
    m_uTexture = glGetUniformLocation(m_program, "uTexture");
    m_uLightDir = glGetUniformLocation(m_program, "uLightDir");
    m_uLightColor = glGetUniformLocation(m_program, "uLightColor");
    m_uAmbient = glGetUniformLocation(m_program, "uAmbient");
    m_uLit = glGetUniformLocation(m_program, "uLit");

    // A unit quad facing the viewer for particle sprites.
    const std::vector<Vertex> quad = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0}},
                                      {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0}},
                                      {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1}},
                                      {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1}}};
    Upload(m_quad, quad, {0, 1, 2, 0, 2, 3});
    m_quad.subMeshes = {{0, 6}};

    // A soft round dot: the sprite every particle is drawn with.
    m_particleTexture = gl::MakeSpotTexture(32, 1);
}

// The texture cache is only referenced, so its textures are left alone. After a failed start the
// zero checks here and in Release skip what was not made.
SceneDrawer::~SceneDrawer() {
    for (auto& [k, g] : m_meshes) Release(g);
    for (auto& [k, g] : m_terrains) Release(g);
    Release(m_quad);
    if (m_particleTexture) glDeleteTextures(1, &m_particleTexture);
    if (m_program) glDeleteProgram(m_program);
}

void SceneDrawer::Release(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ebo) glDeleteBuffers(1, &g.ebo);
    // Zeroing the names makes a second Release harmless and lets Upload create fresh objects for
    // the same entry.
    g = {};
}

// Fills the buffers of g, creating them on first use. Later calls keep the names and replace the
// whole contents, so the vertex and index counts may change between calls.
void SceneDrawer::Upload(GpuMesh& g, const std::vector<Vertex>& vertices,
                         const std::vector<uint32_t>& indices) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first; drawing later needs only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Leaves no vertex array bound, so that later buffer bindings cannot alter this one. Callers
    // must therefore bind theirs after any call that may upload.
    glBindVertexArray(0);
}

// Returns the GPU copy of a mesh, rebuilding it only when the signature differs. Hashing walks all
// vertices on each call, also when nothing has changed. The reference stays valid while other
// meshes are added, as unordered_map does not move its elements.
SceneDrawer::GpuMesh& SceneDrawer::MeshFor(const engine::Mesh& mesh) {
    // The signature covers the sizes and every position, so code that edits
    // a mesh in place gets it uploaded again.
    uint64_t sig = Mix(Mix(0xcbf29ce484222325ull, mesh.vertices.size()), mesh.SubMeshCount());
    for (const auto& sub : mesh.subMeshes) sig = Mix(sig, sub.size());
    for (const Vec3& v : mesh.vertices) sig = MixFloat(MixFloat(MixFloat(sig, v.x), v.y), v.z);
    GpuMesh& g = m_meshes[Key(mesh.Id())];
    // Set before the early return, so that an unchanged mesh also survives DropUnseen.
    g.seen = true;
    if (g.vao && g.signature == sig) return g;

    const size_t n = mesh.vertices.size();
    // Everything starts at zero: the face normals below are summed onto it, and vertices beyond
    // the end of the uv list keep (0, 0).
    m_vertexScratch.assign(n, Vertex{});
    const bool hasNormals = mesh.normals.size() == n;
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = m_vertexScratch[i];
        // Copies x, y and z in one go, which relies on their lying next to each other in Vec3.
        std::memcpy(v.position, &mesh.vertices[i].x, sizeof v.position);
        if (hasNormals) std::memcpy(v.normal, &mesh.normals[i].x, sizeof v.normal);
        if (i < mesh.uv.size()) std::memcpy(v.uv, &mesh.uv[i].x, sizeof v.uv);
    }
    m_indexScratch.clear();
    g.subMeshes.clear();
    for (const auto& sub : mesh.subMeshes) {
        const auto first = static_cast<GLsizei>(m_indexScratch.size());
        // An incomplete triangle at the end is dropped: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const int a = sub[i], b = sub[i + 1], c = sub[i + 2];
            // A triangle with an index outside the vertices is left out whole, so the GPU does not
            // read past the vertex buffer. The size comparison comes after the sign checks because
            // the cast would turn a negative index into a huge one.
            if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n) continue;
            m_indexScratch.insert(m_indexScratch.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
            if (!hasNormals) {
                // Meshes from data may come without normals: use face normals summed per vertex.
                const Vec3 fn =
                    glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
                // The cross product is as long as twice the triangle's area, so larger faces weigh
                // more in the sum. The sum needs no normalising here, as the fragment shader does
                // that.
                for (int k : {a, b, c})
                    for (int j = 0; j < 3; ++j) m_vertexScratch[k].normal[j] += fn[j];
            }
        }
        // Recorded even when no triangle was kept, so that positions in this list still match the
        // material slots; DrawView skips the empty ones.
        g.subMeshes.emplace_back(first, static_cast<GLsizei>(m_indexScratch.size()) - first);
    }
    Upload(g, m_vertexScratch, m_indexScratch);
    g.signature = sig;
    return g;
}

// Works like MeshFor, for a square grid of res by res heights. Callers must pass data with a
// resolution of at least 2, as fewer samples form no cell. Layers are not part of the signature
// because DrawView picks the texture at each draw.
SceneDrawer::GpuMesh& SceneDrawer::TerrainFor(const engine::TerrainData& data) {
    const int res = data.HeightResolution();
    uint64_t sig = Mix(0xcbf29ce484222325ull, static_cast<uint64_t>(res));
    sig = MixFloat(MixFloat(MixFloat(sig, data.size.x), data.size.y), data.size.z);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) sig = MixFloat(sig, data.Height(x, z));
    GpuMesh& g = m_terrains[Key(data.Id())];
    g.seen = true;
    if (g.vao && g.signature == sig) return g;

    // The grid spans the full size from first to last sample: with res 3 and size.x 100, step is
    // 0.5 and the columns lie at 0, 50 and 100.
    const float step = res > 1 ? 1.0f / static_cast<float>(res - 1) : 1.0f;
    const Vec3 size = data.size;
    // Clamping lets border samples ask for neighbours outside the grid, which the normals below
    // do. They get the border height itself.
    auto heightAt = [&](int x, int z) {
        return data.Height(std::clamp(x, 0, res - 1), std::clamp(z, 0, res - 1)) * size.y;
    };
    m_vertexScratch.assign(static_cast<size_t>(res) * res, Vertex{});
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            Vertex& v = m_vertexScratch[static_cast<size_t>(z) * res + x];
            v.position[0] = x * step * size.x;
            v.position[1] = heightAt(x, z);
            v.position[2] = z * step * size.z;
            // Central differences of the height field.
            const Vec3 n = glm::normalize(
                Vec3((heightAt(x - 1, z) - heightAt(x + 1, z)) / (2 * step * size.x + 1e-6f), 1,
                     (heightAt(x, z - 1) - heightAt(x, z + 1)) / (2 * step * size.z + 1e-6f)));
            std::memcpy(v.normal, &n.x, sizeof v.normal);
            // One texture repeat per 10 m.
            v.uv[0] = x * step * size.x / 10;
            v.uv[1] = z * step * size.z / 10;
        }
    m_indexScratch.clear();
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            const uint32_t i = static_cast<uint32_t>(z * res + x), r = static_cast<uint32_t>(res);
            // Two triangles per cell, sharing the diagonal from i + 1 to i + r. With res 3 the
            // first cell gives 0, 3, 1 and 1, 3, 4, and the whole grid 4 cells or 24 indices.
            m_indexScratch.insert(m_indexScratch.end(), {i, i + r, i + 1, i + 1, i + r, i + r + 1});
        }
    Upload(g, m_vertexScratch, m_indexScratch);
    g.subMeshes = {{0, static_cast<GLsizei>(m_indexScratch.size())}};
    g.signature = sig;
    return g;
}

// Sets only the uniforms and texture of one object; the caller binds the vertex array and issues
// the draw call. The program must be in use and texture unit 0 active, as Draw arranges.
void SceneDrawer::DrawObject(const Mat4& model, GLuint texture, Color color, bool lit) {
    glUniformMatrix4fv(m_uModel, 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 m3(model);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) halves a normal's x instead of doubling it. A matrix flattened to almost no volume
    // has no usable inverse, so it is applied as it is.
    const glm::mat3 normal = std::abs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    glUniformMatrix3fv(m_uNormal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(m_uColor, color.r, color.g, color.b, color.a);
    glUniform1i(m_uLit, lit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Releases the entries not marked since the last call and clears the mark on the others, so each
// must be drawn again to last another frame.
void SceneDrawer::DropUnseen(std::unordered_map<uint64_t, GpuMesh>& cache) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (!it->second.seen) {
            Release(it->second);
            it = cache.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

void SceneDrawer::Draw(engine::Runtime& runtime, int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys both the scissor box and the depth mask, so both are reset before the clear in
    // case other drawing left them changed.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Without a camera nothing of the scene can be seen; a first camera that
    // clears depth only draws over black, never over an older frame.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera::InDrawOrder(runtime, m_cameras);
    // Returning here also skips DropUnseen, so GPU copies outlast frames without a camera.
    if (m_cameras.empty() || !m_program) return;

    // The sun: the first enabled directional light, else light from above.
    Vec3 lightDir = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
    Vec3 lightColour(0.85f);
    for (const auto& object : runtime.Objects()) {
        const auto* light = object->ActiveInHierarchy() ? object->GetComponent<engine::Light>() : nullptr;
        if (!light || !light->IsEnabled() || light->kind != engine::LightKind::Directional) continue;
        lightDir = light->GetTransform().Forward();
        // A negative intensity counts as zero, so a light cannot darken what the ambient term
        // gives.
        lightColour = Vec3(light->color.r, light->color.g, light->color.b) * std::max(light->intensity, 0.0f);
        break;
    }

    glUseProgram(m_program);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(m_uTexture, 0);
    glUniform3f(m_uLightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(m_uLightColor, lightColour.x, lightColour.y, lightColour.z);
    // With the default light a white surface facing it reaches 0.35 + 0.85 = 1.2 in red, which is
    // full brightness, and one turned away keeps 0.35.
    glUniform3f(m_uAmbient, 0.35f, 0.35f, 0.38f);
    for (const engine::Camera* camera : m_cameras) DrawView(runtime, *camera, width, height);
    glBindVertexArray(0);
    glUseProgram(0);
    // Runs after all cameras, so a mesh seen by only one of them is kept.
    DropUnseen(m_meshes);
    DropUnseen(m_terrains);
}

void SceneDrawer::DrawView(engine::Runtime& runtime, const engine::Camera& camera, int width, int height) {
    // Clearing comes before the culling mask is looked at, so a camera that sees no layer still
    // clears what it asks for.
    switch (camera.clearMode) {
        case engine::CameraClear::Sky:
        case engine::CameraClear::SolidColor: {
            const Color c = camera.clearMode == engine::CameraClear::Sky ? kSky : camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case engine::CameraClear::DepthOnly:
            // Keeps the colours of earlier cameras but forgets their depth, so this view lands on
            // top of theirs whatever the distances.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClear::Nothing:
            break;
    }
    // A camera that sees no layer (one that only holds a canvas) draws nothing of the scene.
    if (camera.cullingMask.bits == 0) return;

    // View and projection: the engine's space is left-handed (z forward).
    const engine::Transform& eye = camera.GetTransform();
    const engine::Quat eyeRotation = eye.Rotation();
    // The inverse of the eye's placement, without its scale: move by minus the position, then turn
    // by the conjugate, which is the inverse of a unit quaternion. For an unrotated eye at (0, 0,
    // -10) the world origin ends up at z = 10, in front of it.
    const Mat4 view = glm::mat4_cast(glm::conjugate(eyeRotation)) * glm::translate(Mat4(1), -eye.Position());
    // The projection divides by the near distance's gap to the far one and by the aspect, so the
    // lower limits here and below keep zero or reversed values out of it.
    const float nearClip = std::max(camera.nearClip, 0.01f);
    const float farClip = std::max(camera.farClip, nearClip + 0.01f);
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    // LH_NO means left-handed with depth from -1 to 1, the range OpenGL clips to by default. The
    // angle is vertical and stays below 180 degrees, where its tangent has no usable value.
    const Mat4 projection = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
                                                  aspect, nearClip, farClip);
    const Mat4 viewProjection = projection * view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Winding is not fixed by the mesh data, so both faces are drawn.
    glDisable(GL_CULL_FACE);
    // Meshes and terrains are drawn opaque, so a material's alpha below 1 has no visible blending
    // effect, and the depth test makes their order unimportant.
    glDisable(GL_BLEND);
    glUniformMatrix4fv(m_uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));

    for (const auto& object : runtime.Objects()) {
        if (!object->ActiveInHierarchy() || !camera.Sees(object->Layer())) continue;
        const engine::Mat4& model = object->GetTransform().LocalToWorld();

        if (const auto* terrain = object->GetComponent<engine::Terrain>(); terrain && terrain->IsEnabled()) {
            if (const engine::TerrainData* data = terrain->terrainData.Get();
                data && data->HeightResolution() >= 2) {
                GpuMesh& g = TerrainFor(*data);
                GLuint texture = m_textures.White();
                if (!data->layers.empty()) {
                    const auto& layer = data->layers[0];
                    // A layer's texture asset takes precedence over its texture name; materials
                    // below follow the same rule.
                    texture = layer.texture ? m_textures.Find(layer.texture.Get())
                                            : m_textures.Find(layer.textureName);
                }
                // Terrains without an image are drawn grass-coloured rather than white.
                const Color tint = texture == m_textures.White() ? kTerrainColour : Color::White();
                // The terrain sits at its object's position, unrotated and unscaled.
                DrawObject(glm::translate(Mat4(1), object->GetTransform().Position()), texture, tint, true);
                glBindVertexArray(g.vao);
                glDrawElements(GL_TRIANGLES, g.subMeshes[0].second, GL_UNSIGNED_INT, nullptr);
            }
        }

        auto* renderer = object->GetComponent<engine::Renderer>();
        // Skipping to the next object is fine here only because its terrain has been drawn above.
        // Renderers that only cast shadows are left out, as no shadows are drawn.
        if (!renderer || !renderer->IsEnabled() ||
            renderer->shadowCasting == engine::ShadowCasting::ShadowsOnly)
            continue;
        const auto* holder = object->GetComponent<engine::MeshHolder>();
        const engine::Mesh* mesh = holder && holder->IsEnabled() ? holder->sharedMesh.Get() : nullptr;
        if (!mesh || mesh->vertices.empty()) continue;
        GpuMesh& g = MeshFor(*mesh);
        // Must follow MeshFor, which leaves no vertex array bound when it uploads.
        glBindVertexArray(g.vao);
        for (size_t s = 0; s < g.subMeshes.size(); ++s) {
            if (g.subMeshes[s].second == 0) continue;
            // Sub-meshes past the last material use the last one.
            const engine::Material* material = nullptr;
            // With two materials, sub-mesh 2 takes min(2, 1) = 1. An empty list or an empty slot
            // leaves the plain white set up below.
            if (!renderer->sharedMaterials.empty())
                material = renderer->sharedMaterials[std::min(s, renderer->sharedMaterials.size() - 1)].Get();
            GLuint texture = m_textures.White();
            Color colour = Color::White();
            if (material) {
                colour = material->color;
                texture = material->mainTexture ? m_textures.Find(material->mainTexture.Get())
                                                : m_textures.Find(material->mainTextureName);
            }
            DrawObject(model, texture, colour, true);
            // The offset is in bytes while the stored start counts indices: a sub-mesh starting at
            // index 36 begins at byte 144.
            glDrawElements(GL_TRIANGLES, g.subMeshes[s].second, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(g.subMeshes[s].first) *
                                                         sizeof(uint32_t)));
        }
    }

    // Sprites and trails blend over the scene and do not hide each other.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so the scene hides sprites behind it, but not written, so one
    // sprite's transparent corners cannot cut out another.
    glDepthMask(GL_FALSE);
    // Both calls below draw six indices from this quad without binding it themselves, so nothing
    // in them may upload a mesh.
    glBindVertexArray(m_quad.vao);
    DrawParticles(runtime, camera, eyeRotation * engine::kRight, eyeRotation * engine::kUp);
    DrawTrails(runtime, camera, eye.Position());
    // Must be restored before the next camera, whose depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneDrawer::DrawTrails(engine::Runtime& runtime, const engine::Camera& camera, Vec3 eye) {
    for (const auto& object : runtime.Objects()) {
        if (!object->ActiveInHierarchy() || !camera.Sees(object->Layer())) continue;
        const auto* shot = object->GetComponent<engine::HitscanEffects>();
        if (!shot || !shot->IsEnabled() || !shot->TrailVisible()) continue;
        const Vec3 a = shot->TrailStart(), b = shot->TrailEnd(), mid = (a + b) * 0.5f;
        // A ribbon along the shot, turned about its own line to face the eye.
        Vec3 side = glm::cross(b - a, eye - mid);
        // No sideways direction exists when the shot has no length or points straight along the
        // line to the eye, and normalising would divide by zero.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * kTrailWidth;
        Mat4 model(1);
        // The quad runs from -0.5 to 0.5 in x, so around mid this column stretches it exactly from
        // a to b, and the next gives it its width. The third column only keeps the matrix
        // invertible, as the quad has no depth.
        model[0] = glm::vec4(b - a, 0);
        model[1] = glm::vec4(side, 0);
        model[2] = glm::vec4(glm::normalize(glm::cross(b - a, side)), 0);
        model[3] = glm::vec4(mid, 1);
        Color c = kTrailColour;
        // Fades with age: at a TrailAge of 0.5 the alpha is 0.9 x 0.5 = 0.45.
        c.a *= 1 - shot->TrailAge();
        DrawObject(model, m_textures.White(), c, false);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
}

// Keeps no state between frames: each sprite's place follows from the system's time, the object's
// index and the sprite's number k. The vectors right and up are the camera's axes in world space.
void SceneDrawer::DrawParticles(engine::Runtime& runtime, const engine::Camera& camera, Vec3 right, Vec3 up) {
    for (const auto& object : runtime.Objects()) {
        if (!object->ActiveInHierarchy() || !camera.Sees(object->Layer())) continue;
        const auto* system = object->GetComponent<engine::ParticleSystem>();
        if (!system || !system->IsEnabled() || !system->IsAlive()) continue;
        // The engine keeps no particle positions, so sprites are placed on
        // fixed pseudo-random paths out of the emitter, each restarting when
        // its lifetime is over; their number follows the rate and lifetime.
        const float lifetime = std::max(system->startLifetime, 0.05f);
        // A rate of 10 and a lifetime of 2 give 20 sprites. The lower bound of 1 also keeps the
        // division by live below from being one by zero.
        const int live =
            std::clamp(static_cast<int>(std::ceil(system->emissionRate * lifetime)), 1, kMaxSpritesPerSystem);
        // Shows no more sprites than have been emitted so far, so a system fills up gradually; one
        // that is playing shows at least one.
        const int count = std::min(live, std::max(system->EmittedCount(), system->IsPlaying() ? 1 : 0));
        const Vec3 origin = object->GetTransform().Position();
        const float size = std::max(system->startSize, 0.01f);
        // Gives systems on different objects different paths; overflow merely wraps, as the type
        // is unsigned.
        const uint32_t seed = object->Id().index * 7919u;
        const Color colour = system->startColor;
        for (int k = 0; k < count; ++k) {
            // Spreads the sprites evenly over the lifetime. With lifetime 2, live 4 and Time 1.8,
            // sprite 1 is 0.5 ahead, and 2.3 wraps to an age of 0.3.
            const float age = std::fmod(
                system->Time() + lifetime * static_cast<float>(k) / static_cast<float>(live), lifetime);
            const float t = age / lifetime;
            // The first value is an angle round the vertical axis, the second an upward share from
            // 0.2 to 1. Both depend only on seed and k, so a sprite repeats its path in each life.
            const float a = gl::Hash01(seed + 3u * k) * 6.2831853f,
                        b = gl::Hash01(seed + 3u * k + 1) * 0.8f + 0.2f;
            const Vec3 dir(std::cos(a) * (1 - b), b, std::sin(a) * (1 - b));
            // At the end of its life a sprite is three sizes times dir away from the origin and
            // has shrunk to 0.4 of its size.
            const Vec3 p = origin + dir * (t * size * 3);
            const float s = size * (1 - 0.6f * t);
            Mat4 model(1);
            // Building the matrix from the camera's axes turns the quad to face the view, whatever
            // the object's own rotation.
            model[0] = glm::vec4(right * s, 0);
            model[1] = glm::vec4(up * s, 0);
            model[2] = glm::vec4(glm::cross(right, up), 0);
            model[3] = glm::vec4(p, 1);
            Color c = colour;
            c.a *= 1 - t;
            DrawObject(model, m_particleTexture, c, false);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        }
    }
}

}  // namespace app
