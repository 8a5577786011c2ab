/*
 * Checks the step from a system locale string to the game's language number, and from that number
 * to an English name. The numbers are fixed values that the tests spell out, so reordering the
 * languages breaks them. A locale that cannot be matched gives 42, which is itself a named entry
 * and not an error. The machine's own language is checked only for its range, as it differs from
 * one host to the next.
 */
#include "engine/platform/language.h"

#include <string>

#include <gtest/gtest.h>

namespace velmora::engine::platform {
namespace {

struct LocaleCase {
  const char* locale;
  int language;
};

TEST(LanguageFromLocale, MapsLocalesToTheGameNumbering) {
  // Separator, letter case, encoding and modifier must not matter: "EN-gb" and "en_US.UTF-8" both
  // give 10. Old and new codes for one language share a number, as "iw" and "he" do. For Chinese
  // the script outranks the region: "zh_hk" alone is 41, but "zh-hans-HK" is 40. A language part
  // that is not a known code as a whole gives 42, so "english" is not cut down to "en".
  const LocaleCase cases[] = {
      {"af_ZA", 0},
      {"ar_SA.UTF-8", 1},
      {"eu_ES", 2},
      {"be_BY", 3},
      {"bg", 4},
      {"ca_ES@valencia", 5},
      {"cs_CZ", 7},
      {"da_DK", 8},
      {"nl_BE", 9},
      {"en_US.UTF-8", 10},
      {"en", 10},
      {"EN-gb", 10},
      {"et_EE", 11},
      {"fo_FO", 12},
      {"fi_FI", 13},
      {"fr_CA", 14},
      {"de_DE@euro", 15},
      {"el_GR", 16},
      {"he_IL", 17},
      {"iw_IL", 17},
      {"hu_HU", 18},
      {"is_IS", 19},
      {"id_ID", 20},
      {"in_ID", 20},
      {"it_IT", 21},
      {"ja_JP.eucJP", 22},
      {"ko_KR", 23},
      {"lv_LV", 24},
      {"lt_LT", 25},
      {"nb_NO", 26},
      {"nn_NO", 26},
      {"no", 26},
      {"pl_PL", 27},
      {"pt_BR.UTF-8", 28},
      {"pt-PT", 28},
      {"ro_RO", 29},
      {"ru_RU", 30},
      {"sr_RS@latin", 31},
      {"hr_HR", 31},
      {"bs_BA", 31},
      {"sh", 31},
      {"sk_SK", 32},
      {"sl_SI", 33},
      {"es_MX", 34},
      {"sv_SE", 35},
      {"th_TH", 36},
      {"tr_TR", 37},
      {"uk_UA", 38},
      {"vi_VN", 39},
      // Chinese: script or region decides simplified/traditional; bare "zh" is plain Chinese.
      {"zh", 6},
      {"zh_CN", 40},
      {"zh-Hans", 40},
      {"zh_SG.GB2312", 40},
      {"zh-hans-HK", 40},
      {"zh_TW", 41},
      {"zh-Hant", 41},
      {"ZH_hk", 41},
      {"zh_MO", 41},
      {"zh-Hant-TW", 41},
      // Nothing usable.
      {"C", 42},
      {"POSIX", 42},
      {"", 42},
      {"C.UTF-8", 42},
      {"xx_YY", 42},
      {"english", 42},
      {"_US", 42},
      {"e", 42},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(languageFromLocale(c.locale), c.language) << '"' << c.locale << '"';
  }
}

TEST(LanguageName, NamesEveryNumberAndNothingOutside) {
  EXPECT_EQ(languageName(0), "Afrikaans");
  EXPECT_EQ(languageName(28), "Portuguese");
  EXPECT_EQ(languageName(31), "Serbo-Croatian");
  EXPECT_EQ(languageName(41), "Chinese (traditional)");
  EXPECT_EQ(languageName(42), "not identified");
  for (int i = 0; i < kLanguageCount; ++i) EXPECT_FALSE(languageName(i).empty()) << i;
  // Numbers outside the table give an empty name, so a caller may pass one without checking it
  // first.
  EXPECT_TRUE(languageName(-1).empty());
  EXPECT_TRUE(languageName(kLanguageCount).empty());
}

// The name table and the locale table must agree: a code maps to the language named for it.
TEST(LanguageFromLocale, AgreesWithTheNames) {
  // These pairs go through both tables without naming a number, so a shift in just one of them
  // shows up here.
  const std::pair<const char*, const char*> cases[] = {
      {"eu", "Basque"},    {"fo", "Faroese"}, {"sv", "Swedish"},   {"vi", "Vietnamese"},
      {"uk", "Ukrainian"}, {"es", "Spanish"}, {"sl", "Slovenian"}, {"sk", "Slovak"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(languageName(languageFromLocale(code)), name) << code;
  }
}

TEST(DetectSystemLanguage, GivesANumberInRange) {
  const int language = detectSystemLanguage();
  EXPECT_GE(language, 0);
  EXPECT_LT(language, kLanguageCount);
}

}  // namespace
}  // namespace velmora::engine::platform
