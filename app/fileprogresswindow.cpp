/*
 * Counts the live windows for active(), and creates the Qt progress dialog only once a reported
 * total reaches kShowFrom; smaller work shows nothing.
 */
#include "app/fileprogresswindow.h"

#include "platform/services.h"

#include <QCoreApplication>
#include <QProgressDialog>

FileProgressWindow::FileProgressWindow(QWidget *parent, const QString &label)
    : m_parent(parent), m_label(label)
{
    ++s_live;
}

FileProgressWindow::~FileProgressWindow()
{
    --s_live;
}

// The lambda holds this, so it must not be called after the window is destroyed.
FileProgress FileProgressWindow::callback()
{
    return [this](qint64 done, qint64 total) { return step(done, total); };
}

// Progress is scaled to 0–1000; for example, 3 MiB done of 12 MiB gives 250. processEvents keeps
// the program responsive, and false after Cancel tells the caller to stop.
bool FileProgressWindow::step(qint64 done, qint64 total)
{
    if (!m_dialog) {
        if (total < kShowFrom)
            return true;
        m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("&Zrušit"), 0, 1000, m_parent);
        m_dialog->setObjectName(QStringLiteral("dlgFileProgress"));
        m_dialog->setWindowTitle(Services::defaultTitle());
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

void FileProgressWindow::setLabel(const QString &label)
{
    m_label = label;
    if (m_dialog)
        m_dialog->setLabelText(label);
}
