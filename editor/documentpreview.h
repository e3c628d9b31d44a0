#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QAction;
class QTimer;
class QToolBar;
class frmDoc;
class PreviewHost;

// A document window's preview: edit, view and half-window modes with the embedded browser
// wbWeb, the full-window switch, the system browser and sending the text as e-mail.
// The browser costs much memory and time, so it is made the first time a mode shows it.
class DocumentPreview : public QObject
{
    Q_OBJECT

public:
    ~DocumentPreview() override;
    // Fills the window's toolbar tbDoc; the window keeps ownership of everything.
    DocumentPreview(PreviewHost &frame, frmDoc *doc);
    // The preview of a document window that the frame has taken in.
    static DocumentPreview *of(const frmDoc *doc);
    // Back and refresh are offered while the window shows a page.
    static bool showsPage(const frmDoc *doc);

    // The menu commands of the "&Dokument" menu, and "Poslat jako E-mail...".
    void Edit();
    void View();
    void Half();
    void Full();
    void Back();
    void Refresh();
    void Browser();
    void SendMail();

    void TbDocPress();
    // "Živý náhled": in half window and view modes the page follows the text a moment
    // after typing pauses, from a copy in the cache folder, without saving the document.
    // One switch for every window, kept in the settings.
    static bool isLive();
    static void setLive(bool on);
    // The copy the live preview shows; removed with the window.
    QString livePagePath();
    // A style sheet's or script's window shows the page that last used the file (open, or of
    // the file's folder), with the file's current text; empty when no page links it.
    QString linkingPage() const { return m_linkingPage; }
    // Ctrl+click in the page: the caret goes into the element's start tag in the source.
    Q_INVOKABLE void elementClicked(const QString &name, int index);
    // A change waits for the pause before the page follows it.
    bool followPending() const;

    // Writes the empty start page; false when it could not be written.
    static bool WebNew(const QString &path);
    static QString startPagePath();
    static QString tempPagePath();

    // The file the preview shows: the saved document after saving it, or temp.htm for a
    // document that was never saved (which stays unsaved). Empty when nothing could be written.
    QString previewFile();

    // The browser (a QWebEngineView); nullptr until a mode has shown the page.
    QWidget *wbWeb() const { return m_wbWeb; }
    // Where the page shows in the document window (the browser has a window of its own).
    QWidget *webArea() const { return m_webHost; }
    QAction *button(const QString &key) const;
    bool isHalf() const { return m_half; }
    bool isFull() const { return m_full; }

private:
    QWidget *ensureWeb();
    void setWebShown(bool shown);
    // The address of the page previewFile() writes, without writing it.
    QUrl previewUrl() const;
    void showPreview();
    void setBackRefreshEnabled(bool enabled);
    void setMenuChecked(const char *id, bool checked);
    void onActivated();
    bool isActive() const;
    void layOut();
    void onTextChanged();
    void followText();
    void showLive(bool live);
    void onCaretMoved();
    void showCaretInPage();
    bool showsOwnPage() const;
    bool isStyleOrScript() const;
    bool showLinkingPage(bool searchFolder);
    QString fileCopyPath();

    PreviewHost &m_frame;
    frmDoc *m_doc = nullptr;
    QToolBar *m_tbDoc = nullptr;
    QWidget *m_wbWeb = nullptr;
    QWidget *m_webHost = nullptr;
    bool m_half = false;
    bool m_browsing = false;
    bool m_full = false;
    bool m_live = true;
    bool m_tooLargeNoted = false;
    QTimer *m_follow = nullptr;
    QTimer *m_caretFollow = nullptr;
    QString m_livePath;
    QString m_linkingPage;
    QString m_fileCopyPath;
    int m_fileCopies = 0;
    bool m_barsBeforeFull[5] = {true, true, true, true, true};
};
