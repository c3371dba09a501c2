// WavFile: 16-bit mono PCM samples into a RIFF/WAVE file.
//
//     WavFile wav;
//     if (!wav.Open("/path/out.wav", 44100)) ...   // header written, sizes 0
//     wav.Append(samples, n);                       // buffered, written in large pieces
//     wav.Close();                                  // rest written, sizes fixed up
//
// The header is the canonical 44-byte one: "RIFF" size "WAVE", a 16-byte "fmt " chunk
// (PCM, 1 channel, the rate, rate x 2 bytes per second, block 2, 16 bits) and "data"
// size. Both sizes are written again by Close and by UpdateHeader (which keeps the file
// open), so a file is valid up to the last of them. A file stops growing before its sizes
// would no longer fit 32 bits. After a write error the file takes nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class WavFile {
public:
    static constexpr uint32_t HEADER_SIZE = 44;
    // The largest data size whose RIFF size (data + 36) still fits 32 bits, in whole samples.
    static constexpr uint64_t MAX_DATA_BYTES = (UINT32_MAX - (HEADER_SIZE - 8)) & ~uint64_t(1);

    WavFile() = default;
    ~WavFile() { Close(); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Creates (or empties) the file and writes the header. False when it cannot be made.
    bool Open(const std::string& a_strPath, uint32_t a_nSampleRate);
    bool IsOpen() const { return m_pFile != nullptr; }
    const std::string& Path() const { return m_strPath; }

    // Queues samples; false when they could not all be taken (write error, or the file is
    // full). Only whole buffers reach the disk here.
    bool Append(const int16_t* a_pSamples, size_t a_count);
    // Writes what is queued and fixes up the sizes; the file stays open.
    bool UpdateHeader();
    // UpdateHeader, then closes. True when every byte and both sizes were written.
    bool Close();

    uint64_t DataBytes() const { return m_nDataBytes; }
    bool Failed() const { return m_bFailed; }

private:
    bool WriteQueued();

    struct FileCloser {
        void operator()(std::FILE* a_pFile) const { std::fclose(a_pFile); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_pFile;
    std::string m_strPath;
    std::vector<uint8_t> m_queue; // little-endian sample bytes not yet written
    uint64_t m_nDataBytes = 0;    // sample bytes taken, queued ones included
    bool m_bFailed = false;
};
