/*
 * Presents the log and the chip memory to plug-ins as C-style interfaces. The memory side is one
 * shared static vtable plus a MemoryObject whose first member is the interface, so the static
 * callbacks turn the pointer a plug-in passes back into the object and read its log and chip. The
 * log is built after m_memory, so the constructor fills in m_memory.log only once the log exists.
 */
#include "host/HostObject.h"

#include <type_traits>

const ISimIOMemoryVtbl HostObject::s_memoryVtbl = {&HostObject::MemoryQueryInterface, &HostObject::GetMemory};

HostObject::HostObject(MessageList& a_messages)
    : m_memory{{&s_memoryVtbl}, nullptr, nullptr}, m_log(a_messages, &m_memory.iface, m_projectText.Interface())
{
    static_assert(std::is_standard_layout_v<MemoryObject>, "the interface must lead back to its object");
    m_memory.log = m_log.Interface();
    m_projectText.SetLog(m_log.Interface());
}

bool HostObject::QueryInterface(SimIOInterfaceId a_iid, void** a_out)
{
    // The log already answers for the whole object.
    return SIMIO_TRUE(SIMIO_CALL(Log(), QueryInterface, a_iid, a_out));
}

SimIOHostInfo HostObject::MakeHostInfo(void* a_pMainWindow, uintptr_t a_applicationValue)
{
    SimIOHostInfo info{};
    info.mainWindow = a_pMainWindow;
    info.reserved = a_applicationValue;
    void* log = nullptr;
    void* memory = nullptr;
    // Return values are ignored: both pointers start null, so the record carries whatever the log
    // writes for each query.
    QueryInterface(SimIOMakeId(SIMIO_ID_LOG, 0, 0), &log);
    QueryInterface(SimIOMakeId(SIMIO_ID_MEMORY, 1, 0), &memory);
    info.log = static_cast<ISimIOLog*>(log);
    info.memory = static_cast<ISimIOMemory*>(memory);
    return info;
}

SimIOBool HostObject::MemoryQueryInterface(ISimIOMemory* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    // Valid because iface is the first member of a standard-layout struct, which the static_assert
    // in the constructor checks.
    const MemoryObject* object = reinterpret_cast<const MemoryObject*>(a_self);
    return SIMIO_CALL(object->log, QueryInterface, a_iid, a_out);
}

SimIOBool HostObject::GetMemory(ISimIOMemory* a_self, uint8_t** a_data, int32_t* a_size)
{
    const MemoryObject* object = reinterpret_cast<const MemoryObject*>(a_self);
    Chip* chip = object->chip;
    if (a_data != nullptr) *a_data = chip != nullptr ? chip->ChipMemory : nullptr;
    if (a_size != nullptr) *a_size = chip != nullptr ? static_cast<int32_t>(CHIP_MEMORY_SIZE) : 0;
    return chip != nullptr;
}
