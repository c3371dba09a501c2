// What the report window tests share: the QApplication (made once, for the whole test
// program, on Qt's offscreen platform when nothing else is asked for), a temporary folder,
// a powered-on Machine and a small report template.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "cpu/Machine.h"

// The application lives from the first test to the end of the program.
inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "fe_reports_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tevrin-reports-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        m_path = pattern + "/";
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& Path() const { return m_path; }
    std::string At(const std::string& a_name) const { return m_path + a_name; }
    std::string Write(const std::string& a_name, const std::string& a_bytes) const
    {
        const std::string path = At(a_name);
        std::ofstream(path, std::ios::binary) << a_bytes;
        return path;
    }

private:
    std::string m_path;
};

inline std::string ReadBytes(const std::string& a_path)
{
    std::ifstream in(a_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A template with the header placeholders and a few options: the bank register and
// port A's data bits.
inline const char* const SMALL_TEMPLATE = "<html><head><title>$HtmlTitle$</title></head><body>\n"
                                          "$Title$$Date$$Version$$ProgramCount$\n"
                                          "<h2>Other</h2><p>Bank=$Bank$ PA0=$PA0Data$</p>\n"
                                          "</body></html>\n";

// A Machine after a power-on reset, for the report windows to look at.
inline std::unique_ptr<Machine> PoweredOnMachine()
{
    auto machine = std::make_unique<Machine>();
    machine->GetChip().PowerOnReset();
    return machine;
}

// Runs a_answer once the next modal dialog is open (a_answer must close it), polling the
// event loop the modal dialog runs.
inline void WhenModal(std::function<void(QWidget*)> a_answer)
{
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, a_answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        timer->stop();
        timer->deleteLater();
        a_answer(modal);
    });
    timer->start();
}

// Fixture base: the application exists before any widget is made.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() { TestApplication(); }
};
