// What the device models' state tests share: a model's saved state as bytes, and the
// check that bytes a model refuses leave it as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "utility/ByteStream.h"

template <typename Model>
std::vector<uint8_t> SavedState(const Model& a_model)
{
    ByteWriter out;
    a_model.SaveState(out);
    return out.Bytes();
}

// Each of a_refused is refused by RestoreState, and the model's state stays as it was.
template <typename Model>
void ExpectEachRefused(Model& a_model, const std::vector<std::vector<uint8_t>>& a_refused)
{
    const std::vector<uint8_t> before = SavedState(a_model);
    for (const std::vector<uint8_t>& bytes : a_refused) {
        ByteReader in(bytes.data(), bytes.size());
        EXPECT_FALSE(a_model.RestoreState(in)) << bytes.size() << " bytes";
        EXPECT_EQ(SavedState(a_model), before) << bytes.size() << " bytes";
    }
}

// a_state cut short by one byte, made one byte longer, and empty.
inline std::vector<std::vector<uint8_t>> CutAndLengthened(const std::vector<uint8_t>& a_state)
{
    std::vector<uint8_t> longer = a_state;
    longer.push_back(0);
    return {{}, std::vector<uint8_t>(a_state.begin(), a_state.end() - 1), longer};
}
