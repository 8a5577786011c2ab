/*
 * Measures text without drawing it. measure decodes the bytes to codepoints, has breakLines split
 * them with advance as the width of each, then takes the widest line and the line count. The font
 * is loaded once in the constructor; if that fails, ok is false and advances and line heights are
 * 0.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <iterator>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/asset_file.h"

namespace velmora::engine::ui {

std::filesystem::path defaultFontFile(const std::filesystem::path& assetsDir) {
  return assetsDir / "fonts" / "DejaVuSans.ttf";
}

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The leading bits tell how many bytes follow: 0xC3 >> 5 is 6, so one does. A stray
    // continuation byte such as 0xA9 matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is caught here too, so the inner loop cannot
    // read past the end.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0xC3 & 0x1F is 3, and a following 0xA9 makes it
    // 0xE9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 2) bad = true;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(bad ? '?' : cp);
    // A broken sequence skips only its lead byte, so 0xC3 followed by 'A' gives '?' and then 'A',
    // not a lost letter.
    i += bad ? 1 : static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<TextLine> breakLines(const std::vector<std::uint32_t>& cps, float maxWidth,
                                 const std::function<float(std::uint32_t)>& advance) {
  std::vector<TextLine> lines;
  std::size_t lineStart = 0, lastSpace = std::string::npos;
  float width = 0.0f;  // of [lineStart, i)
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    // Running i up to the size itself closes the last line, so an empty text still yields one
    // empty line and a trailing '\n' adds another.
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({lineStart, i});
      lineStart = i + 1;
      lastSpace = std::string::npos;
      width = 0.0f;
      continue;
    }
    if (cps[i] == ' ') lastSpace = i;
    width += advance(cps[i]);
    // With no space on the line there is nowhere to break, so a single long word runs past
    // maxWidth.
    if (lastSpace != std::string::npos && width > maxWidth) {
      lines.push_back({lineStart, lastSpace});
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
      width = 0.0f;
      // The part of the word already passed moves to the new line, so its width is counted again
      // up to i.
      for (std::size_t k = lineStart; k <= i; ++k) width += advance(cps[k]);
    }
  }
  return lines;
}

struct FontMetrics::Impl {
  // stb_truetype keeps a pointer into these bytes rather than a copy, so they must stay unchanged
  // as long as font is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo font{};
  bool ok = false;
};

FontMetrics::FontMetrics(const std::filesystem::path& fontFile) : impl_(std::make_unique<Impl>()) {
  std::string error;
  const std::string bytes = core::readAssetFile(fontFile, kMaxFontFileBytes, error).value_or("");
  impl_->data.assign(bytes.begin(), bytes.end());
  impl_->ok = !impl_->data.empty() &&
              stbtt_InitFont(&impl_->font, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0));
}

FontMetrics::~FontMetrics() = default;

bool FontMetrics::ok() const { return impl_->ok; }

float FontMetrics::advance(std::uint32_t cp, float pixelSize) const {
  if (!impl_->ok) return 0.0f;
  if (cp < 32 || cp > 255) cp = '?';
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->font, static_cast<int>(cp), &adv, &lsb);
  return static_cast<float>(adv) * stbtt_ScaleForPixelHeight(&impl_->font, pixelSize);
}

float FontMetrics::lineHeight(float pixelSize) const {
  if (!impl_->ok) return 0.0f;
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->font, &asc, &desc, &gap);
  return static_cast<float>(asc - desc + gap) * stbtt_ScaleForPixelHeight(&impl_->font, pixelSize);
}

glm::vec2 FontMetrics::measure(std::string_view text, float pixelSize, float maxWidth) const {
  const std::vector<std::uint32_t> cps = decodeUtf8(text);
  const auto adv = [&](std::uint32_t cp) { return advance(cp, pixelSize); };
  const std::vector<TextLine> lines = breakLines(cps, maxWidth, adv);
  float widest = 0.0f;
  for (const TextLine& l : lines) {
    float w = 0.0f;
    for (std::size_t i = l.from; i < l.to; ++i) w += adv(cps[i]);
    widest = std::max(widest, w);
  }
  return {widest, lineHeight(pixelSize) * static_cast<float>(lines.size())};
}

}  // namespace velmora::engine::ui
