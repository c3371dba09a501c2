// Loading a project into a bare machine for the benchmarks: no views, the loader's
// messages to standard error, every question answered No.
#pragma once

#include <cstdio>
#include <string>

#include "cpu/Machine.h"
#include "project/IProjectViews.h"
#include "project/MessageList.h"
#include "project/ProjectLoader.h"
#include "utility/INotifier.h"

class QuietNotifier final : public INotifier {
public:
    NotifyAnswer Show(const std::string& a_strText, const std::string&, NotifyIcon, NotifyButtons) override
    {
        std::fprintf(stderr, "%s\n", a_strText.c_str());
        return NotifyAnswer::No;
    }
};

// False (the loader's messages said why) when the project could not be loaded.
inline bool LoadBenchProject(Machine& a_machine, const std::string& a_project)
{
    MessageList messages;
    QuietNotifier notifier;
    NoProjectViews views;
    ProjectLoader loader(a_machine, messages, notifier, views);
    return loader.LoadProject(a_project);
}
