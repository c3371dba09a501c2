// HostObject: the host's side of the plug-ins' SimIOHostInfo — the log and the window on
// the chip's memory, answering QueryInterface as one object:
//
//     {0,0,0}, {1,0,0}  -> ISimIOLog      (messages into the MessageList)
//     {4099,1,0}        -> ISimIOMemory   (GetMemory: ChipMemory and 0x10000)
//     {4100,1,0}        -> ISimIOProjectText (the project text a load publishes)
//
// Both interfaces answer alike, so a plug-in holding either can reach the other.
// GetMemory answers false with null and 0 while no chip is attached. The object must
// outlive every plug-in that was given its interfaces (until their SimIOUnSetup).
#pragma once

#include <cstdint>

#include "chip/Chip.h"
#include "project/HostLog.h"
#include "project/MessageList.h"
#include "project/ProjectTextShare.h"
#include "simio/SimIO.h"

class HostObject {
public:
    explicit HostObject(MessageList& a_messages);
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // The chip whose memory GetMemory hands out; null detaches it.
    void SetChip(Chip* a_pChip) { m_memory.chip = a_pChip; }

    ISimIOLog* Log() { return m_log.Interface(); }
    ISimIOMemory* Memory() { return &m_memory.iface; }
    // For ProjectLoader::SetProjectTextShare.
    ProjectTextShare& ProjectText() { return m_projectText; }

    // The main object's answer to QueryInterface, as the table above.
    bool QueryInterface(SimIOInterfaceId a_iid, void** a_out);

    // SimIOHostInfo for SimIOSetup: the main window, the application value, and this
    // object's answers for {1,0,0} and {4099,1,0}.
    SimIOHostInfo MakeHostInfo(void* a_pMainWindow, uintptr_t a_applicationValue);

private:
    // The interface first, so that the interface pointer leads back to the object.
    struct MemoryObject {
        ISimIOMemory iface;
        ISimIOLog* log;
        Chip* chip;
    };

    static SimIOBool MemoryQueryInterface(ISimIOMemory* a_self, SimIOInterfaceId a_iid, void** a_out);
    static SimIOBool GetMemory(ISimIOMemory* a_self, uint8_t** a_data, int32_t* a_size);

    static const ISimIOMemoryVtbl s_memoryVtbl;
    // Declared before the log, which is made with their interfaces' addresses.
    MemoryObject m_memory;
    ProjectTextShare m_projectText;
    HostLog m_log;
};
