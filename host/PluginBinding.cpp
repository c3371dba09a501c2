#include "host/PluginBinding.h"

#include "chip/SoundDefaults.h"
#include "simio/NullDevice.h"

#include <string>

namespace {

std::string LibraryPath(const std::string& a_strFolder, const char* a_zFileName)
{
    // An empty folder leaves a bare name, which SharedLibrary refuses: the system's
    // search never supplies a device.
    if (a_strFolder.empty() || a_strFolder.back() == '/') return a_strFolder + a_zFileName;
    return a_strFolder + '/' + a_zFileName;
}

// The interface names the refusal messages give.
const char* InterfaceName(uint32_t a_id)
{
    switch (a_id) {
    case SIMIO_ID_LCD: return "ISimIOLcd";
    case SIMIO_ID_VIEW: return "ISimIOView";
    case SIMIO_ID_CONFIG: return "ISimIOConfig";
    case SIMIO_ID_KEY: return "ISimIOKey";
    case SIMIO_ID_SOUND: return "ISimIOSound";
    case SIMIO_ID_DISPLAY: return "ISimIODisplay";
    default: return "interface";
    }
}

// Asks one created device object for what the host needs of it. A refusal says which
// library refused and what, so that a plug-in built for another chip or another version
// of the interfaces does not end the start-up without a word.
class DeviceQuery {
public:
    DeviceQuery(PluginSlot a_slot, ISimIOUnknown* a_pObject, INotifier& a_notifier)
        : m_zFile(SlotInfo(a_slot).fileName), m_pObject(a_pObject), m_notifier(a_notifier)
    {
    }

    // QueryInterface; a true answer without an interface counts as false.
    template <typename Iface>
    bool Query(uint32_t a_id, uint32_t a_major, Iface*& a_pTarget)
    {
        void* found = nullptr;
        if (SIMIO_TRUE(SIMIO_CALL(m_pObject, QueryInterface, SimIOMakeId(a_id, a_major, 0), &found)) &&
            found != nullptr) {
            a_pTarget = static_cast<Iface*>(found);
            return true;
        }
        return Refused(std::string(m_zFile) + " refused the interface query for " + InterfaceName(a_id) + " " +
                       std::to_string(a_major) + ".0.");
    }

    bool CheckChip(ISimIOConfig* a_pConfig, const char* a_zChipName)
    {
        if (SIMIO_TRUE(SIMIO_CALL(a_pConfig, CheckChip, a_zChipName))) return true;
        return Refused(std::string(m_zFile) + " refused the chip " + a_zChipName + " in its chip check.");
    }

private:
    bool Refused(const std::string& a_strText)
    {
        m_notifier.Show(a_strText, DLL_LOAD_ERROR_CAPTION, NotifyIcon::Warning, NotifyButtons::Ok);
        return false;
    }

    const char* m_zFile;
    ISimIOUnknown* m_pObject;
    INotifier& m_notifier;
};

void ShowCreateError(INotifier& a_notifier, PluginSlot a_slot)
{
    ShowError(a_notifier, SlotInfo(a_slot).createMessage);
}

} // namespace

PluginBinding::PluginBinding()
{
    ResetInterfaces();
}

bool PluginBinding::LoadLibraries(const std::string& a_strProgramFolder, INotifier& a_notifier)
{
    for (const PluginSlotInfo& info : PLUGIN_SLOTS) {
        IOApiClassLibLoad& library = SlotOf(info.slot).library;
        if (!library.IsLoaded()) library.Load(LibraryPath(a_strProgramFolder, info.fileName));
        if (!library.IsLoaded()) {
            a_notifier.Show(info.loadMessage, DLL_LOAD_ERROR_CAPTION, NotifyIcon::Warning, NotifyButtons::Ok);
            return false;
        }
    }
    return true;
}

ISimIOUnknown* PluginBinding::SetUpAndCreate(PluginSlot a_slot, const SimIOHostInfo& a_info)
{
    Slot& slot = SlotOf(a_slot);
    if (!slot.library.IsLoaded()) return nullptr;
    // Set up counts from the call on: a set-up that fails half way may still hold
    // something that only SimIOUnSetup gives back.
    slot.setUp = true;
    if (!SIMIO_TRUE(slot.library.Setup()(&a_info))) return nullptr;

    // The library may lack the export this slot is created with (the keep rule asks
    // only for one of the three): that is a failed creation, not a call through null.
    void* object = nullptr;
    bool created = false;
    if (a_slot == PluginSlot::Sound) {
        if (SimIOCreateSoundObjectFn create = slot.library.CreateSoundObject())
            created = SIMIO_TRUE(create(&object, 0, 1));
    } else if (SimIOCreateObjectFn create = slot.library.CreateObject()) {
        created = SIMIO_TRUE(create(&object));
    }
    return created ? static_cast<ISimIOUnknown*>(object) : nullptr;
}

bool PluginBinding::CreateDevices(const SimIOHostInfo& a_info, const char* a_zChipName, INotifier& a_notifier)
{
    Slot& lcd = SlotOf(PluginSlot::Lcd);
    ISimIOUnknown* object = SetUpAndCreate(PluginSlot::Lcd, a_info);
    if (object == nullptr) {
        ShowCreateError(a_notifier, PluginSlot::Lcd);
        return false;
    }
    DeviceQuery lcdQuery(PluginSlot::Lcd, object, a_notifier);
    if (!lcdQuery.Query(SIMIO_ID_LCD, 2, m_pLcd) || !lcdQuery.Query(SIMIO_ID_CONFIG, 2, lcd.config) ||
        !lcdQuery.Query(SIMIO_ID_VIEW, 2, lcd.view) || !lcdQuery.CheckChip(lcd.config, a_zChipName))
        return false;

    Slot& key = SlotOf(PluginSlot::Keyboard);
    object = SetUpAndCreate(PluginSlot::Keyboard, a_info);
    if (object == nullptr) {
        ShowCreateError(a_notifier, PluginSlot::Keyboard);
        return false;
    }
    DeviceQuery keyQuery(PluginSlot::Keyboard, object, a_notifier);
    if (!keyQuery.Query(SIMIO_ID_CONFIG, 2, key.config) || !keyQuery.Query(SIMIO_ID_VIEW, 2, key.view) ||
        !keyQuery.Query(SIMIO_ID_KEY, 2, m_pKey) || !keyQuery.CheckChip(key.config, a_zChipName))
        return false;

    // Without a sound device the program still starts, with the null sound device.
    Slot& sound = SlotOf(PluginSlot::Sound);
    object = SetUpAndCreate(PluginSlot::Sound, a_info);
    if (object == nullptr) {
        ShowCreateError(a_notifier, PluginSlot::Sound);
    } else {
        DeviceQuery soundQuery(PluginSlot::Sound, object, a_notifier);
        if (!soundQuery.Query(SIMIO_ID_CONFIG, 2, sound.config) || !soundQuery.Query(SIMIO_ID_SOUND, 3, m_pSound) ||
            !soundQuery.CheckChip(sound.config, a_zChipName))
            return false;
    }

    // The display controller is not asked about the chip.
    Slot& display = SlotOf(PluginSlot::Display);
    object = SetUpAndCreate(PluginSlot::Display, a_info);
    if (object == nullptr) {
        ShowCreateError(a_notifier, PluginSlot::Display);
        return false;
    }
    DeviceQuery displayQuery(PluginSlot::Display, object, a_notifier);
    return displayQuery.Query(SIMIO_ID_DISPLAY, 1, m_pDisplay) &&
           displayQuery.Query(SIMIO_ID_CONFIG, 2, display.config) && displayQuery.Query(SIMIO_ID_VIEW, 2, display.view);
}

void PluginBinding::Install(DeviceLinks& a_links) const
{
    a_links.Lcd = m_pLcd;
    a_links.Key = m_pKey;
    a_links.Sound = m_pSound;
    a_links.Display = m_pDisplay;
}

void PluginBinding::InstallDefaults(DeviceLinks& a_links)
{
    a_links.Lcd = NullDeviceLcd();
    a_links.Key = NullDeviceKey();
    a_links.Sound = NullDeviceSound();
    a_links.Display = NullDeviceDisplay();
    for (ISimIOSoundTimer*& timer : a_links.SoundTimer) timer = DefaultSoundTimer();
    for (ISimIOSoundChannel*& channel : a_links.SoundChannel) channel = DefaultSoundChannel();
}

void PluginBinding::StartDevices(DeviceLinks& a_links)
{
    // The register logic calls whatever the pointers hold without a check, so a device
    // that empties one gets the host's object back in its place.
    for (ISimIOSoundTimer*& timer : a_links.SoundTimer) {
        const bool kept = SIMIO_TRUE(SIMIO_CALL(m_pSound, BindTimer, &timer));
        if (timer == nullptr) timer = DefaultSoundTimer();
        if (!kept) return;
    }
    for (ISimIOSoundChannel*& channel : a_links.SoundChannel) {
        const bool kept = SIMIO_TRUE(SIMIO_CALL(m_pSound, BindChannel, &channel, 1));
        if (channel == nullptr) channel = DefaultSoundChannel();
        if (!kept) return;
    }
    SIMIO_CALL(m_pLcd, Init1);
    SIMIO_CALL(m_pLcd, Init2, 40, 52);
}

bool PluginBinding::HasDevice(PluginSlot a_slot) const
{
    switch (a_slot) {
    case PluginSlot::Lcd: return m_pLcd != NullDeviceLcd();
    case PluginSlot::Keyboard: return m_pKey != NullDeviceKey();
    case PluginSlot::Display: return m_pDisplay != NullDeviceDisplay();
    case PluginSlot::Sound: return m_pSound != NullDeviceSound();
    }
    return false;
}

DeviceConfigs PluginBinding::LoadConfigOrder() const
{
    DeviceConfigs configs{};
    configs[SLOT_LCD] = Config(PluginSlot::Lcd);
    configs[SLOT_KEYBOARD] = Config(PluginSlot::Keyboard);
    configs[SLOT_SOUND] = Config(PluginSlot::Sound);
    configs[SLOT_DISPLAY] = Config(PluginSlot::Display);
    return configs;
}

void PluginBinding::Shutdown()
{
    // Nothing may call into a library once it is on its way out.
    ResetInterfaces();
    for (const PluginSlotInfo& info : PLUGIN_SLOTS) {
        Slot& slot = SlotOf(info.slot);
        if (slot.setUp && slot.library.UnSetup() != nullptr) slot.library.UnSetup()();
        slot.setUp = false;
        slot.library.Release();
    }
}

void PluginBinding::ResetInterfaces()
{
    m_pLcd = NullDeviceLcd();
    m_pKey = NullDeviceKey();
    m_pSound = NullDeviceSound();
    m_pDisplay = NullDeviceDisplay();
    for (Slot& slot : m_slots) {
        slot.view = NullDeviceView();
        slot.config = NullDeviceConfig();
    }
}
