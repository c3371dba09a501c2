// LcdDevice: Glimra's one device object — the panel model, its window and colours —
// and the three interfaces it shows the host. Every interface answers QueryInterface
// alike:
//
//     {0,0,0}, {2,2,0}, {2,2,1} -> ISimIOLcd
//     {3,2,0}                   -> ISimIOView
//     {4,2,0}                   -> ISimIOConfig
//
// The object lives from SimIOCreateObject to SimIOUnSetup; its window saves the
// settings when the object goes.
#pragma once

#include "plugins/lcd/model/ColourPopupPalette.h"
#include "plugins/lcd/model/ColourSchemes.h"
#include "plugins/lcd/model/LcdPanel.h"
#include "simio/SimIO.h"

class CLcdWindow;

class LcdDevice {
public:
    explicit LcdDevice(const SimIOHostInfo& a_host);
    ~LcdDevice();
    LcdDevice(const LcdDevice&) = delete;
    LcdDevice& operator=(const LcdDevice&) = delete;

    ISimIOLcd* Lcd() { return &m_interfaces.lcd; }

    // The SimIOSaveState and SimIORestoreState exports.
    SimIOBool SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion) const;
    SimIOBool RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion);

private:
    // Interfaces first and in one standard-layout record, so that each interface pointer
    // leads back to the device.
    struct Interfaces {
        ISimIOLcd lcd;
        ISimIOView view;
        ISimIOConfig config;
        LcdDevice* device;
    };

    static LcdDevice& From(ISimIOLcd* a_self);
    static LcdDevice& From(ISimIOView* a_self);
    static LcdDevice& From(ISimIOConfig* a_self);
    bool QueryInterface(SimIOInterfaceId a_iid, void** a_out);

    static const ISimIOLcdVtbl s_lcdVtbl;
    static const ISimIOViewVtbl s_viewVtbl;
    static const ISimIOConfigVtbl s_configVtbl;

    // ISimIOLcd
    static SimIOBool LcdQuery(ISimIOLcd* a_self, SimIOInterfaceId a_iid, void** a_out);
    static SimIOBool SetRows(ISimIOLcd* a_self, int32_t a_rows);
    static SimIOBool SetColumns(ISimIOLcd* a_self, int32_t a_columns);
    static void SetStartAddress(ISimIOLcd* a_self, uint32_t a_address, uint32_t a_control);
    static void Ignore(ISimIOLcd* a_self, int32_t a_value);
    static void SetDisplayOn(ISimIOLcd* a_self, SimIOBool a_on);
    static SimIOBool Refresh(ISimIOLcd* a_self, int32_t a_reason);
    static void SetBacklight(ISimIOLcd* a_self, int32_t a_index);
    static SimIOBool Init2(ISimIOLcd* a_self, int32_t a_a, int32_t a_b);
    static SimIOBool Init1(ISimIOLcd* a_self);
    static void SetRowStride(ISimIOLcd* a_self, int32_t a_bytes);
    static void SetConnected(ISimIOLcd* a_self, SimIOBool a_connected);
    static void SetMessage(ISimIOLcd* a_self, const char* a_zText);

    // ISimIOView
    static SimIOBool ViewQuery(ISimIOView* a_self, SimIOInterfaceId a_iid, void** a_out);
    static void Show(ISimIOView* a_self, int32_t a_show);
    static SimIOBool IsVisible(ISimIOView* a_self);
    static SimIOBool Configure(ISimIOView* a_self);
    static SimIOBool GetWindowRect(ISimIOView* a_self, SimIORect* a_out);
    static SimIOBool MoveTo(ISimIOView* a_self, int32_t a_x, int32_t a_y);
    static SimIOBool Resize(ISimIOView* a_self, int32_t a_w, int32_t a_h);
    static SimIOBool GetWindow(ISimIOView* a_self, void** a_out);

    // ISimIOConfig
    static SimIOBool ConfigQuery(ISimIOConfig* a_self, SimIOInterfaceId a_iid, void** a_out);
    static SimIOBool LoadConfig(ISimIOConfig* a_self, const char* a_zProjectPath);
    static SimIOBool CheckChip(ISimIOConfig* a_self, const char* a_zChipName);

    void RestoreSettings();

    Interfaces m_interfaces;
    SimIOHostInfo m_host;
    LcdPanel m_panel;
    ColourState m_colours;
    ColourPopupPalette m_popupPalette;
    CLcdWindow* m_pWindow = nullptr;
};
