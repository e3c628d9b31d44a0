#pragma once

#include "tags/tagdialog.h"

// The fill-in dialogs by name, as the tag commands name them.
namespace TagDialogs {

// A new dialog, or nullptr for a name that is not one of them.
TagDialog *create(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent);
// Opens the dialog modally (without blocking the caller) and returns it; it deletes itself on close.
TagDialog *open(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent);
QStringList names();

} // namespace TagDialogs
