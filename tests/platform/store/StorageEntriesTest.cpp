/*
 * Checks the reading of stored progress that arrives as text: first a single number, then a JSON
 * list of key and value pairs. A value that is not a whole 32-bit decimal costs just its own
 * entry, while a list that cannot be read as such gives an error and no values.
 */
#include <gtest/gtest.h>

#include "platform/store/StorageEntries.h"

using namespace platform;

// A minus sign and leading zeros are accepted; a plus sign, spaces, exponents and hex are not. The
// limits are tested on both sides: 2147483647 is read, 2147483648 is refused and not clamped.
TEST(StorageEntries, StoredTextIsAWholeDecimalInt32OrNothing) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  const Case cases[] = {
      {"3", true, 3},
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"007", true, 7},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999", false, 0},
      {" 5", false, 0},
      {"+5", false, 0},
      {"5 ", false, 0},
      {"1e3", false, 0},
      {"-", false, 0},
      {"", false, 0},
      {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = -1;
    EXPECT_EQ(ParseStoredInt(c.text, v), c.ok) << c.text;
    // After a refusal the output is not checked, so callers should go by the return value.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(StorageEntries, TheListKeepsGoodEntriesAndSetsTheRestAside) {
  StorageEntries e = ParseStorageEntries(
      R"([["level", "2147483647"], ["Coins", "1e400"], ["odd", 5], ["x\u202e", " 5"], ["privacy", "1"]])");
  EXPECT_EQ(e.error, "");
  // The 5 under "odd" is a number and not text, so it appears neither here nor among the entries
  // set aside.
  EXPECT_EQ(e.values, (StoreValues{{"level", INT32_MAX}, {"privacy", 1}}));
  EXPECT_EQ(e.setAside, (nlohmann::json{{"Coins", "1e400"}, {"x\u202e", " 5"}}));
  ASSERT_EQ(e.rejected.size(), 2u);
  EXPECT_EQ(e.rejected[1], "\"x\\u202e\" = \" 5\"") << "a direction mark cannot turn the log line around";

  // Cut off, an object in place of a list, text after the end, and nesting too deep.
  const char* broken[] = {"[", "{\"level\": \"3\"}", "[[\"level\", \"3\"]] [",
                          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]"
                          "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"};
  for (const char* text : broken) {
    StorageEntries b = ParseStorageEntries(text);
    EXPECT_NE(b.error, "") << text;
    EXPECT_TRUE(b.values.empty()) << text;
  }
}
