/*
 * Reads and writes the LCD window's rectangle and colours under one per-user key through LRegKey,
 * which reports failures by throwing LRegistryException. Restoring reads in a fixed order and
 * stops at the first failure; what was already stored into the result stays, and the scheme falls
 * back to 0. Saving creates the key and writes every value inside one RegistryBatch.
 */
#include "plugins/lcd/model/GlimraSettings.h"

#include "platform/RegistryBatch.h"
#include "utility/LException.h"
#include "utility/LRegKey.h"
#include "utility/SettingsTree.h"

RestoredSettings RestoreGlimraSettings()
{
    RestoredSettings out;
    try {
        LRegKey key;
        key.Open(LRegKey::CurrentUser(), REG_KEY_GLIMRA);
        WindowRect rect;
        rect.left = int32_t(key.GetDword("Mx1"));
        rect.right = int32_t(key.GetDword("Mx2"));
        rect.top = int32_t(key.GetDword("My1"));
        rect.bottom = int32_t(key.GetDword("My2"));
        const uint32_t number = key.GetDword("ColorNumber");
        ColourSet inUse = SchemeColours(number);
        // For numbers 0-4 the fixed scheme is used and any stored in-use colours are ignored;
        // numbers 5 and above read the four colours from the store.
        if (number >= SCHEME_COUNT) {
            inUse.bk0 = key.GetDword("BKColor0");
            inUse.bk1 = key.GetDword("BKColor1");
            inUse.f0 = key.GetDword("FColor0");
            inUse.f1 = key.GetDword("FColor1");
        }
        // Any number above the schemes reads its colours like the custom one does, so it
        // is the custom scheme.
        out.colours.colorNumber = number < SCHEME_COUNT ? number : CUSTOM_SCHEME;
        out.colours.inUse = inUse;
        // Set only after ColorNumber (and, above 4, the four in-use colours) were read, so an
        // earlier failure leaves hasRect false.
        out.hasRect = true;
        out.rect = rect;
        uint32_t* custom[] = {&out.colours.custom.bk0, &out.colours.custom.bk1, &out.colours.custom.f0,
                              &out.colours.custom.f1};
        const char* names[] = {"CBkColor0", "CBkColor1", "CFColor0", "CFColor1"};
        for (int i = 0; i < 4; ++i) {
            *custom[i] = key.GetDword(names[i]);
            // Counts successful reads: a failure at CFColor0 leaves 2.
            out.customRead = i + 1;
        }
    } catch (const LRegistryException&) {
        // Resets only the scheme and inUse; custom colours read before the failure stay.
        out.colours.colorNumber = 0;
        out.colours.inUse = SchemeColours(0);
    }
    return out;
}

void SaveGlimraSettings(const WindowRect& a_rect, const ColourState& a_colours)
{
    // All the values as one change of the settings file, not one change each.
    RegistryBatch batch;
    try {
        LRegKey key;
        key.Create(LRegKey::CurrentUser(), REG_KEY_GLIMRA);
        // A negative edge is stored as its two's-complement value and becomes negative again
        // through the int32_t cast on restore.
        key.SetDword("Mx1", uint32_t(a_rect.left));
        key.SetDword("Mx2", uint32_t(a_rect.right));
        key.SetDword("My1", uint32_t(a_rect.top));
        key.SetDword("My2", uint32_t(a_rect.bottom));
        key.SetDword("ColorNumber", a_colours.colorNumber);
        key.SetDword("BKColor0", a_colours.inUse.bk0);
        key.SetDword("BKColor1", a_colours.inUse.bk1);
        key.SetDword("FColor0", a_colours.inUse.f0);
        key.SetDword("FColor1", a_colours.inUse.f1);
        key.SetDword("CBkColor0", a_colours.custom.bk0);
        key.SetDword("CBkColor1", a_colours.custom.bk1);
        key.SetDword("CFColor0", a_colours.custom.f0);
        key.SetDword("CFColor1", a_colours.custom.f1);
    } catch (const LRegistryException&) {
        // Settings that cannot be written are lost; the program goes on.
    }
}
