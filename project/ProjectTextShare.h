// ProjectTextShare: the host's ISimIOProjectText {0x1004,1,0}, through which the devices
// read their project sections from the text the project load read once.
//
//     ProjectTextShare share;                       // one per host, beside its log
//     {
//         ProjectTextShare::Publication on(share, fullPath, text);
//         ... each device's LoadConfig(fullPath) may now GetText(fullPath) ...
//     }                                             // withdrawn again
//
// GetText answers only for the published path and only while it is published. Any other
// id goes to the host's log, so the host's interfaces answer alike. Called on the thread
// that loads the project (LoadConfig runs there), never during a run.
#pragma once

#include <string>
#include <string_view>

#include "simio/SimIOProjectText.h"

class ProjectTextShare {
public:
    ProjectTextShare();
    ProjectTextShare(const ProjectTextShare&) = delete;
    ProjectTextShare& operator=(const ProjectTextShare&) = delete;

    ISimIOProjectText* Interface() { return &m_object.iface; }
    // The host's log, which answers every other id (null: none).
    void SetLog(ISimIOLog* a_pLog) { m_object.log = a_pLog; }

    // While it lives, GetText answers a_strPath with a_text, which the caller keeps alive.
    class Publication {
    public:
        Publication(ProjectTextShare* a_pShare, const std::string& a_strPath, std::string_view a_text);
        ~Publication();
        Publication(const Publication&) = delete;
        Publication& operator=(const Publication&) = delete;

    private:
        ProjectTextShare* m_pShare;
    };

private:
    // The interface first, so that the interface pointer leads back to the object.
    struct Object {
        ISimIOProjectText iface;
        ISimIOLog* log;
        ProjectTextShare* share;
    };

    static SimIOBool QueryInterface(ISimIOProjectText* a_self, SimIOInterfaceId a_iid, void** a_out);
    static SimIOBool GetText(ISimIOProjectText* a_self, const char* a_zPath, const char** a_text,
                             uint64_t* a_length);

    static const ISimIOProjectTextVtbl s_vtbl;
    Object m_object;
    std::string m_strPath;
    std::string_view m_text;
    bool m_bPublished = false;
};
