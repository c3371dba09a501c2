// The SimIO exports of Glimra: the only symbols "Lumsel.dll" shows.
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "plugins/lcd/LcdDevice.h"
#include "plugins/lcd/window/LcdWindow.h"

namespace {

constexpr char LCD_DESCRIPTION[] = "這是Lcd 模擬器";
constexpr char MSG_SCREEN_MODE[] =
    "你的顯示模式不是RGB 模式, 或是顏色數目太少了, 請設定為 16bit color 或是全彩";

SimIOHostInfo g_host = {};
bool g_bSetUp = false;
bool g_bCreated = false;
std::unique_ptr<LcdDevice> g_pDevice;

void LogError(const char* a_zText)
{
    if (g_host.log != nullptr) SIMIO_CALL(g_host.log, Print, SIMIO_LOG_ERROR, LCD_LOG_SOURCE, "%s", a_zText);
}

// Dots need a colour screen of at least 15 bits per pixel.
bool ScreenIsUsable()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->depth() >= 15;
}

} // namespace

extern "C" {

SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    // The window needs the host's Qt application, made before any plug-in is set up.
    if (a_pInfo == nullptr || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return 0;
    g_host = *a_pInfo;
    g_bSetUp = true;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    g_pDevice.reset();
    g_host = SimIOHostInfo{};
    g_bSetUp = false;
    g_bCreated = false;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOQueryCaps(SimIOCaps* a_pCaps)
{
    if (a_pCaps == nullptr || a_pCaps->size != sizeof(SimIOCaps)) return 0;
    a_pCaps->interfaceId = SIMIO_ID_LCD;
    a_pCaps->version = 2;
    a_pCaps->description = LCD_DESCRIPTION;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOCreateObject(void** a_out)
{
    if (a_out == nullptr) return 0;
    // One object per library; a device needs the set-up first.
    if (g_bCreated || !g_bSetUp) {
        *a_out = nullptr;
        return 0;
    }
    if (!ScreenIsUsable()) {
        LogError(MSG_SCREEN_MODE);
        *a_out = nullptr;
        return 0;
    }
    g_pDevice = std::make_unique<LcdDevice>(g_host);
    g_bCreated = true;
    *a_out = g_pDevice->Lcd();
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOCreateObjectEx(void** a_out, int32_t)
{
    return SimIOCreateObject(a_out);
}

SIMIO_EXPORT SimIOBool SimIOSaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                                      uint32_t* a_pVersion)
{
    return g_pDevice ? g_pDevice->SaveState(a_pBuffer, a_nCapacity, a_pSize, a_pVersion) : 0;
}

SIMIO_EXPORT SimIOBool SimIORestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    return g_pDevice ? g_pDevice->RestoreState(a_pData, a_nSize, a_nVersion) : 0;
}

} // extern "C"
