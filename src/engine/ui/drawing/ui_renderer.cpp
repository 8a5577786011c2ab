#include "engine/ui/drawing/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>

#include <stb/stb_truetype.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/window/input.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace velmora::engine::ui {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode 1: the texture is a glyph atlas whose red channel is coverage.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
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

struct UiVertex {
  glm::vec2 pos, uv;
  glm::vec4 color;
};

struct FontAtlas {
  int pixelSize = 0;
  int size = 0;
  GLuint texture = 0;
  std::vector<stbtt_bakedchar> glyphs;  // first codepoint 32, up to 255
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
  GLuint vao = 0, vbo = 0, white = 0;
  std::vector<unsigned char> fontData;
  stbtt_fontinfo font{};
  bool fontOk = false;
  std::map<int, FontAtlas> atlases;
  std::map<std::uint64_t, std::pair<std::weak_ptr<const render::Texture>, GLuint>> sprites;
  std::vector<UiVertex> batch;
  std::function<std::optional<OverlayCard>()> cardSource;
  std::function<std::string()> cornerSource;
  GLuint batchTexture = 0;
  int batchMode = 0;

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
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::ifstream file(fontFile, std::ios::binary);
    fontData.assign(std::istreambuf_iterator<char>(file), {});
    fontOk = !fontData.empty() && stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0));
    if (!fontOk) core::logError("font not loaded: {}", fontFile.string());
  }

  ~Impl() {
    for (auto& [px, a] : atlases) glDeleteTextures(1, &a.texture);
    for (auto& [id, s] : sprites) glDeleteTextures(1, &s.second);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }

  const FontAtlas* atlas(int pixelSize) {
    if (!fontOk) return nullptr;
    pixelSize = std::clamp(pixelSize, 6, kMaxBakedPixels);
    if (auto it = atlases.find(pixelSize); it != atlases.end()) return &it->second;
    FontAtlas a;
    a.pixelSize = pixelSize;
    a.glyphs.resize(224);
    // 224 glyphs of Latin-1 fit in 512 x 512 up to about 40 px, in 1024 x 1024 beyond.
    for (a.size = 256; a.size <= 2048; a.size *= 2) {
      std::vector<unsigned char> bitmap(static_cast<std::size_t>(a.size) * a.size);
      const int r = stbtt_BakeFontBitmap(fontData.data(), 0, static_cast<float>(pixelSize), bitmap.data(), a.size,
                                         a.size, 32, 224, a.glyphs.data());
      if (r > 0) {
        glGenTextures(1, &a.texture);
        glBindTexture(GL_TEXTURE_2D, a.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.size, a.size, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        break;
      }
    }
    return &(atlases[pixelSize] = a);
  }

  GLuint spriteTexture(const core::Sprite& sprite) {
    if (sprite.empty()) return white;
    render::SharedTexture t = render::loadTexture(world.resources(), sprite.path);
    if (!t) return white;
    if (auto it = sprites.find(t->id); it != sprites.end()) return it->second.second;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    sprites[t->id] = {t, id};
    return id;
  }

  void flush() {
    if (batch.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(UiVertex)), batch.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    glUniform1i(program.uniform("uMode"), batchMode);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    ++stats.drawCalls;
    batch.clear();
  }

  void use(GLuint texture, int mode) {
    if (texture != batchTexture || mode != batchMode) {
      flush();
      batchTexture = texture;
      batchMode = mode;
    }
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

  void quad(glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color) {
    const UiVertex v0{spun(a), uvA, color}, v1{spun({b.x, a.y}), {uvB.x, uvA.y}, color}, v2{spun(b), uvB, color},
        v3{spun({a.x, b.y}), {uvA.x, uvB.y}, color};
    batch.insert(batch.end(), {v0, v1, v2, v0, v2, v3});
    ++stats.quads;
  }

  void drawImage(const Image& img, Rect r, glm::vec4 tint) {
    const GLuint tex = spriteTexture(img.sprite);
    use(tex, 0);
    if (img.preserveAspect && !img.sprite.empty()) {
      if (auto t = render::loadTexture(world.resources(), img.sprite.path); t && t->height > 0) {
        const float aspect = static_cast<float>(t->width) / static_cast<float>(t->height);
        glm::vec2 size = r.size;
        if (size.x / size.y > aspect) size.x = size.y * aspect; else size.y = size.x / aspect;
        r.position += (r.size - size) * 0.5f;
        r.size = size;
      }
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
        drawRadial(r, amount, img.fillOrigin, tint);
        return;
    }
    if (amount <= 0.0f && img.fillMethod != FillMethod::None) return;
    if (img.material) {
      const glm::vec2 offset = img.material->getTextureOffset("_MainTex"), scale = img.material->textureScale();
      uvA = uvA * scale + offset;
      uvB = uvB * scale + offset;
      repeatTexture(tex);
    }
    quad(a, b, uvA, uvB, tint);
  }

  // Sprites are clamped at their edges (icons must not bleed); one placed by a material repeats.
  std::set<GLuint> repeating;
  void repeatTexture(GLuint texture) {
    if (texture == white || !repeating.insert(texture).second) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, batchTexture);
  }

  void drawRadial(Rect r, float amount, int origin, glm::vec4 tint) {
    if (amount <= 0.0f) return;
    const glm::vec2 c = r.center(), half = r.size * 0.5f;
    // Start angle on screen (y down): bottom, right, top, left; the sweep runs clockwise.
    const float start = glm::half_pi<float>() * static_cast<float>(1 - origin);
    auto edge = [&](float angle) {
      const glm::vec2 d(std::cos(angle), std::sin(angle));
      const float m = std::max(std::abs(d.x), std::abs(d.y));
      return c + d / m * half;
    };
    auto uvOf = [&](glm::vec2 p) { return (p - r.min()) / r.size; };
    const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * amount)));
    for (int i = 0; i < steps; ++i) {
      const float a0 = start - glm::two_pi<float>() * amount * static_cast<float>(i) / static_cast<float>(steps);
      const float a1 = start - glm::two_pi<float>() * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
      const glm::vec2 p0 = edge(a0), p1 = edge(a1);
      batch.insert(batch.end(), {UiVertex{c, uvOf(c), tint}, UiVertex{p0, uvOf(p0), tint}, UiVertex{p1, uvOf(p1), tint}});
    }
    ++stats.quads;
  }

  // Width in pixels of a run of codepoints at this atlas, scaled.
  float advance(const FontAtlas& a, const std::vector<std::uint32_t>& cps, std::size_t from, std::size_t to, float scale) {
    float w = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
      std::uint32_t cp = cps[i];
      if (cp < 32 || cp > 255) cp = '?';
      w += a.glyphs[cp - 32].xadvance * scale;
    }
    return w;
  }

  void drawText(const std::string& text, Rect r, float pixelSize, TextAlignment align, glm::vec4 color) {
    if (text.empty() || pixelSize < 1.0f) return;
    const FontAtlas* a = atlas(static_cast<int>(std::lround(pixelSize)));
    if (!a || !a->texture) return;
    const float scale = pixelSize / static_cast<float>(a->pixelSize);
    use(a->texture, 1);
    const std::vector<std::uint32_t> cps = decodeUtf8(text);
    const std::vector<TextLine> lines = breakLines(cps, r.size.x, [&](std::uint32_t cp) {
      if (cp < 32 || cp > 255) cp = '?';
      return a->glyphs[cp - 32].xadvance * scale;
    });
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
      const float width = advance(*a, cps, from, to, scale);
      float x = align == TextAlignment::Left ? r.min().x
                : align == TextAlignment::Right ? r.max().x - width
                                                : r.center().x - width * 0.5f;
      for (std::size_t i = from; i < to; ++i) {
        std::uint32_t cp = cps[i];
        if (cp < 32 || cp > 255) cp = '?';
        const stbtt_bakedchar& g = a->glyphs[cp - 32];
        const glm::vec2 p0(x + g.xoff * scale, baseline + g.yoff * scale);
        const glm::vec2 p1 = p0 + glm::vec2(g.x1 - g.x0, g.y1 - g.y0) * scale;
        const float inv = 1.0f / static_cast<float>(a->size);
        if (g.x1 > g.x0)
          quad(p0, p1, glm::vec2(g.x0, g.y0) * inv, glm::vec2(g.x1, g.y1) * inv, color);
        x += g.xadvance * scale;
      }
      baseline += lineHeight;
    }
  }

  // The width of a text set on one line at this size, in the atlas's own advances.
  float lineWidth(const std::string& text, float pixelSize) {
    const FontAtlas* a = atlas(static_cast<int>(std::lround(pixelSize)));
    if (!a) return 0.0f;
    const std::vector<std::uint32_t> cps = decodeUtf8(text);
    return advance(*a, cps, 0, cps.size(), pixelSize / static_cast<float>(a->pixelSize));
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
    batchTexture = white;
    batchMode = 0;

    const Button* focused = FocusNavigator::focusedIn(world);
    std::optional<Rect> focusRect;
    for (const UiNode& n : drawOrder(world)) {
      if (focused && n.object == &focused->gameObject()) focusRect = n.screenRect;
      glm::vec4 buttonTint(1.0f);
      if (const Button* b = n.object->getComponent<Button>(); b && b->isActiveAndEnabled()) {
        if (!b->interactable) buttonTint = kDisabledTint;
        else if (pressed(*n.object)) buttonTint = kPressedTint;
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
    flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
  }

  void fill(const Rect& r, glm::vec4 color) {
    use(white, 0);
    quad(r.min(), r.max(), {0, 0}, {1, 1}, color);
  }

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
    drawText(text, Rect{box.position + glm::vec2(px * 0.4f, 0.0f), box.size}, px, TextAlignment::Left, {1, 1, 0.85f, 1});
  }

  // The phone's toast: a dark rounded-looking strip near the bottom, over every canvas.
  void drawNotice() {
    if (!platform) return;
    const std::string notice = platform->currentNotice();
    if (notice.empty()) return;
    const glm::vec2 screen(viewport);
    // 3.5 % of the height reads like a toast on a phone held sideways.
    const float px = std::max(12.0f, screen.y * 0.035f);
    const FontAtlas* a = atlas(static_cast<int>(px));
    if (!a) return;
    const float width = std::min(screen.x * 0.9f, advance(*a, decodeUtf8(notice), 0, decodeUtf8(notice).size(),
                                                            px / static_cast<float>(a->pixelSize)) + px * 2.0f);
    const Rect box{{(screen.x - width) * 0.5f, screen.y * 0.82f}, {width, px * 2.0f}};
    use(white, 0);
    quad(box.min(), box.max(), {0, 0}, {1, 1}, {0.1f, 0.1f, 0.1f, 0.85f});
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
