/*
 * Checks StrToIntBySuffix, whose last counted character picks the base: H or h hexadecimal, O or o
 * octal, B or b binary, and a digit decimal. Anything else is an LE_BAD_SUFFIX error thrown as
 * LRegExpException with position -1. Suffixed forms accept no sign or blanks, keep only the low 32
 * bits, and refuse a wrong digit with LE_VALUE_RANGE and a message for that base. The decimal form
 * skips leading blanks, takes a sign, stops at the first non-digit and saturates at the int32_t
 * limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "utility/LException.h"
#include "utility/ValueText.h"

namespace {

int32_t Convert(const std::string& a_text)
{
    // Passes the length without the NUL.
    return StrToIntBySuffix(a_text.c_str(), int32_t(a_text.size()));
}

struct AcceptedCase {
    const char* text;
    int32_t value;
};

// "12x5" stops at x, giving 12, and "x5" reads no digit, giving 0. "123456789H" keeps the low 32
// bits, 0x23456789; "100000000H" gives 0 and "FFFFFFFFH" gives -1.
const AcceptedCase kAccepted[] = {
    {"C000H", 49152}, {"17o", 15}, {"17O", 15}, {"1010B", 10}, {"1010b", 10}, {"255", 255},
    {"0FFh", 255}, {"0ffH", 255}, {"0FFH", 255}, {"FFH", 255},
    {"1BH", 27}, {"101B", 5},
    {"12", 12}, {"007", 7}, {"-3", -3}, {"+3", 3}, {"12x5", 12}, {" \t42", 42}, {"x5", 0}, {"-x5", 0},
    {"H", 0}, {"b", 0}, {"o", 0},
    {"123456789H", 0x23456789}, {"FFFFFFFFH", -1}, {"100000000H", 0},
    {"37777777777O", -1}, {"11111111111111111111111111111111B", -1},
    // Decimal numbers beyond 32 bits saturate.
    {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999999", 2147483647},
    {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN}, {"-99999999999999999999999", INT32_MIN},
};

TEST(ValueText, AcceptedTexts)
{
    for (const AcceptedCase& c : kAccepted) EXPECT_EQ(Convert(c.text), c.value) << c.text;
}

struct RefusedCase {
    const char* text;
    int32_t code;
    const char* message;
};

// Must match the library's messages byte for byte, since EXPECT_STREQ compares them.
const char kHexRange[] = "Hex Value Range must be 0~1 , a~f or A~F";
const char kOctRange[] = "Oct Value Range must be 0~7";
const char kBinRange[] = "Bin Value Range must be 0 or 1";
const char kBadSuffix[] = "error suffix of str";

// "12 " ends in a blank rather than a digit, so its suffix is bad. " 1H" and "-1H" show that the
// hex form takes no blank or sign, and "1AB" is read as binary containing the digit A.
const RefusedCase kRefused[] = {
    {"12G", LE_BAD_SUFFIX, kBadSuffix}, {"", LE_BAD_SUFFIX, kBadSuffix}, {"12 ", LE_BAD_SUFFIX, kBadSuffix},
    {"0x", LE_BAD_SUFFIX, kBadSuffix},
    {"1AB", LE_VALUE_RANGE, kBinRange}, {"0AB", LE_VALUE_RANGE, kBinRange}, {"12B", LE_VALUE_RANGE, kBinRange},
    {"19O", LE_VALUE_RANGE, kOctRange}, {"-7O", LE_VALUE_RANGE, kOctRange},
    {"1GH", LE_VALUE_RANGE, kHexRange}, {" 1H", LE_VALUE_RANGE, kHexRange}, {"-1H", LE_VALUE_RANGE, kHexRange},
    {"0x1FH", LE_VALUE_RANGE, kHexRange},
};

TEST(ValueText, RefusedTextsThrowTheirCodeAndMessage)
{
    for (const RefusedCase& c : kRefused) {
        try {
            Convert(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LRegExpException& e) {
            // A bad suffix must arrive as LRegExpException with position -1, and any other refusal
            // as another LException. Handlers are tried in order, so an LRegExpException is caught
            // here even if it is also an LException.
            EXPECT_EQ(c.code, LE_BAD_SUFFIX) << c.text;
            EXPECT_EQ(e.code, c.code) << c.text;
            EXPECT_STREQ(e.message, c.message) << c.text;
            EXPECT_EQ(e.position, -1) << c.text;
        } catch (const LException& e) {
            EXPECT_NE(c.code, LE_BAD_SUFFIX) << c.text;
            EXPECT_EQ(e.code, c.code) << c.text;
            EXPECT_STREQ(e.message, c.message) << c.text;
        }
    }
}

TEST(ValueText, SuffixedTextsNeedNoTerminatingNul)
{
    const char text[] = {'C', '0', '0', '0', 'H', '7'}; // no NUL after the suffix
    // Length 5 stops before the '7', so the H at index 4 is the suffix.
    EXPECT_EQ(StrToIntBySuffix(text, 5), 49152);
    // The last of the two counted characters is '2', a digit, so the decimal form applies and
    // reads all four digits.
    EXPECT_EQ(StrToIntBySuffix("1234", 2), 1234) << "the decimal form reads up to the NUL";
}

TEST(ValueText, NegativeLengthIsRefusedLikeAnEmptyText)
{
    // A negative length and a null text are both refused as bad suffixes.
    EXPECT_THROW(StrToIntBySuffix("12", -1), LRegExpException);
    EXPECT_THROW(StrToIntBySuffix(nullptr, 3), LRegExpException);
}

TEST(ValueText, BareDigitRoutines)
{
    EXPECT_EQ(HexStrToInt("C000", 4), 49152);
    // Length 2 reads only "C0", which is 192; length 0 reads nothing and gives 0.
    EXPECT_EQ(HexStrToInt("C000", 2), 192);
    EXPECT_EQ(HexStrToInt("C000", 0), 0);
    EXPECT_EQ(HexStrToInt("aBcDeF", 6), 0xABCDEF);
    EXPECT_EQ(OctStrToInt("777", 3), 511);
    EXPECT_EQ(BinStrToInt("1101", 4), 13);
    // Length 4 leaves out the suffix; with 5, the 'H' is read as a digit and refused.
    EXPECT_EQ(HexStrToInt("4000H", 5 - 1), 0x4000);
    try {
        HexStrToInt("4000H", 5);
        ADD_FAILURE() << "a suffix is not a hexadecimal digit";
    } catch (const LException& e) {
        EXPECT_EQ(e.code, LE_VALUE_RANGE);
        EXPECT_STREQ(e.message, kHexRange);
    }
}

TEST(ValueText, HexDigitToIntCoversEveryByte)
{
    for (int c = 0; c < 256; ++c) {
        const char ch = char(c);
        const char* digits = "0123456789abcdef";
        const char* upper = "0123456789ABCDEF";
        // strchr also finds the terminating NUL, so byte 0 is kept out of the search, where it
        // would map to 16.
        const char* lo = c ? std::strchr(digits, c) : nullptr;
        const char* up = c ? std::strchr(upper, c) : nullptr;
        if (lo != nullptr) {
            EXPECT_EQ(HexDigitToInt(ch), lo - digits);
        } else if (up != nullptr) {
            EXPECT_EQ(HexDigitToInt(ch), up - upper);
        } else {
            // Every byte outside the two digit sets must throw.
            EXPECT_THROW(HexDigitToInt(ch), LException) << c;
        }
    }
}

} // namespace
