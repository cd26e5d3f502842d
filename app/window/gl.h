// The OpenGL 3.3 core declarations the window uses, and small helpers for
// shaders and textures. Included only by the window's own sources.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {
class Asset;
class Log;
}  // namespace engine

namespace app::gl {

// Compiles and links a program; on failure writes the driver's message to
// the log and returns 0.
GLuint MakeProgram(const char* vertexSource, const char* fragmentSource, engine::Log& log);

// An RGBA8 texture from pixels (width * height * 4 bytes, rows bottom-up
// or top-down as given), with linear filtering and clamped edges.
GLuint MakeTexture(int width, int height, const unsigned char* rgba);

// A white round spot `side` pixels across whose alpha rises from its rim
// towards the middle (sqrt of (1 - distance from the middle) x hardness,
// at most 1), for sprites of effects.
GLuint MakeSpotTexture(int side, float hardness);

// A deterministic value in [0, 1) for the k-th of many: where effects the
// engine keeps no positions of place their pieces.
float Hash01(uint32_t k);

// Textures by asset name: <assets>/textures/<name>.png (or .jpg, .tga),
// loaded on first use. A texture asset without an image file reads as a 1x1
// texture of the asset's colour, a bare name without one as a 1x1 white
// texture, so that the material or graphic colour shows; it is logged once.
class TextureCache {
public:
    TextureCache(std::string assetsFolder, engine::Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint White() const { return m_white; }
    // The texture for an asset name ("" gives the white texture).
    GLuint Find(const std::string& name);
    // The texture for an asset (null gives the white texture), resolved on
    // its first sight.
    GLuint Find(const engine::Asset* asset);

private:
    // The image file's texture, or 0 when the name has none.
    GLuint Load(const std::string& name);
    GLuint Plain(uint32_t rgba);

    std::string m_folder;
    engine::Log& m_log;
    GLuint m_white = 0;
    std::unordered_map<std::string, GLuint> m_byName;  // 0: no image file
    std::unordered_map<uint32_t, GLuint> m_plain;      // 1x1 textures by packed colour
    std::unordered_map<uint64_t, GLuint> m_byAsset;    // what each asset resolved to
};

}  // namespace app::gl
