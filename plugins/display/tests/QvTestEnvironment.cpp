/*
 * Sets up one gtest global environment for the whole test program. Before any test runs, it makes
 * a unique temporary folder, points XDG_CONFIG_HOME at it, picks the offscreen Qt platform and
 * creates the QApplication. After the last test it destroys the application and then deletes the
 * folder. TestConfigHome reads the folder path back from that environment. FreshController returns
 * one static controller, reset on each call.
 */
#include "plugins/display/tests/QvTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

namespace {

class QvEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-qv-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the path of the
        // folder it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_strConfigHome = pattern;
        setenv("XDG_CONFIG_HOME", m_strConfigHome.c_str(), 1);
        // The 0 keeps any QT_QPA_PLATFORM the caller already set; the config folder is always
        // overridden.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override
    {
        m_app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_strConfigHome, ignored);
    }

    std::string m_strConfigHome;

private:
    int m_argc = 1;
    char m_name[16] = "display_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

QvEnvironment* const g_environment =
    static_cast<QvEnvironment*>(::testing::AddGlobalTestEnvironment(new QvEnvironment));

} // namespace

const std::string& TestConfigHome()
{
    return g_environment->m_strConfigHome;
}

QvController& FreshController()
{
    // The static is built on the first call; each later call only resets it, so tests share one
    // set of banks.
    static QvController controller;
    controller.SetRegBase(QvController::DEFAULT_REG_BASE);
    controller.Write(0x37, 0); // bank 0
    controller.Write(0x30, 0x40); // mode 4: handshake off; display off
    controller.Reset();
    return controller;
}
