// QvDevice: the display-controller device object the library serves — the controller
// model, its picture window, and the three interfaces the host binds:
//
//     {0,0,0}, {7,1,0} -> ISimIODisplay   register reads and writes from the simulation
//     {3,2,0}          -> ISimIOView      the picture window
//     {4,2,0}          -> ISimIOConfig    the project's $[QV5820]$ section
//
// Read and Write come from the simulation thread, everything else from the window thread;
// the controller is guarded by one lock, held only for a register access, a frame copy
// or a project load. Whatever touches the window from another thread is queued to it.
#pragma once

#include <QPointer>

#include <atomic>
#include <mutex>
#include <string>

#include "plugins/display/model/QvController.h"
#include "plugins/display/model/QvSection.h"
#include "plugins/display/window/QvWindow.h"
#include "simio/SimIO.h"

class QWidget;

inline constexpr char QV_LOG_SOURCE[] = "[QV5820]";

class QvDevice {
public:
    QvDevice(QWidget* a_pOwner, ISimIOLog* a_pLog);
    ~QvDevice();
    QvDevice(const QvDevice&) = delete;
    QvDevice& operator=(const QvDevice&) = delete;

    ISimIODisplay* Display() { return &m_display.iface; }
    ISimIOView* View() { return &m_view.iface; }
    ISimIOConfig* Config() { return &m_config.iface; }

    bool QueryInterface(SimIOInterfaceId a_iid, void** a_out);

    uint8_t Read(uint32_t a_address);
    void Write(uint32_t a_address, uint8_t a_value);
    void SetTimer(bool a_on);
    void Reset();
    bool LoadConfig(const char* a_zProjectPath);

    // The SimIOSaveState and SimIORestoreState exports.
    SimIOBool SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion);
    SimIOBool RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion);

    QvWindow* Window() const { return m_pWindow.data(); }
    QvFrame Frame();
    void Log(int32_t a_level, const char* a_zText);

    // The interface first, so an interface pointer leads back to its device.
    template <typename Interface>
    struct Face {
        Interface iface;
        QvDevice* device;
    };

private:
    // Runs a_work on the window's thread: at once when called there, queued otherwise.
    template <typename Work>
    void OnWindowThread(Work a_work);
    // Fits the window to the picture's geometry on the window's thread.
    void RequestFit();

    Face<ISimIODisplay> m_display;
    Face<ISimIOView> m_view;
    Face<ISimIOConfig> m_config;
    ISimIOLog* m_pLog;
    std::mutex m_mutex;
    QvController m_controller;
    QvViewOptions m_options;
    // The host's main window owns the window and may destroy it first.
    QPointer<QvWindow> m_pWindow;
    std::atomic<bool> m_bFitQueued{false};
};

// The device behind any of its interfaces.
template <typename Interface>
QvDevice* DeviceOf(Interface* a_pInterface)
{
    return reinterpret_cast<QvDevice::Face<Interface>*>(a_pInterface)->device;
}
