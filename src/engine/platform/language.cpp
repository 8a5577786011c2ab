/*
 * Works out the system's language as one of the game's numbers. detectSystemLanguage takes SDL's
 * first preferred locale, or failing that an environment variable, and hands the text to
 * languageFromLocale. That splits it into lowercase parts, looks the first up in the code table
 * and, for Chinese alone, reads the later parts to choose the script.
 */
#include "engine/platform/language.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

namespace velmora::engine::platform {
namespace {

// The position is the language number, so the order must agree with kCodes and the kChinese
// constants; inserting a name shifts all that follow.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "Serbo-Croatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "Chinese (simplified)",
    "Chinese (traditional)",
    "not identified",
};

constexpr int kChinese = 6;
constexpr int kChineseSimplified = 40;
constexpr int kChineseTraditional = 41;

// ISO 639-1 codes (plus the old "iw"/"in" and the Serbo-Croatian family) to the game's numbers.
constexpr auto kCodes = std::to_array<std::pair<std::string_view, int>>({
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", kChinese}, {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14},       {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20},       {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"nb", 26}, {"nn", 26}, {"no", 26},       {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sh", 31},       {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
});

// Changes ASCII letters only, so the result does not depend on the C locale.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "zh_TW.UTF-8@x" -> {"zh", "tw"}: the charset and modifier say nothing about the language.
std::vector<std::string> localeParts(std::string_view locale) {
  const auto cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= lets an empty text, or one ending in a separator, yield an empty last part, so the
  // result has at least one entry.
  while (start <= locale.size()) {
    const auto end = locale.find_first_of("-_", start);
    const auto stop = end == std::string_view::npos ? locale.size() : end;
    parts.push_back(lowered(locale.substr(start, stop - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The first part that decides wins: zh-Hant-CN is traditional (41) because hant comes before cn.
// Plain zh, or zh with only unknown parts, stays 6. Index 0 is skipped as it holds the language
// code.
int chineseVariant(const std::vector<std::string>& parts) {
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "hans" || p == "cn" || p == "sg") return kChineseSimplified;
    if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return kChineseTraditional;
  }
  return kChinese;
}

}  // namespace

int languageFromLocale(std::string_view locale) {
  const std::vector<std::string> parts = localeParts(locale);
  if (parts.empty()) return kLanguageNotIdentified;
  for (const auto& [code, language] : kCodes) {
    if (parts.front() != code) continue;
    return language == kChinese ? chineseVariant(parts) : language;
  }
  return kLanguageNotIdentified;
}

std::string_view languageName(int language) {
  // Tested before the cast, since a negative number would become a huge index.
  if (language < 0 || language >= kLanguageCount) return {};
  return kLanguageNames[static_cast<std::size_t>(language)];
}

int detectSystemLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    std::string locale;
    if (locales[0].language != nullptr) {
      locale = locales[0].language;
      // The underscore joins zh and TW into zh_TW, which localeParts can split again.
      if (locales[0].country != nullptr) locale += std::string("_") + locales[0].country;
    }
    // The strings belong to the list, so they are copied into locale before this.
    SDL_free(locales);
    if (!locale.empty()) return languageFromLocale(locale);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set decides, even if its language is unknown: LC_ALL=C gives not
    // identified and LANG is not looked at.
    if (value != nullptr && *value != '\0') return languageFromLocale(value);
  }
  return kLanguageNotIdentified;
}

}  // namespace velmora::engine::platform
