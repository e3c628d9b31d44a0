#include "settings/programversion.h"

QString ProgramVersion::text()
{
    // Whole numbers, so a revision written 0021 reads 21.
    return QStringLiteral("%1.%2.%3")
        .arg(LANTORA_VERSION_MAJOR)
        .arg(LANTORA_VERSION_MINOR)
        .arg(LANTORA_VERSION_PATCH);
}
