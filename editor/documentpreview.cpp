#include "editor/documentpreview.h"

#include "settings/programfolder.h"
#include "editor/documentfile.h"
#include "editor/previewhost.h"
#include "editor/documenttexts.h"
#include "editor/linkingpage.h"
#include "editor/livepreviewpage.h"
#include "editor/frmdoc.h"
#include "editor/mailtolink.h"
#include "editor/previewbrowser.h"
#include "editor/richtextbox.h"
#include "editor/textencoding.h"
#include "platform/services.h"
#include "settings/settingskeys.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

struct DocButton
{
    const char *key;
    const char *tooltip;
    const char *command;
    QStyle::StandardPixmap icon;
    bool checkable;
};

const DocButton kButtons[] = {
    {"edit", "Úprava dokumentu", "edit", QStyle::SP_FileDialogDetailedView, true},
    {"view", "Náhled jako HTML", "preview", QStyle::SP_FileDialogContentsView, true},
    {"back", "Zpět", "back", QStyle::SP_ArrowBack, false},
    {"refresh", "Obnovit", "refresh", QStyle::SP_BrowserReload, false},
    {"browser", "Webový prohlížeč", "browser", QStyle::SP_DriveNetIcon, false},
    {"half", "Polovina okna", "half", QStyle::SP_TitleBarNormalButton, true},
    {"full", "Celé okno", "full", QStyle::SP_TitleBarMaxButton, true},
    {"live", "Živý náhled", "live", QStyle::SP_MediaPlay, true},
};

using Bar = PreviewHost::Bar;
const Bar kFrameBars[] = {Bar::Main, Bar::Html, Bar::Attribute, Bar::Web, Bar::Status};

// The caret's element is looked up once the caret rests.
constexpr int kCaretPauseMs = 200;

// Every window's preview, for the one live switch they share.
QList<DocumentPreview *> &previews()
{
    static QList<DocumentPreview *> all;
    return all;
}

// Pages shown last, last first: a style sheet's window prefers the page that used it last.
QStringList &recentPages()
{
    static QStringList recent;
    return recent;
}

void rememberPage(const QString &path)
{
    constexpr int kRemembered = 20;
    recentPages().removeAll(path);
    recentPages().prepend(path);
    if (recentPages().size() > kRemembered)
        recentPages().removeLast();
}

} // namespace

DocumentPreview::DocumentPreview(PreviewHost &frame, frmDoc *doc)
    : QObject(doc), m_frame(frame), m_doc(doc)
{
    setObjectName(QStringLiteral("DocumentPreview"));
    m_tbDoc = doc->findChild<QToolBar *>(QStringLiteral("tbDoc"));
    if (m_tbDoc) {
        for (const DocButton &row : kButtons) {
            QAction *a = m_tbDoc->addAction(doc->style()->standardIcon(row.icon),
                                            QString::fromUtf8(row.tooltip));
            a->setObjectName(QStringLiteral("tbDoc_") + QLatin1String(row.key));
            a->setData(QLatin1String(row.key));
            a->setToolTip(QString::fromUtf8(row.tooltip));
            a->setCheckable(row.checkable);
            const QString command = QLatin1String(row.command);
            // Each button runs the menu command of its row, on this window.
            connect(a, &QAction::triggered, this, [this, a, command] {
                if (a->isCheckable())
                    a->setChecked(!a->isChecked()); // the command sets the pressed state
                m_frame.activate(m_doc);
                if (isActive())
                    m_frame.runCommand(command);
            });
        }
    }
    previews().append(this);
    m_live = SettingsKeys::readBool(SettingsKeys::LivePreview);
    if (QAction *live = button(QStringLiteral("live")))
        live->setChecked(m_live);
    m_follow = new QTimer(this);
    m_follow->setSingleShot(true);
    m_follow->setInterval(LivePreviewPage::kPauseMs);
    connect(m_follow, &QTimer::timeout, this, &DocumentPreview::followText);
    // A key only restarts the timer: the page is written and loaded after the pause.
    connect(doc->rtbText(), &RichTextBox::Change, this, &DocumentPreview::onTextChanged);
    m_caretFollow = new QTimer(this);
    m_caretFollow->setSingleShot(true);
    m_caretFollow->setInterval(kCaretPauseMs);
    connect(m_caretFollow, &QTimer::timeout, this, &DocumentPreview::showCaretInPage);
    connect(doc->rtbText(), &RichTextBox::SelChange, this, &DocumentPreview::onCaretMoved);
    m_frame.onActivation(this, [this] {
        if (isActive())
            onActivated();
    });
    // A new window starts in edit mode.
    TbDocPress();
    if (QAction *edit = button(QStringLiteral("edit")))
        edit->setChecked(true);
    if (!QFile::exists(startPagePath()))
        WebNew(startPagePath());
    if (isActive())
        onActivated();
}

DocumentPreview::~DocumentPreview()
{
    previews().removeOne(this);
    if (!m_livePath.isEmpty())
        QFile::remove(m_livePath);
    if (!m_fileCopyPath.isEmpty())
        QFile::remove(m_fileCopyPath);
}

DocumentPreview *DocumentPreview::of(const frmDoc *doc)
{
    return doc ? doc->findChild<DocumentPreview *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool DocumentPreview::showsPage(const frmDoc *doc)
{
    const DocumentPreview *preview = of(doc);
    return preview && preview->m_browsing;
}

bool DocumentPreview::isActive() const
{
    return m_frame.activeDocument() == m_doc;
}

void DocumentPreview::onActivated()
{
    // The menu items are shared by every window: they show this window's switches.
    m_frame.setCommandChecked(QStringLiteral("half"), m_half);
    m_frame.setCommandChecked(QStringLiteral("full"), m_full);
    m_frame.setCommandChecked(QStringLiteral("live"), m_live);
    m_frame.refreshCommands(m_doc);
}

QAction *DocumentPreview::button(const QString &key) const
{
    return m_tbDoc ? m_tbDoc->findChild<QAction *>(QStringLiteral("tbDoc_") + key) : nullptr;
}

QString DocumentPreview::startPagePath()
{
    return ProgramFolder::previewFile(QStringLiteral("start.htm"));
}

QString DocumentPreview::tempPagePath()
{
    return ProgramFolder::previewFile(QStringLiteral("temp.htm"));
}

QString DocumentPreview::livePagePath()
{
    // One copy per window, and per running program: two programs share the cache folder.
    static int made = 0;
    if (m_livePath.isEmpty())
        m_livePath = ProgramFolder::previewFile(
            QStringLiteral("live-%1-%2.htm").arg(QCoreApplication::applicationPid()).arg(++made));
    return m_livePath;
}

QString DocumentPreview::fileCopyPath()
{
    if (m_fileCopyPath.isEmpty()) {
        const QString page = livePagePath();
        m_fileCopyPath = page.left(page.lastIndexOf(QLatin1Char('.')) + 1) +
                         QFileInfo(m_doc->caption()).suffix().toLower();
    }
    return m_fileCopyPath;
}

bool DocumentPreview::isStyleOrScript() const
{
    return !DocumentTexts::isNeverSaved(m_doc->caption()) && LinkingPage::isStyleOrScript(m_doc->caption());
}

// The open pages are read from their windows (unsaved changes included); the folders' only
// when asked, as that reads up to a few hundred files.
bool DocumentPreview::showLinkingPage(bool searchFolder)
{
    const QString file = m_doc->caption();
    QList<LinkingPage::Page> pages;
    QStringList seen;
    for (const DocumentPreview *p : previews()) {
        const QString path = p->m_doc->caption();
        if (p == this || DocumentTexts::isNeverSaved(path) || LinkingPage::isStyleOrScript(path))
            continue;
        pages.append({path, p->m_doc->rtbText()->Text()});
        seen.append(path);
    }
    QStringList fromDisk;
    if (!m_linkingPage.isEmpty())
        fromDisk.append(m_linkingPage);
    // Style sheets and scripts often sit in a folder of their own beside the pages.
    if (searchFolder) {
        const QDir folder = QFileInfo(file).absoluteDir();
        fromDisk += LinkingPage::folderPages(folder.path());
        if (!folder.isRoot())
            fromDisk += LinkingPage::folderPages(QFileInfo(folder.path()).absolutePath());
    }
    for (const QString &path : std::as_const(fromDisk)) {
        if (seen.contains(path))
            continue;
        seen.append(path);
        QFile page(path);
        if (!page.open(QIODevice::ReadOnly) || page.size() > LinkingPage::kMaxPageBytes)
            continue;
        const QByteArray bytes = page.readAll();
        if (!LinkingPage::mayLink(bytes, file))
            continue;
        const ReadResult read = decodeDocumentBytes(bytes);
        if (read.ok && !read.isRtf)
            pages.append({path, read.text});
    }
    QStringList recent = recentPages();
    if (!m_linkingPage.isEmpty())
        recent.append(m_linkingPage);
    const qsizetype found = LinkingPage::find(file, pages, recent);
    if (found < 0) {
        // A page that stopped linking the file may have given way to another of the folder.
        const bool lost = !m_linkingPage.isEmpty();
        m_linkingPage.clear();
        return lost && !searchFolder && showLinkingPage(true);
    }
    const LinkingPage::Page &page = pages.at(found);
    m_linkingPage = page.path;
    const QString text = m_doc->rtbText()->Text();
    const DocumentFormat utf8{DocumentFormat::Encoding::Utf8Bom, true};
    if (!writeDocumentFile(fileCopyPath(),
                           LinkingPage::isStyleSheet(file)
                               ? LinkingPage::anchorStyleSheet(text, LivePreviewPage::folderOf(file))
                               : text,
                           utf8)
             .ok)
        return false;
    // A new address each time: the engine may keep a sheet or script it loaded by its address.
    QUrl copy = QUrl::fromLocalFile(fileCopyPath());
    copy.setQuery(QString::number(++m_fileCopies));
    const QString html = LivePreviewPage::compose(LinkingPage::substitute(page.text, page.path, file, copy),
                                                  LivePreviewPage::folderOf(page.path));
    if (!writeDocumentFile(livePagePath(), html, utf8).ok)
        return false;
    QWidget *web = ensureWeb();
    PreviewBrowser::refresh(web, QUrl::fromLocalFile(livePagePath()), QStringLiteral("utf-8"), showsOwnPage());
    return true;
}

bool DocumentPreview::followPending() const
{
    return m_follow->isActive();
}

bool DocumentPreview::isLive()
{
    return SettingsKeys::readBool(SettingsKeys::LivePreview);
}

void DocumentPreview::setLive(bool on)
{
    SettingsKeys::writeBool(SettingsKeys::LivePreview, on);
    for (DocumentPreview *p : previews())
        p->showLive(on);
}

void DocumentPreview::showLive(bool live)
{
    m_live = live;
    if (QAction *a = button(QStringLiteral("live")))
        a->setChecked(live);
    setMenuChecked("live", live);
    m_tooLargeNoted = false;
    // Switched on, the page catches up with the text at once.
    if (live && m_browsing)
        m_follow->start(0);
    else
        m_follow->stop();
}

void DocumentPreview::onTextChanged()
{
    // A caret moved by typing leaves the page where it is (kept across the refresh).
    m_caretFollow->stop();
    if (m_live && m_browsing)
        m_follow->start(LivePreviewPage::kPauseMs);
}

void DocumentPreview::onCaretMoved()
{
    if (m_live && m_half && m_wbWeb && !m_follow->isActive())
        m_caretFollow->start();
}

// The document's page, saved or live, rather than one reached by a link.
bool DocumentPreview::showsOwnPage() const
{
    const QUrl showing = PreviewBrowser::url(m_wbWeb);
    return showing == previewUrl() || (!m_livePath.isEmpty() && showing == QUrl::fromLocalFile(m_livePath));
}

void DocumentPreview::showCaretInPage()
{
    // A style sheet's or script's text names no element of the page.
    if (!m_live || !m_half || !m_wbWeb || !showsOwnPage() || isStyleOrScript())
        return;
    const LivePreviewPage::ElementRef e = LivePreviewPage::elementAt(m_doc->rtbText()->Text(), m_doc->rtbText()->SelStart());
    if (e.name.isEmpty())
        return;
    // The name holds only letters, digits and dashes.
    PreviewBrowser::runScript(m_wbWeb, QStringLiteral("(function(){var e=document.getElementsByTagName('%1')[%2];"
                                                      "if(e)e.scrollIntoView({block:'center'});})()")
                                           .arg(e.name)
                                           .arg(e.index));
}

void DocumentPreview::followText()
{
    if (!m_live || !m_browsing || !m_wbWeb)
        return;
    const QString text = m_doc->rtbText()->Text();
    if (!LivePreviewPage::followsSize(text.size())) {
        if (!m_tooLargeNoted) {
            m_frame.showStatusMessage(
                QStringLiteral("Stránka je pro živý náhled příliš velká (přes %1 MB): náhled obnoví tlačítko Obnovit.")
                    .arg(LivePreviewPage::kMaxChars / (1024 * 1024)),
                15000);
        }
        m_tooLargeNoted = true;
        return;
    }
    m_tooLargeNoted = false;
    // A style sheet or script with no page that uses it stays shown as it was.
    if (isStyleOrScript()) {
        showLinkingPage(false);
        return;
    }
    const bool neverSaved = DocumentTexts::isNeverSaved(m_doc->caption());
    if (!neverSaved)
        rememberPage(m_doc->caption());
    const QString page = LivePreviewPage::compose(
        text, neverSaved ? QUrl() : LivePreviewPage::folderOf(m_doc->caption()));
    // UTF-8 with a byte order mark, which the browser reads before any declaration.
    const DocumentFormat utf8{DocumentFormat::Encoding::Utf8Bom, true};
    if (!writeDocumentFile(livePagePath(), page, utf8).ok)
        return;
    PreviewBrowser::refresh(m_wbWeb, QUrl::fromLocalFile(livePagePath()), QStringLiteral("utf-8"), showsOwnPage());
}

void DocumentPreview::elementClicked(const QString &name, int index)
{
    if (!showsOwnPage() || isStyleOrScript())
        return;
    const qsizetype at = LivePreviewPage::insideElement(m_doc->rtbText()->Text(), {name, index});
    if (at < 0)
        return;
    m_doc->rtbText()->setSelStart(at);
    m_doc->rtbText()->setFocus();
}

bool DocumentPreview::WebNew(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<HTML><HEAD><TITLE>document</TITLE></HEAD><BODY></BODY></HTML>\r\n");
    return file.commit();
}

void DocumentPreview::TbDocPress()
{
    for (const char *key : {"edit", "view"}) {
        if (QAction *a = button(QLatin1String(key)))
            a->setChecked(false);
    }
    setBackRefreshEnabled(false);
}

void DocumentPreview::setBackRefreshEnabled(bool enabled)
{
    m_browsing = enabled;
    for (const char *key : {"back", "refresh"}) {
        if (QAction *a = button(QLatin1String(key)))
            a->setEnabled(enabled);
    }
    if (isActive())
        m_frame.refreshCommands(m_doc);
}

void DocumentPreview::setMenuChecked(const char *id, bool checked)
{
    if (isActive())
        m_frame.setCommandChecked(QLatin1String(id), checked);
}

QWidget *DocumentPreview::ensureWeb()
{
    if (m_wbWeb)
        return m_wbWeb;
    // Like a new window's browser, it shows the start page first.
    m_webHost = PreviewBrowser::create(m_doc, &m_wbWeb, QUrl::fromLocalFile(startPagePath()));
    if (!m_webHost)
        return nullptr;
    m_webHost->setObjectName(QStringLiteral("wbWebHost"));
    m_wbWeb->setObjectName(QStringLiteral("wbWeb"));
    m_wbWeb->setAccessibleName(QStringLiteral("Náhled dokumentu"));
    m_webHost->hide();
    PreviewBrowser::onElementClicked(m_wbWeb, this, "elementClicked");
    if (auto *box = qobject_cast<QBoxLayout *>(m_doc->layout()))
        box->addWidget(m_webHost, 1);
    return m_wbWeb;
}

void DocumentPreview::setWebShown(bool shown)
{
    if (shown)
        ensureWeb();
    if (!m_webHost)
        return;
    m_webHost->setVisible(shown);
    // The embedded window follows its container; the widgets in it follow the window.
    m_wbWeb->window()->setVisible(shown);
}

void DocumentPreview::layOut()
{
    if (QLayout *layout = m_doc->layout())
        layout->activate();
}

QString DocumentPreview::previewFile()
{
    if (DocumentTexts::isNeverSaved(m_doc->caption())) {
        const DocumentFormat utf8{DocumentFormat::Encoding::Utf8Bom, true};
        const WriteResult written = writeDocumentFile(tempPagePath(), m_doc->rtbText()->Text(), utf8);
        return written.ok ? tempPagePath() : QString();
    }
    // A saved document that is not modified is already in its file: writing it again would
    // only change the file's time.
    if (m_doc->isModified())
        m_frame.saveActiveDocument();
    return m_doc->caption();
}

QUrl DocumentPreview::previewUrl() const
{
    return QUrl::fromLocalFile(DocumentTexts::isNeverSaved(m_doc->caption()) ? tempPagePath()
                                                                              : m_doc->caption());
}

void DocumentPreview::showPreview()
{
    const QString path = previewFile();
    if (path.isEmpty())
        return;
    if (isStyleOrScript() && showLinkingPage(true))
        return;
    if (!DocumentTexts::isNeverSaved(m_doc->caption()))
        rememberPage(m_doc->caption());
    // A page that does not declare its encoding is read in the one the editor read it in
    // (temp.htm carries a byte order mark).
    QWidget *web = ensureWeb();
    PreviewBrowser::refresh(web, QUrl::fromLocalFile(path), TextEncodings::label(m_doc->format().encoding),
                            showsOwnPage());
}

void DocumentPreview::Edit()
{
    m_half = false;
    setMenuChecked("half", false);
    if (QAction *half = button(QStringLiteral("half")))
        half->setChecked(false);
    setWebShown(false);
    m_doc->rtbText()->show();
    TbDocPress();
    if (QAction *edit = button(QStringLiteral("edit")))
        edit->setChecked(true);
    layOut();
    m_doc->rtbText()->setFocus();
}

void DocumentPreview::View()
{
    m_half = false;
    setMenuChecked("half", false);
    if (QAction *half = button(QStringLiteral("half")))
        half->setChecked(false);
    setWebShown(true);
    m_doc->rtbText()->hide();
    TbDocPress();
    if (QAction *view = button(QStringLiteral("view")))
        view->setChecked(true);
    setBackRefreshEnabled(true);
    layOut();
    showPreview();
}

void DocumentPreview::Half()
{
    m_half = !m_half;
    setMenuChecked("half", m_half);
    if (!m_half) {
        if (QAction *half = button(QStringLiteral("half")))
            half->setChecked(false);
        Edit();
        return;
    }
    setWebShown(true);
    m_doc->rtbText()->show();
    for (const char *key : {"half", "edit", "view"}) {
        if (QAction *a = button(QLatin1String(key)))
            a->setChecked(true);
    }
    setBackRefreshEnabled(true);
    layOut();
    m_doc->rtbText()->setFocus();
    showPreview();
}

void DocumentPreview::Full()
{
    m_full = !m_full;
    setMenuChecked("full", m_full);
    if (QAction *full = button(QStringLiteral("full")))
        full->setChecked(m_full);
    for (int i = 0; i < 5; ++i) {
        if (m_full) {
            // Only the bars showing now come back when the switch goes off again.
            m_barsBeforeFull[i] = m_frame.isBarVisible(kFrameBars[i]);
            m_frame.setBarVisible(kFrameBars[i], false);
        } else if (m_barsBeforeFull[i]) {
            m_frame.setBarVisible(kFrameBars[i], true);
        }
    }
    m_frame.relayout();
}

void DocumentPreview::Back()
{
    if (PreviewBrowser::canGoBack(m_wbWeb))
        QMetaObject::invokeMethod(m_wbWeb, "back");
}

void DocumentPreview::Refresh()
{
    if (!m_wbWeb)
        return;
    // The document's own page shows the text as it is now; a page reached by a link reloads.
    if (showsOwnPage())
        showPreview();
    else
        QMetaObject::invokeMethod(m_wbWeb, "reload");
}

void DocumentPreview::Browser()
{
    const QString path = previewFile();
    if (!path.isEmpty())
        services().openExternalOrTell(path);
}

void DocumentPreview::SendMail()
{
    const QString text = m_doc->rtbText()->Text();
    const MailtoLink link = MailtoLink::forBody(text);
    services().openExternalOrTell(link.address);
    if (link.shortened) {
        m_frame.showStatusMessage(
            QStringLiteral("Text je pro e-mail příliš dlouhý: do zprávy šlo prvních %1 z %2 znaků.")
                .arg(link.charactersUsed)
                .arg(text.size()),
            15000);
    }
}
