// The plug-in side of the state exports (SimIOSaveState, SimIORestoreState in SimIO.h):
// a device model writes its state with a ByteWriter and reads it back with a ByteReader;
// these two do the rest of the exports' rules (sizes, the form number, refusals).
//
//     return HandOutState(FORM, [&](ByteWriter& out) { model.SaveState(out); },
//                         buffer, capacity, size, version);
//     return TakeState(FORM, [&](ByteReader& in) { return model.RestoreState(in); },
//                      data, size, version);
#pragma once

#include <cstring>

#include "simio/SimIO.h"
#include "utility/ByteStream.h"

template <typename Save>
SimIOBool HandOutState(uint32_t a_nForm, Save&& a_save, uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                       uint32_t* a_pVersion)
{
    if (a_pSize == nullptr || a_pVersion == nullptr) return 0;
    ByteWriter out;
    a_save(out);
    *a_pSize = uint32_t(out.Size());
    *a_pVersion = a_nForm;
    if (a_pBuffer == nullptr || a_nCapacity < out.Size()) return 0;
    if (out.Size() != 0) std::memcpy(a_pBuffer, out.Data(), out.Size());
    return 1;
}

// a_restore answers whether the model took the bytes (all of them, or nothing).
template <typename Restore>
SimIOBool TakeState(uint32_t a_nForm, Restore&& a_restore, const uint8_t* a_pData, uint32_t a_nSize,
                    uint32_t a_nVersion)
{
    if (a_nVersion != a_nForm || (a_pData == nullptr && a_nSize != 0)) return 0;
    ByteReader in(a_pData, a_nSize);
    return a_restore(in) ? 1 : 0;
}
