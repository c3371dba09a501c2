#include "frontend/views/ValueInput.h"

#include <string>

#include "utility/LException.h"
#include "utility/ValueText.h"

std::optional<int32_t> ParseValueText(const QString& a_strText)
{
    // The decimal form reads up to the NUL, which std::string keeps after its text.
    const std::string text = a_strText.toStdString();
    try {
        return StrToIntBySuffix(text.c_str(), int32_t(text.size()));
    } catch (const LException&) {
        return std::nullopt;
    }
}
