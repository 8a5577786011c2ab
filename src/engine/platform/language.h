#pragma once
// The game's numbering of system languages and the mapping from a POSIX/BCP-47 locale to it.
#include <string_view>

namespace velmora::engine::platform {

// Number of entries in the game's language numbering (0 Afrikaans .. 42 not identified).
inline constexpr int kLanguageCount = 43;
// The game's number for "language not identified".
inline constexpr int kLanguageNotIdentified = 42;

// Language number for a locale such as "pt_BR.UTF-8", "zh-Hant" or "C"; unknown gives 42.
int languageFromLocale(std::string_view locale);

// English name of a language number ("Portuguese"), empty for numbers outside 0..42.
std::string_view languageName(int language);

// The machine's language: SDL's preferred locale, else LC_ALL, LC_MESSAGES, LANG.
int detectSystemLanguage();

}  // namespace velmora::engine::platform
