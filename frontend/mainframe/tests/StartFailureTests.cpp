// A start-up that cannot finish: a missing plug-in before the main window exists, and a
// plug-in that fails to create its device after it was made. Either shows its message,
// releases everything again (the window, the chip, the report template's copy) and
// leaves nothing running.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "frontend/mainframe/CDebuggerApp.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"

namespace {

struct Case {
    const char* keyboardLibrary; // the keyboard slot's file; null: an empty program folder
    const char* text;
    const char* caption;
};

TEST(DebuggerStartFailure, EndsWithItsMessageAndReleasesEverything)
{
    EnsureApplication();
    const Case cases[] = {
        {nullptr, "Can't load Lumsel.dll.", "Dll Load Error!"},
        {TEST_DEVICE_DIR "/key_create_fails/ZqKey.dll", "Can't create “Key” simulation.", "Error"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        if (c.keyboardLibrary != nullptr) {
            for (const char* name : {"Lumsel.dll", "QV5820.dll", "Aurix30.dll", "ZqData.dll"}) {
                ASSERT_TRUE(QFile::link(QStringLiteral(PROGRAM_FOLDER) + QString::fromUtf8(name),
                                        folder.filePath(QString::fromUtf8(name))));
            }
            ASSERT_TRUE(QFile::link(QString::fromUtf8(c.keyboardLibrary), folder.filePath(QStringLiteral("ZqKey.dll"))));
        }
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::System);

        std::vector<RecordedBox> boxes;
        CDebuggerApp app(folder.path().toStdString() + "/");
        app.Notifier().SetAnswerHook([&](const std::string& a_text, const std::string& a_caption, NotifyIcon,
                                         NotifyButtons) {
            boxes.push_back({a_text, a_caption});
            return NotifyAnswer::Ok;
        });
        EXPECT_FALSE(app.Start());
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(app.Loader(), nullptr);
        EXPECT_EQ(app.Session().GetMachine(), nullptr);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::System), before) << c.text;
    }
}

} // namespace
