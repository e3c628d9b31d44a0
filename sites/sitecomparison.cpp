/*
 * Compares a site's local and remote listings file by file, then turns the person's chosen actions
 * into a plan to confirm. compare() gives one SiteRow per path. proposedAction() picks each row's
 * starting action, and allows() limits what the row may do. plan() keeps the allowed choices as
 * SiteSteps, and planText() writes them out for confirmation. Rows from compare() and the list of
 * choices given to plan() are paired by index.
 */
#include "sites/sitecomparison.h"

#include <QMap>

#include <cstdlib>

namespace SiteComparison {

QList<SiteRow> compare(const QList<SiteEntry> &local, const QList<SiteEntry> &remote,
                       qint64 skewSeconds, int toleranceSeconds)
{
    // A QMap keyed by path merges a file's two sides into one row. A path listed twice on one side
    // keeps the later entry.
    QMap<QString, SiteRow> rows;
    for (const SiteEntry &entry : local) {
        SiteRow &row = rows[entry.path];
        row.path = entry.path;
        row.local = entry;
        row.state = SiteState::OnlyLocal;
    }
    for (const SiteEntry &entry : remote) {
        SiteRow &row = rows[entry.path];
        row.path = entry.path;
        row.remote = entry;
        // A row with no local path was created by this loop, so the file exists only on the
        // server.
        if (row.local.path.isEmpty()) {
            row.state = SiteState::OnlyRemote;
            continue;
        }
        // When either time is missing, the difference is 0 and the sizes alone decide.
        const bool timed = row.local.modified.isValid() && entry.modified.isValid();
        // Both times on this machine's clock.
        const qint64 difference = timed ? row.local.modified.toSecsSinceEpoch()
                                              - (entry.modified.toSecsSinceEpoch() - skewSeconds)
                                        : 0;
        // Example: a local time of 1000 and a server time of 1005 with a skew of 4 give 1000 -
        // 1001 = -1. That is within the default tolerance of 2, so equal sizes make the row Same.
        // A local time of 1010 would give 9 and NewerLocal.
        if (difference > toleranceSeconds)
            row.state = SiteState::NewerLocal;
        else if (difference < -qint64(toleranceSeconds))
            row.state = SiteState::NewerRemote;
        else if (row.local.size != entry.size)
            row.state = SiteState::DifferentSize;
        else
            row.state = SiteState::Same;
    }
    // values() follows key order, so rows come out sorted by path.
    return rows.values();
}

QString stateText(SiteState state)
{
    switch (state) {
    case SiteState::OnlyLocal:
        return QStringLiteral("jen v počítači");
    case SiteState::OnlyRemote:
        return QStringLiteral("jen na webu");
    case SiteState::NewerLocal:
        return QStringLiteral("novější v počítači");
    case SiteState::NewerRemote:
        return QStringLiteral("novější na webu");
    case SiteState::DifferentSize:
        return QStringLiteral("jiná velikost");
    case SiteState::Same:
        break;
    }
    // Same and any value outside the enum both read as the same.
    return QStringLiteral("stejné");
}

SiteAction proposedAction(SiteState state)
{
    switch (state) {
    case SiteState::OnlyLocal:
    case SiteState::NewerLocal:
        return SiteAction::Upload;
    case SiteState::OnlyRemote:
    case SiteState::NewerRemote:
        return SiteAction::Download;
    case SiteState::DifferentSize:
    case SiteState::Same:
        break;
    }
    // A size difference with no clear age, and a Same row, both start with no action.
    return SiteAction::None;
}

bool allows(SiteState state, SiteAction action)
{
    switch (action) {
    case SiteAction::None:
        return true;
    case SiteAction::Upload:
    case SiteAction::DeleteLocal:
        // Uploading or deleting locally needs a local file, so rows that exist only on the server
        // refuse these actions. Downloading and deleting remotely likewise need a file on the
        // server.
        return state != SiteState::OnlyRemote;
    case SiteAction::Download:
    case SiteAction::DeleteRemote:
        return state != SiteState::OnlyLocal;
    }
    return false;
}

QList<SiteStep> plan(const QList<SiteRow> &rows, const QList<SiteAction> &chosen)
{
    QList<SiteStep> steps;
    // Rows and choices are paired by index, and any extra entries on the longer list are ignored.
    for (int i = 0; i < rows.size() && i < chosen.size(); ++i) {
        const SiteRow &row = rows.at(i);
        const SiteAction action = chosen.at(i);
        if (action == SiteAction::None || !allows(row.state, action))
            continue;
        SiteStep step;
        step.path = row.path;
        step.action = action;
        step.state = row.state;
        // This flags a step that overwrites or deletes the newer side, such as Upload on a
        // NewerRemote row. DeleteRemote on a NewerRemote row also counts, because the newer copy
        // is the one removed.
        step.overwritesNewer = (action == SiteAction::Upload && row.state == SiteState::NewerRemote)
                               || (action == SiteAction::Download && row.state == SiteState::NewerLocal)
                               || (action == SiteAction::DeleteRemote && row.state == SiteState::NewerRemote)
                               || (action == SiteAction::DeleteLocal && row.state == SiteState::NewerLocal);
        steps << step;
    }
    return steps;
}

QString planText(const QList<SiteStep> &steps)
{
    QStringList upload, download, deleteRemote, deleteLocal, newer;
    for (const SiteStep &step : steps) {
        switch (step.action) {
        case SiteAction::Upload:
            upload << step.path;
            break;
        case SiteAction::Download:
            download << step.path;
            break;
        case SiteAction::DeleteRemote:
            deleteRemote << step.path;
            break;
        case SiteAction::DeleteLocal:
            deleteLocal << step.path;
            break;
        case SiteAction::None:
            break;
        }
        // A flagged step appears both in its action's section and among the warnings.
        if (step.overwritesNewer)
            newer << step.path;
    }
    QString text;
    const auto section = [&text](const QString &title, const QStringList &paths) {
        if (paths.isEmpty())
            return;
        text += title.arg(paths.size()) + QLatin1Char('\n');
        // Each section shows at most 20 paths. With 25 uploads, 20 lines follow the title, then
        // one line counts the other 5.
        const int shown = qMin<int>(paths.size(), 20);
        for (int i = 0; i < shown; ++i)
            text += QStringLiteral("  ") + paths.at(i) + QLatin1Char('\n');
        if (paths.size() > shown)
            text += QStringLiteral("  … a dalších %1\n").arg(paths.size() - shown);
        text += QLatin1Char('\n');
    };
    section(QStringLiteral("POZOR, přepíše nebo smaže novější soubor (%1):"), newer);
    section(QStringLiteral("Nahrát na web (%1):"), upload);
    section(QStringLiteral("Stáhnout do počítače (%1):"), download);
    section(QStringLiteral("Smazat na webu (%1):"), deleteRemote);
    section(QStringLiteral("Smazat v počítači (%1):"), deleteLocal);
    // This happens only when every list is empty, which includes a plan with no steps.
    if (text.isEmpty())
        return QStringLiteral("Není vybrán žádný soubor.");
    return text + QStringLiteral("Provést?");
}

} // namespace SiteComparison
