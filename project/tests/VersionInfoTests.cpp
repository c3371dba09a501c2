/*
 * Tests the version record made for this build and the texts built from it: the body name, the
 * about text, the title and the cycle-time text. Fixed pins the build date and time to known
 * values, so the whole texts can be compared whatever the compile time. The real record is checked
 * only for the shape of those compiler texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/TimeText.h"
#include "project/VersionInfo.h"

namespace {

// Keeps the real version numbers and release kind but replaces the build time and note.
VersionInfo Fixed(const std::string& a_note)
{
    VersionInfo version = MakeVersionInfo();
    version.BuildDate = "Jun  2 2005";
    version.BuildTime = "15:00:09";
    version.Note = a_note;
    return version;
}

TEST(VersionInfo, ThisBuildsRecord)
{
    const VersionInfo version = MakeVersionInfo();
    EXPECT_EQ(version.ModelWord, "RK4410");
    EXPECT_EQ(version.BodyWord, "RK5120");
    EXPECT_EQ(version.Major, 1);
    EXPECT_EQ(version.Minor, 11);
    EXPECT_EQ(version.ReleaseKind, 0);
    EXPECT_EQ(version.Note, "Two channels support");
    // The compiler's texts: "Mmm dd yyyy" and "hh:mm:ss".
    ASSERT_EQ(version.BuildDate.size(), 11u);
    EXPECT_EQ(version.BuildDate[3], ' ');
    ASSERT_EQ(version.BuildTime.size(), 8u);
    EXPECT_EQ(version.BuildTime[2], ':');
    EXPECT_EQ(version.BuildTime[5], ':');
}

// Only the exact upper-case prefix at the very start is dropped. A different prefix, a lower-case
// one or one further in leaves the name unchanged.
TEST(VersionInfo, BodyNameDropsALeadingRK)
{
    EXPECT_EQ(g_strBodyName, "5120");
    EXPECT_EQ(BodyNameOf("RK5120"), "5120");
    EXPECT_EQ(BodyNameOf("QX5120"), "QX5120");
    EXPECT_EQ(BodyNameOf("rk5120"), "rk5120");
    EXPECT_EQ(BodyNameOf("5RK120"), "5RK120");
}

TEST(VersionInfo, AboutText)
{
    EXPECT_EQ(AboutText(Fixed("Two channels support"), g_strBodyName),
              "5120 v1.11 Alpha\n\nBuild Time:Jun  2 2005 15:00:09\nNote:\nTwo channels support");
    EXPECT_EQ(AboutText(Fixed(""), g_strBodyName), "5120 v1.11 Alpha\n\nBuild Time:Jun  2 2005 15:00:09");
}

// The minor number is padded to two digits, so 5 shows as "05". Release kind 0 gives Alpha and 2
// gives Release.
TEST(VersionInfo, TitleShowsMinorWithTwoDigitsAndTheReleaseWord)
{
    VersionInfo version = Fixed("");
    EXPECT_EQ(VersionTitle(version, g_strBodyName), "5120 v1.11 Alpha");
    version.Minor = 5;
    version.ReleaseKind = 2;
    EXPECT_EQ(VersionTitle(version, g_strBodyName), "5120 v1.05 Release");
}

// The count 3000000000 is above the signed 32-bit range, so it must print as unsigned.
TEST(TimeText, CyclesOverMilliseconds)
{
    EXPECT_EQ(TimeText(12345, 250), "12345/250*1000");
    EXPECT_EQ(TimeText(0, 0), "0/0*1000");
    EXPECT_EQ(TimeText(3000000000u, 375), "3000000000/375*1000");
}

} // namespace
