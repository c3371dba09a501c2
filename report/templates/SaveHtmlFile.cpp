#include "report/templates/SaveHtmlFile.h"

#include <cstdio>

#include "report/templates/TemplateStore.h"

extern "C" int32_t SaveHtmlFile(const char* a_zName, const char* a_zPath)
{
    const StoredTemplate* stored = FindStoredTemplate(a_zName);
    if (stored == nullptr || *stored->size == 0 || a_zPath == nullptr) return 0;
    const std::size_t size = *stored->size;

    std::FILE* file = std::fopen(a_zPath, "w");
    if (file == nullptr) return 0;
    const std::size_t written = std::fwrite(stored->data, 1, size, file);
    // A full disk may only show when the buffer is flushed at close.
    const bool closed = std::fclose(file) == 0;
    return written == size && closed ? 1 : 0;
}
