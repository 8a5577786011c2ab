// The seeds `--derby-table` takes: single seeds, lists and ranges, and a clear no for the rest.
#include <gtest/gtest.h>

#include "app/derby_table.h"

namespace velmora::app {
namespace {

using Seeds = std::vector<std::uint64_t>;

TEST(SeedList, ListsAndRangesAndNothingElse) {
  EXPECT_EQ(parseSeedList("3"), (Seeds{3}));
  EXPECT_EQ(parseSeedList("1,4,7"), (Seeds{1, 4, 7}));
  EXPECT_EQ(parseSeedList("1-4"), (Seeds{1, 2, 3, 4}));
  EXPECT_EQ(parseSeedList("1-2,9"), (Seeds{1, 2, 9}));
  EXPECT_EQ(parseSeedList("18446744073709551615"), (Seeds{18446744073709551615ull}));
  for (const char* bad :
       {"", ",", "1,", "-1", "1-", "4-1", "a", "1 2", "1-1000000", "0-999,0-999", "99999999999999999999"})
    EXPECT_FALSE(parseSeedList(bad)) << bad;
}

}  // namespace
}  // namespace velmora::app
