// What the sound tests share: a sink that keeps every sample, the zero crossings of a
// wave, and a WAV file read back field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugins/sound/model/ISampleSink.h"

class CaptureSink final : public ISampleSink {
public:
    void Write(const int16_t* a_pSamples, size_t a_count) override
    {
        samples.insert(samples.end(), a_pSamples, a_pSamples + a_count);
    }
    std::vector<int16_t> samples;
};

// Indices where the wave changes sign, zeros skipped (a sample between two of opposite
// sign counts once); each at the first sample of the new sign.
inline std::vector<size_t> SignChanges(const std::vector<int16_t>& a_samples, bool a_bRisingOnly = false)
{
    std::vector<size_t> changes;
    int last = 0;
    for (size_t i = 0; i < a_samples.size(); ++i) {
        const int sign = a_samples[i] > 0 ? 1 : a_samples[i] < 0 ? -1 : 0;
        if (sign == 0) continue;
        if (last != 0 && sign != last && (!a_bRisingOnly || sign > 0)) changes.push_back(i);
        last = sign;
    }
    return changes;
}

// Mean distance between rising edges, in samples.
inline double MeanPeriod(const std::vector<int16_t>& a_samples)
{
    const std::vector<size_t> rising = SignChanges(a_samples, true);
    if (rising.size() < 2) return 0;
    return double(rising.back() - rising.front()) / double(rising.size() - 1);
}

struct WavContents {
    bool readable = false;
    std::string riff, wave, fmt, data; // the four chunk tags
    uint32_t riffSize = 0, fmtSize = 0, dataSize = 0;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    size_t fileSize = 0;
    std::vector<int16_t> samples; // what follows the header
};

inline WavContents ReadWav(const std::string& a_strPath)
{
    WavContents w;
    std::ifstream in(a_strPath, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in.good()) return w;
    w.fileSize = b.size();
    if (b.size() < 44) return w;
    auto u16 = [&b](size_t o) { return uint16_t(b[o] | b[o + 1] << 8); };
    auto u32 = [&](size_t o) { return uint32_t(u16(o)) | uint32_t(u16(o + 2)) << 16; };
    auto tag = [&b](size_t o) { return std::string(reinterpret_cast<const char*>(&b[o]), 4); };
    w.readable = true;
    w.riff = tag(0);
    w.riffSize = u32(4);
    w.wave = tag(8);
    w.fmt = tag(12);
    w.fmtSize = u32(16);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.byteRate = u32(28);
    w.blockAlign = u16(32);
    w.bits = u16(34);
    w.data = tag(36);
    w.dataSize = u32(40);
    for (size_t o = 44; o + 1 < b.size(); o += 2) w.samples.push_back(int16_t(u16(o)));
    return w;
}

// A WAV file as this device writes it: canonical header, sizes that match the file.
inline void ExpectValidWav(const WavContents& a_wav, uint32_t a_nRate)
{
    ASSERT_TRUE(a_wav.readable);
    EXPECT_EQ(a_wav.riff, "RIFF");
    EXPECT_EQ(a_wav.wave, "WAVE");
    EXPECT_EQ(a_wav.fmt, "fmt ");
    EXPECT_EQ(a_wav.fmtSize, 16u);
    EXPECT_EQ(a_wav.format, 1u);
    EXPECT_EQ(a_wav.channels, 1u);
    EXPECT_EQ(a_wav.rate, a_nRate);
    EXPECT_EQ(a_wav.byteRate, a_nRate * 2);
    EXPECT_EQ(a_wav.blockAlign, 2u);
    EXPECT_EQ(a_wav.bits, 16u);
    EXPECT_EQ(a_wav.data, "data");
    EXPECT_EQ(a_wav.dataSize, a_wav.fileSize - 44);
    EXPECT_EQ(a_wav.riffSize, a_wav.fileSize - 8);
}
