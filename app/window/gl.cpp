/*
 * Builds the GL objects the window draws with: shader programs, textures, and a cache that finds
 * textures by name, by asset or by plain colour. The shader builders log a failure and return 0.
 * In the cache, Load gives 0 for a name without an image, and both Find methods replace that with
 * a white or coloured one-pixel texture. All of it, the cache's constructor and destructor
 * included, needs a current GL context.
 */
#include "app/window/gl.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/texture.h"

namespace app::gl {
namespace {

GLuint Compile(GLenum kind, const char* source, engine::Log& log) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log.Error(std::string("window: shader does not compile: ") + text);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint MakeProgram(const char* vertexSource, const char* fragmentSource, engine::Log& log) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    // Tested only after both have been compiled, so one run logs the errors of both; the one that
    // did compile is deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go when the program does, so the caller
    // has just the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        glGetProgramInfoLog(p, sizeof text, nullptr, text);
        log.Error(std::string("window: shader program does not link: ") + text);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    // The new texture is still bound when this returns, in place of what the caller had bound.
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

GLuint MakeSpotTexture(int side, float hardness) {
    const auto n = static_cast<std::size_t>(std::max(side, 1));
    // Starts as opaque white; the loop writes only the alpha, so the spot can be tinted.
    std::vector<unsigned char> spot(n * n * 4, 255);
    for (std::size_t y = 0; y < n; ++y)
        for (std::size_t x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1: with a side of 4, x = 0 gives -0.75 and x =
            // 3 gives 0.75.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) * 2 - 1;
            // Fades to 0 at radius 1. With hardness 2 the spot is solid up to radius 0.5; at 0.75
            // the value is 0.5, which the square root below lifts to about 0.71, an alpha of 180.
            const float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * hardness, 0.0f, 1.0f);
            spot[(y * n + x) * 4 + 3] = static_cast<unsigned char>(std::lround(std::sqrt(a) * 255));
        }
    return MakeTexture(static_cast<int>(n), static_cast<int>(n), spot.data());
}

float Hash01(uint32_t k) {
    k ^= k >> 16;
    k *= 0x7feb352du;
    k ^= k >> 15;
    k *= 0x846ca68bu;
    k ^= k >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1; a wider value could
    // round up to 1. The same k gives the same result, and 0 gives 0.
    return static_cast<float>(k & 0xffffff) / 16777216.0f;
}

TextureCache::TextureCache(std::string assetsFolder, engine::Log& log)
    : m_folder(std::move(assetsFolder)), m_log(log) {
    const unsigned char white[4] = {255, 255, 255, 255};
    m_white = MakeTexture(1, 1, white);
}

TextureCache::~TextureCache() {
    // Names without an image are stored as 0 and skipped. m_byAsset is not walked, because its
    // textures belong to the other two maps or are m_white.
    for (auto& [name, t] : m_byName)
        if (t) glDeleteTextures(1, &t);
    for (auto& [rgba, t] : m_plain) glDeleteTextures(1, &t);
    glDeleteTextures(1, &m_white);
}

GLuint TextureCache::Find(const std::string& name) {
    if (name.empty()) return m_white;
    const GLuint t = Load(name);
    return t ? t : m_white;
}

GLuint TextureCache::Find(const engine::Asset* asset) {
    if (!asset) return m_white;
    const uint64_t key = (static_cast<uint64_t>(asset->Id().index) << 32) | asset->Id().generation;
    if (auto it = m_byAsset.find(key); it != m_byAsset.end()) return it->second;
    GLuint t = Load(asset->Name());
    if (!t) {
        // Materials and terrains hold their texture as a plain asset: looked at once per asset.
        const auto* texture = dynamic_cast<const engine::Texture*>(asset);
        const auto byte = [](float f) {
            return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255));
        };
        const engine::Color c = texture ? texture->color : engine::Color::White();
        // Red goes in the lowest byte and alpha in the highest, the order Plain unpacks: opaque
        // red is 0xff0000ff.
        t = Plain(byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24);
    }
    // The answer is kept per asset id, so a later change of the asset's name or colour does not
    // show.
    m_byAsset.emplace(key, t);
    return t;
}

GLuint TextureCache::Plain(uint32_t rgba) {
    if (rgba == 0xffffffffu) return m_white;
    if (auto it = m_plain.find(rgba); it != m_plain.end()) return it->second;
    const unsigned char pixel[4] = {static_cast<unsigned char>(rgba), static_cast<unsigned char>(rgba >> 8),
                                    static_cast<unsigned char>(rgba >> 16),
                                    static_cast<unsigned char>(rgba >> 24)};
    return m_plain.emplace(rgba, MakeTexture(1, 1, pixel)).first->second;
}

GLuint TextureCache::Load(const std::string& name) {
    if (name.empty()) return 0;
    // A stored 0 counts as an answer too, so a missing image is searched for and logged once per
    // name.
    if (auto it = m_byName.find(name); it != m_byName.end()) return it->second;
    GLuint t = 0;
    namespace fs = std::filesystem;
    // Joining an absolute path would replace the folder, and ".." could climb out of it, so such
    // names skip the search and count as having no image.
    const bool safe = name.find("..") == std::string::npos && !fs::path(name).is_absolute();
    for (const char* ext : {".png", ".jpg", ".tga"}) {
        if (!safe) break;
        const fs::path file = fs::path(m_folder) / "textures" / (name + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        int w = 0, h = 0, n = 0;
        // GL's first row is the bottom one, which is how UV (0, 0) reads.
        stbi_set_flip_vertically_on_load(1);
        // The final 4 asks for RGBA whatever the file holds, as MakeTexture expects; n receives
        // the file's own channel count.
        unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (!pixels) {
            m_log.Warning("window: texture file '" + file.string() +
                          "' cannot be read: " + stbi_failure_reason());
            // An unreadable file ends the search, so the remaining extensions are not tried.
            break;
        }
        t = MakeTexture(w, h, pixels);
        stbi_image_free(pixels);
        break;
    }
    if (!t) m_log.Info("window: texture '" + name + "' has no image file; drawn in its colour only");
    m_byName.emplace(name, t);
    return t;
}

}  // namespace app::gl
