// WAV files: the header, the sizes after Close and after UpdateHeader, and failures.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/sound/model/WavFile.h"
#include "plugins/sound/tests/SoundTestSupport.h"
#include "project/tests/TestFolder.h"

namespace {

// 100000 samples go in 777-sample pieces, more than one write buffer in total. After Close the
// header must be canonical, with a data size of 200000 bytes, and the samples must read back
// unchanged.
TEST(WavFile, HoldsTheSamplesWithSizesFixedUpOnClose)
{
    TestFolder folder;
    const std::string path = folder.At("out.wav");
    std::vector<int16_t> samples;
    for (int i = 0; i < 100000; ++i) samples.push_back(int16_t(i * 7 - 30000));
    {
        WavFile wav;
        ASSERT_TRUE(wav.Open(path, 44100));
        // In pieces, more than one write buffer's worth in all.
        for (size_t at = 0; at < samples.size(); at += 777)
            ASSERT_TRUE(wav.Append(&samples[at], std::min<size_t>(777, samples.size() - at)));
        EXPECT_TRUE(wav.Close());
        EXPECT_FALSE(wav.IsOpen());
    }
    const WavContents w = ReadWav(path);
    ExpectValidWav(w, 44100);
    EXPECT_EQ(w.dataSize, samples.size() * 2);
    EXPECT_EQ(w.samples, samples);
}

// Right after Open the file is only its 44-byte header. UpdateHeader makes the sizes match the 300
// samples while the file is still open, and after a second append and Close the data size is 600 ×
// 2 = 1200.
TEST(WavFile, UpdateHeaderMakesTheFileValidWhileItStaysOpen)
{
    TestFolder folder;
    const std::string path = folder.At("open.wav");
    WavFile wav;
    ASSERT_TRUE(wav.Open(path, 22050));
    EXPECT_EQ(ReadWav(path).fileSize, 44u);
    const std::vector<int16_t> samples(300, -2);
    wav.Append(samples.data(), samples.size());
    ASSERT_TRUE(wav.UpdateHeader());
    WavContents w = ReadWav(path);
    ExpectValidWav(w, 22050);
    EXPECT_EQ(w.samples, samples);

    wav.Append(samples.data(), samples.size());
    EXPECT_TRUE(wav.Close());
    w = ReadWav(path);
    ExpectValidWav(w, 22050);
    EXPECT_EQ(w.dataSize, 1200u);
}

// Opening the same path again drops the first 50 samples, so after Close the data size is 0.
TEST(WavFile, AReopenedFileStartsEmpty)
{
    TestFolder folder;
    const std::string path = folder.At("again.wav");
    WavFile wav;
    const std::vector<int16_t> samples(50, 9);
    ASSERT_TRUE(wav.Open(path, 44100));
    wav.Append(samples.data(), samples.size());
    ASSERT_TRUE(wav.Open(path, 44100)); // closes the first
    EXPECT_TRUE(wav.Close());
    const WavContents w = ReadWav(path);
    ExpectValidWav(w, 44100);
    EXPECT_EQ(w.dataSize, 0u);
}

// A failed Open leaves the file closed and refuses Append, while Close with nothing open still
// returns true.
TEST(WavFile, AFileThatCannotBeMadeIsRefused)
{
    TestFolder folder;
    WavFile wav;
    EXPECT_FALSE(wav.Open(folder.At("no/such/folder/x.wav"), 44100));
    EXPECT_FALSE(wav.IsOpen());
    const int16_t s = 1;
    EXPECT_FALSE(wav.Append(&s, 1));
    EXPECT_TRUE(wav.Close()); // nothing to close
}

// Up to four appends are allowed because a write buffer may absorb the first before any write
// fails. Once one fails, Failed reports it and Close returns false.
TEST(WavFile, AFullDeviceIsAFailure)
{
    WavFile wav;
    if (!wav.Open("/dev/full", 44100)) GTEST_SKIP() << "no /dev/full";
    const std::vector<int16_t> samples(100000, 1);
    bool taken = true;
    for (int i = 0; i < 4 && taken; ++i) taken = wav.Append(samples.data(), samples.size());
    EXPECT_FALSE(taken);
    EXPECT_TRUE(wav.Failed());
    EXPECT_FALSE(wav.Close());
}

} // namespace
