// KeyTap: stands between the chip and the keyboard device while the history records or
// replays, so that it sees every Scan (the moment a key reaches the chip's pins) and can
// act just before and just after it. Everything else goes straight to the keyboard.
//
//     tap.Install(chip, &Hook, context); ... tap.Remove(chip);
//
// Install does nothing when the keyboard slot holds the null device (it is never scanned)
// or the tap is in place already; Remove puts the keyboard back.
#pragma once

#include "chip/Chip.h"

class KeyTap {
public:
    // a_bBefore: just before the keyboard's Scan, else just after it.
    using Hook = void (*)(void* a_context, bool a_bBefore);

    KeyTap();
    KeyTap(const KeyTap&) = delete;
    KeyTap& operator=(const KeyTap&) = delete;

    void Install(Chip& a_chip, Hook a_hook, void* a_context);
    void Remove(Chip& a_chip);
    bool IsInstalled() const { return m_pInner != nullptr; }

private:
    struct Face {
        ISimIOKey base;
        KeyTap* self;
    };
    static KeyTap& Of(ISimIOKey* a_self) { return *reinterpret_cast<Face*>(a_self)->self; }
    static const ISimIOKeyVtbl kTable;

    Face m_face;
    ISimIOKey* m_pInner = nullptr;
    Hook m_hook = nullptr;
    void* m_context = nullptr;
};
