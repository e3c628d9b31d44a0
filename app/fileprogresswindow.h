#pragma once

#include "platform/fileaccess.h"

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// The window with "Zrušit" shown while a large file is read or written; a small file shows
// nothing. The window keeps the program responsive and its Cancel stops the work.
class FileProgressWindow
{
public:
    FileProgressWindow(QWidget *parent, const QString &label);
    ~FileProgressWindow();
    FileProgressWindow(const FileProgressWindow &) = delete;
    FileProgressWindow &operator=(const FileProgressWindow &) = delete;

    // Files from this size on show the window.
    static constexpr qint64 kShowFrom = qint64(8) * 1024 * 1024;

    // True while any such work runs (the window shown or not).
    static bool active() { return s_live > 0; }

    FileProgress callback();
    // The next stage of the work (the editor taking the text) says what it does.
    void setLabel(const QString &label);

private:
    bool step(qint64 done, qint64 total);

    static inline int s_live = 0;

    QWidget *m_parent;
    QString m_label;
    std::unique_ptr<QProgressDialog> m_dialog;
};
