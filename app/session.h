#pragma once

#include "app/sessionstore.h"

class frmMDI;

// The files the frame had open when it closed, opened again at the next start when the
// option of the "Program" page says so. Documents never saved have no file to come back to.
namespace Session {

QList<SessionStore::Entry> capture(const frmMDI &frame);
void remember(const QList<SessionStore::Entry> &entries);
// Opens the remembered files, each at its caret line; a file already open (a recovered
// document) is left as it is; the files that cannot be opened are told in one message.
void restore(frmMDI &frame);

} // namespace Session
