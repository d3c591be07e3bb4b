/*
 * Looks for either of two start flags, matched whole and in any letter case.
 */
#include "records/ui/command_line.h"

bool AsksForEmbeddedStart(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('/')) && !argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        // Drops one prefix character only: "-embedding" matches, "--embedding" keeps a dash and
        // does not.
        const QString flag = argument.mid(1);
        if (flag.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0 ||
            flag.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}
