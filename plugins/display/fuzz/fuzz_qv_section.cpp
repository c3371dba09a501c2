// Arbitrary bytes as a project file for Vantor's $[QV5820]$ reader. Whatever the section
// says, the view options stay within their ranges. "bin" lines may name files: the
// project lies alone in a folder of its own, so relative names find nothing there.
#include <cstdint>

#include "tests/ProjectFuzzFile.h"
#include "plugins/display/model/QvController.h"
#include "plugins/display/model/QvSection.h"
#include "project/ProjectPaths.h"
#include "project/ProjectSections.h"

namespace {

void Check(bool a_bHolds)
{
    if (!a_bHolds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_data, size_t a_size)
{
    const char* path = ProjectFuzzFile::Write(a_data, a_size);
    // One controller for the whole run: its two banks are large, and a project load keeps
    // them anyway.
    static QvController controller;
    controller.Reset();
    controller.SetRegBase(QvController::DEFAULT_REG_BASE);

    ProjectSectionReader reader;
    Check(reader.Open(path));
    QvViewOptions view;
    ReadQvSections(reader, ProjectFolder(path), controller, view);
    Check(view.size >= 1 && view.size <= 4);
    Check(view.intervalMs == QvViewOptions{}.intervalMs || (view.intervalMs >= 1000 / 119 && view.intervalMs <= 1000 / 11));
    return 0;
}
