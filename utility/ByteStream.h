// ByteWriter and ByteReader: little-endian numbers and byte runs in a byte buffer, for
// the machine state files and the devices' saved states.
//
//     ByteWriter w;                 ByteReader r(w.Data(), w.Size());
//     w.Put<uint32_t>(7);           uint32_t n = r.Get<uint32_t>();
//     w.PutText("QV5820");          std::string s = r.GetText();
//
// The reader never reads past its end: a read beyond it gives zeros and marks the reader
// failed, so a caller checks Ok() once after a whole record. Header-only, so that the
// plug-ins can use it without linking the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace byte_stream_detail {
// The unsigned number of T's size that carries it; a truth value takes one byte.
template <typename T>
using Unsigned = std::make_unsigned_t<std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>>;
} // namespace byte_stream_detail

class ByteWriter {
public:
    template <typename T>
    void Put(T a_value)
    {
        using U = byte_stream_detail::Unsigned<T>;
        U value = static_cast<U>(a_value);
        for (size_t i = 0; i < sizeof(U); ++i) {
            m_bytes.push_back(uint8_t(value & 0xFF));
            if constexpr (sizeof(U) > 1) value = U(value >> 8);
        }
    }
    void PutBytes(const void* a_pData, size_t a_nSize)
    {
        const auto* p = static_cast<const uint8_t*>(a_pData);
        m_bytes.insert(m_bytes.end(), p, p + a_nSize);
    }
    // A length (32 bits) and the text's bytes.
    void PutText(std::string_view a_text)
    {
        Put<uint32_t>(uint32_t(a_text.size()));
        PutBytes(a_text.data(), a_text.size());
    }
    // Overwrites a 32-bit number written before at a_at (a length known only later).
    void PatchU32(size_t a_at, uint32_t a_value)
    {
        for (size_t i = 0; i < 4; ++i) m_bytes[a_at + i] = uint8_t(a_value >> (8 * i));
    }

    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

class ByteReader {
public:
    ByteReader(const uint8_t* a_pData, size_t a_nSize) : m_pData(a_pData), m_nSize(a_nSize) {}

    template <typename T>
    T Get()
    {
        using U = byte_stream_detail::Unsigned<T>;
        if (!Has(sizeof(U))) return T{};
        U value = 0;
        for (size_t i = 0; i < sizeof(U); ++i) value = U(value | (U(m_pData[m_nAt + i]) << (8 * i)));
        m_nAt += sizeof(U);
        if constexpr (std::is_same_v<T, bool>) {
            if (value > 1) m_bOk = false; // a truth value is 0 or 1
            return value != 0;
        } else {
            return static_cast<T>(value);
        }
    }
    // Copies a_nSize bytes; false (and zeros) when fewer are left.
    bool GetBytes(void* a_pOut, size_t a_nSize)
    {
        if (!Has(a_nSize)) {
            std::memset(a_pOut, 0, a_nSize);
            return false;
        }
        std::memcpy(a_pOut, m_pData + m_nAt, a_nSize);
        m_nAt += a_nSize;
        return true;
    }
    // Points at the next a_nSize bytes in place and skips them; null when fewer are left.
    const uint8_t* Skip(size_t a_nSize)
    {
        if (!Has(a_nSize)) return nullptr;
        const uint8_t* p = m_pData + m_nAt;
        m_nAt += a_nSize;
        return p;
    }
    std::string GetText()
    {
        const uint32_t n = Get<uint32_t>();
        const uint8_t* p = Skip(n);
        return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p), n);
    }

    bool Ok() const { return m_bOk; }
    // Every byte read and nothing beyond: what a record of a known layout must give.
    bool Done() const { return m_bOk && m_nAt == m_nSize; }
    size_t Left() const { return m_nSize - m_nAt; }
    size_t Position() const { return m_nAt; }
    void Fail() { m_bOk = false; }

private:
    bool Has(size_t a_n)
    {
        if (m_bOk && a_n <= m_nSize - m_nAt) return true;
        m_bOk = false;
        return false;
    }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
    bool m_bOk = true;
};
