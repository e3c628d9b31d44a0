/*
 * Drives the whole main window through FrameFixture to check rich text documents. An opened RTF
 * file shows formatted text, which the convert action turns into HTML and Undo brings back. RTF
 * pasted through Paste Special saves as RTF and loads again bold, while the same rich document
 * saved as .htm writes only its plain text. Clipboard contents and save dialog answers come from
 * the fixture's fake services in m_fake, files go to m_folder, and menu actions are found by
 * object name and triggered as a user would.
 */
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "ftp/frmftp.h"
#include "support/framefixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString fixture(const char *name)
{
    // The fixture folder comes from an environment variable; if it is unset the path is relative
    // and the open fails.
    return qEnvironmentVariable("LANTORA_TEST_DATA") + QStringLiteral("/rtf/") + QLatin1String(name);
}

// Walks every block and fragment; a word split across two fragments with different formats would
// not be found.
bool anyBoldFragment(const QTextDocument &doc, const QString &word)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.text().contains(word) && f.charFormat().fontWeight() >= QFont::Bold)
                return true;
        }
    }
    return false;
}

class RichDocumentTest : public FrameFixture
{
protected:
    // Building the frame first makes the main window exist before each test body runs.
    void SetUp() override { frame(); }
};

} // namespace

TEST_F(RichDocumentTest, OpensRtfFormattedAndConvertsItToHtml)
{
    ASSERT_TRUE(frame().files().openPath(fixture("libreoffice-writer.rtf")));
    frmDoc *doc = frame().ActiveForm();
    RichTextBox *box = doc->rtbText();
    const QString text = box->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy.")));
    // A '{' in the text would mean RTF groups shown raw instead of parsed.
    EXPECT_FALSE(text.contains(QLatin1Char('{'))) << "no RTF groups shown as text";
    EXPECT_TRUE(anyBoldFragment(*box->document(), QStringLiteral("tučným")));
    EXPECT_EQ(box->Tag(), QString());

    frame().findChild<QAction *>(QStringLiteral("mDconvert"))->trigger();
    const QString html = box->Text();
    EXPECT_TRUE(html.contains(QStringLiteral("tučným"))) << html.left(400).toStdString();
    EXPECT_TRUE(html.contains(QLatin1Char('<')));
    // Tag goes from empty for the opened RTF to "*" once the document has been converted.
    EXPECT_EQ(box->Tag(), QStringLiteral("*"));
    doc->Undo();
    EXPECT_EQ(box->Text(), text) << "the text before the conversion comes back";
}

TEST_F(RichDocumentTest, SavedAsRtfLoadsAgainWithItsFormatting)
{
    frmDoc *doc = frame().files().NewDocument();
    m_fake->clipRtf = QStringLiteral("{\\rtf1\\ansi {\\b tu\\'e8n\\'fd} text\\par}");
    // Paste Special's enabled state is refreshed on a selection change, so the clipboard set above
    // only counts after this call.
    doc->onSelChange(); // as a caret move does
    QAction *pasteSpecial = frame().findChild<QAction *>(QStringLiteral("mEpasteSpecial"));
    ASSERT_TRUE(pasteSpecial->isEnabled());
    pasteSpecial->trigger();
    EXPECT_TRUE(doc->rtbText()->Text().startsWith(QStringLiteral("tučný text")));
    EXPECT_TRUE(anyBoldFragment(*doc->rtbText()->document(), QStringLiteral("tučný")));

    const QString path = m_folder.filePath(QStringLiteral("doc.Rtf"));
    // The queued path is what the save dialog answers. Its extension is ".Rtf" in mixed case, yet
    // the file is still written as RTF.
    m_fake->saveAnswers.enqueue(path);
    ASSERT_TRUE(frame().files().SaveDocument());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf"));

    // A file still open would only bring its window forward.
    delete doc->parentWidget();
    frmDoc *again = frame().files().NewDocument();
    ASSERT_TRUE(frame().files().openPath(path));
    // openPath loads into the empty new document instead of opening another window, so the active
    // form is that document.
    EXPECT_EQ(frame().ActiveForm(), again);
    EXPECT_TRUE(again->rtbText()->Text().startsWith(QStringLiteral("tučný text")));
    EXPECT_TRUE(anyBoldFragment(*again->rtbText()->document(), QStringLiteral("tučný")));
}

TEST_F(RichDocumentTest, RichDocumentSavedAsHtmlWritesItsPlainText)
{
    frmDoc *doc = frame().files().NewDocument();
    EXPECT_FALSE(doc->rtbText()->isRich()) << "a new document is plain";
    m_fake->clipRtf = QStringLiteral("{\\rtf1\\ansi {\\b tu\\'e8n\\'fd} text\\par}");
    doc->onSelChange();
    frame().findChild<QAction *>(QStringLiteral("mEpasteSpecial"))->trigger();
    EXPECT_TRUE(doc->rtbText()->isRich());

    const QString path = m_folder.filePath(QStringLiteral("doc.htm"));
    m_fake->saveAnswers.enqueue(path);
    ASSERT_TRUE(frame().files().SaveDocument());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Exact bytes: the UTF-8 of the plain text, with no markup and no trailing line break.
    EXPECT_EQ(f.readAll(), QStringLiteral("tučný text").toUtf8());
}

TEST_F(RichDocumentTest, PasteSpecialNeedsRtfOnTheClipboard)
{
    frmDoc *doc = frame().files().NewDocument();
    m_fake->clipText = QStringLiteral("plain");
    doc->rtbText()->setText(QStringLiteral("x"));
    EXPECT_TRUE(frame().findChild<QAction *>(QStringLiteral("mEpaste"))->isEnabled());
    // Plain text on the clipboard enables Paste but not Paste Special, which needs RTF.
    EXPECT_FALSE(frame().findChild<QAction *>(QStringLiteral("mEpasteSpecial"))->isEnabled());
}

TEST_F(RichDocumentTest, ToolsMenuOpensTheFtpWindowNotModal)
{
    frmDoc *doc = frame().files().NewDocument();
    frame().findChild<QAction *>(QStringLiteral("mTftp"))->trigger();
    auto *ftp = frame().findChild<frmFTP *>();
    ASSERT_NE(ftp, nullptr);
    EXPECT_TRUE(ftp->isVisible());
    // The FTP window must not be modal; it is closed so it does not outlive the test.
    EXPECT_FALSE(ftp->isModal());
    ftp->close();
}
