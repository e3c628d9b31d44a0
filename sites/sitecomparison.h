#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One file of a site, on one side.
struct SiteEntry
{
    QString path;               // relative to the site's folder, "/" between parts
    qint64 size = -1;
    QDateTime modified;         // UTC, each side by its own clock
};

enum class SiteState { OnlyLocal, OnlyRemote, NewerLocal, NewerRemote, DifferentSize, Same };

struct SiteRow
{
    QString path;
    SiteState state = SiteState::Same;
    SiteEntry local;
    SiteEntry remote;
};

// What to do with one file after a comparison.
enum class SiteAction { None, Upload, Download, DeleteLocal, DeleteRemote };

struct SiteStep
{
    QString path;
    SiteAction action = SiteAction::None;
    SiteState state = SiteState::Same;
    // True for a step that overwrites or deletes a file newer than the one that replaces it:
    // the confirmation names it on its own.
    bool overwritesNewer = false;
};

namespace SiteComparison {

// Both listings by path. skewSeconds is the server's clock minus this machine's; times closer
// than toleranceSeconds after allowing for it count as the same.
QList<SiteRow> compare(const QList<SiteEntry> &local, const QList<SiteEntry> &remote,
                       qint64 skewSeconds, int toleranceSeconds = 2);
QString stateText(SiteState state);
// The action a row starts with: copies towards the side that is behind, never a delete and
// never over a newer file; files of a different size but no clear age are left to the person.
SiteAction proposedAction(SiteState state);
// Which actions make sense for a row.
bool allows(SiteState state, SiteAction action);
// The steps for the chosen actions, in path order; actions a row does not allow are dropped.
QList<SiteStep> plan(const QList<SiteRow> &rows, const QList<SiteAction> &chosen);
// The list the person confirms.
QString planText(const QList<SiteStep> &steps);

} // namespace SiteComparison
