/*
 * Stores the display window's rectangle as four DWORD values under a current-user key. Loading
 * gives nothing when a key call throws LException, and saving silently gives up on one.
 */
#include "plugins/display/model/QvPlacement.h"

#include "platform/RegistryBatch.h"
#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

namespace {

constexpr char VAL_LEFT[] = "Mx1";
constexpr char VAL_RIGHT[] = "Mx2";
constexpr char VAL_TOP[] = "My1";
constexpr char VAL_BOTTOM[] = "My2";

} // namespace

std::optional<SimIORect> LoadQvPlacement()
{
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), REG_KEY_VANTOR);
        SimIORect rect;
        // The values are stored as uint32 and cast back, so negative coordinates round-trip.
        rect.left = int32_t(key.GetDword(VAL_LEFT));
        rect.right = int32_t(key.GetDword(VAL_RIGHT));
        rect.top = int32_t(key.GetDword(VAL_TOP));
        rect.bottom = int32_t(key.GetDword(VAL_BOTTOM));
        return rect;
    } catch (const LException&) {
        return std::nullopt;
    }
}

void SaveQvPlacement(const SimIORect& a_rect)
{
    // All the values as one change of the settings file, not one change each.
    RegistryBatch batch;
    // The batch is declared before the try, so it covers all four writes however the try ends.
    try {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_VANTOR);
        key.SetDword(VAL_LEFT, uint32_t(a_rect.left));
        key.SetDword(VAL_RIGHT, uint32_t(a_rect.right));
        key.SetDword(VAL_TOP, uint32_t(a_rect.top));
        key.SetDword(VAL_BOTTOM, uint32_t(a_rect.bottom));
    } catch (const LException&) {
        // The window keeps working without its remembered place.
    }
}
