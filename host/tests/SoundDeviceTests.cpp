// Aurix30.dll, the sound device, as the program loads it from its folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "chip/SoundDefaults.h"
#include "tests/RecordingNotifier.h"
#include "host/HostSession.h"
#include "simio/NullDevice.h"
#include "host/tests/ProgramFolder.h"

namespace {

using ::testing::IsEmpty;

// Binds the real sound device next to three good test devices, so the sound slot is the only one
// whose behaviour comes from a library other than the test builds.
class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Link(PluginSlot::Lcd, "lcd_good");
        m_folder.Link(PluginSlot::Keyboard, "key_good");
        m_folder.Link(PluginSlot::Display, "display_good");
        // LinkFile places the sound device's own file in the slot, while the three Link calls pick
        // test builds by name.
        m_folder.LinkFile(PluginSlot::Sound, SOUND_DEVICE_PATH);
    }

    ProgramFolder m_folder;
    RecordingNotifier m_notifier;
    MessageList m_messages;
};

TEST_F(SoundDeviceTest, IsBoundAndAcceptsTheHostsCalls)
{
    {
        HostSession session(m_folder.Path(), m_notifier, m_messages, TestHooks());
        ASSERT_TRUE(session.Start());
        // Start() passed nothing to the notifier, so binding a sound device without audio output
        // is not treated as a failure.
        EXPECT_THAT(m_notifier.calls, IsEmpty());

        // Without an audio output (no application here) it starts quietly and says so at
        // the project load. It put its own tone and DAC objects in place of the chip's (the
        // LCD's start-up calls followed).
        EXPECT_THAT(Recorded(m_messages),
                    ::testing::ElementsAreArray(Join({LCD_BOUND, KEY_BOUND, DISPLAY_BOUND,
                                                      {"Lcd.Init1()", "Lcd.Init2(40,52)", "Key.Acquire()"}})));
        const DeviceLinks& links = session.GetMachine()->GetChip().Devices;
        EXPECT_NE(links.Sound, NullDeviceSound());
        void* object = nullptr;
        // Each timer slot must hold the device's own object, and that object must answer the
        // queried id; object only receives the answer and is not checked.
        for (ISimIOSoundTimer* timer : links.SoundTimer) {
            EXPECT_NE(timer, DefaultSoundTimer());
            EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(timer, QueryInterface, SimIOMakeId(0x2000, 1, 0), &object)));
        }
        for (ISimIOSoundChannel* channel : links.SoundChannel) {
            EXPECT_NE(channel, DefaultSoundChannel());
            EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(channel, QueryInterface, SimIOMakeId(0x2001, 1, 0), &object)));
        }

        // The sound slot's config interface is called directly: a missing project file gives
        // false, while the chip name "RK5120" is accepted.
        ISimIOConfig* config = session.Plugins().Config(PluginSlot::Sound);
        EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(config, LoadConfig, "/no/such/project.prj")));
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, CheckChip, "RK5120")));

        // Every interface of the object leads to the others.
        void* out = nullptr;
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(config, QueryInterface, SimIOMakeId(6, 3, 0), &out)));
        EXPECT_EQ(out, links.Sound);
        EXPECT_TRUE(SIMIO_TRUE(SIMIO_CALL(links.Sound, QueryInterface, SimIOMakeId(4, 2, 0), &out)));
        EXPECT_EQ(out, config);
        // out is preset to a non-null value, so the next check proves that a refused query writes
        // null rather than leaving the pointer as it was.
        out = config;
        // Version 2 of the sound id is refused, although version 3 led to the same object above.
        EXPECT_FALSE(SIMIO_TRUE(SIMIO_CALL(links.Sound, QueryInterface, SimIOMakeId(6, 2, 0), &out)));
        EXPECT_EQ(out, nullptr);

        // One object per library.
        const IOApiClassLibLoad& library = session.Plugins().Library(PluginSlot::Sound);
        ASSERT_NE(library.CreateSoundObject(), nullptr);
        out = config;
        // The session has already made this library's object, so a second call to the create
        // export fails and writes null.
        EXPECT_FALSE(SIMIO_TRUE(library.CreateSoundObject()(&out, 0, 1)));
        EXPECT_EQ(out, nullptr);
    }
    // Destroying the session at the end of the block must unload every library it loaded.
    EXPECT_THAT(m_folder.LoadedLibraries(), IsEmpty());
}

TEST_F(SoundDeviceTest, ExportsTheFourSoundExportsAndDescribesItself)
{
    // Loads the library alone, without a session, to check its exports and its self-description.
    IOApiClassLibLoad library;
    ASSERT_TRUE(library.Load(SOUND_DEVICE_PATH));
    EXPECT_NE(library.Setup(), nullptr);
    EXPECT_NE(library.UnSetup(), nullptr);
    EXPECT_NE(library.QueryCaps(), nullptr);
    EXPECT_NE(library.CreateSoundObject(), nullptr);
    // Only the sound create export is present; the two general create exports are absent.
    EXPECT_EQ(library.CreateObject(), nullptr);
    EXPECT_EQ(library.CreateObjectEx(), nullptr);

    SimIOCaps caps{};
    caps.size = sizeof caps;
    // With size set to the whole structure, QueryCaps succeeds and reports interface id 6 and its
    // description.
    ASSERT_TRUE(SIMIO_TRUE(library.QueryCaps()(&caps)));
    EXPECT_EQ(caps.interfaceId, 6u);
    EXPECT_STREQ(caps.description, "Aurix30 sound device");
    SimIOCaps other{};
    // A size of 16 is refused, and description keeps its zero-initialised null.
    other.size = 16;
    EXPECT_FALSE(SIMIO_TRUE(library.QueryCaps()(&other)));
    EXPECT_EQ(other.description, nullptr);
    // Release unloads the library, which IsLoaded then confirms by path.
    library.Release();
    EXPECT_FALSE(SharedLibrary::IsLoaded(SOUND_DEVICE_PATH));
}

} // namespace
