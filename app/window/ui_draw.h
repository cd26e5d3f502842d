// UiDrawer: draws the UI over the scene in screen pixels (x right, y up
// from the bottom-left) from the rectangles of the last layout, with font
// sizes at the canvas's scale, canvas by canvas in ascending sort order, each
// tree depth-first so children cover their parents: images (sprite or
// plain colour, filled images only their filled part), raw images, texts
// in the DejaVu font, and the parts of controls that have no graphic of
// their own (a button face, a slider's track, fill and handle, a toggle's
// check mark, a joystick's base and handle, a dropdown's caption and arrow),
// and UI particle effects while they play. An element whose transform is
// rotated is drawn turned about its pivot, with its children (layout and
// pointer hits stay axis-aligned). Buttons tint their image by their
// pressed, hovered and interactable state. Open dropdown lists are drawn
// over every canvas, the highlighted item in the accent colour, and the
// advert overlay, when shown, covers everything.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/gl.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"
#include "engine/ui/screen_rect.h"
#include "engine/ui/text.h"

namespace engine {
class Canvas;
class Dropdown;
class Image;
class SceneObject;
class UiParticlePlayer;
}  // namespace engine

namespace app {

// Where the advert overlay's close button is on a screen of that size.
engine::ScreenRect AdvertCloseRect(int width, int height);

class UiDrawer {
public:
    UiDrawer(engine::Log& log, gl::TextureCache& textures, const std::string& fontFile);
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    bool Ready() const { return m_program != 0; }
    void Draw(engine::Runtime& runtime, int width, int height);

private:
    struct Glyphs;  // one baked size of the font

    // Batched drawing: quads and triangles, flushed when the texture changes.
    void Triangle(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 ua, engine::Vec2 ub,
                  engine::Vec2 uc, engine::Color colour, GLuint texture);
    void Quad(const engine::ScreenRect& r, engine::Vec4 uv, engine::Color colour, GLuint texture);
    void Fill(const engine::ScreenRect& r, engine::Color colour) {
        Quad(r, {0, 0, 1, 1}, colour, m_textures.White());
    }
    void Ellipse(const engine::ScreenRect& r, engine::Color colour);
    void Flush();

    void DrawTree(const engine::SceneObject& object);
    void DrawImage(const engine::Image& image, const engine::ScreenRect& r, engine::Color colour);
    void DrawText(std::string_view text, int fontSize, engine::TextAlignment alignment,
                  const engine::ScreenRect& r, engine::Color colour);
    void DrawControls(const engine::SceneObject& object, const engine::ScreenRect& r, bool hasGraphic,
                      float scale);
    void DrawList(const engine::Dropdown& dropdown);
    void DrawEffect(const engine::UiParticlePlayer& effect, const engine::ScreenRect& r);
    // A font size in canvas units as pixels at a canvas scale.
    static int FontPixels(int fontSize, float scale);
    void DrawAdvert(int width, int height);
    Glyphs* GlyphsFor(int pixelSize);

    engine::Log& m_log;
    gl::TextureCache& m_textures;
    GLuint m_program = 0, m_vao = 0, m_vbo = 0;
    GLuint m_spot = 0;  // the soft round spot of particle effects
    GLint m_uScreen = -1, m_uTexture = -1;
    std::vector<float> m_vertices;
    GLuint m_batchTexture = 0;
    std::vector<unsigned char> m_font;  // the font file, kept for stb_truetype
    std::map<int, std::unique_ptr<Glyphs>> m_glyphs;
    std::vector<engine::Canvas*> m_canvases;
    // What the element being drawn is turned by (screen pixels to screen pixels).
    glm::mat3 m_turn{1};
    bool m_turned = false;
    std::vector<std::pair<const engine::Dropdown*, glm::mat3>> m_openLists;
    std::vector<std::pair<size_t, size_t>> m_lines;  // ranges of m_codepoints
    std::vector<uint32_t> m_codepoints;
};

}  // namespace app
