/*
 * Writes 16-bit mono PCM into a WAV file whose two size fields are kept current. Open writes and
 * flushes a 44-byte header with empty sizes. Append turns samples into little-endian bytes in
 * m_queue and writes the queue out whenever the next sample would pass QUEUE_BYTES. UpdateHeader
 * writes the queue, takes the data size from the file's length and rewrites the sizes at offsets 4
 * and 40; Close does that and then closes. Once m_bFailed is set, Append takes nothing more until
 * the next Open.
 */
#include "plugins/sound/model/WavFile.h"

#include <array>
#include <cstring>

namespace {

// Bytes gathered before they are written: about 0.7 s of sound at 44100 Hz.
constexpr size_t QUEUE_BYTES = 64 * 1024;

void Put16(uint8_t* a_p, uint32_t a_nValue)
{
    a_p[0] = uint8_t(a_nValue);
    a_p[1] = uint8_t(a_nValue >> 8);
}

void Put32(uint8_t* a_p, uint32_t a_nValue)
{
    Put16(a_p, a_nValue & 0xFFFF);
    Put16(a_p + 2, a_nValue >> 16);
}

std::array<uint8_t, WavFile::HEADER_SIZE> MakeHeader(uint32_t a_nSampleRate)
{
    std::array<uint8_t, WavFile::HEADER_SIZE> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // 36 is the RIFF size of a file with no data: 44 bytes less the 8 bytes of the RIFF id and
    // size.
    Put32(&h[4], WavFile::HEADER_SIZE - 8); // no data yet
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);              // fmt chunk size
    Put16(&h[20], 1);               // PCM
    Put16(&h[22], 1);               // mono
    Put32(&h[24], a_nSampleRate);
    // At 44100 Hz this is 88200.
    Put32(&h[28], a_nSampleRate * 2); // bytes per second
    Put16(&h[32], 2);               // bytes per sample frame
    Put16(&h[34], 16);              // bits per sample
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], 0);
    return h;
}

bool WriteAt(std::FILE* a_pFile, long a_nOffset, uint32_t a_nValue)
{
    uint8_t bytes[4];
    Put32(bytes, a_nValue);
    return std::fseek(a_pFile, a_nOffset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, a_pFile) == 4;
}

} // namespace

bool WavFile::Open(const std::string& a_strPath, uint32_t a_nSampleRate)
{
    Close();
    m_bFailed = false;
    m_nDataBytes = 0;
    m_queue.clear();
    m_queue.reserve(QUEUE_BYTES);
    m_pFile.reset(std::fopen(a_strPath.c_str(), "wb"));
    if (!m_pFile) return false;
    m_strPath = a_strPath;
    const auto header = MakeHeader(a_nSampleRate);
    // On disk at once: from here on the file is a valid, empty recording.
    if (std::fwrite(header.data(), 1, header.size(), m_pFile.get()) != header.size() || std::fflush(m_pFile.get()) != 0)
        m_bFailed = true;
    // True once the file exists. A failed header write shows only through Failed(), and it makes
    // every later Append return false.
    return true;
}

bool WavFile::Append(const int16_t* a_pSamples, size_t a_count)
{
    if (!m_pFile || m_bFailed) return false;
    bool all = true;
    // Room left, in bytes. Both sizes are even, so the cut keeps whole samples and m_nDataBytes
    // never passes MAX_DATA_BYTES.
    if (a_count * 2 > MAX_DATA_BYTES - m_nDataBytes) {
        a_count = size_t((MAX_DATA_BYTES - m_nDataBytes) / 2);
        all = false;
    }
    for (size_t i = 0; i < a_count; ++i) {
        if (m_queue.size() + 2 > QUEUE_BYTES && !WriteQueued()) return false;
        const uint16_t v = uint16_t(a_pSamples[i]);
        m_queue.push_back(uint8_t(v));
        m_queue.push_back(uint8_t(v >> 8));
    }
    m_nDataBytes += uint64_t(a_count) * 2;
    return all;
}

bool WavFile::WriteQueued()
{
    if (!m_queue.empty() && std::fwrite(m_queue.data(), 1, m_queue.size(), m_pFile.get()) != m_queue.size())
        m_bFailed = true;
    // Cleared even when the write failed, so those bytes are not retried.
    m_queue.clear();
    return !m_bFailed;
}

bool WavFile::UpdateHeader()
{
    if (!m_pFile) return false;
    std::FILE* file = m_pFile.get();
    // The sizes count what reached the file: after a failure that may be less than taken.
    bool ok = WriteQueued();
    if (std::fflush(file) != 0) ok = false;
    const long end = std::ftell(file);
    if (end < long(HEADER_SIZE)) {
        m_bFailed = true;
        return false;
    }
    // Taken from where the file ends and rounded down to whole samples: an end at 1045 gives 1000.
    const uint32_t data = uint32_t(end - long(HEADER_SIZE)) & ~1u;
    ok = WriteAt(file, 4, data + HEADER_SIZE - 8) && ok;
    ok = WriteAt(file, 40, data) && ok;
    // Back to the end, so later Appends go after the data and not over the header.
    ok = std::fseek(file, 0, SEEK_END) == 0 && ok;
    ok = std::fflush(file) == 0 && ok;
    if (!ok) m_bFailed = true;
    return ok;
}

bool WavFile::Close()
{
    if (!m_pFile) return true;
    bool ok = UpdateHeader() && !m_bFailed;
    // Released so the deleter does not close the file a second time.
    if (std::fclose(m_pFile.release()) != 0) ok = false;
    m_queue.clear();
    m_queue.shrink_to_fit();
    return ok;
}
