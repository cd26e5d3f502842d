/*
 * Turns the active UI of a runtime into coloured, textured triangles in screen pixels. Draw sets
 * the GL state, sorts the root canvases and walks their trees with DrawTree, which hands graphics
 * to DrawImage and DrawText and control parts to DrawControls. Shapes end in Triangle, which
 * applies the current turn and appends to a shared vertex batch; the batch goes to GL when the
 * texture changes and once more at the end of Draw. Painter's order decides what covers what, so
 * the sequence of calls matters. Font atlases are baked on first use per pixel size, and GL
 * objects live until the destructor, so the context must be current for the drawer's whole life.
 */
#include "app/window/ui_draw.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

#include "engine/core/log.h"
#include "engine/services/advert.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_particle_player.h"
#include "engine/ui/ui_rect.h"

namespace app {
namespace {

using engine::Color;
using engine::ScreenRect;
using engine::Vec2;
using engine::Vec4;

// Positions arrive in pixels with y up, which is also clip space's direction, so no flip is
// needed. On an 800 pixel wide screen x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program serves every shape: flat fills bind the white texture and let the vertex colour
// through, while glyphs carry their coverage in the texel's alpha.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Together with the count this bakes code points 32 to 255; Glyphs::Slot turns anything else into
// '?'.
constexpr int kFirstCodepoint = 32;
constexpr int kCodepointCount = 224;  // printable ASCII and Latin-1
constexpr float kPi = 3.14159265f;

// Brightness and opacity scale apart: Scale(face, 0.6) darkens and stays opaque, Scale(dark, 1,
// 0.6) keeps the colour and fades it.
Color Scale(Color c, float rgb, float a = 1) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a};
}

// Decodes UTF-8; malformed bytes read as '?'.
void Decode(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    // The loop header has no increment because each path through the body advances i by what it
    // consumed.
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 0x41 needs none, 0xC3
        // (>> 5 is 6) one, 0xE2 (>> 4 is 14) two, 0xF0 (>> 3 is 30) three. A stray continuation
        // byte such as 0x80 matches nothing and gets -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text counts as malformed too; this check is what
        // keeps s[i + k] below in range.
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The shifted mask strips the length bits from the lead byte: 0x1f, 0x0f or 0x07 for one,
        // two or three extra bytes. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 233, the letter
        // é.
        uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a bad continuation byte just the lead byte is consumed, so C3 41 reads as '?'
        // followed by 'A' and no good character is swallowed.
        i += ok ? extra + 1 : 1;
    }
}

// The point where a ray from the rectangle's centre at `angle` leaves it.
Vec2 EdgePoint(const ScreenRect& r, float angle) {
    // The ray meets a vertical side after tx and a horizontal side after ty, and the nearer one is
    // where it leaves. In a 200 by 100 rectangle at 45 degrees tx is about 141 and ty about 71, so
    // it leaves through the top at the centre plus (50, 50).
    const Vec2 half = r.size * 0.5f, d(std::cos(angle), std::sin(angle));
    // A ray parallel to a pair of sides would divide by zero; the huge distance makes min pick the
    // other pair.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return r.Center() + d * std::min(tx, ty);
}

}  // namespace

// One pixel size of the font: an atlas texture with the place and advance of every baked
// character, plus line metrics already scaled to pixels. It holds the texture's GL name but does
// not free it; UiDrawer's destructor does.
struct UiDrawer::Glyphs {
    GLuint texture = 0;
    // Width and height of the square atlas in texels. DrawText divides by it to get texture
    // coordinates.
    int side = 0;
    // Descent lies below the baseline and is normally negative, which is why line height is ascent
    // - descent + lineGap.
    float ascent = 0, descent = 0, lineGap = 0;
    stbtt_packedchar chars[kCodepointCount] = {};

    float Advance(uint32_t cp) const { return chars[Slot(cp)].xadvance; }
    // Gives a valid index into chars for any code point: 'A' (65) becomes 33, while U+20AC is
    // outside the range and becomes 31, the slot of '?'.
    static int Slot(uint32_t cp) {
        return cp >= kFirstCodepoint && cp < kFirstCodepoint + kCodepointCount
                   ? static_cast<int>(cp) - kFirstCodepoint
                   : '?' - kFirstCodepoint;
    }
};

ScreenRect AdvertCloseRect(int width, int height) {
    // The button is 8% of the screen's shorter side but at least 44 pixels. At 1920x1080 the side
    // is 86.4 and the margin 34.56, so its lower left corner is at about (1799, 959), near the top
    // right as y points up. Drawing and the window's hit test both call this function, which keeps
    // them in agreement.
    const float side = std::max(44.0f, 0.08f * static_cast<float>(std::min(width, height)));
    const float margin = side * 0.4f;
    return {{static_cast<float>(width) - margin - side, static_cast<float>(height) - margin - side},
            {side, side}};
}

// Needs a current GL context. A failed program leaves Ready() false and Draw without effect; a
// missing font costs the texts and nothing else.
UiDrawer::UiDrawer(engine::Log& log, gl::TextureCache& textures, const std::string& fontFile)
    : m_log(log), m_textures(textures) {
    m_program = gl::MakeProgram(kVertexShader, kFragmentShader, log);
    // Leaving here keeps the remaining GL names at zero, which the destructor skips.
    if (!m_program) return;
    m_uScreen = glGetUniformLocation(m_program, "uScreen");
    m_uTexture = glGetUniformLocation(m_program, "uTexture");
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    // The vertex array records the buffer bound at the time of each glVertexAttribPointer call, so
    // both must be bound before the attributes are described. Flush can then refill that same
    // buffer without describing them again.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Eight floats per vertex: position 2, texture coordinate 2, colour 4. The offsets below, the
    // shader's locations, the order of the insert in Triangle and the division by 8 in Flush must
    // all change together.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    // Room for 4096 quads of six vertices. Flush clears the vector without giving up its capacity,
    // so larger batches are what it takes to allocate again.
    m_vertices.reserve(std::size_t{8} * 6 * 4096);

    // A soft round spot for particle effects: opaque in the middle, clear at the rim.
    m_spot = gl::MakeSpotTexture(32, 2.5f);

    std::ifstream in(fontFile, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the empty test below covers that case as
    // well.
    m_font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (m_font.empty() ||
        !stbtt_InitFont(&info, m_font.data(), stbtt_GetFontOffsetForIndex(m_font.data(), 0))) {
        m_log.Warning("window: font '" + fontFile + "' cannot be read; texts are not drawn");
        // An empty m_font is the switch that makes GlyphsFor return null and DrawText return
        // early.
        m_font.clear();
    }
}

UiDrawer::~UiDrawer() {
    // Glyphs has no destructor that frees its texture, so the atlases are deleted here, while the
    // context still exists.
    for (auto& [size, g] : m_glyphs)
        if (g->texture) glDeleteTextures(1, &g->texture);
    if (m_spot) glDeleteTextures(1, &m_spot);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_program) glDeleteProgram(m_program);
}

// Returns the atlas of a pixel size, baking it on the first request and keeping it from then on.
// Null means there is no font. It may run in the middle of a batch: it changes the bound texture,
// but Flush binds the batch's own before drawing.
UiDrawer::Glyphs* UiDrawer::GlyphsFor(int pixelSize) {
    if (m_font.empty()) return nullptr;
    // Bounds the atlas as well as the size: at 256 pixels the loop below stops at a side of 8192.
    // Larger requests are drawn with 256 pixel glyphs.
    pixelSize = std::clamp(pixelSize, 1, 256);
    // The lookup inserts an empty pointer for a new size. A map's elements do not move, so the
    // reference stays good until it is filled at the end.
    auto& slot = m_glyphs[pixelSize];
    if (slot) return slot.get();
    // Each size is baked once into its own atlas, big enough for the range.
    auto g = std::make_unique<Glyphs>();
    // A rough cell per glyph with 20% spare area on top. At 16 pixels the cell is 22, 22 * 22 *
    // 224 * 1.2 is about 130100 texels, and the side doubles from 64 up to 512.
    const float cell = static_cast<float>(pixelSize) * 1.25f + 2;
    g->side = 64;
    while (static_cast<float>(g->side * g->side) < cell * cell * kCodepointCount * 1.2f) g->side *= 2;
    std::vector<unsigned char> alpha(static_cast<size_t>(g->side) * g->side);
    stbtt_pack_context pack;
    // The stride of 0 means tightly packed rows, and the padding of 1 keeps neighbouring glyphs
    // from bleeding into each other when sampled.
    stbtt_PackBegin(&pack, alpha.data(), g->side, g->side, 0, 1, nullptr);
    // Small sizes are rendered at double horizontal resolution for better placement between
    // pixels. The atlas boxes get wider but the offsets in chars stay in screen pixels, so
    // DrawText must size its quads from the offsets and not from the boxes.
    stbtt_PackSetOversampling(&pack, pixelSize < 24 ? 2 : 1, 1);
    stbtt_PackFontRange(&pack, m_font.data(), 0, static_cast<float>(pixelSize), kFirstCodepoint,
                        kCodepointCount, g->chars);
    stbtt_PackEnd(&pack);
    stbtt_fontinfo info;
    stbtt_InitFont(&info, m_font.data(), stbtt_GetFontOffsetForIndex(m_font.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // A positive size passed to stbtt_PackFontRange is a pixel height in this same sense, so these
    // metrics match the packed glyphs.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    g->ascent = ascent * scale;
    g->descent = descent * scale;
    g->lineGap = gap * scale;
    // White glyphs whose alpha is the coverage, so one shader draws all.
    std::vector<unsigned char> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    g->texture = gl::MakeTexture(g->side, g->side, rgba.data());
    // These calls act on the bound texture and so count on MakeTexture leaving the new one bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot = std::move(g);
    return slot.get();
}

// The one place that adds vertices. The turn is applied here on the CPU, so elements with
// different turns can share a batch.
void UiDrawer::Triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color colour, GLuint texture) {
    if (texture != m_batchTexture) {
        // Flush draws with m_batchTexture, so it has to run before the new texture is stored.
        // Drawing the older triangles at each change also preserves the painter's order.
        Flush();
        m_batchTexture = texture;
    }
    for (const auto& [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
        const Vec2 at = m_turned ? Vec2(m_turn * glm::vec3(p, 1)) : p;
        m_vertices.insert(m_vertices.end(), {at.x, at.y, uv.x, uv.y, colour.r, colour.g, colour.b, colour.a});
    }
}

// Here uv holds two corners, (u, v) at the minimum and (u, v) at the maximum, not a position and a
// size. Empty rectangles add nothing, which covers a slider fill at 0 or a glyph without ink.
void UiDrawer::Quad(const ScreenRect& r, Vec4 uv, Color colour, GLuint texture) {
    if (r.size.x <= 0 || r.size.y <= 0) return;
    const Vec2 lo = r.min, hi = r.Max();
    const Vec2 ulo(uv.x, uv.y), uhi(uv.z, uv.w);
    Triangle(lo, {hi.x, lo.y}, hi, ulo, {uhi.x, ulo.y}, uhi, colour, texture);
    Triangle(lo, hi, {lo.x, hi.y}, ulo, uhi, {ulo.x, uhi.y}, colour, texture);
}

void UiDrawer::Ellipse(const ScreenRect& r, Color colour) {
    // A fan of 40 slices of 9 degrees. The end angle of one slice is computed by the same formula
    // as the start of the next, so no cracks open between them.
    constexpr int n = 40;
    const Vec2 c = r.Center(), half = r.size * 0.5f;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Triangle(c, c + half * Vec2(std::cos(a0), std::sin(a0)), c + half * Vec2(std::cos(a1), std::sin(a1)),
                 {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, colour, m_textures.White());
    }
}

// Sends the batch in one call. It relies on Draw having bound the program and the vertex array,
// and is harmless when nothing is waiting.
void UiDrawer::Flush() {
    if (m_vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, m_batchTexture);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // Giving the buffer new storage each time spares the driver from waiting for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float)),
                 m_vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_vertices.size() / 8));
    m_vertices.clear();
}

// Expects the current context and the drawable's size in pixels. Blending, program and vertex
// array are reset at the end, while depth testing and face culling stay disabled on return.
void UiDrawer::Draw(engine::Runtime& runtime, int width, int height) {
    if (!m_program) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // Turned elements and clockwise radial fills can reverse a triangle's winding, and culling
    // would drop them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_program);
    // A zero size would make the vertex shader divide by zero.
    glUniform2f(m_uScreen, static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(m_uTexture, 0);
    glBindVertexArray(m_vao);
    m_batchTexture = m_textures.White();

    // Root canvases in ascending sort order; equal orders keep scene order.
    m_canvases.clear();
    // Nested canvases are left out here because they are reached through the tree of their root.
    for (const auto& object : runtime.Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        if (auto* canvas = object->GetComponent<engine::Canvas>();
            canvas && canvas->IsEnabled() && canvas->IsRoot())
            m_canvases.push_back(canvas);
    }
    std::stable_sort(
        m_canvases.begin(), m_canvases.end(),
        [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
    m_turn = glm::mat3(1);
    m_turned = false;
    // DrawControls refills this during the tree walk below, so it must start empty or last frame's
    // lists would be drawn again.
    m_openLists.clear();
    for (engine::Canvas* canvas : m_canvases) DrawTree(canvas->GetObject());
    // Open dropdown lists cover the whole UI, as they take the pointer before it.
    for (const auto& [dropdown, turn] : m_openLists) {
        // DrawTree has put m_turn back by now, so each list brings the turn that its dropdown was
        // drawn with.
        m_turn = turn;
        m_turned = turn != glm::mat3(1);
        DrawList(*dropdown);
    }
    // The advert must cover the screen squarely, whatever turn the last list had.
    m_turn = glm::mat3(1);
    m_turned = false;

    if (const auto* advert = runtime.FindService<engine::AdvertService>(); advert && advert->IsShowing())
        DrawAdvert(width, height);
    // Triangle flushes on a texture change, so the last batch is still waiting here.
    Flush();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

// Draws an element's graphics, then its control parts, then its children. An inactive object ends
// the walk for its whole subtree; one without a UiRect draws nothing itself but still has its
// children visited.
void UiDrawer::DrawTree(const engine::SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    // The two members act as a stack through the recursion: saved here, put back after the
    // children, so a sibling does not inherit the turn.
    const glm::mat3 outerTurn = m_turn;
    const bool outerTurned = m_turned;
    auto* rect = object.GetComponent<engine::UiRect>();
    if (const engine::Quat q = object.GetTransform().LocalRotation(); rect && q != engine::Quat(1, 0, 0, 0)) {
        // Layout is axis-aligned; the element and its children are drawn
        // turned about its pivot, as the screen sees its rotation (a tilt out
        // of the screen's plane foreshortens it).
        const engine::Vec3 pivot = object.GetTransform().Position();
        // The first two columns are where the x and y axes end up. Keeping their x and y and
        // dropping z projects straight onto the screen: a 60 degree tilt about x leaves the width
        // and halves the height.
        const glm::mat3 r3 = glm::mat3_cast(q);
        glm::mat3 turn(1);
        turn[0] = glm::vec3(r3[0].x, r3[0].y, 0);
        turn[1] = glm::vec3(r3[1].x, r3[1].y, 0);
        const Vec2 p(pivot.x, pivot.y);
        // The translation is chosen so that the pivot maps to itself. For 90 degrees about (100,
        // 50) it is (150, -50), and the point (110, 50), ten to the right of the pivot, lands on
        // (100, 60), ten above it.
        turn[2] = glm::vec3(p - Vec2(turn[0]) * p.x - Vec2(turn[1]) * p.y, 1);
        // With the new turn on the right, a point is first turned about this element's pivot and
        // then by whatever its ancestors apply.
        m_turn = m_turn * turn;
        m_turned = true;
    }
    if (rect) {
        const ScreenRect r = rect->LastRect();
        bool hasGraphic = false;
        // A button tints its image the way its state asks.
        Color tint = Color::White();
        if (const auto* button = object.GetComponent<engine::Button>(); button && button->IsEnabled()) {
            // The first match wins: not interactable beats pressed, and pressed beats hovered. The
            // tint reaches Image components, not raw images or texts.
            if (!button->interactable)
                tint = {0.78f, 0.78f, 0.78f, 0.5f};
            else if (button->IsPressed())
                tint = {0.78f, 0.78f, 0.78f, 1};
            else if (button->IsHovered())
                tint = {0.96f, 0.96f, 0.96f, 1};
        }
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            engine::Component& c = object.ComponentAt(i);
            if (auto* image = dynamic_cast<engine::Image*>(&c)) {
                // Set before the enabled test on purpose of effect: a disabled graphic still
                // counts, so hiding a button's image does not bring up the plain face from
                // DrawControls.
                hasGraphic = true;
                if (!image->IsEnabled()) continue;
                const Color k = image->color;
                DrawImage(*image, r, {k.r * tint.r, k.g * tint.g, k.b * tint.b, k.a * tint.a});
            } else if (auto* raw = dynamic_cast<engine::RawImage*>(&c)) {
                hasGraphic = true;
                if (!raw->IsEnabled()) continue;
                const GLuint t = m_textures.Find(raw->texture.Get());
                // The component stores position and size while Quad wants two corners: (0.25, 0,
                // 0.5, 1) becomes (0.25, 0, 0.75, 1).
                const Vec4 uv = raw->textureRect;
                Quad(r, {uv.x, uv.y, uv.x + uv.z, uv.y + uv.w}, raw->color, t);
            } else if (auto* text = dynamic_cast<engine::Text*>(&c)) {
                hasGraphic = true;
                // Font sizes are canvas units, like every other UI measure.
                const int pixels = FontPixels(text->fontSize, rect->Scale());
                if (text->IsEnabled()) DrawText(text->text, pixels, text->alignment, r, text->color);
            }
        }
        DrawControls(object, r, hasGraphic, rect->Scale());
        if (const auto* effect = object.GetComponent<engine::UiParticlePlayer>();
            effect && effect->IsEnabled() && effect->IsPlaying())
            DrawEffect(*effect, r);
    }
    const engine::Transform& t = object.GetTransform();
    for (size_t i = 0; i < t.ChildCount(); ++i) DrawTree(t.Child(i).GetObject());
    m_turn = outerTurn;
    m_turned = outerTurned;
}

void UiDrawer::DrawImage(const engine::Image& image, const ScreenRect& r, Color colour) {
    // Without a sprite or its texture the white texture stays, which gives a plain rectangle in
    // the image's colour.
    GLuint texture = m_textures.White();
    Vec4 uv{0, 0, 1, 1};
    if (const engine::Sprite* sprite = image.sprite.Get()) {
        if (const engine::Texture* tex = sprite->texture.Get()) {
            texture = m_textures.Find(tex);
            // Sprite rectangles are in texels: a 64 by 64 sprite at (128, 0) in a 256 by 256
            // texture gets the corners (0.5, 0) and (0.75, 0.25). If either size is empty the
            // whole texture is used, which avoids dividing by zero.
            if (tex->width > 0 && tex->height > 0 && sprite->rectSize.x > 0 && sprite->rectSize.y > 0) {
                const Vec2 size(static_cast<float>(tex->width), static_cast<float>(tex->height));
                const Vec2 lo = sprite->rectPosition / size,
                           hi = (sprite->rectPosition + sprite->rectSize) / size;
                uv = {lo.x, lo.y, hi.x, hi.y};
            }
        }
    }
    // Any type other than Simple goes on to be drawn as a filled image.
    if (image.type == engine::ImageType::Simple) return Quad(r, uv, colour, texture);

    const float fill = image.FillAmount();
    if (fill <= 0) return;
    // Gives a point of the rectangle its own place in the picture, so a partial fill cuts the
    // picture off instead of squeezing it.
    auto uvAt = [&](Vec2 p) {
        const Vec2 f = (p - r.min) / glm::max(r.size, Vec2(1e-6f));
        return Vec2(uv.x + f.x * (uv.z - uv.x), uv.y + f.y * (uv.w - uv.y));
    };
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal:
        case engine::FillMethod::Vertical: {
            const int axis = image.fillMethod == engine::FillMethod::Horizontal ? 0 : 1;
            ScreenRect part = r;
            part.size[axis] = r.size[axis] * fill;
            // Origin 1 fills from the right or the top. With a width of 200 and a fill of 0.25 the
            // part is 50 wide and starts 150 further on.
            if (image.fillOrigin == 1) part.min[axis] = r.min[axis] + r.size[axis] - part.size[axis];
            const Vec2 a = uvAt(part.min), b = uvAt(part.Max());
            return Quad(part, {a.x, a.y, b.x, b.y}, colour, texture);
        }
        case engine::FillMethod::Radial: {
            if (r.size.x <= 0 || r.size.y <= 0) return;
            // A sweep round the centre from the top (origin 0) or the bottom,
            // split at the corners so each slice is an exact triangle.
            const float start = image.fillOrigin == 1 ? -kPi / 2 : kPi / 2;
            // Angles grow counter-clockwise with y up, so a clockwise sweep runs negative.
            const float dir = image.fillClockwise ? -1.0f : 1.0f;
            const float sweep = fill * 2 * kPi;
            // Cuts are distances swept from the start, not absolute angles: 0, the corners passed
            // on the way, and the end.
            float cuts[8];
            int n = 0;
            cuts[n++] = 0;
            const Vec2 half = r.size * 0.5f;
            for (const Vec2 corner : {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y),
                                      Vec2(half.x, -half.y)}) {
                float off = (std::atan2(corner.y, corner.x) - start) * dir;
                // fmod keeps the sign of its input, so two full turns are added first to make the
                // offset positive. On a square filled clockwise from the top by 0.25, the top
                // right corner lies at pi/4 and the end at pi/2, which gives two triangles.
                off = std::fmod(off + 4 * kPi, 2 * kPi);
                if (off > 0 && off < sweep) cuts[n++] = off;
            }
            cuts[n++] = sweep;
            // The corners come in a fixed order that need not follow the sweep, while the slices
            // below join neighbouring cuts.
            for (int i = 1; i < n; ++i)  // at most six cuts: an insertion sort
                for (int k = i; k > 0 && cuts[k - 1] > cuts[k]; --k) std::swap(cuts[k - 1], cuts[k]);
            const Vec2 c = r.Center();
            for (int i = 0; i + 1 < n; ++i) {
                const Vec2 p0 = EdgePoint(r, start + dir * cuts[i]),
                           p1 = EdgePoint(r, start + dir * cuts[i + 1]);
                Triangle(c, p0, p1, uvAt(c), uvAt(p0), uvAt(p1), colour, texture);
            }
            return;
        }
    }
}

// Works in two passes: the first splits the code points into m_lines, the second places each line
// by the alignment. Nothing is clipped, so a block taller than the rectangle spills over. Both
// vectors are scratch space reused between calls.
void UiDrawer::DrawText(std::string_view text, int fontSize, engine::TextAlignment alignment,
                        const ScreenRect& r, Color colour) {
    Glyphs* g = GlyphsFor(std::max(fontSize, 1));
    if (!g || text.empty()) return;
    Decode(text, m_codepoints);

    // Lines: broken at newlines and wrapped at spaces to the rectangle's width.
    m_lines.clear();
    const float maxWidth = r.size.x;
    // SIZE_MAX stands for no space seen yet in the current line.
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < m_codepoints.size(); ++i) {
        const uint32_t cp = m_codepoints[i];
        if (cp == '\n') {
            m_lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            continue;
        }
        if (cp == ' ') lastSpace = i;
        width += g->Advance(cp);
        // A line breaks at a space after its start, so a single word wider than the rectangle runs
        // over the edge instead of being split.
        if (width > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            m_lines.emplace_back(lineStart, lastSpace);
            // The space at the break belongs to neither line.
            lineStart = lastSpace + 1;
            lastSpace = SIZE_MAX;
            width = 0;
            // Characters after that space move to the new line and are measured again. With
            // advances of 10 and a width of 45, "ab cd" overflows at 'd', ends the first line
            // after "ab" and goes on with a width of 20.
            for (size_t k = lineStart; k <= i; ++k) width += g->Advance(m_codepoints[k]);
        }
    }
    // The rest is added even when empty, so a trailing newline takes up a line of the block's
    // height.
    m_lines.emplace_back(lineStart, m_codepoints.size());

    // The alignment's value is read as a 3 by 3 grid, left to right and then top to bottom: 5
    // gives column 2 and row 1, right and middle. Reordering the enum would move texts.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float lineHeight = g->ascent - g->descent + g->lineGap;
    // The gap belongs between lines, so the last one is taken off before centring or bottom
    // alignment.
    const float blockHeight = lineHeight * static_cast<float>(m_lines.size()) - g->lineGap;
    float top = r.Max().y;  // the block's top edge, y up
    if (row == 1) top = r.Center().y + blockHeight / 2;
    if (row == 2) top = r.min.y + blockHeight;
    const float inv = 1.0f / static_cast<float>(g->side);
    for (size_t l = 0; l < m_lines.size(); ++l) {
        const auto [begin, end] = m_lines[l];
        float lineWidth = 0;
        for (size_t i = begin; i < end; ++i) lineWidth += g->Advance(m_codepoints[i]);
        float x = r.min.x;
        if (column == 1) x = r.Center().x - lineWidth / 2;
        if (column == 2) x = r.Max().x - lineWidth;
        // Line starts sit on whole pixels to keep glyphs sharp; within a line the advances keep
        // their fractions.
        const float baseline = std::round(top - g->ascent - lineHeight * static_cast<float>(l));
        x = std::round(x);
        for (size_t i = begin; i < end; ++i) {
            const stbtt_packedchar& pc = g->chars[Glyphs::Slot(m_codepoints[i])];
            // stb's quad is y-down from the baseline; the screen is y-up.
            const ScreenRect q{{x + pc.xoff, baseline - pc.yoff2}, {pc.xoff2 - pc.xoff, pc.yoff2 - pc.yoff}};
            // The atlas has its first row at the glyph's top, so the larger v goes with the
            // rectangle's lower edge.
            Quad(q, {pc.x0 * inv, pc.y1 * inv, pc.x1 * inv, pc.y0 * inv}, colour, g->texture);
            x += pc.xadvance;
        }
    }
}

// Supplies simple shapes for controls that lack their own graphics. DrawTree calls it after the
// element's graphics, so what is drawn here lies over them and under the children.
void UiDrawer::DrawControls(const engine::SceneObject& object, const ScreenRect& r, bool hasGraphic,
                            float scale) {
    const Color face{0.86f, 0.86f, 0.88f, 1}, dark{0.2f, 0.2f, 0.24f, 1}, accent{0.3f, 0.6f, 0.95f, 1};
    if (const auto* button = object.GetComponent<engine::Button>();
        button && button->IsEnabled() && !hasGraphic) {
        const float k = !button->interactable ? 0.6f
                        : button->IsPressed() ? 0.78f
                        : button->IsHovered() ? 0.96f
                                              : 1;
        Fill(r, Scale(face, k));
    }
    if (const auto* slider = object.GetComponent<engine::Slider>(); slider && slider->IsEnabled()) {
        // Sliders that bring their own fill and handle show through them.
        if (!slider->fillRect && !slider->handleRect) {
            const float t = slider->NormalizedValue();
            const float h = std::max(r.size.y / 3, 2 * scale);
            const ScreenRect track{{r.min.x, r.Center().y - h / 2}, {r.size.x, h}};
            if (!hasGraphic) Fill(track, dark);
            Fill({track.min, {track.size.x * t, h}}, accent);
            // For a height of 30 at scale 1 the track is 10 and the knob min(30, 28) = 28. Its
            // centre travels the full width, so half of it hangs over at either end.
            const float knob = std::min(r.size.y, 2 * h + 8 * scale);
            Ellipse({{r.min.x + r.size.x * t - knob / 2, r.Center().y - knob / 2}, {knob, knob}}, face);
        }
    }
    if (const auto* toggle = object.GetComponent<engine::Toggle>(); toggle && toggle->IsEnabled()) {
        // The box sits at the toggle's left end over its own graphic, if
        // any; a label may fill the rest.
        const float side = std::min(r.size.x, r.size.y);
        const ScreenRect box{{r.min.x + side * 0.1f, r.Center().y - side * 0.4f}, {side * 0.8f, side * 0.8f}};
        Fill(box, face);
        // The mark is centred in the box, as 0.18 + 0.44 + 0.18 of the side make up the box's 0.8.
        if (toggle->IsOn()) Fill({box.min + side * 0.18f, Vec2(side * 0.44f)}, dark);
    }
    if (const auto* dropdown = object.GetComponent<engine::Dropdown>(); dropdown && dropdown->IsEnabled()) {
        const float k = dropdown->interactable ? 1.0f : 0.6f;
        if (!hasGraphic) Fill(r, Scale(face, k));
        const float pad = 6 * scale, arrow = std::min(r.size.y * 0.4f, r.size.x * 0.2f);
        // A dropdown with a caption text of its own leaves the caption to that element.
        if (!dropdown->captionText) {
            // The three pads are the ones left of the label, between label and arrow, and right of
            // the arrow.
            const ScreenRect label{{r.min.x + pad, r.min.y}, {r.size.x - 3 * pad - arrow, r.size.y}};
            DrawText(dropdown->ChosenText(), FontPixels(dropdown->fontSize, scale),
                     engine::TextAlignment::Left, label, Scale(dark, 1, k));
        }
        // An arrow at the right end: down while the list is closed, up while it is open.
        const Vec2 c(r.Max().x - pad - arrow * 0.5f, r.Center().y);
        // The sign of h picks the direction: the base sits at -h and the tip at +h, so with y up a
        // positive value points up.
        const float h = arrow * (dropdown->IsOpen() ? 0.3f : -0.3f);
        Triangle(c + Vec2(-arrow * 0.5f, -h), c + Vec2(arrow * 0.5f, -h), c + Vec2(0, h), {0.5f, 0.5f},
                 {0.5f, 0.5f}, {0.5f, 0.5f}, Scale(dark, 1, k), m_textures.White());
        // The list is put off until every canvas is drawn; m_turn is copied because it will have
        // changed by then.
        if (dropdown->IsOpen()) m_openLists.emplace_back(dropdown, m_turn);
    }
    if (const auto* stick = object.GetComponent<engine::Joystick>(); stick && stick->IsEnabled()) {
        if (!hasGraphic) Ellipse(r, {1, 1, 1, 0.25f});
        // The handle is placed by its own rectangle, and gets a plain disc if it is active and has
        // no Graphic.
        if (engine::UiRect* handle = stick->handle.Get()) {
            const engine::SceneObject& h = handle->GetObject();
            if (h.ActiveInHierarchy() && !h.GetComponent<engine::Graphic>())
                Ellipse(handle->LastRect(), {1, 1, 1, 0.6f});
        }
    }
}

void UiDrawer::DrawList(const engine::Dropdown& dropdown) {
    const engine::UiRect* rect = dropdown.GetComponent<engine::UiRect>();
    if (!rect) return;
    const float scale = rect->Scale();
    const Color face{0.96f, 0.96f, 0.97f, 1}, chosen{0.84f, 0.88f, 0.95f, 1}, dark{0.2f, 0.2f, 0.24f, 1},
        accent{0.3f, 0.6f, 0.95f, 1};
    const ScreenRect list = dropdown.ListRect();
    const float border = std::max(1.0f, scale);
    // The frame is a larger dark rectangle that the items then cover, so it must be drawn first.
    Fill({list.min - Vec2(border), list.size + Vec2(2 * border)}, dark);
    const int pixels = FontPixels(dropdown.fontSize, scale);
    const auto& options = dropdown.Options();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const ScreenRect item = dropdown.ItemRect(i);
        const bool lit = i == dropdown.HighlightedItem();
        // The highlight wins over the chosen option's colour when both fall on one item.
        Fill(item, lit ? accent : i == dropdown.Value() ? chosen : face);
        const float pad = 6 * scale;
        DrawText(options[static_cast<size_t>(i)], pixels, engine::TextAlignment::Left,
                 {{item.min.x + pad, item.min.y}, {item.size.x - 2 * pad, item.size.y}},
                 lit ? Color::White() : dark);
    }
}

int UiDrawer::FontPixels(int fontSize, float scale) {
    // Rounds to the nearest pixel: 14 at scale 1.33 is 18.62 and becomes 19. A tiny scale can give
    // 0, which DrawText raises to 1.
    return static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
}

// Keeps no particles between frames: each spot is worked out anew from the object's id, the spot's
// number and the time, so it holds its place while it grows and fades.
void UiDrawer::DrawEffect(const engine::UiParticlePlayer& effect, const ScreenRect& r) {
    // Spots scattered towards the element's edges, so that a full-screen
    // effect leaves the middle (where the player aims) clear; each grows a
    // little and fades out over the play.
    const float t = effect.duration > 0 ? std::clamp(effect.Time() / effect.duration, 0.0f, 1.0f) : 0.0f;
    const float base = std::max(effect.particleSize, 0.0f) * 0.1f * std::min(r.size.x, r.size.y);
    const Vec2 half = r.size * 0.5f;
    const int count = std::clamp(effect.count, 0, 256);
    const uint32_t seed = effect.GetObject().Id().index * 7919u;
    for (int k = 0; k < count; ++k) {
        // Four keys are set aside per spot and three are used, for angle, reach and size, so
        // neighbouring spots share none.
        const auto key = seed + 4u * static_cast<uint32_t>(k);
        const float angle = gl::Hash01(key) * 2 * kPi, reach = 0.55f + 0.45f * gl::Hash01(key + 1);
        const Vec2 at = r.Center() + half * reach * Vec2(std::cos(angle), std::sin(angle));
        const float size = base * (0.6f + 0.8f * gl::Hash01(key + 2)) * (1 + 0.5f * t);
        Quad({at - Vec2(size * 0.5f), Vec2(size)}, {0, 0, 1, 1}, Scale(effect.color, 1, 1 - t), m_spot);
    }
}

// Drawn last with opaque fills, so it hides everything beneath. The panel is the middle 60% of the
// screen in both directions.
void UiDrawer::DrawAdvert(int width, int height) {
    const ScreenRect screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    Fill(screen, {0.07f, 0.07f, 0.09f, 1});
    const ScreenRect panel{screen.min + screen.size * 0.2f, screen.size * 0.6f};
    Fill(panel, {0.95f, 0.75f, 0.2f, 1});
    const int big = std::max(12, static_cast<int>(panel.size.y / 6));
    DrawText("Advertisement", big, engine::TextAlignment::Centre, panel, {0.1f, 0.1f, 0.1f, 1});
    const ScreenRect close = AdvertCloseRect(width, height);
    Fill(close, {0.9f, 0.9f, 0.9f, 1});
    DrawText("X", static_cast<int>(close.size.y * 0.7f), engine::TextAlignment::Centre, close,
             {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace app
