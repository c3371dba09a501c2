/*
 * Binds the LCD panel model and its Qt window to the host's three C-style interfaces. Each
 * interface record points at one of the static tables below. Every table entry is a static
 * function that gets the device back from the interface pointer with From and then works on
 * m_panel, m_pWindow or m_colours. Calls that change what the panel shows update the model first
 * and then call RequestSync on the window. The constructor builds the window before restoring the
 * settings, and the destructor saves the window's rectangle and colours before deleting it.
 */
#include "plugins/lcd/LcdDevice.h"

#include <QWidget>
#include <cstddef>
#include <string>

#include "plugins/lcd/model/GlimraSettings.h"
#include "plugins/lcd/model/LcdMatrixConfig.h"
#include "plugins/lcd/window/ColourDialog.h"
#include "plugins/lcd/window/LcdWindow.h"
#include "utility/DeviceStateExport.h"

// Aggregate initialization binds these entries to the fields of ISimIOLcdVtbl in declaration
// order, so reordering them changes which function each slot calls; Ignore fills three slots and
// does nothing with its argument.
const ISimIOLcdVtbl LcdDevice::s_lcdVtbl = {
    &LcdDevice::LcdQuery,  &LcdDevice::SetRows,      &LcdDevice::SetColumns, &LcdDevice::SetStartAddress,
    &LcdDevice::Ignore,    &LcdDevice::SetDisplayOn, &LcdDevice::Refresh,    &LcdDevice::Ignore,
    &LcdDevice::Ignore,    &LcdDevice::SetBacklight, &LcdDevice::Init2,      &LcdDevice::Init1,
    &LcdDevice::SetRowStride, &LcdDevice::SetConnected, &LcdDevice::SetMessage,
};

const ISimIOViewVtbl LcdDevice::s_viewVtbl = {
    &LcdDevice::ViewQuery,     &LcdDevice::Show,   &LcdDevice::IsVisible, &LcdDevice::Configure,
    &LcdDevice::GetWindowRect, &LcdDevice::MoveTo, &LcdDevice::Resize,    &LcdDevice::GetWindow,
};

const ISimIOConfigVtbl LcdDevice::s_configVtbl = {
    &LcdDevice::ConfigQuery, &LcdDevice::LoadConfig, &LcdDevice::CheckChip,
};

LcdDevice::LcdDevice(const SimIOHostInfo& a_host) : m_host(a_host)
{
    m_interfaces.lcd.vtbl = &s_lcdVtbl;
    m_interfaces.view.vtbl = &s_viewVtbl;
    m_interfaces.config.vtbl = &s_configVtbl;
    m_interfaces.device = this;
    m_pWindow = new CLcdWindow(static_cast<QWidget*>(m_host.mainWindow), m_panel, m_colours, m_host.memory,
                               m_host.log);
    // Must follow the window's creation, because restoring moves and resizes m_pWindow and applies
    // the colours to it.
    RestoreSettings();
}

LcdDevice::~LcdDevice()
{
    // Runs before the delete because ScreenRect reads the live window.
    SaveGlimraSettings(m_pWindow->ScreenRect(), m_colours);
    delete m_pWindow;
}

void LcdDevice::RestoreSettings()
{
    const RestoredSettings restored = RestoreGlimraSettings();
    m_colours = restored.colours;
    if (restored.hasRect) {
        m_pWindow->move(restored.rect.left, restored.rect.top);
        // The store keeps edges, not a size: left 100 and right 420 give a width of 320.
        m_pWindow->resize(restored.rect.right - restored.rect.left, restored.rect.bottom - restored.rect.top);
    }
    // Runs even when nothing was restored, so the window always shows the colours in m_colours.
    m_pWindow->ApplyColours();
}

SimIOBool LcdDevice::SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                               uint32_t* a_pVersion) const
{
    return HandOutState(
        LcdPanel::STATE_FORM, [&](ByteWriter& a_out) { m_panel.SaveState(a_out); }, a_pBuffer, a_nCapacity, a_pSize,
        a_pVersion);
}

SimIOBool LcdDevice::RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    const SimIOBool taken = TakeState(
        LcdPanel::STATE_FORM, [&](ByteReader& a_in) { return m_panel.RestoreState(a_in); }, a_pData, a_nSize,
        a_nVersion);
    // A redraw is requested only when TakeState reports success.
    if (taken) m_pWindow->RequestSync();
    return taken;
}

LcdDevice& LcdDevice::From(ISimIOLcd* a_self)
{
    // Subtracting the member's offset turns an interface pointer back into its Interfaces record,
    // whose device field leads to the owner. This holds only for pointers into m_interfaces.
    return *reinterpret_cast<Interfaces*>(reinterpret_cast<char*>(a_self) - offsetof(Interfaces, lcd))->device;
}

LcdDevice& LcdDevice::From(ISimIOView* a_self)
{
    return *reinterpret_cast<Interfaces*>(reinterpret_cast<char*>(a_self) - offsetof(Interfaces, view))->device;
}

LcdDevice& LcdDevice::From(ISimIOConfig* a_self)
{
    return *reinterpret_cast<Interfaces*>(reinterpret_cast<char*>(a_self) - offsetof(Interfaces, config))->device;
}

bool LcdDevice::QueryInterface(SimIOInterfaceId a_iid, void** a_out)
{
    if (a_out == nullptr) return false;
    void* found = nullptr;
    // The root id and LCD versions 2.0 and 2.1 all give the same ISimIOLcd.
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_LCD, 2, 0)) ||
        SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_LCD, 2, 1))) {
        found = &m_interfaces.lcd;
    } else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_VIEW, 2, 0))) {
        found = &m_interfaces.view;
    } else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0))) {
        found = &m_interfaces.config;
    }
    *a_out = found;
    // An unknown id still writes nullptr to *a_out before it returns false.
    return found != nullptr;
}

// ---- ISimIOLcd --------------------------------------------------------------------

SimIOBool LcdDevice::LcdQuery(ISimIOLcd* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    return From(a_self).QueryInterface(a_iid, a_out);
}

SimIOBool LcdDevice::SetRows(ISimIOLcd* a_self, int32_t a_rows)
{
    LcdDevice& device = From(a_self);
    device.m_panel.SetRows(a_rows);
    device.m_pWindow->RequestSync();
    return 1;
}

SimIOBool LcdDevice::SetColumns(ISimIOLcd* a_self, int32_t a_columns)
{
    LcdDevice& device = From(a_self);
    device.m_panel.SetColumns(a_columns);
    device.m_pWindow->RequestSync();
    return 1;
}

void LcdDevice::SetStartAddress(ISimIOLcd* a_self, uint32_t a_address, uint32_t a_control)
{
    From(a_self).m_panel.SetStartAddress(a_address, a_control);
}

void LcdDevice::Ignore(ISimIOLcd*, int32_t) {}

void LcdDevice::SetDisplayOn(ISimIOLcd* a_self, SimIOBool a_on)
{
    LcdDevice& device = From(a_self);
    // Redraws only when the panel's SetDisplayOn returns true.
    if (device.m_panel.SetDisplayOn(SIMIO_TRUE(a_on))) device.m_pWindow->RequestSync();
}

SimIOBool LcdDevice::Refresh(ISimIOLcd* a_self, int32_t)
{
    LcdDevice& device = From(a_self);
    // A hidden window gets no redraw, and the host is told 0.
    if (!device.m_pWindow->IsShown()) return 0;
    device.m_pWindow->RequestSync();
    return 1;
}

void LcdDevice::SetBacklight(ISimIOLcd* a_self, int32_t a_index)
{
    LcdDevice& device = From(a_self);
    if (device.m_panel.SetBacklight(a_index)) device.m_pWindow->RequestSync();
}

// Accepts its arguments and reports success without touching any state.
SimIOBool LcdDevice::Init2(ISimIOLcd*, int32_t, int32_t)
{
    return 1;
}

SimIOBool LcdDevice::Init1(ISimIOLcd*)
{
    return 1;
}

void LcdDevice::SetRowStride(ISimIOLcd* a_self, int32_t a_bytes)
{
    From(a_self).m_panel.SetRowStride(a_bytes);
}

void LcdDevice::SetConnected(ISimIOLcd* a_self, SimIOBool a_connected)
{
    LcdDevice& device = From(a_self);
    device.m_panel.SetConnected(SIMIO_TRUE(a_connected));
    device.m_pWindow->RequestSync();
}

void LcdDevice::SetMessage(ISimIOLcd* a_self, const char* a_zText)
{
    LcdDevice& device = From(a_self);
    device.m_panel.SetMessage(a_zText);
    // A redraw is requested only while the panel is not connected.
    if (!device.m_panel.Connected()) device.m_pWindow->RequestSync();
}

// ---- ISimIOView -------------------------------------------------------------------

SimIOBool LcdDevice::ViewQuery(ISimIOView* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    return From(a_self).QueryInterface(a_iid, a_out);
}

void LcdDevice::Show(ISimIOView* a_self, int32_t a_show)
{
    // Only 1 shows the window; every other value, 2 included, hides it.
    From(a_self).m_pWindow->setVisible(a_show == 1);
}

SimIOBool LcdDevice::IsVisible(ISimIOView* a_self)
{
    return From(a_self).m_pWindow->IsShown() ? 1 : 0;
}

SimIOBool LcdDevice::Configure(ISimIOView* a_self)
{
    LcdDevice& device = From(a_self);
    // m_popupPalette lives as long as the device, so the popup's recency ranks carry from one
    // dialog to the next. The colours are applied only when the dialog returns true.
    if (RunColourDialog(device.m_pWindow, device.m_colours, device.m_popupPalette)) device.m_pWindow->ApplyColours();
    return 1;
}

SimIOBool LcdDevice::GetWindowRect(ISimIOView* a_self, SimIORect* a_out)
{
    if (a_out == nullptr) return 0;
    const WindowRect rect = From(a_self).m_pWindow->ScreenRect();
    *a_out = SimIORect{rect.left, rect.top, rect.right, rect.bottom};
    return 1;
}

SimIOBool LcdDevice::MoveTo(ISimIOView* a_self, int32_t a_x, int32_t a_y)
{
    From(a_self).m_pWindow->move(a_x, a_y);
    return 1;
}

SimIOBool LcdDevice::Resize(ISimIOView*, int32_t, int32_t)
{
    return 0; // the size follows the panel
}

SimIOBool LcdDevice::GetWindow(ISimIOView* a_self, void** a_out)
{
    if (a_out == nullptr) return 0;
    *a_out = static_cast<QWidget*>(From(a_self).m_pWindow);
    return 1;
}

// ---- ISimIOConfig -----------------------------------------------------------------

SimIOBool LcdDevice::ConfigQuery(ISimIOConfig* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    return From(a_self).QueryInterface(a_iid, a_out);
}

SimIOBool LcdDevice::LoadConfig(ISimIOConfig* a_self, const char* a_zProjectPath)
{
    LcdDevice& device = From(a_self);
    LcdMatrixConfig config;
    // If the read fails, the panel and the title stay as they were.
    if (!ReadLcdMatrixConfig(a_zProjectPath, config, device.m_host.log)) return 0;
    device.m_panel.ApplyConfig(config);
    // The title becomes LCD_CAPTION, " - " and the project's file name.
    device.m_pWindow->setWindowTitle(QString::fromStdString(std::string(LCD_CAPTION) + " - " +
                                                            ProjectFileName(a_zProjectPath)));
    device.m_pWindow->RequestSync();
    return 1;
}

SimIOBool LcdDevice::CheckChip(ISimIOConfig*, const char*)
{
    // Accepts any chip name.
    return 1;
}
