#pragma once

#include "tags/tagdialog.h"

// The fill-in dialogs by name, as the tag commands name them.
namespace TagDialogs {

// A new dialog, or nullptr for a name that is not one of them.
QDialog *create(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent);
// Opens the dialog, modal unless told otherwise, without blocking the caller, and returns
// it; it deletes itself when closed.
QDialog *open(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent,
              bool modal = true);
QStringList names();

// What the command table needs of each dialog: a command per dialog is made from these.
struct Entry
{
    const char *name;       // the command's id, as the tag tables name the dialog
    const char *actionName; // the command's objectName
    const char *caption;    // UTF-8
};
QList<Entry> entries();

} // namespace TagDialogs
