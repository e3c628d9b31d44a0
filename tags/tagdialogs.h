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

} // namespace TagDialogs
