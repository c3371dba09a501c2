// The SimIO exports of the display controller: the only symbols the library shows.
#include <QApplication>
#include <QScreen>

#include <memory>

#include "plugins/display/QvDevice.h"

namespace {

SimIOHostInfo g_host = {};
bool g_setUp = false;
std::unique_ptr<QvDevice> g_device;

// The lowest colour depth the picture is drawn in.
constexpr int MIN_SCREEN_DEPTH = 15;

void Report(const char* a_zText)
{
    if (g_host.log != nullptr) SIMIO_CALL(g_host.log, Print, SIMIO_LOG_ERROR, QV_LOG_SOURCE, "%s", a_zText);
}

SimIOBool CreateObject(void** a_out)
{
    if (a_out == nullptr) return 0;
    *a_out = nullptr;
    // One object per library, and only once the drawing service is there.
    if (g_device || !g_setUp) return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() < MIN_SCREEN_DEPTH) {
        Report("你的顯示模式不是RGB 模式, 或是顏色數目太少了, 請設定為 16bit color 或是全彩");
        return 0;
    }
    g_device = std::make_unique<QvDevice>(static_cast<QWidget*>(g_host.mainWindow), g_host.log);
    *a_out = g_device->Display();
    return 1;
}

} // namespace

extern "C" {

SIMIO_EXPORT SimIOBool SimIOSetup(const SimIOHostInfo* a_pInfo)
{
    if (a_pInfo == nullptr) return 0;
    // Windows need a running widget application; without one there is nothing to draw on.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return 0;
    g_host = *a_pInfo;
    g_setUp = true;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOUnSetup(void)
{
    g_device.reset();
    g_host = SimIOHostInfo{};
    g_setUp = false;
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOQueryCaps(SimIOCaps* a_pCaps)
{
    // A record of another size is not ours to fill.
    if (a_pCaps == nullptr || a_pCaps->size != sizeof(SimIOCaps)) return 0;
    a_pCaps->interfaceId = SIMIO_ID_DISPLAY;
    a_pCaps->version = 0;
    a_pCaps->description = "qv5820 模擬器";
    return 1;
}

SIMIO_EXPORT SimIOBool SimIOCreateObject(void** a_out)
{
    return CreateObject(a_out);
}

SIMIO_EXPORT SimIOBool SimIOCreateObjectEx(void** a_out, int32_t)
{
    return CreateObject(a_out);
}

SIMIO_EXPORT SimIOBool SimIOSaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize,
                                      uint32_t* a_pVersion)
{
    return g_device ? g_device->SaveState(a_pBuffer, a_nCapacity, a_pSize, a_pVersion) : 0;
}

SIMIO_EXPORT SimIOBool SimIORestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    return g_device ? g_device->RestoreState(a_pData, a_nSize, a_nVersion) : 0;
}

} // extern "C"
