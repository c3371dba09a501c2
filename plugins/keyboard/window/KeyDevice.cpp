/*
 * Ties the SimIO exports to one KeyboardModel, one ApplicationKeyboard and one SwitchWindow.
 * SetUpKeyService must come first; CreateKeyDevice then makes the keyboard and window and hands
 * out the static object, whose vtables forward to the model or the window. ReleaseKeyService tears
 * everything down through DestroyDevice. Switch clicks and state restores both change the model
 * first, then repaint the buttons from its states.
 */
#include "plugins/keyboard/window/KeyDevice.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "plugins/keyboard/model/KeyboardModel.h"
#include "plugins/keyboard/window/ApplicationKeyboard.h"
#include "plugins/keyboard/window/SwitchWindow.h"
#include "utility/DeviceStateExport.h"

namespace {

// Each member starts with its vtable pointer, so a pointer to any member is the interface the host
// calls.
struct KeyObject {
    ISimIOKey key;
    ISimIOView view;
    ISimIOConfig config;
};

struct KeyService {
    bool setUp = false;
    QWidget* owner = nullptr;
    // Made and deleted on the window thread, never by static destruction: Qt may be gone
    // by then.
    ApplicationKeyboard* keyboard = nullptr;
    QPointer<SwitchWindow> window; // the owner may delete it first
};

// A function-local static, built on first use; a device only attaches a keyboard to it.
KeyboardModel& Model()
{
    static KeyboardModel model;
    return model;
}

KeyService g_service;
// Declared ahead because QueryKey, used by the vtables, points into g_object, which is defined
// after them.
extern KeyObject g_object;

bool HasDevice()
{
    return g_service.keyboard != nullptr;
}

// One QueryKey serves all three interfaces, so any of them leads to the others. An unknown id
// yields 0 and, if a_out is given, stores null.
template <typename Self>
SimIOBool QueryKey(Self*, SimIOInterfaceId a_iid, void** a_out)
{
    if (!HasDevice()) return 0;
    void* found = nullptr;
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_ROOT, 0, 0)) || SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_KEY, 2, 0)))
        found = &g_object.key;
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_VIEW, 2, 0)))
        found = &g_object.view;
    else if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_CONFIG, 2, 0)))
        found = &g_object.config;
    if (a_out != nullptr) *a_out = found;
    return found != nullptr;
}

const ISimIOKeyVtbl KEY_VTBL = {
    QueryKey<ISimIOKey>,
    [](ISimIOKey*) { Model().Scan(); },
    [](ISimIOKey*, int32_t a_reg, int32_t, int32_t) { Model().PortWritten(a_reg); },
    [](ISimIOKey*) { Model().Acquire(); },
    [](ISimIOKey*) { Model().Unacquire(); },
};

SwitchWindow* Window()
{
    return g_service.window.data();
}

const ISimIOViewVtbl VIEW_VTBL = {
    QueryKey<ISimIOView>,
    [](ISimIOView*, int32_t a_show) {
        if (Window() != nullptr) Window()->setVisible(a_show != 0);
    },
    [](ISimIOView*) -> SimIOBool { return Window() != nullptr && Window()->isVisible(); },
    [](ISimIOView*) -> SimIOBool { return 0; },
    [](ISimIOView*, SimIORect* a_out) -> SimIOBool {
        if (Window() == nullptr || a_out == nullptr) return 0;
        QRect r = Window()->frameGeometry();
        *a_out = SimIORect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return 1;
    },
    [](ISimIOView*, int32_t a_x, int32_t a_y) -> SimIOBool {
        if (Window() == nullptr) return 0;
        Window()->move(a_x, a_y);
        return 1;
    },
    // The switch layout decides the size; the host's wish is ignored.
    [](ISimIOView*, int32_t, int32_t) -> SimIOBool {
        if (Window() == nullptr) return 0;
        Window()->SizeToLayout();
        return 1;
    },
    [](ISimIOView*, void** a_out) -> SimIOBool {
        if (Window() == nullptr || a_out == nullptr) return 0;
        *a_out = static_cast<QWidget*>(Window());
        return 1;
    },
};

const ISimIOConfigVtbl CONFIG_VTBL = {
    QueryKey<ISimIOConfig>,
    [](ISimIOConfig*, const char* a_zPath) -> SimIOBool {
        if (!Model().LoadConfig(a_zPath)) return 0;
        // A failed load leaves the window as it was; a successful one rebuilds the buttons for the
        // new layout.
        if (Window() != nullptr) Window()->ShowLayout(Model().Layout(), Model().States());
        return 1;
    },
    [](ISimIOConfig*, const char*) -> SimIOBool { return 1; },
};

KeyObject g_object = {{&KEY_VTBL}, {&VIEW_VTBL}, {&CONFIG_VTBL}};

void DestroyDevice()
{
    // The keyboard is detached from the model before it is deleted, so a later Scan cannot reach a
    // freed keyboard. If the owner already deleted the window, data() is null and the delete does
    // nothing.
    Model().SetKeyboard(nullptr);
    Model().Unacquire();
    delete g_service.window.data();
    g_service.window = nullptr;
    delete g_service.keyboard;
    g_service.keyboard = nullptr;
}

// The host's handle, if it is one of this application's widgets; an unknown handle is
// never followed.
QWidget* OwnerOf(void* a_pHandle)
{
    if (a_pHandle == nullptr) return nullptr;
    // Only pointer values are compared, so the handle is never dereferenced.
    for (QWidget* widget : QApplication::allWidgets())
        if (static_cast<void*>(widget) == a_pHandle) return widget;
    return nullptr;
}

} // namespace

bool SetUpKeyService(const SimIOHostInfo& a_info)
{
    // A QCoreApplication without widgets is refused, since the device needs a window.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    g_service.owner = OwnerOf(a_info.mainWindow);
    Model().SetHost(a_info.log, a_info.memory);
    g_service.setUp = true;
    return true;
}

bool ReleaseKeyService()
{
    if (!g_service.setUp) return false;
    DestroyDevice();
    Model().SetHost(nullptr, nullptr);
    g_service.owner = nullptr;
    g_service.setUp = false;
    return true;
}

ISimIOKey* CreateKeyDevice()
{
    if (!g_service.setUp || HasDevice()) return nullptr;
    // Every new device starts from a reset model.
    Model().Reset();
    g_service.keyboard = new ApplicationKeyboard();
    Model().SetKeyboard(g_service.keyboard);
    g_service.window = new SwitchWindow(g_service.owner, [](int32_t a_index) {
        // A click can deselect the rest of its group, so all buttons are repainted from the model.
        Model().SelectSwitch(a_index);
        if (Window() != nullptr) Window()->ShowStates(Model().States());
    });
    g_service.window->ShowLayout(Model().Layout(), Model().States());
    return &g_object.key;
}

SimIOBool SaveKeyState(uint8_t* a_pBuffer, uint32_t a_nCapacity, uint32_t* a_pSize, uint32_t* a_pVersion)
{
    if (!HasDevice()) return 0;
    return HandOutState(
        KeyboardModel::STATE_FORM, [](ByteWriter& a_out) { Model().SaveState(a_out); }, a_pBuffer, a_nCapacity,
        a_pSize, a_pVersion);
}

SimIOBool RestoreKeyState(const uint8_t* a_pData, uint32_t a_nSize, uint32_t a_nVersion)
{
    if (!HasDevice()) return 0;
    const SimIOBool taken = TakeState(
        KeyboardModel::STATE_FORM, [](ByteReader& a_in) { return Model().RestoreState(a_in); }, a_pData, a_nSize,
        a_nVersion);
    if (taken && Window() != nullptr) Window()->ShowStates(Model().States());
    return taken;
}
