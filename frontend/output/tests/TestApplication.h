// The one QApplication of the widget tests, made on first use.
#pragma once

#include <QApplication>

#include <cstdlib>

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fe_output_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        new QApplication(argc, argv);
    }
}
