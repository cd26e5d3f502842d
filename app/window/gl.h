// The OpenGL 3.3 core declarations the window uses, and small helpers for
// shaders and textures. Included only by the window's own sources.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>
#include <unordered_map>

namespace engine {
class Log;
}

namespace app::gl {

// Compiles and links a program; on failure writes the driver's message to
// the log and returns 0.
GLuint MakeProgram(const char* vertexSource, const char* fragmentSource, engine::Log& log);

// An RGBA8 texture from pixels (width * height * 4 bytes, rows bottom-up
// or top-down as given), with linear filtering and clamped edges.
GLuint MakeTexture(int width, int height, const unsigned char* rgba);

// Textures by asset name: <assets>/textures/<name>.png (or .jpg, .tga),
// loaded on first use. A name without an image file reads as a 1x1 white
// texture, so the material or graphic colour alone shows; it is logged once.
class TextureCache {
public:
    TextureCache(std::string assetsFolder, engine::Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint White() const { return m_white; }
    // The texture for an asset name ("" gives the white texture).
    GLuint Find(const std::string& name);

private:
    std::string m_folder;
    engine::Log& m_log;
    GLuint m_white = 0;
    std::unordered_map<std::string, GLuint> m_byName;
};

}  // namespace app::gl
