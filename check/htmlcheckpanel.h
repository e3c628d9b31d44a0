#pragma once

#include "check/htmlchecker.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class frmDoc;

// The checker's findings, docked under a document window's text. Runs the checker off the
// window's thread with a busy line and Cancel; a finding activated (double click, Enter)
// puts the caret there; the close button or Esc (in the list or in the text) closes it.
class HtmlCheckPanel : public QWidget
{
    Q_OBJECT

public:
    // The window's panel, made and docked on first use.
    static HtmlCheckPanel *of(frmDoc *doc);

    // Checks the window's text; with tidy, replaces it by the tidied text as one change when
    // the checker produces one, and shows the findings otherwise.
    void run(bool tidy);
    bool isBusy() const { return m_generation != m_finished; }
    void cancel();
    // Stops waiting, hides the list and gives the text the focus (the close button, Esc).
    void closeList();
    const QVector<HtmlFinding> &findings() const { return m_findings; }
    // What the status bar was last told (a tidied text dropped because the text changed).
    QString note() const { return m_note; }

signals:
    // A run ended (not after a cancel).
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit HtmlCheckPanel(frmDoc *doc);
    void onResult(int generation, bool tidy, const HtmlCheckResult &result);
    void showFindings();
    void goTo(int line, int column);

    frmDoc *m_doc;
    QTreeWidget *m_list;
    QLabel *m_busy;
    QPushButton *m_cancel;
    QToolButton *m_close;
    QVector<HtmlFinding> m_findings;
    QString m_note;
    bool m_changedSinceRun = false;
    int m_generation = 0;
    int m_finished = 0;
};
