#include "app/documentfiles.h"
#include "app/fileprogresswindow.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/recoveryguard.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "support/fakeservices.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace {

class RecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override { ProgramFolder::setRoot(m_folder.path()); }
    void TearDown() override { ProgramFolder::setRoot(QString()); }

    QStringList copies() const
    {
        return QDir(ProgramFolder::recoveryFolder())
            .entryList({QStringLiteral("*.lrec")}, QDir::Files);
    }

    // Runs a real program process, lets it keep its typed text, and kills it with SIGKILL.
    void crashWithText(const QString &text)
    {
        QProcess victim;
        victim.start(QStringLiteral(LANTORA_RECOVERY_VICTIM), {m_folder.path(), text});
        ASSERT_TRUE(victim.waitForStarted());
        ASSERT_TRUE(victim.waitForReadyRead(60000)) << victim.readAllStandardError().constData();
        EXPECT_EQ(victim.readAllStandardOutput().trimmed(), QByteArray("ready"));
        ::kill(static_cast<pid_t>(victim.processId()), SIGKILL);
        ASSERT_TRUE(victim.waitForFinished());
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
    }

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    std::unique_ptr<frmMDI> m_frame;
};

TEST_F(RecoveryTest, KilledProgramsTextComesBackModified)
{
    crashWithText(QStringLiteral("<p>Žluťoučký kůň</p>"));
    ASSERT_EQ(copies().size(), 1);
    startAndAnswer("cbRestore");
    ASSERT_EQ(m_frame->documents().size(), 1);
    frmDoc *doc = m_frame->documents().first();
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("<p>Žluťoučký kůň</p>\r\nkonec"));
    EXPECT_EQ(doc->caption(), QStringLiteral("Dokument 1"));
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(copies().isEmpty());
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
    EXPECT_EQ(copies().size(), 1);
}

TEST_F(RecoveryTest, CopyFollowsChangesAndGoesWithASaveOrClose)
{
    m_frame = std::make_unique<frmMDI>();
    m_frame->Load();
    m_frame->show();
    RecoveryGuard &guard = m_frame->recovery();
    frmDoc *doc = m_frame->files().NewDocument();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
    guard.flush();
    EXPECT_EQ(copies().size(), 1);
    doc->setModified(false);
    guard.flush();
    EXPECT_TRUE(copies().isEmpty());
    QTest::keyClicks(doc->rtbText(), QStringLiteral("d"));
    guard.flush();
    EXPECT_EQ(copies().size(), 1);

    // While a file is read or written (events run in between), a new copy waits for the end
    // of that work; taking a saved document's copy away does not wait.
    {
        FileProgressWindow busy(m_frame.get(), QStringLiteral("Ukládání"));
        doc->setModified(false);
        guard.flush();
        EXPECT_TRUE(copies().isEmpty());
        QTest::keyClicks(doc->rtbText(), QStringLiteral("e"));
        guard.flush();
        EXPECT_TRUE(copies().isEmpty());
    }
    guard.flush();
    EXPECT_EQ(copies().size(), 1);
    delete doc;
    guard.flush();
    EXPECT_TRUE(copies().isEmpty());
}

} // namespace
