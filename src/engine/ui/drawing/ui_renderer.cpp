#include "engine/ui/drawing/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <stb/stb_truetype.h>

#include "engine/core/asset_file.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/drawing/draw_list.h"
#include "engine/ui/drawing/ui_atlas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace velmora::engine::ui {

namespace {

// Texture coordinates arrive in the texture's own units: texels on an atlas page, 0..1 (and
// beyond, repeating) on a picture of its own; uUvScale brings them to 0..1.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Glyphs are white texels whose alpha is their coverage, so they draw as pictures do.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
}
)";

// The button looks of the usual UI kits: pressed is a shade darker, disabled greyed and faded.
constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// The keyboard focus: a warm ring a little outside the button, with a softer glow around it.
constexpr glm::vec4 kFocusRing{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec4 kFocusGlow{1.0f, 0.82f, 0.2f, 0.35f};
// Glyph sizes are baked per pixel size; beyond this, text is drawn scaled from it.
constexpr int kMaxBakedPixels = 96;
// Steps of a radial fill: 2 degrees keeps the edge of a large timer dial smooth.
constexpr int kRadialSteps = 180;

// The first codepoint with a glyph of its own, and how many follow (Latin-1).
constexpr std::uint32_t kFirstGlyph = 32;
constexpr std::size_t kGlyphCount = 224;

// One glyph at one pixel size, measured as a baked font measures it: whole-pixel offsets of
// its bitmap box from the pen, a fractional advance. Rasterised into the atlas the first time
// it is drawn.
struct Glyph {
  bool measured = false;
  float xadvance = 0.0f;
  glm::vec2 offset{0.0f};  // pixels, of the bitmap's top-left from the pen on the baseline
  glm::ivec2 size{0};      // bitmap pixels
  bool placed = false;
  int page = -1;          // atlas page; -1 when it has no bitmap (or it did not fit)
  glm::vec2 texel{0.0f};  // top-left on that page
};

struct FontSize {
  float scale = 0.0f;  // font units to pixels
  std::array<Glyph, kGlyphCount> glyphs;
};

std::uint32_t drawable(std::uint32_t cp) { return cp < kFirstGlyph || cp >= kFirstGlyph + kGlyphCount ? '?' : cp; }

// A picture as the UI draws it: where its texels are and whether any lets the scene through.
struct UiPicture {
  int texture = 0;  // a key of Impl::textureOf
  glm::vec2 uvA{0.0f}, uvB{0.0f};
  glm::ivec2 size{0};  // pixels
  UiTexels texels = UiTexels::Plain;
};

}  // namespace

struct UiRenderer::Impl {
  core::World& world;
  const platform::Platform* platform;
  const platform::Input* input;
  const EventSystem* events;
  glm::ivec2 viewport{1280, 720};
  UiDrawStats stats;
  render::GlProgram program;
  GLuint vao = 0, vbo = 0;
  std::vector<unsigned char> fontData;
  stbtt_fontinfo font{};
  bool fontOk = false;
  std::map<int, FontSize> fontSizes;
  UiAtlas atlas;
  UiPicture white;  // a small white block on the first page: plain fills and missing pictures
  std::map<std::string, UiPicture, std::less<>> pictures;  // by sprite path
  // Pictures that repeat across their rectangle (placed by a material) keep a texture each,
  // since an atlas page cannot repeat one of its pictures.
  std::vector<GLuint> ownTextures;
  std::map<std::string, UiPicture, std::less<>> repeatingPictures;
  UiDrawList list;
  std::function<std::optional<OverlayCard>()> cardSource;
  std::function<std::string()> cornerSource;

  Impl(core::World& w, const platform::Platform* p, const platform::Input* in, const EventSystem* ev,
       const std::filesystem::path& fontFile)
      : world(w), platform(p), input(in), events(ev) {
    program = render::GlProgram("ui", kVertex, kFragment);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    if (const std::optional<AtlasRegion> r =
            atlas.add({3, 3}, AtlasEdge::Clamp, [] { return std::vector<std::uint8_t>(3 * 3 * 4, 255); })) {
      const glm::vec2 centre = glm::vec2(r->position) + 1.5f;
      white = {r->page, centre, centre, {3, 3}, UiTexels::Plain};
    }

    std::string error;
    const std::string bytes = core::readAssetFile(fontFile, kMaxFontFileBytes, error).value_or("");
    fontData.assign(bytes.begin(), bytes.end());
    fontOk =
        !fontData.empty() && stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0));
    if (!fontOk) core::logError("font not loaded: {}", fontFile.string());
  }

  ~Impl() {
    for (GLuint t : ownTextures) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }

  // Texture keys: an atlas page's index, or minus one less than a texture of its own.
  std::pair<GLuint, glm::vec2> textureOf(int key) const {
    if (key >= 0) return {atlas.texture(key), 1.0f / glm::vec2(atlas.pageSize(key))};
    return {ownTextures[static_cast<std::size_t>(-key - 1)], glm::vec2(1.0f)};
  }

  const FontSize* fontSize(int pixelSize) {
    if (!fontOk) return nullptr;
    pixelSize = std::clamp(pixelSize, 6, kMaxBakedPixels);
    auto [it, added] = fontSizes.try_emplace(pixelSize);
    if (added) it->second.scale = stbtt_ScaleForPixelHeight(&font, static_cast<float>(pixelSize));
    return &it->second;
  }

  // Measured as the baked fonts of stb_truetype measure (the same box, offsets and advance),
  // so texts keep their width and place whichever way the glyph reached the atlas.
  const Glyph& glyph(const FontSize& f, std::uint32_t cp) {
    Glyph& g = const_cast<FontSize&>(f).glyphs[drawable(cp) - kFirstGlyph];
    if (g.measured) return g;
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(drawable(cp)));
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &lsb);
    stbtt_GetGlyphBitmapBox(&font, index, f.scale, f.scale, &x0, &y0, &x1, &y1);
    g.measured = true;
    g.xadvance = f.scale * static_cast<float>(advance);
    g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    g.size = {x1 - x0, y1 - y0};
    return g;
  }

  // The glyph's bitmap on an atlas page, drawn there the first time a text shows it.
  const Glyph& placedGlyph(const FontSize& f, std::uint32_t cp) {
    Glyph& g = const_cast<Glyph&>(glyph(f, cp));
    if (g.placed) return g;
    g.placed = true;
    if (g.size.x <= 0 || g.size.y <= 0) return g;
    const int index = stbtt_FindGlyphIndex(&font, static_cast<int>(drawable(cp)));
    auto coverage = [this, size = g.size, scale = f.scale, index] {
      std::vector<unsigned char> cover(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
      stbtt_MakeGlyphBitmap(&font, cover.data(), size.x, size.y, size.x, scale, scale, index);
      std::vector<std::uint8_t> rgba(cover.size() * 4, 255);
      for (std::size_t i = 0; i < cover.size(); ++i) rgba[i * 4 + 3] = cover[i];
      return rgba;
    };
    if (const std::optional<AtlasRegion> r = atlas.add(g.size, AtlasEdge::Clear, coverage)) {
      g.page = r->page;
      g.texel = glm::vec2(r->position);
    }
    return g;
  }

  // The picture of a sprite on an atlas page, read from its file whenever the page is drawn;
  // whether it is opaque is known from its first reading on.
  const UiPicture& picture(const core::Sprite& sprite) {
    if (sprite.empty()) return white;
    auto [it, added] = pictures.try_emplace(sprite.path, white);  // missing or unreadable: a plain fill
    UiPicture& pic = it->second;
    if (!added) return pic;
    const std::optional<render::PictureSize> size = render::readPictureSize(world.resources(), sprite.path);
    if (!size) return pic;
    auto pixels = [this, path = sprite.path, &pic, size = *size] {
      std::optional<render::Texture> t = render::readPicture(world.resources(), path);
      if (!t || t->width != size.width || t->height != size.height) return std::vector<std::uint8_t>{};
      bool opaque = true;
      for (std::size_t i = 3; i < t->rgba.size(); i += 4) opaque = opaque && t->rgba[i] == 255;
      pic.texels = opaque ? UiTexels::Opaque : UiTexels::Translucent;
      return std::move(t->rgba);
    };
    const glm::ivec2 extent(size->width, size->height);
    if (const std::optional<AtlasRegion> r = atlas.add(extent, AtlasEdge::Clamp, pixels)) {
      pic = {r->page, glm::vec2(r->position), glm::vec2(r->position + r->size), extent, UiTexels::Translucent};
    } else if (std::optional<render::Texture> t = render::readPicture(world.resources(), sprite.path)) {
      pic = ownTexture(*t, GL_CLAMP_TO_EDGE);
    }
    return pic;
  }

  UiPicture ownTexture(const render::Texture& t, GLint wrap) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    ownTextures.push_back(id);
    return {-static_cast<int>(ownTextures.size()), {0, 0}, {1, 1}, {t.width, t.height}, UiTexels::Translucent};
  }

  // A picture placed by a material repeats across its rectangle: a texture of its own.
  const UiPicture& repeatingPicture(const core::Sprite& sprite) {
    if (sprite.empty()) return white;
    auto it = repeatingPictures.find(sprite.path);
    if (it != repeatingPictures.end()) return it->second;
    UiPicture pic = white;
    if (std::optional<render::Texture> t = render::readPicture(world.resources(), sprite.path))
      pic = ownTexture(*t, GL_REPEAT);
    return repeatingPictures[sprite.path] = pic;
  }

  // The turn of the widget being drawn (the steering wheel): clockwise on screen, radians.
  float spinRadians = 0.0f;
  glm::vec2 spinCentre{0.0f};

  glm::vec2 spun(glm::vec2 p) const {
    if (spinRadians == 0.0f) return p;
    const glm::vec2 d = p - spinCentre;
    const float c = std::cos(spinRadians), s = std::sin(spinRadians);
    // Screen y points down, so this turns clockwise as seen for a positive angle.
    return spinCentre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
  }

  void quad(int texture, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color, UiTexels texels) {
    list.addQuad(texture, {spun(a), spun({b.x, a.y}), spun(b), spun({a.x, b.y})}, uvA, uvB, color, texels,
                 spinRadians == 0.0f);
  }

  void drawImage(const Image& img, Rect r, glm::vec4 tint) {
    // Nothing to draw for what cannot show (a see-through view that only takes drags).
    if (tint.a <= 0.0f) return;
    const UiPicture& pic = img.material ? repeatingPicture(img.sprite) : picture(img.sprite);
    if (img.preserveAspect && !img.sprite.empty() && pic.size.y > 0 && pic.texels != UiTexels::Plain) {
      const float aspect = static_cast<float>(pic.size.x) / static_cast<float>(pic.size.y);
      glm::vec2 size = r.size;
      if (size.x / size.y > aspect)
        size.x = size.y * aspect;
      else
        size.y = size.x / aspect;
      r.position += (r.size - size) * 0.5f;
      r.size = size;
    }
    const float amount = img.fillAmount();
    glm::vec2 a = r.min(), b = r.max(), uvA(0, 0), uvB(1, 1);
    switch (img.fillMethod) {
      case FillMethod::None:
        break;
      case FillMethod::Horizontal:
        if (img.fillOrigin == 0) {
          b.x = a.x + r.size.x * amount;
          uvB.x = amount;
        } else {
          a.x = b.x - r.size.x * amount;
          uvA.x = 1.0f - amount;
        }
        break;
      case FillMethod::Vertical:
        // Screen y runs down, so "from the bottom" grows upwards from b.y.
        if (img.fillOrigin == 0) {
          a.y = b.y - r.size.y * amount;
          uvA.y = 1.0f - amount;
        } else {
          b.y = a.y + r.size.y * amount;
          uvB.y = amount;
        }
        break;
      case FillMethod::Radial360:
        drawRadial(pic, r, amount, img.fillOrigin, tint);
        return;
    }
    if (amount <= 0.0f && img.fillMethod != FillMethod::None) return;
    if (img.material) {
      const glm::vec2 offset = img.material->getTextureOffset("_MainTex"), scale = img.material->textureScale();
      uvA = uvA * scale + offset;
      uvB = uvB * scale + offset;
    }
    const glm::vec2 span = pic.uvB - pic.uvA;
    quad(pic.texture, a, b, pic.uvA + uvA * span, pic.uvA + uvB * span, tint, pic.texels);
  }

  std::vector<UiVertex> fan;
  void drawRadial(const UiPicture& pic, Rect r, float amount, int origin, glm::vec4 tint) {
    if (amount <= 0.0f) return;
    const glm::vec2 c = r.center(), half = r.size * 0.5f;
    // Start angle on screen (y down): bottom, right, top, left; the sweep runs clockwise.
    const float start = glm::half_pi<float>() * static_cast<float>(1 - origin);
    auto edge = [&](float angle) {
      const glm::vec2 d(std::cos(angle), std::sin(angle));
      const float m = std::max(std::abs(d.x), std::abs(d.y));
      return c + d / m * half;
    };
    auto uvOf = [&](glm::vec2 p) { return pic.uvA + (p - r.min()) / r.size * (pic.uvB - pic.uvA); };
    const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * amount)));
    fan.clear();
    for (int i = 0; i < steps; ++i) {
      const float a0 = start - glm::two_pi<float>() * amount * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = start - glm::two_pi<float>() * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
      const glm::vec2 p0 = edge(a0), p1 = edge(a1);
      fan.insert(fan.end(), {UiVertex{c, uvOf(c), tint}, UiVertex{p0, uvOf(p0), tint}, UiVertex{p1, uvOf(p1), tint}});
    }
    list.addTriangles(pic.texture, fan);
  }

  // Width in pixels of a run of codepoints at this size, scaled.
  float advance(const FontSize& f, const std::vector<std::uint32_t>& cps, std::size_t from, std::size_t to,
                float scale) {
    float w = 0.0f;
    for (std::size_t i = from; i < to; ++i) w += glyph(f, cps[i]).xadvance * scale;
    return w;
  }

  void drawText(const std::string& text, Rect r, float pixelSize, TextAlignment align, glm::vec4 color) {
    if (text.empty() || pixelSize < 1.0f || color.a <= 0.0f) return;
    const int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, kMaxBakedPixels);
    const FontSize* f = fontSize(baked);
    if (!f) return;
    const float scale = pixelSize / static_cast<float>(baked);
    const std::vector<std::uint32_t> cps = decodeUtf8(text);
    const std::vector<TextLine> lines =
        breakLines(cps, r.size.x, [&](std::uint32_t cp) { return glyph(*f, cp).xadvance * scale; });
    float ascent = 0, descent = 0, gap = 0;
    {
      int asc = 0, desc = 0, lg = 0;
      stbtt_GetFontVMetrics(&font, &asc, &desc, &lg);
      const float s = stbtt_ScaleForPixelHeight(&font, pixelSize);
      ascent = static_cast<float>(asc) * s;
      descent = static_cast<float>(desc) * s;
      gap = static_cast<float>(lg) * s;
    }
    const float lineHeight = ascent - descent + gap;
    // Lines are centred vertically in the rectangle, as the game's labels are laid out.
    float baseline = r.center().y - lineHeight * static_cast<float>(lines.size()) * 0.5f + ascent;
    for (auto [from, to] : lines) {
      const float width = advance(*f, cps, from, to, scale);
      float x = align == TextAlignment::Left    ? r.min().x
                : align == TextAlignment::Right ? r.max().x - width
                                                : r.center().x - width * 0.5f;
      for (std::size_t i = from; i < to; ++i) {
        const Glyph& g = placedGlyph(*f, cps[i]);
        if (g.page >= 0) {
          const glm::vec2 p0(x + g.offset.x * scale, baseline + g.offset.y * scale);
          const glm::vec2 p1 = p0 + glm::vec2(g.size) * scale;
          quad(g.page, p0, p1, g.texel, g.texel + glm::vec2(g.size), color, UiTexels::Translucent);
        }
        x += g.xadvance * scale;
      }
      baseline += lineHeight;
    }
  }

  // The width of a text set on one line at this size, in the font's own advances.
  float lineWidth(const std::string& text, float pixelSize) {
    const int baked = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, kMaxBakedPixels);
    const FontSize* f = fontSize(baked);
    if (!f) return 0.0f;
    const std::vector<std::uint32_t> cps = decodeUtf8(text);
    return advance(*f, cps, 0, cps.size(), pixelSize / static_cast<float>(baked));
  }

  // A caption is read against the picture of the object it sits on (a button's face).
  static glm::vec4 captionColour(const Text& txt) {
    const core::GameObject* parent = txt.gameObject().parent();
    const Image* face = parent ? parent->getComponent<Image>() : nullptr;
    return face && face->isActiveAndEnabled() ? readableTextColour(txt.color, face->color) : txt.color;
  }

  // Whether a finger or the mouse is down on this button now.
  bool pressed(const core::GameObject& object) const {
    if (!input || !events) return false;
    for (const platform::Touch& t : input->touches()) {
      if (t.phase == platform::TouchPhase::Ended) continue;
      for (core::GameObject* o = events->hitTest(t.position); o; o = o->parent())
        if (o == &object) return true;
    }
    return false;
  }

  void draw() {
    stats = {};
    if (!program.ok()) return;
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.id());
    glUniform2f(program.uniform("uScreen"), static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    glUniform1i(program.uniform("uTex"), 0);
    glBindVertexArray(vao);
    list.clear();

    const Button* focused = FocusNavigator::focusedIn(world);
    std::optional<Rect> focusRect;
    for (const UiNode& n : drawOrder(world)) {
      if (focused && n.object == &focused->gameObject()) focusRect = n.screenRect;
      glm::vec4 buttonTint(1.0f);
      if (const Button* b = n.object->getComponent<Button>(); b && b->isActiveAndEnabled()) {
        if (!b->interactable)
          buttonTint = kDisabledTint;
        else if (pressed(*n.object))
          buttonTint = kPressedTint;
      }
      const float scaleFactor = n.canvas->scaleFactor();
      // UI turns are about the screen's axis; counter-clockwise positive, as layouts give them.
      float zDegrees = core::Transform::toEuler(n.object->transform().rotation()).z;
      if (zDegrees > 180.0f) zDegrees -= 360.0f;
      spinRadians = -glm::radians(zDegrees);
      spinCentre = n.screenRect.center();
      for (const auto& c : n.object->components()) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (const auto* img = dynamic_cast<const Image*>(c.get())) {
          drawImage(*img, n.screenRect, img->color * buttonTint);
        } else if (const auto* txt = dynamic_cast<const Text*>(c.get())) {
          float px = static_cast<float>(txt->fontSize) * scaleFactor * n.frame.scale.y;
          if (txt->shrinkToFit) px = fittedPixelSize(px, lineWidth(txt->text, px), n.screenRect.size.x);
          drawText(txt->text, n.screenRect, px, txt->alignment, captionColour(*txt));
        }
      }
    }
    spinRadians = 0.0f;
    if (focusRect) drawFocusRing(*focusRect);
    if (cardSource) {
      if (const std::optional<OverlayCard> card = cardSource()) drawCard(*card);
    }
    drawNotice();
    drawCornerText();
    submit();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
  }

  // The frame's quads, what shows of them, one upload and a call per run of one texture.
  void submit() {
    atlas.upload();
    stats.atlasBytes = atlas.bytes();
    list.finish();
    stats.quads = list.shapes();
    if (list.vertices().empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const GLint uvScale = program.uniform("uUvScale");
    for (const UiBatch& b : list.batches()) {
      const auto [texture, scale] = textureOf(b.texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glUniform2f(uvScale, scale.x, scale.y);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++stats.drawCalls;
    }
  }

  void fill(const Rect& r, glm::vec4 color) { list.addFill(white.texture, r, white.uvA, color); }

  // A band of the given width just outside r.
  void outline(const Rect& r, float gap, float width, glm::vec4 color) {
    const glm::vec2 a = r.min() - glm::vec2(gap + width), b = r.max() + glm::vec2(gap + width);
    const glm::vec2 ia = r.min() - glm::vec2(gap), ib = r.max() + glm::vec2(gap);
    fill(Rect{a, {b.x - a.x, ia.y - a.y}}, color);
    fill(Rect{{a.x, ib.y}, {b.x - a.x, b.y - ib.y}}, color);
    fill(Rect{{a.x, ia.y}, {ia.x - a.x, ib.y - ia.y}}, color);
    fill(Rect{{ib.x, ia.y}, {b.x - ib.x, ib.y - ia.y}}, color);
  }

  // Over every widget, so a caption or icon on the button never hides it; 0.5 % of the height
  // reads as a clear line on a phone and a desktop window alike.
  void drawFocusRing(const Rect& r) {
    const float width = std::max(2.0f, static_cast<float>(viewport.y) * 0.005f);
    outline(r, width, width, kFocusRing);
    outline(r, 2.0f * width, 1.5f * width, kFocusGlow);
  }

  // An ad's card hides the game completely, as the network's own full-screen view would.
  void drawCard(const OverlayCard& card) {
    const OverlayCardLayout l = layoutOverlayCard(glm::vec2(viewport));
    const float h = static_cast<float>(viewport.y);
    fill(l.backdrop, {0.04f, 0.04f, 0.07f, 1.0f});
    fill(l.card, {0.94f, 0.94f, 0.96f, 1.0f});
    fill(l.titleStrip, card.accentColor);
    drawText(card.title, l.titleStrip, h * 0.05f, TextAlignment::Center, {1, 1, 1, 1});
    drawText(card.message, l.message, h * 0.045f, TextAlignment::Center, {0.12f, 0.12f, 0.15f, 1});
    if (card.progress) {
      fill(l.progressBar, {0.7f, 0.7f, 0.74f, 1.0f});
      Rect done = l.progressBar;
      done.size.x *= std::clamp(*card.progress, 0.0f, 1.0f);
      fill(done, {0.18f, 0.75f, 0.3f, 1.0f});
    }
    if (card.closeButtonShown) {
      fill(l.closeButton, {0.85f, 0.18f, 0.18f, 1.0f});
      drawText("X", l.closeButton, l.closeButton.size.y * 0.6f, TextAlignment::Center, {1, 1, 1, 1});
    }
  }

  // Developer figures: small light text on a dark box, readable over sky and grass alike.
  void drawCornerText() {
    if (!cornerSource) return;
    const std::string text = cornerSource();
    if (text.empty()) return;
    const float px = std::max(12.0f, static_cast<float>(viewport.y) * 0.022f);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const Rect box{{px * 0.5f, px * 0.5f}, {px * 17.0f, px * 1.25f * static_cast<float>(lines) + px * 0.5f}};
    fill(box, {0.0f, 0.0f, 0.0f, 0.6f});
    drawText(text, Rect{box.position + glm::vec2(px * 0.4f, 0.0f), box.size}, px, TextAlignment::Left,
             {1, 1, 0.85f, 1});
  }

  // The phone's toast: a dark rounded-looking strip near the bottom, over every canvas.
  void drawNotice() {
    if (!platform) return;
    const std::string notice = platform->currentNotice();
    if (notice.empty()) return;
    const glm::vec2 screen(viewport);
    const float px = noticeTextPixels(screen);
    const int baked = std::clamp(static_cast<int>(px), 6, kMaxBakedPixels);
    const FontSize* f = fontSize(baked);
    if (!f) return;
    const std::vector<std::uint32_t> cps = decodeUtf8(notice);
    const Rect box = noticeBox(screen, advance(*f, cps, 0, cps.size(), px / static_cast<float>(baked)));
    fill(box, {0.1f, 0.1f, 0.1f, 0.85f});
    drawText(notice, box, px, TextAlignment::Center, {1, 1, 1, 1});
  }
};

UiRenderer::UiRenderer(core::World& world, const platform::Platform* platform, const platform::Input* input,
                       const EventSystem* events, std::filesystem::path fontFile)
    : impl_(std::make_unique<Impl>(world, platform, input, events, fontFile)) {}
UiRenderer::~UiRenderer() = default;
bool UiRenderer::ok() const { return impl_->program.ok() && impl_->fontOk; }
void UiRenderer::setViewport(glm::ivec2 p) { impl_->viewport = glm::max(p, glm::ivec2(1)); }
void UiRenderer::setOverlayCardSource(std::function<std::optional<OverlayCard>()> source) {
  impl_->cardSource = std::move(source);
}
void UiRenderer::setCornerTextSource(std::function<std::string()> source) { impl_->cornerSource = std::move(source); }
void UiRenderer::draw() { impl_->draw(); }
const UiDrawStats& UiRenderer::stats() const { return impl_->stats; }

}  // namespace velmora::engine::ui
