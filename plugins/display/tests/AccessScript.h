// A scripted run of data or line-buffer accesses: each step reads or writes the access
// register and states what follows — the byte read, the pointer and the handshake.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugins/display/model/QvController.h"

struct AccessStep {
    char op;          // 'R' read, 'W' write
    uint8_t value;    // written, or expected from a read
    uint32_t pointer; // address or column afterwards
    bool handshake;   // afterwards
};

struct AccessCase {
    std::string name;
    uint8_t control;  // mode and page
    uint32_t start;   // address or column set before the steps
    std::vector<std::pair<uint32_t, uint8_t>> before; // cells set first
    std::vector<AccessStep> steps;
    std::vector<std::pair<uint32_t, uint8_t>> after;  // cells expected at the end
};

inline std::string CaseName(const ::testing::TestParamInfo<AccessCase>& a_info)
{
    return a_info.param.name;
}

inline void CheckSteps(QvController& a_qv, uint32_t a_register, const AccessCase& a_case,
                       uint32_t (QvController::*a_pointer)() const)
{
    for (size_t i = 0; i < a_case.steps.size(); ++i) {
        const AccessStep& step = a_case.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (step.op == 'R') EXPECT_EQ(a_qv.Read(a_register), step.value);
        else a_qv.Write(a_register, step.value);
        EXPECT_EQ((a_qv.*a_pointer)(), step.pointer);
        EXPECT_EQ(a_qv.Handshake(), step.handshake);
    }
}
