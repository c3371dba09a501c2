/* ISimIOProjectText {0x1004,1,0}: the project file's text as the host read it.
 *
 * An optional host interface, found through QueryInterface on the host's log (or any
 * other host interface). During a project load the host reads the project file once and
 * answers GetText for that file's path while it calls the devices' LoadConfig, so that a
 * device reads its section from the same text instead of reading the file again. Outside
 * LoadConfig, for another path, or from a host without this interface, a device reads
 * the file itself as before: a device written without it works unchanged.
 *
 * GetText: true with the text (not NUL-terminated, *length bytes) of projectPath, valid
 * until LoadConfig returns; false, with null and 0, when the host holds none for it. */
#pragma once

#include "simio/SimIO.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { SIMIO_ID_PROJECT_TEXT = 0x1004 };

typedef struct ISimIOProjectText ISimIOProjectText;
typedef struct ISimIOProjectTextVtbl {
    SimIOBool (*QueryInterface)(ISimIOProjectText* self, SimIOInterfaceId iid, void** out);
    SimIOBool (*GetText)(ISimIOProjectText* self, const char* projectPath, const char** text, uint64_t* length);
} ISimIOProjectTextVtbl;
struct ISimIOProjectText {
    const ISimIOProjectTextVtbl* vtbl;
};

#ifdef __cplusplus
}
#endif
