/*
 * Collects the file path and caret line of each saved document in the frame, writes that list to
 * the settings file, and opens the files again at start. Restore goes through the stored entries
 * in order. It collects the paths that RecentFiles reports a problem for into one warning, passes
 * over paths that are already open, and moves the caret of each newly opened document to its
 * stored line.
 */
#include "app/session.h"

#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/recentfiles.h"
#include "settings/settingskeys.h"
#include "editor/documenttexts.h"
#include "editor/frmdoc.h"
#include "editor/textnavigation.h"
#include "platform/services.h"

#include <QFileInfo>

namespace Session {

namespace {

bool isOpen(const frmMDI &frame, const QString &path)
{
    // Both sides are compared as canonical paths, so an open file counts as open however its path
    // was spelled.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const frmDoc *doc : frame.documents()) {
        // A caption that names a never-saved document has no file behind it, so it can never match
        // a path.
        if (!DocumentTexts::isNeverSaved(doc->caption()) && QFileInfo(doc->caption()).canonicalFilePath() == wanted)
            return true;
    }
    return false;
}

} // namespace

QList<SessionStore::Entry> capture(const frmMDI &frame)
{
    QList<SessionStore::Entry> entries;
    for (const frmDoc *doc : frame.documents()) {
        // Never-saved documents have no path to reopen, so they are left out of the list.
        if (!DocumentTexts::isNeverSaved(doc->caption()))
            entries << SessionStore::Entry{doc->caption(), doc->GetCurrentLine()};
    }
    return entries;
}

void remember(const QList<SessionStore::Entry> &entries)
{
    SessionStore::write(SettingsKeys::path(), entries);
}

void restore(frmMDI &frame)
{
    if (!SettingsKeys::readBool(SettingsKeys::RestoreSession))
        return;
    QStringList skipped;
    for (const SessionStore::Entry &e : SessionStore::read(SettingsKeys::path())) {
        const QString problem = RecentFiles::problem(e.path);
        if (!problem.isEmpty()) {
            // Each skipped file becomes one line of the form "path (problem)". The path is cut to
            // 300 characters so that a long hand-edited value cannot swamp the message.
            skipped << QStringLiteral("%1 (%2)").arg(e.path.left(300), problem);
            continue;
        }
        if (isOpen(frame, e.path))
            continue;
        if (!frame.files().openPath(e.path))
            continue; // told by the open itself
        // The active form after a successful open is taken to be the document just opened, and the
        // stored line is applied to it.
        if (frmDoc *doc = frame.ActiveForm())
            TextNavigation::goToLine(*doc->rtbText(), e.line);
    }
    if (!skipped.isEmpty())
        services().message(QStringLiteral("Tyto soubory z minulého spuštění se neotevřely:\n\n")
                               + skipped.join(QLatin1Char('\n')),
                           Services::Buttons::Ok, Services::Icon::Warning);
}

} // namespace Session
