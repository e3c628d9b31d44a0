/*
 * Builds the replacement text for a tag command from its two strings and the selection; for
 * example, Wrap with <B>, </B> and x gives <B>x</B>.
 */
#include "editor/insertionrule.h"

QString insertionText(InsertKind kind, const QString &a, const QString &b,
                      const QString &selection, QString *savedSelection)
{
    switch (kind) {
    case InsertKind::Wrap:
    case InsertKind::After: {
        if (savedSelection)
            *savedSelection = selection;
        const QString &s = savedSelection ? *savedSelection : selection;
        return kind == InsertKind::Wrap ? a + s + b : s + a;
    }
    case InsertKind::Put:
        return a;
    case InsertKind::Dialog:
        break;
    }
    return selection; // a dialog inserts nothing here: leave the selection as it is
}
