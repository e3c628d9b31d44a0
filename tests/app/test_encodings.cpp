/*
 * Drives a whole frmMDI through its command ids to check how files in several encodings are
 * opened, named in the sbEncoding status panel and saved. Fixtures come from the encodings folder
 * under LANTORA_TEST_DATA. SetUp points the program root at a temporary folder before it builds
 * the frame, and TearDown destroys the frame before it clears the root. Message boxes and choices
 * are answered from the fake services' queues. The modal save-in-encoding dialog is answered
 * instead by a zero timer, which finds the dialog by object name once its event loop is running.
 */
#include "app/commandregistry.h"
#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/statuspanels.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "support/fakeservices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char *name)
{
    // Gives empty bytes when the fixture cannot be opened, so a missing fixture shows up as failed
    // comparisons rather than a crash.
    QFile f(QDir(qEnvironmentVariable("LANTORA_TEST_DATA")).filePath(QStringLiteral("encodings/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EncodingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramFolder::setRoot(m_folder.path());
        m_frame = std::make_unique<frmMDI>();
        m_frame->Load();
        m_frame->show();
        // The status panel is clicked in later tests, so the frame must really be on screen; the
        // ASSERT stops the test in SetUp if it never is.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    void TearDown() override
    {
        // The frame goes while the root still names the temporary folder.
        m_frame.reset();
        ProgramFolder::setRoot(QString());
    }

    QString put(const char *name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray disk(const QString &path)
    {
        QFile f(path);
        // Gives "<missing>" instead of empty bytes, so a vanished file never matches an expected
        // empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    frmDoc *open(const QString &path)
    {
        EXPECT_TRUE(m_frame->files().openPath(path));
        return m_frame->ActiveForm();
    }
    QString panelText() const
    {
        auto *panel = m_frame->findChild<QLabel *>(QStringLiteral("sbEncoding"));
        // Gives "<no panel>" to tell a missing label apart from an empty one; the first test
        // expects empty text once every window is closed.
        return panel ? panel->text().trimmed() : QStringLiteral("<no panel>");
    }
    bool run(const char *id) { return m_frame->commands().run(QString::fromLatin1(id)); }
    // Answers the "save in encoding" dialog once it is shown.
    void answerSaveDialog(const QString &encoding, int lineEnd, bool save = true)
    {
        // The timer fires only when events are processed, which happens inside the modal loop that
        // run starts, so the dialog is the active modal widget by then. A failed ASSERT here
        // returns only from the lambda.
        QTimer::singleShot(0, [encoding, lineEnd, save] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("frmSaveEncoding"));
            auto *cbo = dialog->findChild<QComboBox *>(QStringLiteral("cboEncoding"));
            cbo->setCurrentIndex(cbo->findText(encoding));
            dialog->findChild<QComboBox *>(QStringLiteral("cboLineEnds"))->setCurrentIndex(lineEnd);
            QTest::mouseClick(dialog->findChild<QPushButton *>(save ? QStringLiteral("cmdSave") : QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        });
    }
    // Gives an empty string when no message has been shown.
    QString lastMessage() const { return m_fake->messages.isEmpty() ? QString() : m_fake->messages.last().text; }

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    std::unique_ptr<frmMDI> m_frame;
};

} // namespace

// As a new user would: each page opens with the right letters, the status bar names the
// encoding, and saving without edits writes the same bytes.
TEST_F(EncodingsTest, PagesOpenRightShowTheirEncodingAndSaveUnchanged)
{
    struct Case
    {
        const char *file;
        QString panel;
        QString contains;
    };
    // The panel text is the encoding name and the line ends. The ISO-8859-2 case has no charset
    // declaration, so that encoding must be detected from the bytes alone.
    const Case cases[] = {
        {"latin2-undeclared.htm", QStringLiteral("ISO-8859-2 · CR LF"), QStringLiteral("Šťastný Žofín, Ťapka")},
        {"windows-1250.htm", QStringLiteral("Windows-1250 · CR LF"), QStringLiteral("Šťastný Žofín, Ťapka")},
        {"koi8-r.htm", QStringLiteral("KOI8-R · CR LF"), QStringLiteral("Съешь же ещё")},
        {"utf8.htm", QStringLiteral("UTF-8 · LF"), QStringLiteral("Šťastný Žofín, Ťapka")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(c.file);
        const QString path = put(c.file, bytes);
        frmDoc *doc = open(path);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->rtbText()->Text().contains(c.contains));
        EXPECT_EQ(panelText(), c.panel);
        // Marking the document modified forces the save to really write. Equal bytes then prove
        // that an unedited round trip changes nothing.
        doc->setModified(true);
        ASSERT_TRUE(run("save"));
        EXPECT_EQ(disk(path), bytes);
        // Cleared again so that close does not ask about saving.
        doc->setModified(false);
        ASSERT_TRUE(run("close"));
    }
    EXPECT_EQ(panelText(), QString());
}

TEST_F(EncodingsTest, ClickingThePanelOffersTheEncodingCommands)
{
    open(put("a.htm", fixture("windows-1250.htm")));
    auto *panel = m_frame->findChild<QLabel *>(QStringLiteral("sbEncoding"));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    auto *menu = panel->findChild<QMenu *>(QStringLiteral("mnuEncodingChoice"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Znovu otevřít &v kódování"), QStringLiteral("Uložit v kó&dování...")}));
    menu->hide();
}

// A character Windows-1250 cannot hold: asked first, No by default; Yes saves UTF-8 and the
// declaration is updated as one undo step.
TEST_F(EncodingsTest, ACharacterOutsideTheCodePageIsAskedAboutFirst)
{
    const QByteArray bytes = fixture("windows-1250.htm");
    const QString path = put("page.htm", bytes);
    frmDoc *doc = open(path);
    doc->rtbText()->setSelStart(0);
    doc->rtbText()->setSelText(QStringLiteral("→"));

    // No answer is queued, so the question gets No: the file keeps its bytes and the window stays
    // modified.
    ASSERT_TRUE(run("save")); // unanswered: No
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("„→“")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("řádku 1")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Windows-1250")));
    EXPECT_EQ(disk(path), bytes);
    EXPECT_TRUE(doc->isModified());

    // Yes accepts saving as UTF-8, and choice 0 updates the declaration. The message that follows
    // names the old declared charset.
    m_fake->messageAnswers << Services::Answer::Yes;
    m_fake->chooseAnswers << 0; // update the declaration
    ASSERT_TRUE(run("save"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("„windows-1250“")));
    const QString saved = QString::fromUtf8(disk(path));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("→<!DOCTYPE")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Šťastný Žofín")));
    // E2 86 92 is "→" in UTF-8; it comes first, so no byte order mark was written before it.
    EXPECT_EQ(disk(path).left(3), QByteArray("\xE2\x86\x92")); // no BOM
    // The encoding changed, but the fixture's CR LF line ends were kept.
    EXPECT_EQ(panelText(), QStringLiteral("UTF-8 · CR LF"));
    EXPECT_FALSE(doc->isModified());

    // A single Undo restores the old declaration but leaves the typed arrow, so the declaration
    // update is a separate undo step.
    doc->Undo();
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("<meta charset=\"windows-1250\">")));
    EXPECT_TRUE(doc->rtbText()->Text().startsWith(QStringLiteral("→")));
}

TEST_F(EncodingsTest, Utf8WithAStrayByteOpensAsUtf8WithAWarningAndKeepsTheByte)
{
    const QByteArray bytes = "<p>Příliš žluťoučký kůň\xFF</p>\n<p>úpěl</p>\n";
    const QString path = put("stray.htm", bytes);
    frmDoc *doc = open(path);
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("Příliš žluťoučký kůň")));
    EXPECT_EQ(panelText(), QStringLiteral("UTF-8 · LF"));
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("UTF-8")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("řádku 1")));

    doc->rtbText()->setSelStart(doc->rtbText()->textLength());
    doc->rtbText()->setSelText(QStringLiteral("→"));
    ASSERT_TRUE(run("save"));
    EXPECT_EQ(disk(path), bytes + "\xE2\x86\x92");
}

TEST_F(EncodingsTest, SaveInEncodingWritesEncodingAndLineEndsInOneStep)
{
    const QString path = put("page.htm", fixture("windows-1250.htm"));
    frmDoc *doc = open(path);
    // As in the test above, choice 0 updates the declaration.
    m_fake->chooseAnswers << 0;
    answerSaveDialog(QStringLiteral("UTF-8"), 1 /* LF */);
    ASSERT_TRUE(run("saveInEncoding"));
    const QByteArray saved = disk(path);
    // Choosing LF removed every CR in the same save that changed the encoding.
    EXPECT_FALSE(saved.contains('\r'));
    EXPECT_TRUE(saved.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(QString::fromUtf8(saved).contains(QStringLiteral("Šťastný Žofín")));
    EXPECT_EQ(panelText(), QStringLiteral("UTF-8 · LF"));
    EXPECT_FALSE(doc->isModified());
    // The next plain save keeps the new form.
    doc->setModified(true);
    ASSERT_TRUE(run("save"));
    EXPECT_EQ(disk(path), saved);
}

TEST_F(EncodingsTest, SaveInEncodingRefusesACharacterTheEncodingCannotHold)
{
    const QByteArray bytes = fixture("windows-1250.htm");
    const QString path = put("page.htm", bytes);
    frmDoc *doc = open(path);
    answerSaveDialog(QStringLiteral("KOI8-R"), 0);
    ASSERT_TRUE(run("saveInEncoding"));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("„ř“")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("řádku 3")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("KOI8-R")));
    EXPECT_EQ(disk(path), bytes);
    EXPECT_EQ(panelText(), QStringLiteral("Windows-1250 · CR LF"));
    EXPECT_EQ(doc->format().encoding, TextEncoding::Windows1250);
}

TEST_F(EncodingsTest, ReopenInEncodingReadsTheFileAgain)
{
    const QByteArray bytes = fixture("latin2-undeclared.htm");
    const QString path = put("page.htm", bytes);
    frmDoc *doc = open(path);
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("Šťastný")));
    // The same bytes are read as Windows-1250, so the ISO-8859-2 bytes for "Šť" show as "©»". A
    // reload leaves the window unmodified.
    ASSERT_TRUE(run("reopenWindows1250"));
    EXPECT_EQ(panelText(), QStringLiteral("Windows-1250 · CR LF"));
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("©»astný")));
    EXPECT_FALSE(doc->isModified());

    // Modified: asked first, No keeps the text.
    doc->rtbText()->setSelText(QStringLiteral("x"));
    const QString typed = doc->rtbText()->Text();
    // The window is modified, so the reopen asks first. With no answer queued this is No, and the
    // typed text stays.
    ASSERT_TRUE(run("reopenIso88592"));
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    EXPECT_EQ(doc->rtbText()->Text(), typed);
    m_fake->messageAnswers << Services::Answer::Yes;
    // Yes reloads the file as ISO-8859-2. Saving then gives back exactly the original bytes.
    ASSERT_TRUE(run("reopenIso88592"));
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("Šťastný")));
    doc->setModified(true);
    ASSERT_TRUE(run("save"));
    EXPECT_EQ(disk(path), bytes);
}
