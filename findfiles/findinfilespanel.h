#pragma once

#include "findfiles/frmfindinfiles.h"
#include "findfiles/replaceplan.h"

#include <QDockWidget>
#include <QMutex>
#include <QTimer>

#include <atomic>
#include <optional>

class FindInFilesHost;
class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// The matches of a folder search, docked under the documents: file, line and the line with
// the match marked; Enter or a double click opens the file there. The search runs beside
// the window with "Zrušit"; the first matches show at once. A replace shows every change
// for ticking before anything is written.
class FindInFilesPanel : public QDockWidget
{
    Q_OBJECT

public:
    FindInFilesPanel(FindInFilesHost &host, QWidget *parent);
    ~FindInFilesPanel() override;

    void start(const frmFindInFiles::Fields &fields);
    bool isRunning() const { return m_worker != nullptr; }
    void cancel();
    const SearchTally &tally() const { return m_tally; }
    // What the last replace did, as told to the user.
    QString replaceSummary() const { return m_replaceSummary; }

signals:
    // A search (and its replace, if one was asked) ended.
    void finished();

private:
    void drain();
    void onSearchEnded();
    void addRows(const FileHits &hits);
    void open(QTreeWidgetItem *item);
    void replace();
    ReplaceOutcome applyToWindow(const FilePlan &plan, bool *held);

    FindInFilesHost &m_host;
    frmFindInFiles::Fields m_fields;
    std::optional<LineMatcher> m_matcher;
    QThread *m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    QMutex m_mutex; // guards the three below, shared with the worker
    QList<FileHits> m_pending;
    SearchTally m_workerTally;
    bool m_workerDone = false;
    QList<FileHits> m_results;
    SearchTally m_tally;
    QTimer m_drain;
    QTreeWidget *m_list;
    QLabel *m_status;
    QPushButton *m_cancelButton;
    QString m_replaceSummary;
};
