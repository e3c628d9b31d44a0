// Another program's hand on open files, saves that would change a file's form, and opens or
// saves that fail: the window and the file on disk stay as the user expects.
#include "app/documentfiles.h"
#include "app/fileprogresswindow.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "editor/frmdoc.h"
#include "app/statuspanels.h"
#include "editor/documentsearch.h"
#include "editor/richtextbox.h"
#include "editor/richtextsearchtarget.h"
#include "support/framefixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Answer = Services::Answer;

class FileSafetyTest : public FrameFixture
{
protected:
    void SetUp() override { frame(); }

    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    static QByteArray disk(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    frmDoc *open(const QString &path)
    {
        EXPECT_TRUE(frame().files().openPath(path));
        return frame().ActiveForm();
    }
    QString lastMessage()
    {
        return m_fake->messages.isEmpty() ? QString() : m_fake->messages.last().text;
    }
};

TEST_F(FileSafetyTest, ChangedFileIsReloadedOrKeptAsTheUserChooses)
{
    const QString path = put(QStringLiteral("a.htm"), "puvodni\n");
    frmDoc *doc = open(path);
    put(QStringLiteral("a.htm"), "cizi zmena\n");

    m_fake->messageAnswers.enqueue(Answer::Yes);
    frame().files().checkOnDisk(doc);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("změněn jiným programem")));
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("cizi zmena\r\n"));
    EXPECT_FALSE(doc->isModified());
    m_fake->messages.clear();
    frame().files().checkOnDisk(doc);
    EXPECT_TRUE(m_fake->messages.isEmpty()) << "asked again about a file already reloaded";

    put(QStringLiteral("a.htm"), "druha zmena venku\n");
    m_fake->messageAnswers.enqueue(Answer::No);
    frame().files().checkOnDisk(doc);
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("cizi zmena\r\n"));
    EXPECT_TRUE(doc->isModified());

    // Saving over the newer file needs an explicit yes.
    m_fake->messageAnswers.enqueue(Answer::No);
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("druha zmena venku\n"));
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    m_fake->messageAnswers.enqueue(Answer::Yes);
    EXPECT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("cizi zmena\n"));
}

TEST_F(FileSafetyTest, RemovedFileKeepsTheTextAsModified)
{
    const QString path = put(QStringLiteral("b.htm"), "text\n");
    frmDoc *doc = open(path);
    QFile::remove(path);
    frame().files().checkOnDisk(doc);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("smazán nebo přesunut")));
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("text\r\n"));
    EXPECT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("text\n"));
}

TEST_F(FileSafetyTest, TwoWindowsNeverHoldTheSameFile)
{
    const QString path = put(QStringLiteral("c.htm"), "jednou\n");
    frmDoc *first = open(path);
    frame().files().NewDocument();
    EXPECT_TRUE(frame().files().openPath(m_folder.path() + QStringLiteral("/./c.htm")));
    EXPECT_EQ(frame().ActiveForm(), first);
    EXPECT_EQ(frame().documents().size(), 2); // the blank window stays, no second copy
}

TEST_F(FileSafetyTest, FailedOpenLeavesNoWindowBehind)
{
    m_fake->openAnswers.enqueue(m_folder.filePath(QStringLiteral("chybi/nic.htm")));
    frame().files().OpenDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame().documents().isEmpty());
    EXPECT_FALSE(lastMessage().isEmpty());
}

TEST_F(FileSafetyTest, FailedSaveAsKeepsTheOldName)
{
    frmDoc *doc = frame().files().NewDocument();
    QTest::keyClicks(doc->rtbText(), QStringLiteral("abc"));
    const QString caption = doc->caption();
    m_fake->saveAnswers.enqueue(m_folder.filePath(QStringLiteral("neni/x.htm")));
    EXPECT_FALSE(frame().files().SaveDocumentAs());
    EXPECT_EQ(doc->caption(), caption);
    m_fake->saveAnswers.enqueue(QString()); // Ctrl+S asks for a name again
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_EQ(m_fake->saveRequests.size(), 2);
}

// A save that would change the file's form, or drop what the editor could not show, asks
// first with No as the default; No leaves the file's bytes alone.
TEST_F(FileSafetyTest, SaveThatChangesTheFormAsksFirst)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        const char *question;
    };
    const Row rows[] = {
        {"rtf-obsah.txt", "{\\rtf1\\ansi {\\b tucne} text\\par}", "formátovaný text"},
        {"prosty.rtf", "jen prosty text\n", "prostý text"},
        {"zahlavi.rtf", "{\\rtf1\\ansi{\\header Hlava}Telo\\par}", "nezobrazuje"},
        {"pole.rtf",
         "{\\rtf1\\ansi{\\field{\\*\\fldinst HYPERLINK \"http://a.example/\"}{\\fldrslt odkaz}}\\par}",
         "nezobrazuje"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = put(QString::fromLatin1(row.name), row.bytes);
        open(path);
        m_fake->messages.clear();
        m_fake->messageAnswers.enqueue(Answer::No);
        EXPECT_FALSE(frame().files().SaveDocument());
        ASSERT_FALSE(m_fake->messages.isEmpty());
        EXPECT_TRUE(m_fake->messages.last().text.contains(QString::fromUtf8(row.question)))
            << m_fake->messages.last().text.toStdString();
        EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
        EXPECT_EQ(disk(path), row.bytes);
    }
}

// Open, one typed letter, save: every byte the user did not touch is as it was.
TEST_F(FileSafetyTest, OneTypedLetterChangesNothingElseOnDisk)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QByteArray saved; // 'x' typed at the start of the second line
    };
    const QByteArray nul(1, '\0');
    const Row rows[] = {
        {"cp1250.htm",
         QByteArray("<p>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n"
                    "nedefinovan\xE9: \x81\x83\x88\x90\x98 a nula: ") + nul + "!\r\n",
         QByteArray("<p>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n"
                    "xnedefinovan\xE9: \x81\x83\x88\x90\x98 a nula: ") + nul + "!\r\n"},
        {"mixed.htm", "a\r\nb\r\nc\nd\r\ne\rf\r\r\ng\n", "a\r\nxb\r\nc\nd\r\ne\rf\r\r\ng\n"},
        {"lone-cr.htm", "a\rb\rc\r", "a\rxb\rc\r"},
        {"utf16le.txt", QByteArray("\xFF\xFE" "a\0\r\0\n\0\x0D\x01\r\0" "b\0", 14),
         QByteArray("\xFF\xFE" "a\0\r\0\n\0x\0\x0D\x01\r\0" "b\0", 16)},
        {"utf16be.txt", QByteArray("\xFE\xFF\0a\0\n\x01\x0D\0\n", 10),
         QByteArray("\xFE\xFF\0a\0\n\0x\x01\x0D\0\n", 12)},
        {"separators.js", "var a = 1;\xE2\x80\xA9" "b = '\xE2\x80\xA8';\xEF\xB7\x90" "c\xEF\xB7\x91",
         "var a = 1;\xE2\x80\xA9" "xb = '\xE2\x80\xA8';\xEF\xB7\x90" "c\xEF\xB7\x91"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = put(QString::fromLatin1(row.name), row.bytes);
        frmDoc *doc = open(path);
        ASSERT_TRUE(doc);
        RichTextBox *box = doc->rtbText();
        const QString text = box->Text();
        box->setSelStart(text.indexOf(QLatin1Char('\n')) + 1);
        QTest::keyClick(box->focusProxy() ? box->focusProxy() : box, Qt::Key_X);
        EXPECT_TRUE(doc->isModified());
        m_fake->messages.clear();
        EXPECT_TRUE(frame().files().SaveDocument());
        EXPECT_TRUE(m_fake->messages.isEmpty()) << m_fake->messages.last().text.toStdString();
        EXPECT_EQ(disk(path), row.saved);
        frame().files().CloseAll();
    }
}

TEST_F(FileSafetyTest, WhatIsNoRegularFileIsRefusedByName)
{
    const QString fifo = m_folder.filePath(QStringLiteral("roura.htm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = m_folder.filePath(QStringLiteral("nuly.htm"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString big = m_folder.filePath(QStringLiteral("obri.htm"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(600) * 1024 * 1024)); // sparse
    }
    struct Row
    {
        const char *name;
        QString path;
        const char *reason;
    };
    const Row rows[] = {
        {"folder", m_folder.path(), "Je to složka"},
        {"FIFO", fifo, "roura (FIFO)"},
        {"/dev/zero", zero, "zařízení"},
        {"600 MB", big, "příliš velký (600 MB, nejvýše 512 MB)"},
        {"missing", m_folder.filePath(QStringLiteral("nic.htm")), "neexistuje"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        m_fake->messages.clear();
        m_fake->openAnswers.enqueue(row.path);
        frame().files().OpenDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame().documents().isEmpty());
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Soubor „%1“ nelze otevřít: ").arg(row.path)));
        EXPECT_TRUE(lastMessage().contains(QString::fromUtf8(row.reason))) << lastMessage().toStdString();
    }
}

TEST_F(FileSafetyTest, FailedSaveNamesTheFileAndKeepsTheText)
{
    const QString path = put(QStringLiteral("jen-cteni.htm"), "puvodni\n");
    frmDoc *doc = open(path);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    QTest::keyClicks(doc->rtbText()->focusProxy(), QStringLiteral("nove "));
    m_fake->messages.clear();
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Soubor „%1“ nelze uložit: Přístup odepřen (").arg(path)))
        << lastMessage().toStdString();
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("nove puvodni\r\n"));
    EXPECT_EQ(disk(path), QByteArray("puvodni\n"));
}

TEST_F(FileSafetyTest, BinaryFileWarnsAndSavingAsksWithNoAsDefault)
{
    const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 33);
    const QString path = put(QStringLiteral("obrazek.htm"), png);
    m_fake->messages.clear();
    frmDoc *doc = open(path);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("nevypadá jako text"))) << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(path));

    doc->setModified(true);
    m_fake->messageAnswers.enqueue(Answer::No);
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_EQ(m_fake->messages.last().buttons, Services::Buttons::YesNoDefaultNo);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("binární")));
    EXPECT_EQ(disk(path), png);
    EXPECT_TRUE(doc->isModified());

    // Saved anyway, unchanged: the same bytes, and the next save asks again.
    m_fake->messageAnswers.enqueue(Answer::Yes);
    EXPECT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), png);
    m_fake->messages.clear();
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("binární")));
}

// A large file shows a progress window; its Cancel, at any stage, leaves no window behind on
// opening, the old text on reloading, and the file on disk untouched on saving.
TEST_F(FileSafetyTest, CancelledLargeOpenAndSaveLoseNothing)
{
    QByteArray bytes;
    const QByteArray line("<p>Řádek dlouhého dokumentu, který se čte a ukládá po částech.</p>\r\n");
    while (bytes.size() < FileProgressWindow::kShowFrom + 1024)
        bytes += line;
    const QString path = put(QStringLiteral("velky.htm"), bytes);

    // Presses Cancel at the first turn of events where `when` holds for the progress window.
    // The answer says whether it was pressed.
    const auto cancelWhen = [this](std::function<bool(QProgressDialog *)> when) {
        auto pressed = std::make_shared<bool>(false);
        auto *poll = new QTimer(&frame());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, when, pressed] {
            auto *progress = frame().findChild<QProgressDialog *>(QStringLiteral("dlgFileProgress"));
            if (!progress || !when(progress))
                return;
            EXPECT_TRUE(progress->isVisible());
            progress->cancel();
            *pressed = true;
            poll->stop();
            poll->deleteLater();
        });
        poll->start(0);
        return pressed;
    };
    const auto anyTime = [](QProgressDialog *) { return true; };
    const auto showingText = [](QProgressDialog *progress) {
        return progress->labelText().startsWith(QStringLiteral("Zobrazování textu"));
    };
    const auto pastShare = [](int share) {
        return [share](QProgressDialog *progress) { return progress->value() >= share; };
    };

    for (const auto &when : {std::function<bool(QProgressDialog *)>(anyTime), std::function<bool(QProgressDialog *)>(showingText)}) {
        const auto pressed = cancelWhen(when);
        m_fake->messages.clear();
        EXPECT_FALSE(frame().files().openPath(path));
        EXPECT_TRUE(*pressed) << "never cancelled";
        EXPECT_TRUE(frame().documents().isEmpty());
        EXPECT_TRUE(m_fake->messages.isEmpty());
    }

    frmDoc *doc = open(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(frame().findChild<QProgressDialog *>(QStringLiteral("dlgFileProgress")), nullptr);
    doc->rtbText()->setSelStart(0);
    QTest::keyClicks(doc->rtbText()->focusProxy(), QStringLiteral("x"));
    // At the start, while the line ends are matched and the bytes made, and while writing.
    for (int share : {0, 300, 700}) {
        SCOPED_TRACE(share);
        const auto pressed = cancelWhen(pastShare(share));
        EXPECT_FALSE(frame().files().SaveDocument());
        EXPECT_TRUE(*pressed) << "never cancelled";
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(disk(path), bytes);
        EXPECT_EQ(QDir(m_folder.path()).entryList({QStringLiteral("velky*")}, QDir::Files),
                  QStringList{QStringLiteral("velky.htm")});
    }

    // Reloading a file changed elsewhere, cancelled while the new text goes in: the window
    // keeps its own text and says it differs from the file.
    const QString edited = doc->rtbText()->Text();
    QByteArray changed = bytes;
    changed.replace("Řádek", "Řádky");
    put(QStringLiteral("velky.htm"), changed);
    m_fake->messages.clear();
    m_fake->messageAnswers.enqueue(Answer::Yes);
    const auto pressed = cancelWhen(showingText);
    frame().files().checkOnDisk(doc);
    EXPECT_TRUE(*pressed) << "never cancelled";
    EXPECT_EQ(m_fake->messages.size(), 1) << "only the question, no error";
    EXPECT_EQ(doc->rtbText()->Text(), edited);
    EXPECT_TRUE(doc->isModified());

    m_fake->messageAnswers.enqueue(Answer::Yes); // over the newer file
    EXPECT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), "x" + bytes);
}

} // namespace

// Text put in by an accessibility client (a screen reader, dictation) is a change like a key:
// the window is modified and closing asks. Undoing back to the saved text is unmodified again.
TEST_F(FileSafetyTest, ModifiedMarkerFollowsEveryChangeAndTheUndoHistory)
{
    const QString path = put(QStringLiteral("diktat.htm"), "abc\ndef\n");
    frmDoc *doc = open(path);
    ASSERT_FALSE(doc->isModified());
    RichTextBox *box = doc->rtbText();
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(box->view());
    ASSERT_TRUE(reader && reader->editableTextInterface());

    reader->editableTextInterface()->insertText(4, QStringLiteral("Nadiktováno "));
    EXPECT_EQ(box->Text(), QStringLiteral("abc\r\nNadiktováno def\r\n"));
    EXPECT_TRUE(doc->isModified());
    doc->Undo();
    EXPECT_EQ(box->Text(), QStringLiteral("abc\r\ndef\r\n"));
    EXPECT_FALSE(doc->isModified()) << "undone to the saved text";
    doc->Redo();
    EXPECT_TRUE(doc->isModified());

    // A deletion by the client: the removed text is gone before anyone hears of it, so it
    // cannot be undone, but the window knows it is modified and the save keeps the line ends.
    reader->editableTextInterface()->deleteText(0, 4);
    EXPECT_EQ(box->Text(), QStringLiteral("Nadiktováno def\r\n"));
    EXPECT_TRUE(doc->isModified());
    EXPECT_FALSE(doc->history().canUndo());
    m_fake->messages.clear();
    m_fake->messageAnswers.enqueue(Answer::No);
    frame().files().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(m_fake->messages.isEmpty()) << "closed without asking";
    EXPECT_TRUE(m_fake->messages.first().text.contains(QStringLiteral("uložit")));

    // Typed, saved, typed again and undone: back at the saved point, closing asks nothing.
    doc = open(path);
    QTest::keyClicks(box = doc->rtbText(), QStringLiteral("xy"));
    ASSERT_TRUE(frame().files().SaveDocument());
    QTest::keyClicks(box, QStringLiteral("z"));
    EXPECT_TRUE(doc->isModified());
    doc->Undo();
    EXPECT_FALSE(doc->isModified());
    doc->Undo();
    EXPECT_TRUE(doc->isModified()) << "undone past the save";
    doc->Redo();
    EXPECT_FALSE(doc->isModified());
    m_fake->messages.clear();
    frame().files().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_TRUE(frame().documents().isEmpty());
}

// A hard link is the same file: it brings the open window forward, and a save reaches both
// names (written in place, with a note in the status bar).
TEST_F(FileSafetyTest, AFileIsKnownByItsDeviceAndInodeAndHardLinksStayOne)
{
    const QString path = put(QStringLiteral("jeden.htm"), "obsah\n");
    const QString link = m_folder.filePath(QStringLiteral("druhy-nazev.htm"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    frmDoc *doc = open(path);
    EXPECT_TRUE(frame().files().openPath(link));
    EXPECT_EQ(frame().ActiveForm(), doc);
    EXPECT_EQ(frame().documents().size(), 1);

    doc->rtbText()->setSelStart(0);
    QTest::keyClicks(doc->rtbText()->focusProxy(), QStringLiteral("novy "));
    EXPECT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("novy obsah\n"));
    EXPECT_EQ(disk(link), QByteArray("novy obsah\n"));
    EXPECT_TRUE(frame().statusPanels()->currentMessage().contains(QStringLiteral("pevné odkazy")))
        << frame().statusPanels()->currentMessage().toStdString();
    EXPECT_TRUE(QDir(ProgramFolder::safetyCopyFolder()).entryList(QDir::Files).isEmpty())
        << "the safety copy stays only when the write failed";
}

// Another program writes the file while the progress window reads it: the window was
// stamped before the reading, so the change is asked about at once, and Ctrl+S asks too.
TEST_F(FileSafetyTest, AChangeWhileOpeningIsAskedAboutLikeAnyOther)
{
    QByteArray bytes;
    while (bytes.size() < FileProgressWindow::kShowFrom + 1024)
        bytes += "<p>Řádek, který se právě čte.</p>\n";
    const QString path = put(QStringLiteral("cteny.htm"), bytes);
    QByteArray changed = bytes;
    changed.replace("právě", "jinak, jiným programem,"); // another size: seen however coarse the clock
    bool written = false;
    auto *poll = new QTimer(&frame());
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        auto *progress = frame().findChild<QProgressDialog *>(QStringLiteral("dlgFileProgress"));
        if (!progress || !progress->labelText().startsWith(QStringLiteral("Otevírání")))
            return;
        QFile f(path); // the same file, rewritten where it stands
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(changed);
        f.close();
        written = true;
        poll->stop();
    });
    poll->start(0);
    m_fake->messageAnswers.enqueue(Answer::No); // keep the text as read
    frmDoc *doc = open(path);
    ASSERT_TRUE(written) << "the file was read before the poll saw the window";
    ASSERT_TRUE(doc);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("změněn jiným programem"))) << lastMessage().toStdString();
    EXPECT_TRUE(doc->isModified());

    m_fake->messages.clear();
    m_fake->messageAnswers.enqueue(Answer::No);
    EXPECT_FALSE(frame().files().SaveDocument());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("mezitím změněn")));
    EXPECT_EQ(disk(path), changed);
}

// A long file with ends in blocks: typing spread over it, an Enter and a Replace All through
// the window; every line the user did not touch keeps its end on saving.
TEST_F(FileSafetyTest, SpreadEditsKeepTheEndsOfEveryUntouchedLine)
{
    constexpr int kLines = 400000;
    QByteArray bytes;
    std::vector<QByteArray> lines;
    std::vector<QByteArray> ends;
    for (int i = 0; i < kLines; ++i) {
        lines.push_back("radek " + QByteArray::number(i) + (i % 40 == 7 ? " znacka" : ""));
        ends.push_back((i / 997) % 3 == 1 ? "\n" : "\r\n");
        bytes += lines.back() + ends.back();
    }
    const QString path = put(QStringLiteral("dlouhy.htm"), bytes);
    frmDoc *doc = open(path);
    ASSERT_TRUE(doc);
    RichTextBox *box = doc->rtbText();
    QWidget *keys = box->focusProxy();
    for (int k = 0; k < 30; ++k) {
        const int line = 1500 + k * 13291;
        box->setSelStart(box->lineIndex(line));
        QTest::keyClick(keys, Qt::Key_X);
        lines[size_t(line)].prepend('x');
    }
    const int enterLine = 1100; // in an LF block
    box->setSelStart(box->lineIndex(enterLine + 1) - 2);
    QTest::keyClick(keys, Qt::Key_Return);
    lines.insert(lines.begin() + enterLine + 1, QByteArray());
    ends.insert(ends.begin() + enterLine + 1, "\r\n");
    {
        RichTextSearchTarget target(*box);
        box->setSelStart(0);
        EXPECT_EQ(DocumentSearch(target).replaceAll(QStringLiteral(" znacka"),
                                                    QStringLiteral(" ZNA\r\nCKA"), true),
                  kLines / 40);
    }
    QByteArray expected;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        expected += line.endsWith(" znacka") ? line.chopped(7) + " ZNA\r\nCKA" + ends[i] : line + ends[i];
    }
    ASSERT_TRUE(frame().files().SaveDocument());
    const QByteArray saved = disk(path);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << "first difference at byte "
                                   << std::mismatch(expected.begin(), expected.end(), saved.begin()).first - expected.begin();
}

// Undo and redo give back the very line ends their step took or made, so a line deleted by
// mistake and brought back keeps its own end.
TEST_F(FileSafetyTest, UndoGivesBackTheLineEndsItTook)
{
    const QString path = put(QStringLiteral("zpet.htm"), "a\r\nb\nc\r\nd\r\n");
    frmDoc *doc = open(path);
    RichTextBox *box = doc->rtbText();
    box->setSelStart(3); // the whole line "b" with its LF
    box->setSelLength(3);
    QTest::keyClick(box->focusProxy(), Qt::Key_Delete);
    box->setSelStart(0);
    box->setSelLength(6); // "a", "c" and their ends, pasted over by three lines of a CR file
    box->setSelText(QStringLiteral("x\ry\rz\r"));
    EXPECT_EQ(box->Text(), QStringLiteral("x\r\ny\r\nz\r\nd\r\n"));
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(box->Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    ASSERT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("a\r\nb\nc\r\nd\r\n"));
    doc->Redo();
    ASSERT_TRUE(frame().files().SaveDocument());
    EXPECT_EQ(disk(path), QByteArray("a\r\nc\r\nd\r\n"));
}
