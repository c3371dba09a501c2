/*
 * Adapts a QvController to a simulator host's C-style interfaces: display, view and config structs
 * each carry a static function table and a pointer back to the device, and every entry recovers
 * the device through DeviceOf and forwards. Bus reads and writes, reset, state save and restore
 * and frame reads all take m_mutex around the controller. Window work goes through OnWindowThread
 * or RequestFit, which run it at once on the window's thread and otherwise queue it there, so
 * callers from another thread never touch the widget. LoadConfig reloads controller and options
 * from a project file, then retitles the window and restarts repainting.
 */
#include "plugins/display/QvDevice.h"

#include <QMetaObject>
#include <QThread>

#include "project/ProjectPaths.h"
#include "project/ProjectSections.h"
#include "utility/DeviceStateExport.h"

namespace {

// Invalid-argument status for a missing byte pointer.
constexpr SimIOStatus STATUS_INVALID_ARG = SimIOStatus(0x80070057u);

// One QueryInterface entry serves all three tables; the interface pointer leads back to the same
// device.
template <typename Interface>
SimIOBool QueryAny(Interface* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    return DeviceOf(a_self)->QueryInterface(a_iid, a_out);
}

const ISimIODisplayVtbl DISPLAY_VTBL = {
    QueryAny<ISimIODisplay>,
    [](ISimIODisplay* a_self, uint32_t a_address, uint32_t, uint8_t* a_out) -> SimIOStatus {
        // A null output pointer gives the invalid-argument status; one byte is read per call.
        if (a_out == nullptr) return STATUS_INVALID_ARG;
        *a_out = DeviceOf(a_self)->Read(a_address);
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* a_self, uint32_t a_address, uint32_t, const uint8_t* a_in) -> SimIOStatus {
        if (a_in == nullptr) return STATUS_INVALID_ARG;
        DeviceOf(a_self)->Write(a_address, *a_in);
        return SIMIO_S_OK;
    },
    [](ISimIODisplay*, uint32_t, uint32_t, uint32_t, uint32_t) -> SimIOStatus { return SIMIO_E_NOTIMPL; },
    [](ISimIODisplay* a_self, SimIOBool a_on) -> SimIOStatus {
        // SIMIO_TRUE turns the host's boolean into a C++ bool.
        DeviceOf(a_self)->SetTimer(SIMIO_TRUE(a_on));
        return SIMIO_S_OK;
    },
    [](ISimIODisplay* a_self, int32_t) -> SimIOStatus {
        DeviceOf(a_self)->Reset();
        return SIMIO_S_OK;
    },
    [](ISimIODisplay*, uint32_t) -> SimIOStatus { return SIMIO_S_OK; },
    [](ISimIODisplay*, uint32_t, uint32_t) -> SimIOStatus { return SIMIO_S_OK; },
    [](ISimIODisplay*, uint32_t, uint32_t) -> SimIOStatus { return SIMIO_S_OK; },
    [](ISimIODisplay*, uint32_t) -> SimIOStatus { return SIMIO_S_OK; },
};

QvWindow* WindowOf(ISimIOView* a_self)
{
    return DeviceOf(a_self)->Window();
}

const ISimIOViewVtbl VIEW_VTBL = {
    QueryAny<ISimIOView>,
    [](ISimIOView* a_self, int32_t a_show) {
        // The window is shown only when a_show is exactly 1; any other value hides it.
        if (QvWindow* window = WindowOf(a_self)) window->setVisible(a_show == 1);
    },
    [](ISimIOView* a_self) -> SimIOBool {
        QvWindow* window = WindowOf(a_self);
        return window != nullptr && window->isVisible();
    },
    [](ISimIOView*) -> SimIOBool { return 1; },
    [](ISimIOView* a_self, SimIORect* a_out) -> SimIOBool {
        QvWindow* window = WindowOf(a_self);
        if (window == nullptr || a_out == nullptr) return 0;
        // Uses the frame geometry, border included; right and bottom are left plus width and top
        // plus height, so a frame at x 10 that is 100 wide gives 10 to 110.
        const QRect frame = window->frameGeometry();
        *a_out = SimIORect{frame.left(), frame.top(), frame.left() + frame.width(),
                           frame.top() + frame.height()};
        return 1;
    },
    [](ISimIOView* a_self, int32_t a_x, int32_t a_y) -> SimIOBool {
        QvWindow* window = WindowOf(a_self);
        if (window == nullptr) return 0;
        window->move(a_x, a_y);
        return 1;
    },
    [](ISimIOView*, int32_t, int32_t) -> SimIOBool { return 0; },
    [](ISimIOView* a_self, void** a_out) -> SimIOBool {
        QvWindow* window = WindowOf(a_self);
        if (window == nullptr || a_out == nullptr) return 0;
        *a_out = static_cast<QWidget*>(window);
        return 1;
    },
};

const ISimIOConfigVtbl CONFIG_VTBL = {
    QueryAny<ISimIOConfig>,
    [](ISimIOConfig* a_self, const char* a_zPath) -> SimIOBool {
        return DeviceOf(a_self)->LoadConfig(a_zPath);
    },
    [](ISimIOConfig*, const char*) -> SimIOBool { return 1; },
};

} // namespace

QvDevice::QvDevice(QWidget* a_pOwner, ISimIOLog* a_pLog)
    : m_display{{&DISPLAY_VTBL}, this}, m_view{{&VIEW_VTBL}, this}, m_config{{&CONFIG_VTBL}, this},
      m_pLog(a_pLog)
{
    // The window gets a frame source and an error logger that both capture this, so it must not
    // outlive the device; the destructor deletes it.
    m_pWindow = new QvWindow(
        a_pOwner, [this] { return Frame(); }, [this](const char* a_zText) { Log(SIMIO_LOG_ERROR, a_zText); });
    m_pWindow->SetDotSize(m_options.size);
}

QvDevice::~QvDevice()
{
    delete m_pWindow.data();
}

bool QvDevice::QueryInterface(SimIOInterfaceId a_iid, void** a_out)
{
    void* found = nullptr;
    // The root id and the display id both give the display interface; an unknown id gives null and
    // false, and a non-null a_out is always written.
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_DISPLAY, 1, 0)))
        found = Display();
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_VIEW, 2, 0)))
        found = View();
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0)))
        found = Config();
    if (a_out != nullptr) *a_out = found;
    return found != nullptr;
}

template <typename Work>
void QvDevice::OnWindowThread(Work a_work)
{
    // Without a window there is nothing to do; on the window's thread the work runs at once.
    QvWindow* window = m_pWindow.data();
    if (window == nullptr) return;
    if (QThread::currentThread() == window->thread()) {
        a_work(window);
        return;
    }
    // The QPointer is checked when the queued work runs, so a window deleted in between is
    // skipped.
    QPointer<QvWindow> target(window);
    QMetaObject::invokeMethod(
        window, [target, a_work] {
            if (target) a_work(target.data());
        },
        Qt::QueuedConnection);
}

uint8_t QvDevice::Read(uint32_t a_address)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // The lock keeps the controller from being read while another thread writes, resets or copies
    // the frame.
    return m_controller.Read(a_address);
}

void QvDevice::Write(uint32_t a_address, uint8_t a_value)
{
    bool control;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_controller.Write(a_address, a_value);
        // The register check is taken under the lock, and the fit is requested after it is
        // released; the frame callback locks m_mutex, which is not recursive.
        control = a_address == m_controller.RegBase();
    }
    // The control register may change the picture's geometry.
    if (control) RequestFit();
}

void QvDevice::RequestFit()
{
    QvWindow* window = m_pWindow.data();
    if (window == nullptr) return;
    if (QThread::currentThread() == window->thread()) {
        window->FitToPicture();
        return;
    }
    // One queued re-fit at a time, however often the firmware writes the register: the
    // re-fit reads the geometry when it runs, so later writes need no call of their own.
    // The call goes with the window, which the device deletes before it goes itself.
    if (m_bFitQueued.exchange(true)) return;
    QMetaObject::invokeMethod(
        window,
        [this] {
            // The flag is cleared before fitting, so a register write during the fit queues
            // another one instead of being lost.
            m_bFitQueued.store(false);
            if (QvWindow* shown = m_pWindow.data()) shown->FitToPicture();
        },
        Qt::QueuedConnection);
}

void QvDevice::SetTimer(bool a_on)
{
    // The interval is copied now so the queued work does not read m_options later.
    const int interval = m_options.intervalMs;
    OnWindowThread([a_on, interval](QvWindow* a_window) {
        if (a_on) a_window->StartRepaint(interval);
        else a_window->StopRepaint();
    });
}

void QvDevice::Reset()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    m_controller.Reset();
}

SimIOBool QvDevice::SaveState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // The lock is held while the controller is serialized, so the state is one consistent
    // snapshot.
    return HandOutState(
        QvController::STATE_FORM, [&](ByteWriter& a_out) { m_controller.SaveState(a_out); }, a_pBuffer, a_nCapacity,
        a_pSize, a_pVersion);
}

SimIOBool QvDevice::RestoreState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        const SimIOBool taken = TakeState(
            QvController::STATE_FORM, [&](ByteReader& a_in) { return m_controller.RestoreState(a_in); }, a_pData,
            a_nSize, a_nVersion);
        // A refused state leaves the window untouched and returns 0.
        if (!taken) return 0;
    }
    // Runs after the lock is released, so the refit and repaint see the restored picture.
    OnWindowThread([](QvWindow* a_window) {
        a_window->FitToPicture();
        a_window->update();
    });
    return 1;
}

QvFrame QvDevice::Frame()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_controller.Frame();
}

bool QvDevice::LoadConfig(const char* a_zProjectPath)
{
    if (a_zProjectPath == nullptr) return false;
    ProjectSectionReader reader;
    // A project that cannot be opened changes nothing.
    if (!reader.Open(a_zProjectPath, m_pLog)) return false;
    // Repainting stops before the controller is reset and is restarted below with the new
    // interval.
    SetTimer(false);
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_controller.Reset();
        // Controller and options are rewritten under one lock; problems in the sections are logged
        // as errors.
        ReadQvSections(reader, ProjectFolder(a_zProjectPath), m_controller, m_options,
                       [this](const std::string& a_strText) { Log(SIMIO_LOG_ERROR, a_strText.c_str()); });
    }
    const std::string path(a_zProjectPath);
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is used;
    // "/a/b.prj" gives "b.prj".
    const std::string name = path.substr(path.find_last_of('/') + 1);
    // A copy goes to the queued work, which may run after m_options changes again.
    const QvViewOptions options = m_options;
    OnWindowThread([name, options](QvWindow* a_window) {
        a_window->setWindowTitle(QStringLiteral("QV5820 - ") + QString::fromStdString(name));
        a_window->SetDotSize(options.size);
        a_window->StartRepaint(options.intervalMs);
    });
    return true;
}

void QvDevice::Log(int32_t a_level, const char* a_zText)
{
    // Passing the text as a %s argument keeps any percent signs in it from being read as format
    // directives.
    if (m_pLog != nullptr) SIMIO_CALL(m_pLog, Print, a_level, QV_LOG_SOURCE, "%s", a_zText);
}
