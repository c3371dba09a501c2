#include "report/templates/TemplateStore.h"

#include <strings.h>

#include "report/templates/EmbeddedTemplates.h"

namespace {

// One row per chip model; a new model adds its .htm file in CMakeLists.txt and a row here.
const StoredTemplate TEMPLATES[] = {
    {"RK4410_HTM", g_rk4410Htm, &g_rk4410HtmSize},
};

} // namespace

const StoredTemplate* FindStoredTemplate(const char* a_zName)
{
    if (a_zName == nullptr) return nullptr;
    for (const StoredTemplate& stored : TEMPLATES) {
        if (strcasecmp(stored.name, a_zName) == 0) return &stored;
    }
    return nullptr;
}
