/*
 * Converts a "description|pattern|...||" filter list into the form QFileDialog uses.
 */
#include "frontend/mainframe/FileFilters.h"

#include <QStringList>

QString QtFileFilter(const char* a_zFilter)
{
    const QStringList parts = QString::fromUtf8(a_zFilter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs; a last part without a partner is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // For "Html File(*.htm)|*.htm||" the parts are "Html File(*.htm)", "*.htm", "", "". The
        // second pair has an empty description, so the loop stops after one filter.
        if (description.isEmpty()) break; // the closing "||"
        const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
        filters << (description.endsWith(shown) ? description : description + QLatin1Char(' ') + shown);
    }
    return filters.join(QStringLiteral(";;"));
}
