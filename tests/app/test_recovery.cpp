#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "app/recoveryfile.h"
#include "settings/programfolder.h"
#include "app/recoveryguard.h"
#include "colour/sourcecolouring.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "recoverytext.h"
#include "support/fakeservices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Only against hangs: the victim builds a 50 MB document, which an unoptimised sanitizer
// build on a loaded machine takes well over a minute to do.
constexpr int kCapMs = 240000;

// Key by key, Czech letters included.
void type(QWidget *target, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class RecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override { ProgramFolder::setRoot(m_folder.path()); }
    void TearDown() override
    {
        m_frame.reset();
        ProgramFolder::setRoot(QString());
    }

    QStringList copies() const
    {
        return QDir(ProgramFolder::recoveryFolder())
            .entryList({QStringLiteral("*.lrec")}, QDir::Files);
    }

    // Runs a real program process until it says `word`; the caller ends it.
    void startVictim(QProcess &victim, const QStringList &arguments, const char *word)
    {
        victim.start(QStringLiteral(LANTORA_RECOVERY_VICTIM), QStringList{m_folder.path()} + arguments);
        ASSERT_TRUE(victim.waitForStarted());
        ASSERT_TRUE(victim.waitForReadyRead(kCapMs)) << victim.readAllStandardError().constData();
        EXPECT_EQ(victim.readAllStandardOutput().trimmed(), QByteArray(word));
    }

    void kill(QProcess &victim, int signalNumber)
    {
        ::kill(static_cast<pid_t>(victim.processId()), signalNumber);
        ASSERT_TRUE(victim.waitForFinished(kCapMs));
    }

    // A real program process types the text and is killed with SIGKILL once it is on disk.
    void crashWithText(const QString &text, const char *mode = "kill")
    {
        QProcess victim;
        startVictim(victim, {text, QLatin1String(mode)}, "ready");
        kill(victim, SIGKILL);
        EXPECT_EQ(victim.exitStatus(), QProcess::CrashExit);
    }

    // Starts a frame the way the program does and answers the recovery question.
    void startAndAnswer(const char *button)
    {
        m_frame = std::make_unique<frmMDI>();
        m_frame->Load();
        m_frame->show();
        bool asked = false;
        QTimer::singleShot(0, m_frame.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRecover"));
            asked = true;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(button)),
                              Qt::LeftButton);
        });
        RecoveryGuard::offer(*m_frame, ProgramFolder::recoveryFolder());
        EXPECT_TRUE(asked);
        m_frame->recovery().flush();
    }

    QStringList restoredTexts() const
    {
        QStringList texts;
        for (frmDoc *doc : m_frame->documents())
            texts << doc->rtbText()->Text();
        return texts;
    }

    // What the window's copy on disk holds now (nothing readable: an empty content).
    RecoveryFile::Content onDisk(frmDoc *doc) const
    {
        return RecoveryFile::read(m_frame->recovery().copyOf(doc)).value_or(RecoveryFile::Content{});
    }

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    std::unique_ptr<frmMDI> m_frame;
};

TEST_F(RecoveryTest, KilledProgramsTextComesBackModified)
{
    crashWithText(QStringLiteral("<p>Žluťoučký kůň</p>"));
    ASSERT_EQ(copies().size(), 1);
    const QString old = copies().first();
    startAndAnswer("cbRestore");
    ASSERT_EQ(m_frame->documents().size(), 1);
    frmDoc *doc = m_frame->documents().first();
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("<p>Žluťoučký kůň</p>\r\nkonec"));
    EXPECT_EQ(doc->caption(), QStringLiteral("Dokument 1"));
    EXPECT_TRUE(doc->isModified());
    // The old copy gave way to the restored window's own.
    EXPECT_EQ(copies(), QStringList{QFileInfo(m_frame->recovery().copyOf(doc)).fileName()});
    EXPECT_FALSE(copies().contains(old));
}

// A never-saved "Nový › HTML" document has its kind in no file name: the copy keeps it.
TEST_F(RecoveryTest, RecoveredNewHtmlDocumentIsColouredAsHtml)
{
    crashWithText(QStringLiteral("<p>x</p>"), "html");
    startAndAnswer("cbRestore");
    ASSERT_EQ(m_frame->documents().size(), 1);
    frmDoc *doc = m_frame->documents().first();
    EXPECT_EQ(doc->caption(), QStringLiteral("Dokument 1"));
    EXPECT_TRUE(doc->rtbText()->Text().contains(QStringLiteral("<!DOCTYPE")));
    EXPECT_EQ(m_frame->colouring().statusText(doc), QStringLiteral("HTML"));
    // And its own copy names the kind again, for a second crash.
    EXPECT_EQ(onDisk(doc).meta.value(QStringLiteral("kind")), QStringLiteral("HTML"));
}

// A kill in the middle of writing the last edit leaves part of its record: the text comes
// back without that one key.
TEST_F(RecoveryTest, ATornLastRecordLosesOnlyThatEdit)
{
    crashWithText(QStringLiteral("ab"));
    ASSERT_EQ(copies().size(), 1);
    QFile copy(QDir(ProgramFolder::recoveryFolder()).filePath(copies().first()));
    ASSERT_TRUE(copy.resize(copy.size() - 3));
    startAndAnswer("cbRestore");
    EXPECT_EQ(restoredTexts(), QStringList{QStringLiteral("ab\r\nkone")});
}

TEST_F(RecoveryTest, LargeDocumentKilledAfterAKeyComesBackExactlyWithProgress)
{
    crashWithText(QStringLiteral("vloženo"), "big");
    QString expected = RecoveryText::large();
    const qint64 at = RecoveryText::middle(expected);
    const qint64 utf8 = expected.toUtf8().size();
    expected.insert(at, QStringLiteral("vloženo\r\nkonec"));
    ASSERT_EQ(copies().size(), 1);
    // About the text in UTF-8 and the few edits, not the whole text per edit or in UTF-16.
    EXPECT_LT(QFileInfo(QDir(ProgramFolder::recoveryFolder()).filePath(copies().first())).size(),
              utf8 + 4096);

    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            progressShown |= w->objectName() == QLatin1String("dlgFileProgress") && w->isVisible();
    });
    watch.start(5);
    startAndAnswer("cbRestore");
    watch.stop();
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(m_frame->documents().size(), 1);
    EXPECT_TRUE(m_frame->documents().first()->rtbText()->Text() == expected);
}

TEST_F(RecoveryTest, DiscardingRemovesTheCopies)
{
    crashWithText(QStringLiteral("pryč"));
    startAndAnswer("cbDiscard");
    EXPECT_TRUE(m_frame->documents().isEmpty());
    EXPECT_TRUE(copies().isEmpty());
}

TEST_F(RecoveryTest, LaterKeepsTheCopiesForTheNextStart)
{
    crashWithText(QStringLiteral("počkej"));
    startAndAnswer("cbLater");
    EXPECT_TRUE(m_frame->documents().isEmpty());
    m_frame.reset();
    startAndAnswer("cbRestore");
    EXPECT_EQ(restoredTexts(), QStringList{QStringLiteral("počkej\r\nkonec")});
}

TEST_F(RecoveryTest, CopyFollowsChangesSavesAndCloses)
{
    m_frame = std::make_unique<frmMDI>();
    m_frame->Load();
    m_frame->show();
    RecoveryGuard &guard = m_frame->recovery();
    frmDoc *doc = m_frame->files().NewDocument();
    const QString path = guard.copyOf(doc);
    QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
    guard.flush();
    EXPECT_EQ(onDisk(doc).text, QStringLiteral("abc"));
    EXPECT_TRUE(onDisk(doc).modified);
    doc->setModified(false); // as a save does: nothing unsaved to offer
    guard.flush();
    EXPECT_FALSE(onDisk(doc).modified);
    doc->rtbText()->setSelStart(1);
    QTest::keyClick(doc->rtbText(), Qt::Key_Delete);
    type(doc->rtbText(), QStringLiteral("Ž"));
    QTest::keyClick(doc->rtbText(), Qt::Key_Return);
    guard.flush();
    EXPECT_EQ(onDisk(doc).text, QStringLiteral("aŽ\r\nc"));
    EXPECT_TRUE(onDisk(doc).modified);
    doc->setCaption(QStringLiteral("/tmp/nová stránka.htm"));
    guard.flush();
    EXPECT_EQ(onDisk(doc).meta.value(QStringLiteral("caption")), QStringLiteral("/tmp/nová stránka.htm"));

    // A whole text assigned (a file opened) becomes the copy's new snapshot.
    const QString opened = QStringLiteral("<p>otevřený soubor</p>\r\n").repeated(1000);
    doc->rtbText()->setText(opened);
    guard.flush();
    EXPECT_EQ(onDisk(doc).text, opened);
    EXPECT_LT(QFileInfo(path).size(), opened.toUtf8().size() + 1024);

    delete doc;
    guard.flush();
    EXPECT_FALSE(QFile::exists(path));
}

// Two programs whose process ids are the same (each the second process of its own container)
// never write the same file.
TEST_F(RecoveryTest, TwoRunsInOneProcessNeverShareACopy)
{
    frmMDI first;
    frmMDI second;
    frmDoc *a = first.files().NewDocument();
    frmDoc *b = second.files().NewDocument();
    type(a->rtbText(), QStringLiteral("první"));
    type(b->rtbText(), QStringLiteral("druhý"));
    first.recovery().flush();
    second.recovery().flush();
    EXPECT_NE(first.recovery().copyOf(a), second.recovery().copyOf(b));
    EXPECT_EQ(RecoveryFile::read(first.recovery().copyOf(a))->text, QStringLiteral("první"));
    EXPECT_EQ(RecoveryFile::read(second.recovery().copyOf(b))->text, QStringLiteral("druhý"));
}

// However long the typing goes on, what was typed reaches the disk within a few seconds.
TEST_F(RecoveryTest, LongTypingIsWrittenWhileItGoesOn)
{
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich" : "plain");
        m_frame = std::make_unique<frmMDI>();
        m_frame->Load();
        m_frame->show();
        frmDoc *doc = m_frame->files().NewDocument();
        if (rich)
            doc->setCaption(QStringLiteral("/tmp/dopis.rtf"));
        QElapsedTimer typing;
        typing.start();
        bool written = false;
        while (!written && typing.elapsed() < kCapMs) {
            QTest::keyClick(doc->rtbText(), Qt::Key_X);
            QTest::qWait(50);
            const auto copy = onDisk(doc);
            written = copy.modified
                      && (rich ? copy.rich && copy.rtf.contains("xxx") : copy.text.contains(u'x'));
        }
        EXPECT_TRUE(written);
        m_frame.reset();
    }
}

// SIGTERM, as a logout or shutdown sends it, half a second after a key: the text is offered
// at the next start; the program ended by itself, not by the signal.
TEST_F(RecoveryTest, TerminatedProgramLeavesItsTextForTheNextStart)
{
    for (const char *mode : {"term", "rich-term"}) {
        SCOPED_TRACE(mode);
        QProcess victim;
        startVictim(victim, {QStringLiteral("Ukončeno"), QLatin1String(mode)}, "typed");
        QTest::qWait(500);
        kill(victim, SIGTERM);
        EXPECT_EQ(victim.exitStatus(), QProcess::NormalExit);
        startAndAnswer("cbRestore");
        EXPECT_EQ(restoredTexts(), QStringList{QStringLiteral("Ukončeno\r\nkonec")});
        if (!m_frame->documents().isEmpty())
            EXPECT_TRUE(m_frame->documents().first()->isModified());
        // Its window goes without a save: the next round starts empty.
        qDeleteAll(m_frame->documents());
        m_frame->recovery().flush();
        EXPECT_TRUE(copies().isEmpty());
        m_frame.reset();
    }
}

// Killed again right after "Obnovit vybrané", before anything else happened: the text is
// still offered.
TEST_F(RecoveryTest, SecondKillRightAfterRestoringStillOffersTheText)
{
    crashWithText(QStringLiteral("dvakrát"));
    QProcess restorer;
    startVictim(restorer, {QStringLiteral("-"), QStringLiteral("restore")}, "restored");
    kill(restorer, SIGKILL);
    startAndAnswer("cbRestore");
    EXPECT_TRUE(restoredTexts().contains(QStringLiteral("dvakrát\r\nkonec"))) << restoredTexts().join(u'|').toStdString();
}

// The same, step by step: while the writer has not yet put the restored window's copy on
// disk, the offered copy stays.
TEST_F(RecoveryTest, AnOfferedCopyStaysUntilTheRestoredWindowsCopyIsOnDisk)
{
    crashWithText(QStringLiteral("pomalý disk"));
    ASSERT_EQ(copies().size(), 1);
    const QString old = QDir(ProgramFolder::recoveryFolder()).filePath(copies().first());
    m_frame = std::make_unique<frmMDI>();
    m_frame->Load();
    m_frame->show();
    QSemaphore disk;
    m_frame->recovery().afterWrites([&disk] { disk.acquire(); }); // the writer waits
    QTimer::singleShot(0, m_frame.get(), [] {
        QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("cbRestore")),
                          Qt::LeftButton);
    });
    RecoveryGuard::offer(*m_frame, ProgramFolder::recoveryFolder());
    ASSERT_EQ(m_frame->documents().size(), 1);
    frmDoc *doc = m_frame->documents().first();
    EXPECT_TRUE(QFile::exists(old));
    disk.release();
    m_frame->recovery().flush();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(onDisk(doc).text, QStringLiteral("pomalý disk\r\nkonec"));
    EXPECT_TRUE(onDisk(doc).modified);
}

} // namespace

// A Windows-1250 file with CR LF, modified when the program was killed, then changed by another
// program: the restored window still knows the file's form and stamp. Saving asks about the
// change on disk; No leaves the other program's bytes alone, Yes writes the file's own form.
TEST_F(RecoveryTest, ARestoredFileKeepsItsFormAndNoticesAChangeOnDisk)
{
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("stránka.htm"));
    const auto write = [&path](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const auto disk = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write("<p>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n<p>\xE8\x9A\r\n");
    QProcess victim;
    startVictim(victim, {path, QStringLiteral("open")}, "ready");
    kill(victim, SIGKILL);
    const QByteArray theirs("<p>Jiný program zapsal tohle.</p>\n");
    write(theirs);

    startAndAnswer("cbRestore");
    ASSERT_EQ(m_frame->documents().size(), 1);
    frmDoc *doc = m_frame->documents().first();
    EXPECT_EQ(doc->caption(), path);
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("ž<p>Příliš žluťoučký kůň</p>\r\n<p>čš\r\n"));
    EXPECT_EQ(doc->format().encoding, TextEncoding::Windows1250);
    EXPECT_TRUE(doc->isModified());

    m_fake->messages.clear();
    m_fake->messageAnswers.enqueue(Services::Answer::No);
    m_frame->files().checkOnDisk(doc); // what activating the window does
    ASSERT_FALSE(m_fake->messages.isEmpty());
    EXPECT_TRUE(m_fake->messages.last().text.contains(QStringLiteral("změněn jiným programem")));
    m_fake->messages.clear();
    m_fake->messageAnswers.enqueue(Services::Answer::No);
    EXPECT_FALSE(m_frame->files().SaveDocument());
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages.last().text.contains(QStringLiteral("mezitím změněn")));
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    EXPECT_EQ(disk(), theirs);
    EXPECT_TRUE(doc->isModified());

    m_fake->messageAnswers.enqueue(Services::Answer::Yes);
    EXPECT_TRUE(m_frame->files().SaveDocument());
    EXPECT_EQ(disk(), QByteArray("\x9E<p>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n<p>\xE8\x9A\r\n"));
}
