/*
 * Checks that ReleaseWord maps kinds 0, 1 and 2 to Alpha, Beta and Release, and gives empty text
 * for 3 and -1.
 */
#include <gtest/gtest.h>

#include "utility/ReleaseWord.h"

TEST(ReleaseWord, NamesTheThreeKinds)
{
    EXPECT_STREQ(ReleaseWord(0), "Alpha");
    EXPECT_STREQ(ReleaseWord(1), "Beta");
    EXPECT_STREQ(ReleaseWord(2), "Release");
}

TEST(ReleaseWord, UnknownKindGivesTheEmptyText)
{
    EXPECT_STREQ(ReleaseWord(3), "");
    EXPECT_STREQ(ReleaseWord(-1), "");
}
