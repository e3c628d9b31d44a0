#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class frmDoc;
class QMimeData;

// What every document window's text gets beside its text: line numbers (one switch for all
// windows, kept in the settings file), the caret's line and matching pairs highlighted, soft
// wrapping (per window; the last choice is the default of new windows), zoom by Ctrl + wheel
// (per window, never saved), Enter that keeps the indentation when the option says so, and
// files dropped on the text handed to the frame. Plain documents only, except wrap and zoom.
class EditorAids : public QObject
{
    Q_OBJECT

public:
    explicit EditorAids(QObject *parent = nullptr);

    void adopt(frmDoc *doc);

    bool lineNumbers() const { return m_lineNumbers; }
    void setLineNumbers(bool on);

    bool wraps(const frmDoc *doc) const;
    void setWraps(frmDoc *doc, bool on);

    // Steps of one point; 0 back to the settings' size.
    int zoom(const frmDoc *doc) const;
    void zoomBy(frmDoc *doc, int steps);
    void resetZoom(frmDoc *doc);

    // Who opens local files dropped on a document's text.
    void setDropHandler(std::function<void(const QList<QUrl> &)> handler) { m_drop = std::move(handler); }
    static QList<QUrl> localUrls(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(frmDoc *doc);
    void applyZoom(frmDoc *doc);
    void onKeyDown(frmDoc *doc, int *keyCode, int shift);

    QList<QPointer<frmDoc>> m_docs;
    bool m_lineNumbers = true;
    std::function<void(const QList<QUrl> &)> m_drop;
};
