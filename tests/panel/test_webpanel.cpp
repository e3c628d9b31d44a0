/*
 * Drives the web side panel of a real frmMDI through its widgets. The fixture writes a temporary
 * program folder holding HTML and CSS lists and templates, plus a separate folder of three files
 * that it stores as FileDirPath; the frame then loads and is shown. Tests find widgets by object
 * name and act through keys, clicks and direct calls. ScopedFakeServices supplies the queued
 * answers to input prompts and message boxes and records every message shown, so tests can count
 * prompts and compare their text.
 */
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "panel/filebrowserpanel.h"
#include "panel/filelistmodel.h"
#include "panel/standardlistmodel.h"
#include "panel/webpanel.h"
#include "panel/webstandardpage.h"
#include "support/fakeservices.h"
#include "support/framefixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A frame on a temporary program folder whose file browser starts in a folder of its own.
class WebPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root is set before the data files are written and before Load, since the pages read
        // their lists and template folders from it.
        ProgramFolder::setRoot(m_program.path());
        // Four entries: TABLE, BR, the attribute WIDTH and the comment !--. Row 1's description
        // and row 2's attribute icon are checked later; no VRML list is written, so that page
        // falls back to "void".
        writeFile(m_program.filePath(QStringLiteral("data/HTML.TXT")),
                  "TABLE\x95Tabulka\r\nBR\x95Zalomen\xED \xF8\xE1" "dku\r\n - WIDTH\x95\x8A\xED\xF8ka\r\n!--\x95Koment\xE1\xF8\r\n");
        writeFile(m_program.filePath(QStringLiteral("data/CSS.TXT")), "color\x95" "Barva\r\n - color\x95" "Barva\r\n");
        // Written with a bare LF; when the template is opened it arrives with CR LF.
        writeFile(m_program.filePath(QStringLiteral("sablony/html/prazdna.htm")), "<P>šablona</P>\n");
        writeFile(m_program.filePath(QStringLiteral("sablony/css/tucne.rtf")),
                  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 obycejne \\b tucne\\b0\\par}");
        writeFile(m_files.filePath(QStringLiteral("index.htm")), "<HTML>\r\n</HTML>\r\n");
        writeFile(m_files.filePath(QStringLiteral("styl.css")), "p {}\r\n");
        writeFile(m_files.filePath(QStringLiteral("text.txt")), "text\r\n");
        // The browser starts in the stored folder, so the frame must load after this write.
        SettingsKeys::write(SettingsKeys::FileDirPath, m_files.path());
        m_frame = std::make_unique<frmMDI>();
        m_frame->Load();
        m_frame->show();
        m_frame->activateWindow();
        // ASSERT in SetUp stops the test when the window never appears, rather than letting key
        // and mouse events go to an unexposed frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void TearDown() override
    {
        // The frame goes first, while the program root it was loaded from is still set.
        m_frame.reset();
        ProgramFolder::setRoot(QString());
    }

    FileBrowserPanel *browser() { return m_frame->webPanel()->fileBrowser(); }
    // Both lists are found by object name, so renaming a widget breaks these lookups.
    QListView *fileList() { return m_frame->findChild<QListView *>(QStringLiteral("File1")); }
    QListWidget *dirList() { return m_frame->findChild<QListWidget *>(QStringLiteral("Dir1")); }
    QStringList listedFolders()
    {
        QStringList names;
        for (int i = 0; i < dirList()->count(); ++i)
            names << dirList()->item(i)->text().trimmed();
        return names;
    }

    // Reads the rows under the view's root index and sorts them, so comparisons do not depend on
    // the order the model gives.
    QStringList listedFiles()
    {
        QStringList names;
        QAbstractItemModel *model = fileList()->model();
        const QModelIndex root = fileList()->rootIndex();
        for (int i = 0; i < model->rowCount(root); ++i)
            names << model->index(i, 0, root).data().toString();
        names.sort();
        return names;
    }

    // Selects a listed file as a click would; false when it is not listed (yet).
    bool selectFile(const QString &name)
    {
        // rowOf returns a negative row until the listing holds the name, which lets QTRY loops
        // wait on this function.
        FileListModel *model = browser()->fileModel();
        const int row = model->rowOf(name);
        if (row < 0)
            return false;
        fileList()->setCurrentIndex(model->index(row));
        return true;
    }

    frmDoc *active() { return m_frame->ActiveForm(); }
    WebStandardPage *page(const char *name) { return m_frame->webPanel()->page(QLatin1String(name)); }

    // Declared first so it is destroyed last, after the frame that sends messages through it.
    ScopedFakeServices m_fake;
    QTemporaryDir m_program;
    QTemporaryDir m_files;
    std::unique_ptr<frmMDI> m_frame;
};

// Double-clicks an item once the view has laid it out.
void doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    // Scrolls to the item and waits up to kHangGuardMs until its centre lies in the viewport. A
    // single click makes the item current before the double click on the same spot.
    view->scrollTo(index);
    QTRY_VERIFY_WITH_TIMEOUT(view->viewport()->rect().contains(view->visualRect(index).center()), kHangGuardMs);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST_F(WebPanelTest, ListsTheStoredFolderAndStoresItBack)
{
    // The browser opens in the folder stored in settings, lists all three files, and on close
    // writes that folder and the pattern *.* back.
    EXPECT_EQ(browser()->folder(), m_files.path());
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(), (QStringList{"index.htm", "styl.css", "text.txt"}), kHangGuardMs);
    m_frame->close();
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FileDirPath), m_files.path());
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FilePattern), QStringLiteral("*.*"));
}

TEST_F(WebPanelTest, PatternAppliesOnlyWhenChosen)
{
    auto *box = m_frame->findChild<QComboBox *>(QStringLiteral("cboFile"));
    ASSERT_TRUE(box);
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles().size(), 3, kHangGuardMs);
    // The edit text changes, but the browser keeps its pattern and list until an item is
    // activated.
    box->setEditText(QStringLiteral("*.css"));
    // Typing a pattern is not choosing it: the browser keeps its pattern and its list.
    QCoreApplication::processEvents();
    EXPECT_EQ(browser()->pattern(), QStringLiteral("*.*"));
    EXPECT_EQ(listedFiles().size(), 3);
    const int rtfTxt = box->findText(QStringLiteral("*.rtf;*.txt"));
    ASSERT_GE(rtfTxt, 0);
    box->setCurrentIndex(rtfTxt);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    emit box->activated(rtfTxt);
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(), QStringList{"text.txt"}, kHangGuardMs);
    EXPECT_EQ(browser()->pattern(), QStringLiteral("*.rtf;*.txt"));
}

TEST_F(WebPanelTest, DoubleClickOpensIntoTheEmptyDocumentOtherwiseANewOne)
{
    // The double click opens index.htm with its full path as the caption and its CR LF text
    // unchanged.
    QTRY_VERIFY_WITH_TIMEOUT(selectFile(QStringLiteral("index.htm")), kHangGuardMs);
    doubleClick(fileList(), fileList()->currentIndex());
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->caption(), m_files.filePath(QStringLiteral("index.htm")));
    EXPECT_EQ(active()->rtbText()->Text(), QStringLiteral("<HTML>\r\n</HTML>\r\n"));
    frmDoc *first = active();

    // Enter opens too; the first document holds text, so a second window takes the file.
    ASSERT_TRUE(selectFile(QStringLiteral("styl.css")));
    QTest::keyClick(fileList(), Qt::Key_Return);
    EXPECT_NE(active(), first);
    EXPECT_EQ(active()->caption(), m_files.filePath(QStringLiteral("styl.css")));
    EXPECT_EQ(m_frame->documents().size(), 2);
}

// The keypad + asks for a name through the fake's queued answer. A new file holds only CR LF, and
// the list picks it up.
TEST_F(WebPanelTest, KeypadPlusCreatesAFileAfterAsking)
{
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles().size(), 3, kHangGuardMs);
    m_fake->inputAnswers.enqueue(QStringLiteral("novy.htm"));
    QTest::keyClick(fileList(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(readFile(m_files.filePath(QStringLiteral("novy.htm"))), QByteArray("\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(listedFiles().contains(QStringLiteral("novy.htm")), kHangGuardMs);

    // An existing name is reported and the file left alone.
    m_fake->inputAnswers.enqueue(QStringLiteral("index.htm"));
    QTest::keyClick(fileList(), Qt::Key_Plus, Qt::KeypadModifier);
    // One message in total: creating novy.htm showed none, and the existing name showed exactly
    // one.
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages.last().text,
              QStringLiteral("Nový soubor nebyl přidán. Zřejmě již tento soubor existuje!"));
    EXPECT_EQ(readFile(m_files.filePath(QStringLiteral("index.htm"))), QByteArray("<HTML>\r\n</HTML>\r\n"));
}

TEST_F(WebPanelTest, NamesReachingOutsideTheFolderAreRefused)
{
    // Each name is tried in both lists, four names times two lists, so eight refusals are
    // expected, one message each.
    const char *const names[] = {"../venku.htm", "a/b.htm", ".", ".."};
    for (const char *name : names) {
        m_fake->inputAnswers.enqueue(QString::fromLatin1(name));
        QTest::keyClick(fileList(), Qt::Key_Plus, Qt::KeypadModifier);
        m_fake->inputAnswers.enqueue(QString::fromLatin1(name));
        QTest::keyClick(dirList(), Qt::Key_Plus, Qt::KeypadModifier);
    }
    EXPECT_EQ(m_fake->messages.size(), 8);
    QDir parent(m_files.path());
    parent.cdUp();
    EXPECT_FALSE(QFile::exists(parent.filePath(QStringLiteral("venku.htm"))));
    // The files folder still holds only its three files, and nothing was made next to it.
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
}

TEST_F(WebPanelTest, DeleteRemovesTheFileOnlyOnYes)
{
    QTRY_VERIFY_WITH_TIMEOUT(selectFile(QStringLiteral("text.txt")), kHangGuardMs);
    // No keeps the file; the question names the file and offers Yes and No.
    m_fake->messageAnswers.enqueue(Services::Answer::No);
    QTest::keyClick(fileList(), Qt::Key_Delete);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages.last().text, QStringLiteral("Opravdu si přejete vymazat tento soubor? \n\"text.txt\""));
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNo);
    EXPECT_TRUE(QFile::exists(m_files.filePath(QStringLiteral("text.txt"))));
    // Yes deletes it, and the list drops it.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    QTest::keyClick(fileList(), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(m_files.filePath(QStringLiteral("text.txt"))));
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(), (QStringList{"index.htm", "styl.css"}), kHangGuardMs);
}

TEST_F(WebPanelTest, FoldersAreCreatedAndOnlyEmptyOnesRemoved)
{
    m_fake->inputAnswers.enqueue(QStringLiteral("priklad"));
    QTest::keyClick(dirList(), Qt::Key_Plus, Qt::KeypadModifier);
    const QString made = m_files.filePath(QStringLiteral("priklad"));
    ASSERT_TRUE(QFileInfo(made).isDir());
    QTRY_VERIFY_WITH_TIMEOUT(listedFolders().contains(QStringLiteral("priklad")), kHangGuardMs);
    // The same name again: an existing folder, silently nothing.
    m_fake->inputAnswers.enqueue(QStringLiteral("priklad"));
    QTest::keyClick(dirList(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(m_fake->messages.isEmpty());

    // Enters the new empty folder; Delete on the folder list then removes that folder after a Yes,
    // and the browser moves up to its parent.
    ASSERT_TRUE(browser()->setFolder(made));
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    QTest::keyClick(dirList(), Qt::Key_Delete);
    EXPECT_EQ(m_fake->messages.last().text, QStringLiteral("Opravdu chcete vymazat tuto složku? \n\"") + made + QLatin1Char('"'));
    EXPECT_FALSE(QFileInfo::exists(made));
    EXPECT_EQ(browser()->folder(), m_files.path());

    // A folder with files stays, without a word.
    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    QTest::keyClick(dirList(), Qt::Key_Delete);
    EXPECT_TRUE(QFileInfo(m_files.path()).isDir());
    EXPECT_EQ(m_fake->messages.size(), 2);
}

TEST_F(WebPanelTest, FolderListShowsTheWayDownAndEntersASubfolder)
{
    QDir(m_files.path()).mkdir(QStringLiteral("podslozka"));
    writeFile(m_files.filePath(QStringLiteral("podslozka/uvnitr.htm")), "x");
    QTRY_VERIFY_WITH_TIMEOUT(listedFolders().contains(QStringLiteral("podslozka")), kHangGuardMs);
    // The current folder is the last step of the way down, and it is the current row.
    EXPECT_EQ(dirList()->currentItem()->text().trimmed(), QFileInfo(m_files.path()).fileName());
    EXPECT_EQ(dirList()->item(0)->text(), QStringLiteral("/"));
    QListWidgetItem *sub = dirList()->findItems(QStringLiteral("podslozka"), Qt::MatchEndsWith).value(0);
    ASSERT_TRUE(sub);
    dirList()->setCurrentItem(sub);
    // Enter on a subfolder makes it the browser's folder and lists its one file.
    QTest::keyClick(dirList(), Qt::Key_Return);
    EXPECT_EQ(browser()->folder(), m_files.filePath(QStringLiteral("podslozka")));
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(), QStringList{"uvnitr.htm"}, kHangGuardMs);
}

TEST_F(WebPanelTest, ListFollowsTheDisk)
{
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles().size(), 3, kHangGuardMs);
    // Changes made on disk outside the program reach the list without any action in the panel.
    writeFile(m_files.filePath(QStringLiteral("zvenku.htm")), "x");
    QTRY_VERIFY_WITH_TIMEOUT(listedFiles().contains(QStringLiteral("zvenku.htm")), kHangGuardMs);
    QFile::remove(m_files.filePath(QStringLiteral("index.htm")));
    QTRY_VERIFY_WITH_TIMEOUT(!listedFiles().contains(QStringLiteral("index.htm")), kHangGuardMs);
}

TEST_F(WebPanelTest, AltArrowsStepThePanelWidth)
{
    QWidget *panel = m_frame->findChild<QWidget *>(QStringLiteral("tbarWeb"));
    const int before = panel->width();
    // From this fixture's starting width of 2595 twips, each Alt+arrow moves the panel by 120
    // twips: Left narrows it and Right widens it, whichever list has focus. Alt+Shift is left to
    // the list.
    QTest::keyClick(fileList(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(m_frame->sidePanelTwips(), 2595 - 120);
    EXPECT_LT(panel->width(), before);
    QTest::keyClick(dirList(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(dirList(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(m_frame->sidePanelTwips(), 2595 + 120);
    // With Shift as well the key is the list's own.
    QTest::keyClick(dirList(), Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_frame->sidePanelTwips(), 2595 + 120);
    auto *html = m_frame->findChild<QTreeView *>(QStringLiteral("lvHtml"));
    QTest::keyClick(html, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(m_frame->sidePanelTwips(), 2595);
}

TEST_F(WebPanelTest, ListsFillFromTheDataFilesOrSayVoid)
{
    // Row counts, descriptions and the header come from HTML.TXT; the VRML page has no file and
    // shows a single void entry.
    const StandardListModel *html = page("fHtml")->model();
    ASSERT_EQ(html->rowCount(), 4);
    EXPECT_EQ(html->entry(1).description, QStringLiteral("Zalomení řádku"));
    EXPECT_EQ(html->entry(2).icon, StandardEntry::Attribute);
    EXPECT_EQ(html->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("HTML"));
    const StandardListModel *vrml = page("fVrml")->model();
    ASSERT_EQ(vrml->rowCount(), 1);
    EXPECT_EQ(vrml->entry(0).text, QStringLiteral("void"));
    // A template folder with files lists them; an empty or missing one shows the program folder.
    EXPECT_EQ(page("fHtml")->templateFolder(), m_program.filePath(QStringLiteral("sablony/html")));
    EXPECT_EQ(page("fXml")->templateFolder(), ProgramFolder::root());
}

TEST_F(WebPanelTest, DoubleClickingTableWrapsTheSelection)
{
    auto *list = m_frame->findChild<QTreeView *>(QStringLiteral("lvHtml"));
    ASSERT_TRUE(list);
    const QModelIndex table = list->model()->index(0, 0);
    // Without a document nothing happens.
    m_frame->findChild<QTabWidget *>(QStringLiteral("tsWeb"))->setCurrentWidget(page("fHtml"));
    doubleClick(list, table);
    EXPECT_FALSE(active());

    frmDoc *doc = m_frame->files().NewDocument();
    // "ab x cd" with start 3 and length 1 selects the x, which TABLE wraps into "ab
    // <TABLE>x</TABLE> cd" and marks as modified.
    doc->rtbText()->setText(QStringLiteral("ab x cd"));
    doc->rtbText()->setSelStart(3);
    doc->rtbText()->setSelLength(1);
    doubleClick(list, table);
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("ab <TABLE>x</TABLE> cd"));
    EXPECT_TRUE(doc->isModified());

    // Enter on BR replaces; on the attribute gives " WIDTH"; the comment keeps the selection.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("ab <TABLE>x</TABLE><BR> WIDTH cd"));
}

TEST_F(WebPanelTest, TemplateOpensANewDocument)
{
    m_frame->findChild<QTabWidget *>(QStringLiteral("tsWeb"))->setCurrentWidget(page("fHtml"));
    auto *tabs = m_frame->findChild<QTabBar *>(QStringLiteral("tsHtml"));
    auto *templates = m_frame->findChild<QListWidget *>(QStringLiteral("flbHtml"));
    ASSERT_TRUE(tabs && templates);
    EXPECT_FALSE(templates->isVisible());
    // Tab 1 of tsHtml swaps the entry list for the template list; the one template then opens in a
    // new document with CR LF line ends.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(templates->isVisible());
    EXPECT_FALSE(m_frame->findChild<QTreeView *>(QStringLiteral("lvHtml"))->isVisible());
    ASSERT_EQ(templates->count(), 1);
    doubleClick(templates, templates->model()->index(0, 0));
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->rtbText()->Text(), QStringLiteral("<P>šablona</P>\r\n"));
}

TEST_F(WebPanelTest, RtfTemplateArrivesFormatted)
{
    WebStandardPage *css = page("fCss");
    // An .rtf template opens as rich text: the plain text loses its markup, while the RTF keeps
    // the bold code.
    css->insertTemplate(QStringLiteral("tucne.rtf"));
    ASSERT_TRUE(active());
    EXPECT_EQ(active()->rtbText()->Text(), QStringLiteral("obycejne tucne"));
    // The bold run survives as rich text.
    EXPECT_TRUE(active()->rtbText()->TextRTF().contains("\\b"));
}
