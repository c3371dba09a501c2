// The start-up and exit order with the four good test devices: where the caller's hooks
// fall among the device calls, what the chip is connected to at each point, and what
// the front end and the project loader get from the session.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chip/SoundDefaults.h"
#include "project/ProjectLoader.h"
#include "tests/RecordingNotifier.h"
#include "host/HostSession.h"
#include "simio/NullDevice.h"
#include "host/tests/ProgramFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Runs a session over the four good test devices and checks the order of hook calls and device
// calls, what each step can see, and what Shutdown undoes.
class StartupOrderTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder.LinkGoodDevices(); }

    // Hooks that note themselves in the same list the devices record into, and look at
    // the state of the start-up when they are called.
    HostSessionHooks RecordingHooks()
    {
        // Starts from TestHooks() and overrides five hooks. Any other hook keeps what TestHooks
        // gives, so tests that need no recording can use TestHooks() directly.
        HostSessionHooks hooks = TestHooks();
        // The first hook must run before any library is loaded.
        hooks.beforeBinding = [this] {
            m_messages.Add(0, "Hook.beforeBinding");
            EXPECT_THAT(m_folder.LoadedLibraries(), IsEmpty());
        };
        // The returned path becomes session.ReportTemplatePath(), and the file written here must
        // be gone after Shutdown. That shows the session deletes the template it was given.
        hooks.saveReportTemplate = [this](const std::string& a_strFolder) {
            m_messages.Add(0, "Hook.saveReportTemplate");
            // The four libraries are bound before anything else happens.
            EXPECT_EQ(m_folder.LoadedLibraries().size(), 2 * PLUGIN_SLOT_COUNT);
            EXPECT_EQ(a_strFolder, m_folder.Path());
            m_strTemplate = a_strFolder + "/HTM-template";
            std::ofstream(m_strTemplate) << "<html></html>";
            return m_strTemplate;
        };
        // The chip is compared with each null device by address, so any device set up before this
        // hook would fail the check.
        hooks.createMainWindow = [this](Machine& a_machine) {
            m_messages.Add(0, "Hook.createMainWindow");
            // Until the devices are created, the chip talks to the null devices.
            const DeviceLinks& links = a_machine.GetChip().Devices;
            EXPECT_EQ(links.Lcd, NullDeviceLcd());
            EXPECT_EQ(links.Key, NullDeviceKey());
            EXPECT_EQ(links.Sound, NullDeviceSound());
            EXPECT_EQ(links.Display, NullDeviceDisplay());
            return TEST_MAIN_WINDOW;
        };
        // Installs empty run-ended and error callbacks, only to show that the machine accepts them
        // at this point, before any device call is recorded.
        hooks.registerCallbacks = [this](Machine& a_machine) {
            m_messages.Add(0, "Hook.registerCallbacks");
            a_machine.GetRunControl().SetRunEndedCallback([](void*) {}, nullptr);
            a_machine.GetChip().Errors.callback = [](int32_t, const void*, void*) {};
        };
        // The hook reaches the chip through m_session, not through a parameter.
        hooks.showMainWindow = [this] {
            m_messages.Add(0, "Hook.showMainWindow");
            // A write counted here is cleared by the last step of the start-up.
            m_session->GetMachine()->GetChip().Stats.CountWrite(REG_PA);
        };
        return hooks;
    }

    ProgramFolder m_folder;
    RecordingNotifier m_notifier;
    MessageList m_messages;
    std::string m_strTemplate;
    // Set by the test right after it builds the session. The showMainWindow hook dereferences it,
    // so any test using RecordingHooks must set it before Start().
    HostSession* m_session = nullptr;
};

TEST_F(StartupOrderTest, StartsInOrderAndShutsDownInLoadOrder)
{
    {
        HostSession session(m_folder.Path(), m_notifier, m_messages, RecordingHooks());
        m_session = &session;
        ASSERT_TRUE(session.Start());

        // The hooks saveReportTemplate, createMainWindow and registerCallbacks all come before the
        // first recorded device call, yet saveReportTemplate already sees the libraries loaded.
        // Loading the libraries and making the devices' first calls are therefore separate steps,
        // with three hooks between them, and showMainWindow comes last.
        EXPECT_THAT(Recorded(m_messages),
                    ElementsAreArray(Join({{"Hook.beforeBinding", "Hook.saveReportTemplate", "Hook.createMainWindow",
                                            "Hook.registerCallbacks"},
                                           LCD_BOUND,
                                           KEY_BOUND,
                                           SOUND_BOUND,
                                           DISPLAY_BOUND,
                                           DEVICES_STARTED,
                                           {"Hook.showMainWindow"}})));
        // The write counted in showMainWindow is gone, so the clearing step runs after the last
        // recorded call.
        EXPECT_EQ(session.GetMachine()->GetChip().Stats.WriteCounts()[REG_PA], 0u);
        EXPECT_EQ(session.ReportTemplatePath(), m_strTemplate);
        EXPECT_TRUE(std::filesystem::exists(m_strTemplate));
        EXPECT_EQ(session.Version().BodyWord, "RK5120");

        // Clears the start-up calls, so only the shutdown calls are compared with ALL_UNSET.
        m_messages.Clear();
        session.Shutdown();
        EXPECT_THAT(Recorded(m_messages), ElementsAreArray(ALL_UNSET));
        // Shutdown drops the machine and marks the session as not started, while the session
        // object itself lives on.
        EXPECT_EQ(session.GetMachine(), nullptr);
        EXPECT_FALSE(session.IsStarted());
        EXPECT_THAT(m_folder.LoadedLibraries(), IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(m_strTemplate));
        EXPECT_TRUE(session.ReportTemplatePath().empty());
    }
    // Nothing was added after Shutdown, so the list still equals ALL_UNSET after the destructor
    // runs.
    EXPECT_THAT(Recorded(m_messages), ElementsAreArray(ALL_UNSET)) << "the destructor has nothing left to do";
    EXPECT_THAT(m_notifier.calls, IsEmpty());
}

// The chip's device links and the plug-in binding must hold the same pointers, so the emulated
// chip and the front end drive one object per device.
TEST_F(StartupOrderTest, TheChipAndTheFrontEndReachTheBoundDevices)
{
    HostSession session(m_folder.Path(), m_notifier, m_messages, TestHooks());
    ASSERT_TRUE(session.Start());
    const PluginBinding& plugins = session.Plugins();
    const DeviceLinks& links = session.GetMachine()->GetChip().Devices;

    EXPECT_EQ(links.Lcd, plugins.Lcd());
    EXPECT_EQ(links.Key, plugins.Key());
    EXPECT_EQ(links.Sound, plugins.Sound());
    EXPECT_EQ(links.Display, plugins.Display());
    EXPECT_NE(links.Lcd, NullDeviceLcd());
    EXPECT_NE(links.Key, NullDeviceKey());
    EXPECT_NE(links.Sound, NullDeviceSound());
    EXPECT_NE(links.Display, NullDeviceDisplay());
    // The test sound device keeps the chip's own timer and channel objects.
    for (ISimIOSoundTimer* timer : links.SoundTimer) EXPECT_EQ(timer, DefaultSoundTimer());
    for (ISimIOSoundChannel* channel : links.SoundChannel) EXPECT_EQ(channel, DefaultSoundChannel());

    // The three slots with windows must each have a real view and config, and each library must
    // come from the path the folder linked for that slot.
    for (PluginSlot slot : {PluginSlot::Lcd, PluginSlot::Keyboard, PluginSlot::Display}) {
        EXPECT_NE(plugins.View(slot), NullDeviceView());
        EXPECT_NE(plugins.Config(slot), NullDeviceConfig());
        EXPECT_EQ(plugins.Library(slot).Path(), m_folder.PathOf(slot));
    }
    EXPECT_EQ(plugins.View(PluginSlot::Sound), NullDeviceView()) << "the sound device has no window";
    EXPECT_NE(plugins.Config(PluginSlot::Sound), NullDeviceConfig());

    // The memory the devices were given at set-up is this Machine's chip memory.
    uint8_t* data = nullptr;
    int32_t size = 0;
    // The memory interface the session hands the devices reports the chip's own memory block of
    // 0x10000 bytes, or 65536.
    ASSERT_TRUE(SIMIO_TRUE(SIMIO_CALL(session.Host().Memory(), GetMemory, &data, &size)));
    EXPECT_EQ(data, session.GetMachine()->GetChip().ChipMemory);
    EXPECT_EQ(size, 0x10000);
}

TEST_F(StartupOrderTest, TheProjectLoaderReadsTheDevicesInItsOrder)
{
    HostSession session(m_folder.Path(), m_notifier, m_messages, TestHooks());
    ASSERT_TRUE(session.Start());
    {
        NoProjectViews views;
        ProjectLoader loader(*session.GetMachine(), m_messages, m_notifier, views);
        // The loader calls LoadConfig in the order the session gives. The expected list below
        // fixes that order as Lcd, Key, Sound, Display.
        loader.SetDeviceConfigs(session.LoadConfigOrder());
        TestFolder project;
        // A minimal project file is enough to drive every device's LoadConfig and the following
        // sound reset.
        const std::string path = project.Write("demo.prj", "$[LoadFile]$\n");
        // A project load makes the project's folder current; the test gives the old one back.
        const std::filesystem::path before = std::filesystem::current_path();
        ASSERT_TRUE(loader.LoadProject(path));
        std::filesystem::current_path(before);

        const std::string& full = path;
        // Every device receives the project's full path, and after all four configs the sound
        // device gets a single ResetLevel(15).
        EXPECT_THAT(Recorded(m_messages), ElementsAre("Lcd.LoadConfig(" + full + ")", "Key.LoadConfig(" + full + ")",
                                                      "Sound.LoadConfig(" + full + ")",
                                                      "Display.LoadConfig(" + full + ")", "Sound.ResetLevel(15)"));
    }
    session.Shutdown();
    EXPECT_THAT(m_folder.LoadedLibraries(), IsEmpty());
}

// A second Start on the same session must make the same device calls as the first. Shutdown must
// therefore have unloaded the libraries and reset anything that would block a second create.
TEST_F(StartupOrderTest, StartsAgainAfterShutDown)
{
    HostSession session(m_folder.Path(), m_notifier, m_messages, TestHooks());
    ASSERT_TRUE(session.Start());
    session.Shutdown();
    // TestHooks record nothing, so after the clear the list holds only device calls.
    m_messages.Clear();
    ASSERT_TRUE(session.Start());
    EXPECT_THAT(Recorded(m_messages),
                ElementsAreArray(Join({LCD_BOUND, KEY_BOUND, SOUND_BOUND, DISPLAY_BOUND, DEVICES_STARTED})));
    session.Shutdown();
    EXPECT_THAT(m_folder.LoadedLibraries(), IsEmpty());
}

} // namespace
