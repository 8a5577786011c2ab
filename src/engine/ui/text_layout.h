#pragma once
// How a text sits in its rectangle: UTF-8 decoding, line breaks (at '\n', and at the space
// before a word that would leave the width) and the game font's metrics without a GL context.
// Drawing and the layout checks share it, so what a check measures is what the screen shows.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace velmora::engine::ui {

// A font file bigger than this is not one of ours and is not read.
inline constexpr std::uintmax_t kMaxFontFileBytes = 32u << 20;

// UTF-8 to codepoints; broken bytes become '?', as a damaged name in the saves still shows.
std::vector<std::uint32_t> decodeUtf8(std::string_view s);

struct TextLine {
  std::size_t from = 0, to = 0;  // codepoints [from, to)
};
// The lines of a text in a box maxWidth pixels wide; advance gives one codepoint's width in pixels.
std::vector<TextLine> breakLines(const std::vector<std::uint32_t>& codepoints, float maxWidth,
                                 const std::function<float(std::uint32_t)>& advance);

// The pixel size a shrink-to-fit text is drawn at: its own, or less so that its one line of
// lineWidthPixels (measured at pixelSize) fits boxWidthPixels.
inline float fittedPixelSize(float pixelSize, float lineWidthPixels, float boxWidthPixels) {
  return lineWidthPixels > boxWidthPixels && lineWidthPixels > 0.0f ? pixelSize * boxWidthPixels / lineWidthPixels
                                                                    : pixelSize;
}

// A TrueType font's sizes, read from its file (the game's font: defaultFontFile()).
class FontMetrics {
 public:
  explicit FontMetrics(const std::filesystem::path& fontFile);
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  bool ok() const;
  float advance(std::uint32_t codepoint, float pixelSize) const;  // pixels; outside Latin-1 reads as '?'
  float lineHeight(float pixelSize) const;                        // ascent - descent + line gap, pixels
  // The room a text takes in a box maxWidth wide: its widest line and the height of all its lines.
  glm::vec2 measure(std::string_view text, float pixelSize, float maxWidth) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The font the game's texts are drawn in: DejaVu Sans, shipped in assets/fonts with its licence.
std::filesystem::path defaultFontFile(const std::filesystem::path& assetsDir);

}  // namespace velmora::engine::ui
