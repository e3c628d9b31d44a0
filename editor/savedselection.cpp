/*
 * A function-local static, so one string is shared program-wide.
 */
#include "editor/savedselection.h"

QString &savedSelection()
{
    static QString text;
    return text;
}
