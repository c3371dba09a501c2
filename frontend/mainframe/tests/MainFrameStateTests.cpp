// The main window's state commands on the demo: "Save State...", "Load State..." and
// "Restart from State" with their keys, the views after a load, and a refused file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include "cpu/Machine.h"
#include "frontend/common/CommandIds.h"
#include "frontend/mainframe/CMainFrame.h"
#include "frontend/mainframe/tests/DebuggerTestApp.h"
#include "frontend/views/CRegView.h"
#include "state/MachineCompare.h"

namespace {

// The fixture builds on DemoAtPowerOn, whose SetUp runs first. Each test gets its own temporary
// folder, which is removed together with the fixture.
class MainFrameState : public DemoAtPowerOn {
protected:
    void SetUp() override
    {
        DemoAtPowerOn::SetUp();
        // isValid is false when the folder could not be created. The test stops before any file is
        // written there.
        ASSERT_TRUE(m_folder.isValid());
    }

    // These are the message boxes recorded by the test app, which the tests read to check for
    // errors.
    std::vector<RecordedBox>& Boxes() { return s_pDebugger->Boxes(); }
    // Returns the full path of a file name inside this test's folder; for example, "s.tvs" becomes
    // "<folder>/s.tvs".
    std::string At(const char* a_zName) const { return m_folder.filePath(QString::fromUtf8(a_zName)).toStdString(); }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(MainFrameState, TheItemsSitInTheFileMenuWithTheirKeys)
{
    struct Case {
        int command;
        const char* text;
        const char* key;
    };
    // Each key is parsed from its text, so "F6" is compared against the action's shortcut.
    for (const Case& c : {Case{ID_FILE_SAVESTATE, "Save State...", "F6"}, Case{ID_FILE_LOADSTATE, "Load State...", "F7"},
                          Case{ID_FILE_RESTARTFROMSTATE, "Restart from State", "F8"}}) {
        QAction* action = Frame().Action(c.command);
        ASSERT_NE(action, nullptr) << c.text;
        EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(c.key)));
    }
}

TEST_F(MainFrameState, LoadingGoesBackToTheSavedMachineAndRestartGoesThereAgain)
{
    Steps(40);
    // The snapshot is taken just before saving, so it and the file describe the same machine.
    const MachineSnapshot saved = CaptureMachine(GetChip(), nullptr);
    ASSERT_TRUE(Frame().SaveState(At("s.tvs")));
    Steps(25);
    // The 25 extra steps must change the machine. Otherwise the equality check after the load
    // would pass without the load doing anything.
    ASSERT_NE(FirstDifference(CaptureMachine(GetChip(), nullptr), saved), "");

    ASSERT_TRUE(Frame().LoadState(At("s.tvs")));
    // An empty result from FirstDifference means no field differs.
    EXPECT_EQ(FirstDifference(CaptureMachine(GetChip(), nullptr), saved), "");
    // A good load raises no box. The streamed text is only evaluated when the expectation fails.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
    EXPECT_EQ(Frame().CyclesPane()->text(), QString::number(GetChip().Per.TotalCycles));
    // The register view must show the loaded PC as four upper-case hex digits followed by H; for
    // example, 0x8003 gives "PC= 8003H".
    EXPECT_TRUE(Frame().RegView()->Text().contains(QString::asprintf("PC= %04XH", unsigned(GetChip().Cpu.PC))));
    ASSERT_TRUE(Frame().Action(ID_FILE_RESTARTFROMSTATE)->isEnabled());

    // The machine moves on before the restart, so the restart has something to undo.
    Steps(10);
    Trigger(Frame(), ID_FILE_RESTARTFROMSTATE);
    EXPECT_EQ(FirstDifference(CaptureMachine(GetChip(), nullptr), saved), "");
}

TEST_F(MainFrameState, TheDialogsPickTheFile)
{
    Steps(5);
    const QString path = QString::fromStdString(At("picked.tvs"));
    {
        // The same path is picked in both the save and the load dialogs.
        ModalAnswer answer([&](QWidget* a_pWidget) { ChooseFile(qobject_cast<QFileDialog*>(a_pWidget), path); });
        Trigger(Frame(), ID_FILE_SAVESTATE);
        EXPECT_TRUE(answer.Answered());
    }
    // The save through the dialog must have created the file.
    ASSERT_TRUE(std::ifstream(path.toStdString()).good());
    const uint32_t cycles = GetChip().Per.TotalCycles;
    Steps(5);
    {
        ModalAnswer answer([&](QWidget* a_pWidget) { ChooseFile(qobject_cast<QFileDialog*>(a_pWidget), path); });
        Trigger(Frame(), ID_FILE_LOADSTATE);
        EXPECT_TRUE(answer.Answered());
    }
    // TotalCycles is back to its value at the save, five steps earlier.
    EXPECT_EQ(GetChip().Per.TotalCycles, cycles);
}

TEST_F(MainFrameState, ARefusedFileChangesNothingAndSaysWhy)
{
    Steps(3);
    // These four bytes are not a state file.
    std::ofstream(At("junk.tvs"), std::ios::binary) << "junk";
    const MachineSnapshot before = CaptureMachine(GetChip(), nullptr);
    // The refused load returns false, leaves the machine as it was, and shows one "Error" box
    // naming the path.
    EXPECT_FALSE(Frame().LoadState(At("junk.tvs")));
    EXPECT_EQ(FirstDifference(CaptureMachine(GetChip(), nullptr), before), "");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, At("junk.tvs") + " is not a Tevrin state file.");
    EXPECT_EQ(Boxes()[0].caption, "Error");
}
