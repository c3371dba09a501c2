/*
 * Reads the two history limits from the program key: 100 megacycles and 256 megabytes stand in for
 * a value that is missing, 0 or unreadable. A key that cannot be opened leaves HistoryLimits' own
 * values.
 */
#include "frontend/settings/HistorySetting.h"

#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

uint32_t ReadOr(LRegKey& a_key, const char* a_zName, uint32_t a_nDefault)
{
    try {
        const uint32_t value = a_key.GetDword(a_zName);
        return value != 0 ? value : a_nDefault;
    } catch (const LException&) {
        return a_nDefault;
    }
}

} // namespace

HistoryLimits LoadHistorySetting()
{
    HistoryLimits limits;
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), REG_KEY_TEVRIN);
        // Megacycles are widened to 64 bits before the multiplication, so 100 gives 100,000,000
        // cycles.
        limits.maxCycles = uint64_t(ReadOr(key, REG_VAL_HISTORY_MEGACYCLES, 100)) * 1'000'000;
        // Shifting by 20 turns megabytes into bytes: 256 gives 268,435,456.
        limits.maxBytes = size_t(ReadOr(key, REG_VAL_HISTORY_MEGABYTES, 256)) << 20;
    } catch (const LException&) {
    }
    return limits;
}
