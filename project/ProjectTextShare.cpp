/*
 * Exposes a C-style ISimIOProjectText whose vtable points at two static functions. Object starts
 * with the interface, so the pointer a device receives is cast back to Object to reach the log and
 * the owning share. Publication is a scope guard: it fills in the path and the text view when
 * built and clears them when destroyed. GetText therefore answers only inside that scope.
 */
#include "project/ProjectTextShare.h"

#include <type_traits>

const ISimIOProjectTextVtbl ProjectTextShare::s_vtbl = {&ProjectTextShare::QueryInterface,
                                                        &ProjectTextShare::GetText};

// The vtable is in place, there is no log yet, and the back pointer is this share.
ProjectTextShare::ProjectTextShare() : m_object{{&s_vtbl}, nullptr, this}
{
    // Standard layout puts iface at the very address of Object, which is what makes the
    // reinterpret_casts below valid.
    static_assert(std::is_standard_layout_v<Object>, "the interface must lead back to its object");
}

ProjectTextShare::Publication::Publication(ProjectTextShare* a_pShare, const std::string& a_strPath,
                                           std::string_view a_text)
    : m_pShare(a_pShare)
{
    if (m_pShare == nullptr) return;
    m_pShare->m_strPath = a_strPath;
    m_pShare->m_text = a_text;
    m_pShare->m_bPublished = true;
}

ProjectTextShare::Publication::~Publication()
{
    if (m_pShare == nullptr) return;
    m_pShare->m_bPublished = false;
    m_pShare->m_text = {};
    m_pShare->m_strPath.clear();
}

SimIOBool ProjectTextShare::QueryInterface(ISimIOProjectText* a_self, SimIOInterfaceId a_iid, void** a_out)
{
    Object* object = reinterpret_cast<Object*>(a_self);
    // Only the project-text id is answered here. Every other id is forwarded to the log; with no
    // log, *a_out is set to null and the result is 0.
    if (SimIOSameId(a_iid, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0))) {
        if (a_out != nullptr) *a_out = &object->iface;
        return 1;
    }
    if (object->log != nullptr) return SIMIO_CALL(object->log, QueryInterface, a_iid, a_out);
    if (a_out != nullptr) *a_out = nullptr;
    return 0;
}

SimIOBool ProjectTextShare::GetText(ISimIOProjectText* a_self, const char* a_zPath, const char** a_text,
                                    uint64_t* a_length)
{
    const ProjectTextShare* share = reinterpret_cast<Object*>(a_self)->share;
    // The path must match exactly, letter case included, while a Publication is live. Otherwise
    // the text is null and the length 0.
    const bool held = share->m_bPublished && a_zPath != nullptr && share->m_strPath == a_zPath;
    if (a_text != nullptr) *a_text = held ? share->m_text.data() : nullptr;
    if (a_length != nullptr) *a_length = held ? share->m_text.size() : 0;
    return held;
}
