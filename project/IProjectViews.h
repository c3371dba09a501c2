// IProjectViews: what project loading asks of the front end. The debugger implements it
// with its listing/trace pane, views, watch list and recent-projects menu; the headless
// runner uses NoProjectViews.
#pragma once

#include <string>

class IProjectViews {
public:
    // Before the project's file lists are read: the trace face in place of the listing.
    virtual void ShowTraceView() = 0;
    // The project's listing was read into the loader's ListFileRead (a_bRead) or could
    // not be: show the listing face with its new lines, or the trace face.
    virtual void ListingLoaded(bool a_bRead) = 0;
    // Locate the program counter's line in the listing and the trace view.
    virtual void ShowPcLine() = 0;
    // Bring every view up to date.
    virtual void RefreshAll() = 0;
    // The symbol table was read again: look the watch list's names up again.
    virtual void WatchSymbolsChanged() = 0;
    // A project was loaded: remember a_strFolder (ending in '/') as the last folder and
    // add a_strFullPath to the recent projects.
    virtual void ProjectLoaded(const std::string& a_strFullPath, const std::string& a_strFolder) = 0;

protected:
    ~IProjectViews() = default;
};

class NoProjectViews final : public IProjectViews {
public:
    void ShowTraceView() override {}
    void ListingLoaded(bool) override {}
    void ShowPcLine() override {}
    void RefreshAll() override {}
    void WatchSymbolsChanged() override {}
    void ProjectLoaded(const std::string&, const std::string&) override {}
};
