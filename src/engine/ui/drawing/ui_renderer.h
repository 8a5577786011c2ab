#pragma once
// Draws the UI model over the 3D picture: every canvas's images (tint, fill, pressed and
// disabled looks of buttons) and texts, scaled from the reference resolution to the window,
// then a full-screen overlay card (a shown ad) over them, then the platform's short notice
// over everything. A System drawn after the scene renderer;
// it needs the window's OpenGL context.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/ui/overlay_card.h"
#include "engine/ui/text_layout.h"  // defaultFontFile()

namespace velmora::engine::platform {
class Platform;
class Input;
}  // namespace velmora::engine::platform

namespace velmora::engine::ui {

class EventSystem;

struct UiDrawStats {
  int drawCalls = 0;
  int quads = 0;               // quads (and radial fills) drawn, after what cannot show is dropped
  std::size_t atlasBytes = 0;  // the pictures' and glyphs' atlas pages on the GPU
};

class UiRenderer : public core::System {
 public:
  // platform (the notice), input and events (pressed looks) may be null; none is owned.
  UiRenderer(core::World& world, const platform::Platform* platform, const platform::Input* input,
             const EventSystem* events, std::filesystem::path fontFile);
  ~UiRenderer() override;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const;  // false when the shader or the font failed (logged)
  void setViewport(glm::ivec2 drawablePixels);
  // Asked every frame for the card to draw over the UI; nothing while it answers none.
  void setOverlayCardSource(std::function<std::optional<OverlayCard>()> source);
  // Asked every frame for a few lines shown in the top-left corner over everything (the frame
  // statistics); nothing while it answers an empty text.
  void setCornerTextSource(std::function<std::string()> source);
  void draw() override;
  const UiDrawStats& stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::engine::ui
