#pragma once

#include <QString>

// How a fixed tag command turns the selection into its new text.
enum class InsertKind {
    Wrap,   // a & selection & b
    After,  // selection & a
    Put,    // a; the selection is replaced and lost
    Dialog, // opens the fill-in dialog named by a; inserts nothing itself
};

// The text that replaces the selection. Wrap and After first store the selection in
// *savedSelection (when given) and build from that copy; Put reads nothing. A Dialog
// command gives the selection back unchanged: the window assigns nothing for it.
QString insertionText(InsertKind kind, const QString &a, const QString &b,
                      const QString &selection, QString *savedSelection);
