#include "output/encoding.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Encoding, RussianWordsRoundTripBetweenUtf8AndWindows1251) {
    const std::string utf8 = "Принадлежность ёЁ №";
    const std::string cp = utf8ToCp1251(utf8);
    ASSERT_EQ(cp.size(), 19u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xCF);  // П
    EXPECT_EQ(static_cast<unsigned char>(cp[15]), 0xB8);  // ё
    EXPECT_EQ(static_cast<unsigned char>(cp[16]), 0xA8);  // Ё
    EXPECT_EQ(cp1251ToUtf8(cp), utf8);
}

TEST(Encoding, AsciiAndOddBytesPassSafely) {
    EXPECT_EQ(cp1251ToUtf8("a&b>c"), "a&b>c");
    EXPECT_EQ(utf8ToCp1251("a&b"), "a&b");
    EXPECT_EQ(cp1251ToUtf8(std::string("\x98", 1)), "\xEF\xBF\xBD");  // the one unassigned byte
    EXPECT_EQ(utf8ToCp1251("日"), "?");                                // no Windows-1251 byte
    EXPECT_EQ(utf8ToCp1251(std::string("\xFF", 1)), std::string("\xFF", 1));  // invalid UTF-8 kept
    EXPECT_TRUE(isNonAsciiUtf8("ж"));
    EXPECT_FALSE(isNonAsciiUtf8("abc"));
    EXPECT_FALSE(isNonAsciiUtf8(std::string("\xE6\x20", 2)));
    EXPECT_FALSE(isNonAsciiUtf8("\xED\xA0\x80"));  // a surrogate is not UTF-8
}

}  // namespace
}  // namespace qv
