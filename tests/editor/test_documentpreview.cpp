/*
 * Drives the document window's preview through its modes (edit, view, half and full), and checks
 * the button and shared-menu states, the start and temporary pages, the hand-off to the desktop
 * browser and mail, and the live half-window preview that follows typing. DocumentPreviewTest
 * builds the main frame through FrameFixture and reaches each window's DocumentPreview with
 * DocumentPreview::of. It switches modes either by calling the preview's slots directly or through
 * the frame's command registry, which acts on the active window. Its js helper runs script in the
 * embedded QWebEngineView and blocks until the answer comes back. LivePreviewTest adds pageGives,
 * which keeps asking the page until it reports an expected value, because live pages reload on
 * their own schedule.
 */
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/statuspanels.h"
#include "app/documentfiles.h"
#include "editor/documentpreview.h"
#include "editor/frmdoc.h"
#include "editor/livepreviewpage.h"
#include "editor/richtextbox.h"
#include "support/framefixture.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>

namespace {

class DocumentPreviewTest : public FrameFixture
{
protected:
    // Touches frame() so that the main window exists before each test body runs.
    void SetUp() override { frame(); }

    // Every helper below goes through this lookup of the preview attached to a document window.
    static DocumentPreview *preview(frmDoc *doc) { return DocumentPreview::of(doc); }
    // Looks up a menu action by its object name. The action is shared by all windows, and as a
    // later test shows, it reflects the active window.
    QAction *menu(const char *name) { return frame().commands().menuAction(QLatin1String(name)); }
    // Maps a short command name onto the preview's slot, and an unknown name does nothing.
    static void run(frmDoc *doc, const char *command)
    {
        DocumentPreview *p = preview(doc);
        const QByteArray c(command);
        if (c == "edit") p->Edit();
        else if (c == "view") p->View();
        else if (c == "half") p->Half();
        else if (c == "full") p->Full();
    }
    // Keys are the preview's own button names, such as "edit", "view", "half", "back" and "live".
    static bool pressed(frmDoc *doc, const char *key) { return preview(doc)->button(QLatin1String(key))->isChecked(); }
    static bool enabled(frmDoc *doc, const char *key) { return preview(doc)->button(QLatin1String(key))->isEnabled(); }

    // runJavaScript answers asynchronously, so the callback stores the result and the event loop
    // spins until it arrives. If 10 s pass first, the expectation fails and an invalid QVariant is
    // returned.
    static QVariant js(QWebEngineView *view, const QString &script)
    {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant &v) { result = v; done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }

};

} // namespace

// A fresh window has no browser at all: wbWeb is null and no QWebEngineView child exists, which
// leaves back, refresh and the back menu disabled.
TEST_F(DocumentPreviewTest, NewWindowIsInEditModeWithoutBrowser)
{
    frmDoc *doc = frame().files().NewDocument();
    DocumentPreview *p = preview(doc);
    EXPECT_EQ(p->wbWeb(), nullptr);
    EXPECT_EQ(doc->findChild<QWebEngineView *>(), nullptr);
    EXPECT_TRUE(pressed(doc, "edit"));
    EXPECT_FALSE(pressed(doc, "view"));
    EXPECT_FALSE(enabled(doc, "back"));
    EXPECT_FALSE(enabled(doc, "refresh"));
    EXPECT_FALSE(menu("mDback")->isEnabled());
    EXPECT_FALSE(menu("mDhalf")->isChecked());
    // The start page is written once, when missing.
    QFile start(DocumentPreview::startPagePath());
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    EXPECT_EQ(start.readAll(), QByteArray("<HTML><HEAD><TITLE>document</TITLE></HEAD><BODY></BODY></HTML>\r\n"));
    start.close();
    // Overwriting the page and then opening another window checks that a start page already
    // present is not rewritten.
    ASSERT_TRUE(start.open(QIODevice::WriteOnly | QIODevice::Truncate));
    start.write("mine");
    start.close();
    preview(frame().files().NewDocument());
    ASSERT_TRUE(start.open(QIODevice::ReadOnly));
    EXPECT_EQ(start.readAll(), QByteArray("mine"));
}

TEST_F(DocumentPreviewTest, ViewShowsTheSavedPageWithItsPicture)
{
    QDir(m_folder.path()).mkpath(QStringLiteral("site/img"));
    // A width of 37 pixels lets naturalWidth later prove that this very picture loaded from
    // img/p.png, resolved relative to the page.
    QImage picture(37, 11, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(m_folder.filePath(QStringLiteral("site/img/p.png"))));
    const QString page = m_folder.filePath(QStringLiteral("site/index.htm"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><head><title>Old</title></head><body></body></html>");
    }
    ASSERT_TRUE(frame().files().openPath(page));
    frmDoc *doc = frame().ActiveForm();
    // The new title has non-ASCII letters, which the browser must show correctly.
    doc->rtbText()->setText(QStringLiteral("<html><head><title>Stránka</title></head>"
                                           "<body><img src=\"img/p.png\"></body></html>"));
    // The edit leaves the document modified, so the next check can see that viewing saved it.
    ASSERT_TRUE(doc->isModified());
    run(doc, "view");
    QWebEngineView *web = qobject_cast<QWebEngineView *>(preview(doc)->wbWeb());
    ASSERT_NE(web, nullptr);
    // Viewing a saved document saves it first.
    EXPECT_FALSE(doc->isModified());
    // View mode shows only the browser and hides the editor.
    EXPECT_TRUE(web->isVisible());
    EXPECT_FALSE(doc->rtbText()->isVisible());
    EXPECT_TRUE(pressed(doc, "view"));
    EXPECT_FALSE(pressed(doc, "edit"));
    EXPECT_TRUE(enabled(doc, "back"));
    EXPECT_TRUE(menu("mDrefresh")->isEnabled());
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    // Waits up to 20 s for the load. loadFinished's first argument is its success flag.
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_TRUE(loaded.first().first().toBool());
    // Viewing a saved document loads its own file, not a copy.
    EXPECT_EQ(web->url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), QStringLiteral("Stránka"));
    // The image can still be loading after the page reports finished, so complete is polled before
    // the width is read.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return js(web, QStringLiteral("document.images[0].complete")).toBool();
    }, 10000));
    EXPECT_EQ(js(web, QStringLiteral("document.images[0].naturalWidth")).toInt(), 37);

    // Back in edit mode the browser is hidden but still exists, so it can be queried.
    run(doc, "edit");
    EXPECT_FALSE(web->isVisible());
    EXPECT_TRUE(doc->rtbText()->isVisible());
    EXPECT_TRUE(pressed(doc, "edit"));
    EXPECT_FALSE(enabled(doc, "back"));
    EXPECT_FALSE(menu("mDback")->isEnabled());
}

TEST_F(DocumentPreviewTest, NeverSavedDocumentPreviewsTempPageAndStaysUnsaved)
{
    frmDoc *doc = frame().files().NewDocument();
    // The text has no html element. The title and the non-ASCII letters test how the temporary
    // page is encoded.
    doc->rtbText()->setText(QStringLiteral("<title>Dočasná</title>\r\nžluťoučký"));
    run(doc, "half");
    // Half mode must neither save nor name a never-saved document, so its caption keeps the
    // default prefix.
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(doc->caption().startsWith(QStringLiteral("Dokument")));
    QFile temp(DocumentPreview::tempPagePath());
    ASSERT_TRUE(temp.open(QIODevice::ReadOnly));
    // UTF-8 with a byte order mark, which the browser reads without a charset declaration.
    EXPECT_EQ(temp.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("<title>Dočasná</title>\r\nžluťoučký").toUtf8());
    QWebEngineView *web = qobject_cast<QWebEngineView *>(preview(doc)->wbWeb());
    ASSERT_NE(web, nullptr);
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), QStringLiteral("Dočasná"));
    // Half window: both, with half, edit and view pressed.
    EXPECT_TRUE(web->isVisible());
    EXPECT_TRUE(doc->rtbText()->isVisible());
    ASSERT_NE(preview(doc)->webArea(), nullptr);
    // In half mode the editor sits wholly above the browser area.
    EXPECT_LT(doc->rtbText()->geometry().bottom(), preview(doc)->webArea()->geometry().top());
    for (const char *key : {"half", "edit", "view"})
        EXPECT_TRUE(pressed(doc, key)) << key;
    EXPECT_TRUE(menu("mDhalf")->isChecked());
    // Switching it off returns to edit mode, not view.
    run(doc, "half");
    EXPECT_FALSE(menu("mDhalf")->isChecked());
    EXPECT_FALSE(web->isVisible());
    EXPECT_TRUE(pressed(doc, "edit"));
    EXPECT_FALSE(pressed(doc, "view"));
    // Leaving the preview also disables refresh.
    EXPECT_FALSE(enabled(doc, "refresh"));
}

TEST_F(DocumentPreviewTest, FullWindowRestoresExactlyTheBarsThatWereShowing)
{
    frmDoc *doc = frame().files().NewDocument();
    // The attribute bar is hidden beforehand, so leaving full window must keep it hidden rather
    // than show every bar.
    frame().setBarVisible(frmMDI::Bar::Attribute, false);
    run(doc, "full");
    EXPECT_TRUE(pressed(doc, "full"));
    EXPECT_TRUE(menu("mDfull")->isChecked());
    // Full window hides all five bars.
    for (auto bar : {frmMDI::Bar::Main, frmMDI::Bar::Html, frmMDI::Bar::Attribute, frmMDI::Bar::Web,
                     frmMDI::Bar::Status})
        EXPECT_FALSE(frame().isBarVisible(bar));
    // Triggering full a second time turns it off and restores the bars.
    run(doc, "full");
    EXPECT_FALSE(pressed(doc, "full"));
    EXPECT_TRUE(frame().isBarVisible(frmMDI::Bar::Main));
    EXPECT_TRUE(frame().isBarVisible(frmMDI::Bar::Html));
    EXPECT_FALSE(frame().isBarVisible(frmMDI::Bar::Attribute));
    EXPECT_TRUE(frame().isBarVisible(frmMDI::Bar::Web));
    EXPECT_TRUE(frame().isBarVisible(frmMDI::Bar::Status));
    // The full-window switch does not create the browser.
    EXPECT_EQ(preview(doc)->wbWeb(), nullptr);
}

TEST_F(DocumentPreviewTest, BrowserAndMailGoThroughTheDesktop)
{
    frmDoc *doc = frame().files().NewDocument();
    // The text holds &, ?, CRLF and a non-ASCII letter to exercise the mailto encoding.
    doc->rtbText()->setText(QStringLiteral("a & b?\r\nč"));
    // Browser hands the temporary page's path to the desktop. m_fake->opened lists, in order, what
    // was handed over.
    preview(doc)->Browser();
    ASSERT_EQ(m_fake->opened.size(), 1);
    EXPECT_EQ(m_fake->opened.first(), DocumentPreview::tempPagePath());
    preview(doc)->SendMail();
    ASSERT_EQ(m_fake->opened.size(), 2);
    // Traced: a space becomes %20, & becomes %26, ? becomes %3F, CRLF becomes %0D%0A, and č
    // becomes its UTF-8 bytes %C4%8D. The subject is empty.
    EXPECT_EQ(m_fake->opened.at(1), QStringLiteral("mailto:?subject=&body=a%20%26%20b%3F%0D%0A%C4%8D"));
    // A short mail leaves the status bar empty.
    EXPECT_TRUE(frame().statusPanels()->currentMessage().isEmpty());

    // 1000 repeats of "word " make 5000 characters. The mail still opens, cut to at most 2000
    // characters, and the status bar shows a warning.
    doc->rtbText()->setText(QStringLiteral("word ").repeated(1000));
    preview(doc)->SendMail();
    ASSERT_EQ(m_fake->opened.size(), 3);
    EXPECT_LE(m_fake->opened.at(2).size(), 2000);
    EXPECT_TRUE(frame().statusPanels()->currentMessage().contains(QStringLiteral("příliš dlouhý")));
}

TEST_F(DocumentPreviewTest, MenuCommandsAndButtonsDriveTheActiveWindow)
{
    frmDoc *first = frame().files().NewDocument();
    first->rtbText()->setText(QStringLiteral("<title>První</title>"));
    EXPECT_FALSE(menu("mDback")->isEnabled());
    // The shortcuts are F12 for preview, F9 for edit and Ctrl+F12 for the external browser.
    EXPECT_EQ(menu("mDpreview")->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(menu("mDedit")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(menu("mDbrowser")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    // F12 from the keyboard.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    // F12 pressed in the editor creates the browser and shows the page, which enables back and
    // refresh in the menu.
    QTest::keyClick(first->rtbText(), Qt::Key_F12);
    ASSERT_NE(preview(first)->wbWeb(), nullptr);
    EXPECT_TRUE(preview(first)->wbWeb()->isVisible());
    EXPECT_TRUE(menu("mDback")->isEnabled());
    EXPECT_TRUE(menu("mDrefresh")->isEnabled());

    // A second window has its own mode and switches; the shared menu shows the active one's.
    frmDoc *second = frame().files().NewDocument();
    EXPECT_EQ(preview(second)->wbWeb(), nullptr);
    // The second window's own half button switches only that window.
    preview(second)->button(QStringLiteral("half"))->trigger();
    EXPECT_TRUE(preview(second)->isHalf());
    EXPECT_TRUE(menu("mDhalf")->isChecked());
    // Activating the first window updates the shared menu: half is unchecked, and back stays
    // enabled because that window is previewing.
    frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(first->parentWidget()));
    EXPECT_FALSE(menu("mDhalf")->isChecked());
    EXPECT_TRUE(menu("mDback")->isEnabled());
    // The registry's command acts on the active window only, so the second window stays in half
    // mode.
    frame().commands().run(QStringLiteral("edit"));
    EXPECT_FALSE(preview(first)->wbWeb()->isVisible());
    EXPECT_FALSE(menu("mDback")->isEnabled());
    EXPECT_TRUE(preview(second)->isHalf());
}

TEST_F(DocumentPreviewTest, PreviewOfAnUnmodifiedSavedDocumentLeavesItsFileAlone)
{
    const QString page = m_folder.filePath(QStringLiteral("kept.htm"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><head><title>Kept</title></head><body></body></html>");
    }
    // An old modification time means any rewrite of the file would show up as a changed time.
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const auto modified = [&] { return QFileInfo(page).fileTime(QFileDevice::FileModificationTime); };
    ASSERT_TRUE(frame().files().openPath(page));
    frmDoc *doc = frame().ActiveForm();
    // The document is unmodified, so viewing it has nothing to save.
    ASSERT_FALSE(doc->isModified());
    run(doc, "view");
    QWebEngineView *web = qobject_cast<QWebEngineView *>(preview(doc)->wbWeb());
    ASSERT_NE(web, nullptr);
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), QStringLiteral("Kept"));
    // The unchanged time shows that viewing a clean document did not write its file.
    EXPECT_EQ(modified(), old);
}

TEST_F(DocumentPreviewTest, RefreshShowsTheTextAsItIsNow)
{
    const QString page = m_folder.filePath(QStringLiteral("refresh.htm"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><head><title>Old</title></head><body></body></html>");
    }
    ASSERT_TRUE(frame().files().openPath(page));
    frmDoc *doc = frame().ActiveForm();
    // Half mode on a saved page first shows the file as stored.
    run(doc, "half");
    QWebEngineView *web = qobject_cast<QWebEngineView *>(preview(doc)->wbWeb());
    ASSERT_NE(web, nullptr);
    QSignalSpy loaded(web, &QWebEngineView::loadFinished);
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), QStringLiteral("Old"));
    // Typed in the upper half, then "Obnovit" from the menu.
    doc->rtbText()->setText(QStringLiteral("<html><head><title>Nová</title></head><body></body></html>"));
    // Clearing earlier loads makes the next wait catch the load caused by the refresh.
    loaded.clear();
    // The refresh command shows the editor's current unsaved text, and the editor stays visible.
    frame().commands().run(QStringLiteral("refresh"));
    ASSERT_TRUE(loaded.wait(20000));
    EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), QStringLiteral("Nová"));
    EXPECT_TRUE(doc->rtbText()->isVisible());
}

TEST_F(DocumentPreviewTest, PageWithoutCharsetShowsInTheEncodingTheEditorRead)
{
    const QString title = QStringLiteral("Žluťoučký kůň");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *label;
    };
    const QByteArray utf8 = title.toUtf8();
    // The same title in Windows-1250.
    const QByteArray cp1250("\x8E\x6C\x75\x9D\x6F\x75\xE8\x6B\xFD\x20\x6B\xF9\xF2", 13);
    // Each case gives a file name, the title bytes, and the label that the engine's default text
    // encoding must be set to.
    const Case cases[] = {{"utf8.htm", utf8, "utf-8"}, {"cp1250.htm", cp1250, "windows-1250"}};
    for (const Case &c : cases) {
        const QString page = m_folder.filePath(QLatin1String(c.name));
        {
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The page declares no charset, so only the default text encoding decides how the
            // browser reads the title.
            f.write("<html><head><title>" + c.bytes + "</title></head><body></body></html>");
        }
        ASSERT_TRUE(frame().files().openPath(page));
        frmDoc *doc = frame().ActiveForm();
        // The editor must decode the title correctly first, so that a wrong title in the browser
        // can only come from the browser's side.
        ASSERT_TRUE(doc->rtbText()->Text().contains(title)) << c.name;
        run(doc, "view");
        QWebEngineView *web = qobject_cast<QWebEngineView *>(preview(doc)->wbWeb());
        ASSERT_NE(web, nullptr);
        QSignalSpy loaded(web, &QWebEngineView::loadFinished);
        ASSERT_TRUE(loaded.wait(20000)) << c.name;
        EXPECT_EQ(js(web, QStringLiteral("document.title")).toString(), title) << c.name;
        // Told, not left to the engine's guess (which differs between installations).
        EXPECT_EQ(web->settings()->defaultTextEncoding(), QLatin1String(c.label)) << c.name;
    }
}

namespace {

class LivePreviewTest : public DocumentPreviewTest
{
protected:
    // Null until the preview has created its browser.
    static QWebEngineView *web(frmDoc *doc) { return qobject_cast<QWebEngineView *>(preview(doc)->wbWeb()); }

    // Waits (against hangs only) until the script gives `expected` on the page showing. A
    // page busy in a script answers late or never, so each question has its own state and
    // the next is asked once the last one answered, the page was replaced or a second passed.
    static bool pageGives(QWebEngineView *view, const QString &script, const QVariant &expected)
    {
        // Held by shared_ptr so that an answer arriving after the wait ended, or after a newer
        // question, writes into an Answer its callback co-owns.
        struct Answer
        {
            QVariant value;
            bool done = false;
        };
        std::shared_ptr<Answer> answer;
        QWebEnginePage *asked = nullptr;
        QElapsedTimer askedAt;
        return QTest::qWaitFor([&] {
            // Only an answer equal to expected ends the wait. A different answer makes the next
            // poll ask again.
            if (answer && answer->done && answer->value == expected)
                return true;
            // A renderer ended while the question was open never answers it.
            if (!answer || answer->done || asked != view->page() || askedAt.hasExpired(1000)) {
                // A new Answer replaces the open question, and the old one lives on only inside
                // its own callback.
                answer = std::make_shared<Answer>();
                asked = view->page();
                askedAt.start();
                asked->runJavaScript(script, [a = answer](const QVariant &v) { a->value = v; a->done = true; });
            }
            return false;
        }, kHangGuardMs);
    }

    // keyClicks sends real key events one by one, so the editor's typing path runs, unlike
    // setText.
    static void type(frmDoc *doc, const QString &text)
    {
        doc->rtbText()->setFocus();
        QTest::keyClicks(doc->rtbText(), text);
    }
};

} // namespace

TEST_F(LivePreviewTest, HalfWindowFollowsTheTypingWithoutSavingOrWritingBesideTheFile)
{
    ASSERT_TRUE(DocumentPreview::isLive()); // on by default
    QDir(m_folder.path()).mkpath(QStringLiteral("site/obr"));
    QImage logo(37, 11, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(m_folder.filePath(QStringLiteral("site/obr/logo.png"))));
    const QString page = m_folder.filePath(QStringLiteral("site/index.htm"));
    // The saved bytes and the old time are kept so that they can be compared after live editing.
    const QByteArray saved("<html><head><title>Uložená</title></head><body>\r\n");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4, 5));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // The listing includes hidden entries, so a hidden file written beside the page would also
    // show up.
    const QStringList siteBefore = QDir(m_folder.filePath(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    struct Case
    {
        const char *name;
        bool neverSaved;
    };
    // The same steps run once for a never-saved document and once for a saved one.
    for (const Case &c : {Case{"never saved", true}, Case{"saved", false}}) {
        SCOPED_TRACE(c.name);
        frmDoc *doc = nullptr;
        if (c.neverSaved) {
            doc = frame().files().NewDocument();
        } else {
            ASSERT_TRUE(frame().files().openPath(page));
            doc = frame().ActiveForm();
        }
        run(doc, "half");
        QWebEngineView *view = web(doc);
        ASSERT_NE(view, nullptr);
        doc->rtbText()->setSelStart(doc->rtbText()->textLength());
        // The image address is relative, obr/logo.png, and resolves only against the saved page's
        // folder.
        type(doc, QStringLiteral("<h1>Ahoj</h1><img src=\"obr/logo.png\">"));
        EXPECT_TRUE(pageGives(view, QStringLiteral("document.querySelector('h1') ? document.querySelector('h1').textContent : ''"),
                              QStringLiteral("Ahoj")));
        // The page shown is the copy in the program's cache folder, never the document's file.
        EXPECT_EQ(view->url(), QUrl::fromLocalFile(preview(doc)->livePagePath()));
        // The copy lies under the test's temporary folder, apart from the document's file.
        EXPECT_TRUE(preview(doc)->livePagePath().startsWith(QDir(m_folder.path()).absolutePath() + QLatin1Char('/')));
        EXPECT_TRUE(doc->isModified());
        // A never-saved document has no folder for relative addresses, so only the heading and the
        // unchanged caption are checked.
        if (c.neverSaved) {
            EXPECT_TRUE(doc->caption().startsWith(QStringLiteral("Dokument")));
            continue;
        }
        // Relative to the saved page, as in the saved page itself.
        EXPECT_TRUE(pageGives(view, QStringLiteral("document.images[0].complete && document.images[0].naturalWidth"), 37));
        // The title still comes from the saved head, because the typed text went at the end.
        EXPECT_EQ(js(view, QStringLiteral("document.title")).toString(), QStringLiteral("Uložená"));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file's bytes, its time and the folder listing all stay as they were before the live
        // edits.
        EXPECT_EQ(f.readAll(), saved);
        EXPECT_EQ(QFileInfo(page).fileTime(QFileDevice::FileModificationTime), old);
        EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  siteBefore);
    }
}

TEST_F(LivePreviewTest, PreviewAtTheBottomStaysThereAcrossARefresh)
{
    QString text = QStringLiteral("<html><body>");
    // 300 paragraphs make the page long enough to scroll.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("<p>Odstavec %1</p>\r\n").arg(i);
    frmDoc *doc = frame().files().NewDocument();
    doc->rtbText()->setText(text);
    run(doc, "half");
    QWebEngineView *view = web(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pageGives(view, QStringLiteral("document.getElementsByTagName('p').length"), 300));
    // scrollY > 0 rules out a page too short to scroll, and the 2-pixel slack absorbs fractional
    // scroll values.
    const QString atBottom = QStringLiteral(
        "window.scrollY > 0 && window.innerHeight + window.scrollY >= document.documentElement.scrollHeight - 2");
    js(view, QStringLiteral("window.scrollTo(0, document.documentElement.scrollHeight)"));
    ASSERT_TRUE(pageGives(view, atBottom, true));
    // Typing at the end makes the page longer: it stays at its (new) bottom.
    doc->rtbText()->setSelStart(doc->rtbText()->textLength());
    type(doc, QStringLiteral("<p>Novy</p><p>Dalsi</p>"));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.getElementsByTagName('p').length"), 302));
    EXPECT_TRUE(pageGives(view, atBottom, true));

    // A place in the middle comes back too.
    js(view, QStringLiteral("window.scrollTo(0, 400)"));
    // Rounding absorbs fractional scroll positions.
    ASSERT_TRUE(pageGives(view, QStringLiteral("Math.round(window.scrollY)"), 400));
    type(doc, QStringLiteral("<p>Treti</p>"));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.getElementsByTagName('p').length"), 303));
    EXPECT_TRUE(pageGives(view, QStringLiteral("Math.round(window.scrollY)"), 400));

    // The caret moved in the source brings its element into view, by element, not proportion.
    for (int paragraph : {250, 20}) {
        const QString tag = QStringLiteral("<p>Odstavec %1</p>").arg(paragraph);
        // Index + 4 puts the caret inside the paragraph's text, just past "<p>O".
        doc->rtbText()->setSelStart(doc->rtbText()->Text().indexOf(tag) + 4);
        // The check passes only if the whole paragraph lies inside the viewport.
        const QString inView = QStringLiteral("(function(){var r=document.getElementsByTagName('p')[%1]"
                                              ".getBoundingClientRect();return r.top>=0&&r.bottom<=window.innerHeight;})()")
                                   .arg(paragraph);
        EXPECT_TRUE(pageGives(view, inView, true)) << paragraph;
    }

    // Ctrl+click in the page puts the caret into that element's start tag; a plain click does not.
    doc->rtbText()->setSelStart(0);
    const QString click = QStringLiteral("document.getElementsByTagName('p')[%1].dispatchEvent("
                                         "new MouseEvent('click',{bubbles:true,ctrlKey:%2}));true");
    // A plain click on paragraph 7 must leave the caret at 0.
    js(view, click.arg(7).arg(QStringLiteral("false")));
    // A Ctrl+click on paragraph 123 must move the caret.
    js(view, click.arg(123).arg(QStringLiteral("true")));
    // The trailing "<" makes the search match paragraph 123 exactly, and + 3 is the position just
    // past "<p>".
    const qsizetype inside = doc->rtbText()->Text().indexOf(QStringLiteral("<p>Odstavec 123<")) + 3;
    // The click reaches the editor asynchronously, so the caret is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->rtbText()->SelStart() == inside; }, kHangGuardMs));
}

TEST_F(LivePreviewTest, SwitchIsSharedRememberedAndStopsFollowing)
{
    frmDoc *first = frame().files().NewDocument();
    frmDoc *second = frame().files().NewDocument();
    // Live mode starts on, in the menu and in each window's button alike.
    EXPECT_TRUE(menu("mDlive")->isChecked());
    EXPECT_TRUE(preview(first)->button(QStringLiteral("live"))->isChecked());
    // One window's live button switches the shared setting, and every button and the menu follow
    // it.
    preview(second)->button(QStringLiteral("live"))->trigger();
    EXPECT_FALSE(DocumentPreview::isLive());
    EXPECT_FALSE(menu("mDlive")->isChecked());
    EXPECT_FALSE(preview(first)->button(QStringLiteral("live"))->isChecked());
    EXPECT_FALSE(preview(second)->button(QStringLiteral("live"))->isChecked());
    // After a restart a new window still shows live mode off, so the setting is remembered.
    restartFrame();
    frmDoc *again = frame().files().NewDocument();
    EXPECT_FALSE(preview(again)->button(QStringLiteral("live"))->isChecked());

    // Off: the half window keeps the page of the last refresh.
    again->rtbText()->setText(QStringLiteral("<title>Před</title>"));
    run(again, "half");
    QWebEngineView *view = web(again);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("Před")));
    again->rtbText()->setText(QStringLiteral("<title>Po</title>"));
    // With live mode off, a text change schedules no follow.
    EXPECT_FALSE(preview(again)->followPending());
    // On again from the menu: the page catches up at once.
    frame().commands().run(QStringLiteral("live"));
    EXPECT_TRUE(menu("mDlive")->isChecked());
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("Po")));
}

TEST_F(LivePreviewTest, HostilePagesKeepTheEditorResponsiveAndWriteOnlyTheCopy)
{
    const QString page = m_folder.filePath(QStringLiteral("site/self.htm"));
    QDir(m_folder.path()).mkpath(QStringLiteral("site"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body></body></html>");
    }
    ASSERT_TRUE(frame().files().openPath(page));
    frmDoc *doc = frame().ActiveForm();
    run(doc, "half");
    QWebEngineView *view = web(doc);
    ASSERT_NE(view, nullptr);
    // The page reloads itself through a meta refresh, sets a base address, and frames both itself
    // and an empty source.
    doc->rtbText()->setText(QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"0\">"
                                           "<base href=\"http://127.0.0.1:9/\"></head>"
                                           "<body><h1>Sám</h1><iframe src=\"self.htm\"></iframe>"
                                           "<iframe src=\"\"></iframe></body></html>"));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.querySelector('h1') ? 'ok' : ''"), QStringLiteral("ok")));
    // The copy holds no refresh that would reload it in a loop; its own base address stays.
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.querySelectorAll('meta[http-equiv]').length"), 0));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.baseURI"), QStringLiteral("http://127.0.0.1:9/")));
    // Only the user's own file is in the folder, so no copy was written beside it.
    const QStringList site = QDir(m_folder.filePath(QStringLiteral("site"))).entryList(QDir::Files);
    EXPECT_EQ(site, QStringList{QStringLiteral("self.htm")});

    // Above the size limit only "Obnovit" refreshes, and the status bar says why.
    const QString big = QStringLiteral("<title>Velká</title>") +
                        QStringLiteral("<p>Odstavec textu.</p>\r\n").repeated(LivePreviewPage::kMaxChars / 20);
    // Counting load starts shows that the oversized text started no reload.
    QSignalSpy loads(view, &QWebEngineView::loadStarted);
    doc->rtbText()->setText(big);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame().statusPanels()->currentMessage().contains(QStringLiteral("příliš velká")); },
                                kHangGuardMs));
    EXPECT_FALSE(preview(doc)->followPending());
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(LivePreviewTest, PageAfterAnEndlessScriptStillShows)
{
    frmDoc *doc = frame().files().NewDocument();
    doc->rtbText()->setText(QStringLiteral("<title>Před</title>"));
    run(doc, "half");
    QWebEngineView *view = web(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("Před")));
    // The loop holds the page's renderer, which a new page of the same folder would be given.
    QSignalSpy loads(view, &QWebEngineView::loadStarted);
    doc->rtbText()->setText(QStringLiteral("<title>Smyčka</title><script>while (true) {}</script>"));
    // Waits for the looping page to start loading.
    ASSERT_TRUE(loads.wait(kHangGuardMs));
    doc->rtbText()->setSelStart(doc->rtbText()->textLength());
    // Typing must still reach the editor while the page's script loops.
    type(doc, QStringLiteral("x"));
    EXPECT_TRUE(doc->rtbText()->Text().endsWith(QStringLiteral("x")));
    doc->rtbText()->setText(QStringLiteral("<title>Zpátky</title>"));
    // A new page must still show after the looping one.
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("Zpátky")));
    // Once more, with the loop already running when the change comes.
    doc->rtbText()->setText(QStringLiteral("<title>Znovu</title><script>while (true) {}</script>"));
    // Waits until the change to the second looping page has been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview(doc)->followPending(); }, kHangGuardMs));
    doc->rtbText()->setText(QStringLiteral("<title>Konec</title>"));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("Konec")));
}

TEST_F(LivePreviewTest, StyleSheetWindowShowsThePageThatUsesItAsTyped)
{
    QDir(m_folder.path()).mkpath(QStringLiteral("site/css"));
    QDir(m_folder.path()).mkpath(QStringLiteral("site/obr"));
    QDir(m_folder.path()).mkpath(QStringLiteral("site/js"));
    QImage dot(3, 5, QImage::Format_RGB32);
    dot.fill(Qt::green);
    ASSERT_TRUE(dot.save(m_folder.filePath(QStringLiteral("site/obr/tecka.png"))));
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(m_folder.filePath(QStringLiteral("site/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("css/styl.css", "h1 { color: red; }\r\n");
    // a.htm quotes its link attributes.
    write("a.htm", "<html><head><title>A</title><link rel=\"stylesheet\" href=\"css/styl.css\"></head>"
                   "<body><h1>Nadpis</h1></body></html>");
    // b.htm leaves its link attributes unquoted, so both forms must be recognised as linking the
    // sheet.
    write("b.htm", "<html><head><title>B</title><link rel=stylesheet href=css/styl.css></head>"
                   "<body><h1>Jiný</h1></body></html>");
    // c.htm links no sheet.
    write("c.htm", "<html><head><title>C</title></head><body></body></html>");
    // The empty script is referenced by no page.
    write("js/nic.js", "");
    const QStringList siteBefore = QDir(m_folder.filePath(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString h1Colour = QStringLiteral("getComputedStyle(document.querySelector('h1')).color");

    // The page previewed last is the one the sheet's window shows.
    ASSERT_TRUE(frame().files().openPath(m_folder.filePath(QStringLiteral("site/b.htm"))));
    frmDoc *page = frame().ActiveForm();
    run(page, "half");
    ASSERT_TRUE(pageGives(web(page), QStringLiteral("document.title"), QStringLiteral("B")));
    ASSERT_TRUE(frame().files().openPath(m_folder.filePath(QStringLiteral("site/css/styl.css"))));
    frmDoc *sheet = frame().ActiveForm();
    run(sheet, "half");
    QWebEngineView *view = web(sheet);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("B")));
    // linkingPage names the page the sheet's window is showing.
    EXPECT_EQ(preview(sheet)->linkingPage(), m_folder.filePath(QStringLiteral("site/b.htm")));
    EXPECT_TRUE(pageGives(view, h1Colour, QStringLiteral("rgb(255, 0, 0)")));

    // Typing in the sheet shows in the page, unsaved, with the sheet's own relative addresses.
    sheet->rtbText()->setSelStart(sheet->rtbText()->textLength());
    // url(../obr/tecka.png) is relative to the css folder. The next check shows it resolved to
    // site/obr/tecka.png.
    type(sheet, QStringLiteral("h1 { color: blue; background: url(../obr/tecka.png); }"));
    EXPECT_TRUE(pageGives(view, h1Colour, QStringLiteral("rgb(0, 0, 255)")));
    EXPECT_TRUE(pageGives(view, QStringLiteral("getComputedStyle(document.querySelector('h1')).backgroundImage.indexOf('site/obr/tecka.png') > 0"), true));
    EXPECT_EQ(js(view, QStringLiteral("document.querySelector('h1').textContent")).toString(), QStringLiteral("Jiný"));
    EXPECT_TRUE(sheet->isModified());
    // The page's unsaved text is used too.
    page->rtbText()->setText(QStringLiteral("<title>B2</title><link rel=stylesheet href=\"css/styl.css\"><h1>Změněný</h1>"));
    // Typing a space in the sheet makes the live preview follow again.
    type(sheet, QStringLiteral(" "));
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("B2")));
    EXPECT_TRUE(pageGives(view, h1Colour, QStringLiteral("rgb(0, 0, 255)")));

    // A closed page beside the sheet's folder serves as well; a script no page uses shows as
    // before.
    QFile::remove(m_folder.filePath(QStringLiteral("site/b.htm")));
    frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(page->parentWidget()));
    // Marked unmodified before closing.
    page->setModified(false);
    QPointer<frmDoc> closing(page);
    frame().mdiArea()->closeActiveSubWindow();
    // QPointer turns null once the closed window has been deleted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }, kHangGuardMs));
    frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(sheet->parentWidget()));
    preview(sheet)->Refresh();
    EXPECT_TRUE(pageGives(view, QStringLiteral("document.title"), QStringLiteral("A")));
    EXPECT_TRUE(pageGives(view, h1Colour, QStringLiteral("rgb(0, 0, 255)")));
    ASSERT_TRUE(frame().files().openPath(m_folder.filePath(QStringLiteral("site/js/nic.js"))));
    frmDoc *script = frame().ActiveForm();
    // The empty script is linked from no page, so viewing it shows its own file at the caption
    // path and linkingPage stays empty.
    run(script, "view");
    ASSERT_NE(web(script), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return web(script)->url() == QUrl::fromLocalFile(script->caption()); }, kHangGuardMs));
    EXPECT_TRUE(preview(script)->linkingPage().isEmpty());

    // Nothing was written beside the user's files.
    QStringList siteAfter = siteBefore;
    siteAfter.removeAll(QStringLiteral("b.htm"));
    EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("site"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), siteAfter);
    EXPECT_EQ(QDir(m_folder.filePath(QStringLiteral("site/css"))).entryList(QDir::Files), QStringList{QStringLiteral("styl.css")});
}
