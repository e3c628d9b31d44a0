/*
 * Tests the recovery copy format, the journal that writes it, and the store that offers copies
 * left by runs that have ended. The someEdits helper makes a random sequence of edits and applies
 * each one to a working string as it goes, so the caller ends up with the text it should expect.
 * The fileWith helper turns a start text and those edits into the bytes of a recovery file.
 * Parsing those bytes must give back the working string, and a torn or damaged tail must fall back
 * to the last good record. The fixture writes copies through RecoveryJournal at paths from
 * RecoveryStore, then checks which copies claimOrphans offers and what finish leaves behind.
 */
#include "app/recoveryfile.h"
#include "app/recoveryjournal.h"
#include "app/recoverystore.h"
#include "app/runlock.h"
#include "editor/documentorigin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text mixes CR LF pairs, accented letters, the Unicode line separator and a NUL character, so
// edits built from it can split pairs and carry characters that are awkward to encode.
const QString kOdd = QStringLiteral("a\r\nŽluťoučký kůň\r\n\u2028") + QChar(0) + QStringLiteral("z");

// One replacement as an edit record holds it: at position, remove the given number of QString
// characters (UTF-16 units), then insert inserted.
struct Edit
{
    qint64 position;
    qint64 removed;
    QString inserted;
};

// Edits of every kind, mostly near each other as typing makes them, some far away.
std::vector<Edit> someEdits(QString &text, int count, quint32 seed)
{
    // A fixed seed gives each test the same edits on every run, so a failure can be reproduced.
    QRandomGenerator random(seed);
    std::vector<Edit> edits;
    // The caret starts in the middle of the text and then drifts forward as typing would.
    qint64 caret = text.size() / 2;
    for (int i = 0; i < count; ++i) {
        // About one edit in ten jumps anywhere from 0 to size inclusive; bounded's upper limit is
        // exclusive, hence the + 1.
        if (random.bounded(10) == 0)
            caret = random.bounded(qint64(text.size()) + 1);
        // Keeps the caret within 0..size, so the edit is valid both for replace here and for the
        // parser's range check.
        caret = std::min<qint64>(caret, text.size());
        // One edit in three removes 0 to 4 characters, capped at what lies after the caret so a
        // removal never runs past the end.
        const qint64 removed = random.bounded(3) == 0 ? std::min<qint64>(random.bounded(5), text.size() - caret) : 0;
        // One edit in four inserts nothing; the others insert up to three characters from a random
        // point of kOdd, fewer when mid runs off its end. With nothing removed either, an edit can
        // change nothing, and the parser must accept that.
        const QString inserted = random.bounded(4) == 0 ? QString() : kOdd.mid(random.bounded(kOdd.size()), random.bounded(4));
        edits.push_back({caret, removed, inserted});
        // Applying each edit here is what turns the caller's string into the expected result.
        text.replace(caret, removed, inserted);
        // The caret moves past the inserted text, so most edits land next to the previous one.
        caret += inserted.size();
    }
    return edits;
}

// Builds a whole file in the order the parser reads it: header, a meta record with a caption, a
// snapshot of start with its modified flag, then the edits in order.
QByteArray fileWith(const QString &start, const std::vector<Edit> &edits, bool modified = true)
{
    QByteArray bytes = RecoveryFile::header()
                       + RecoveryFile::metaRecord({{QStringLiteral("caption"), QStringLiteral("/home/eva/stránka.htm")}})
                       + RecoveryFile::snapshotRecord(start, modified);
    for (const Edit &e : edits)
        bytes += RecoveryFile::editRecord(e.position, e.removed, e.inserted);
    return bytes;
}

TEST(RecoveryFile, ReplaysEditsOntoTheSnapshotExactly)
{
    const QString start = QStringLiteral("<html>\r\n") + kOdd.repeated(50) + QStringLiteral("\r\n</html>");
    QString expected = start;
    // Turns expected into the start text after 3000 edits made with seed 7.
    const std::vector<Edit> edits = someEdits(expected, 3000, 7);
    const auto content = RecoveryFile::parse(fileWith(start, edits));
    ASSERT_TRUE(content);
    // Every record is complete, so the tail must not be reported torn.
    EXPECT_FALSE(content->torn);
    EXPECT_TRUE(content->modified);
    EXPECT_FALSE(content->rich);
    EXPECT_EQ(content->meta.value(QStringLiteral("caption")), QStringLiteral("/home/eva/stránka.htm"));
    EXPECT_EQ(content->text, expected);
}

TEST(RecoveryFile, ASnapshotOfSeveralSlicesComesBackWhole)
{
    // Written a megabyte at a time: a character pair where a slice would end stays whole.
    const QString big = QString(QStringLiteral("a")).repeated((1 << 20) - 1) + QStringLiteral("😀ř")
                        + QString(QStringLiteral("\r\nž")).repeated(700'000);
    const auto content = RecoveryFile::parse(fileWith(big, {}));
    ASSERT_TRUE(content);
    EXPECT_FALSE(content->torn);
    EXPECT_EQ(content->text, big);
    QByteArray pieces;
    int count = 0;
    // snapshotPieces hands the snapshot record out through the callback. Joined, the pieces must
    // equal snapshotRecord byte for byte, so slicing changes no bytes.
    EXPECT_TRUE(RecoveryFile::snapshotPieces(big, true, [&](const QByteArray &piece) {
        pieces += piece;
        ++count;
        return true;
    }));
    EXPECT_EQ(pieces, RecoveryFile::snapshotRecord(big, true));
    EXPECT_GE(count, 4);
    // A callback that returns false makes snapshotPieces return false, so a failing write can stop
    // the snapshot.
    EXPECT_FALSE(RecoveryFile::snapshotPieces(big, true, [](const QByteArray &) { return false; }));
}

// The document's origin rides along in the copy; its line-end table, written when the file
// was read, follows the edits after it, as the window's own table did.
TEST(RecoveryFile, TheOriginsLineEndsFollowTheEditsAfterIt)
{
    // Breaks in the order LF, CR LF, LF, CR LF, so the origin's table has to record the form of
    // each break on its own.
    const ReadResult read = decodeDocumentBytes("a\nb\r\nc\nd\r\n");
    DocumentOrigin origin = DocumentOrigin::ofRead(read);
    // Stamps the test binary itself so that a real file stamp has to survive the round trip.
    origin.stamp = FileStamp::of(QCoreApplication::applicationFilePath());
    const std::vector<Edit> edits = {
        {0, 0, QStringLiteral("x")},             // xa|b|c|d
        {2, 0, QStringLiteral("\r\nnew")},       // Enter at the end of the first line, then text
        {12, 3, QString()},                      // the "c" line removed
        {4, 0, QStringLiteral("1\r\n2\r\n")},    // two lines pasted
    };
    // Replays each edit on the text and on a copy of the table. The breaks before the edit
    // position locate the line, the removed and inserted text decide which breaks go or come, and
    // new breaks take newForm. The last argument is true when the insert ends at the end of the
    // text or just before a CR.
    QString text = read.text;
    LineEnds expected = origin.format.lineEnds;
    const LineEnds::Form newForm = origin.format.newBreakForm();
    for (const Edit &e : edits) {
        const QString gone = text.mid(e.position, e.removed);
        text.replace(e.position, e.removed, e.inserted);
        const qsizetype after = e.position + e.inserted.size();
        expected.edit(LineEnds::countBreaks(QStringView(text).left(e.position)), gone, e.inserted, newForm,
                      after >= text.size() || text.at(after) == u'\r');
    }
    // The meta record holds the origin as it was before the edits. The check below expects the
    // parsed origin's table to have followed the edits that come after it.
    QByteArray bytes = RecoveryFile::header()
                       + RecoveryFile::metaRecord({{RecoveryFile::kOrigin, origin.toText()}})
                       + RecoveryFile::snapshotRecord(read.text, true);
    for (const Edit &e : edits)
        bytes += RecoveryFile::editRecord(e.position, e.removed, e.inserted);
    const auto content = RecoveryFile::parse(bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, text);
    const auto restored = DocumentOrigin::parse(content->meta.value(RecoveryFile::kOrigin));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->format.lineEnds.toText(), expected.toText());
    EXPECT_EQ(restored->format.encoding, origin.format.encoding);
    EXPECT_EQ(restored->stamp, origin.stamp);
    // Encoding with the restored format must give the same bytes as encoding with the table traced
    // above.
    EXPECT_EQ(*encodeDocumentText(text, restored->format), *encodeDocumentText(text, DocumentFormat{read.format.encoding, read.format.crlf, expected}));
    // Worked result: the breaks after xa, 1, 2 and new come out as LF, while those after b and d
    // keep CR LF, even though the text itself holds only CR LF breaks.
    EXPECT_EQ(*encodeDocumentText(text, restored->format), QByteArray("xa\n1\n2\nnew\nb\r\nd\r\n"));
}

TEST(RecoveryFile, ATornOrDamagedLastRecordIsDroppedAndTheRestReplayed)
{
    const QString start = QStringLiteral("abc\r\ndef");
    QString beforeLast = start;
    std::vector<Edit> edits = someEdits(beforeLast, 20, 3);
    const QByteArray good = fileWith(start, edits);
    // The last edit inserts accented text, so its record holds multi-byte content that a cut can
    // split.
    const Edit last{2, 1, QStringLiteral("poslední záznam")};
    const QByteArray lastRecord = RecoveryFile::editRecord(last.position, last.removed, last.inserted);
    const QByteArray whole = good + lastRecord;

    // A kill in the middle of the last write leaves any prefix of its record.
    for (qsizetype cut = 1; cut < lastRecord.size(); ++cut) {
        const auto content = RecoveryFile::parse(whole.left(whole.size() - cut));
        ASSERT_TRUE(content) << cut;
        // A tail that is only partly written is reported torn, and the text is the one after all
        // complete edits.
        EXPECT_TRUE(content->torn) << cut;
        EXPECT_EQ(content->text, beforeLast) << cut;
    }
    // Damaged bytes anywhere in the last record, or something that is no record after it.
    for (qsizetype at = good.size(); at < whole.size(); ++at) {
        QByteArray damaged = whole;
        damaged[at] = char(damaged[at] ^ 0x5a);
        const auto content = RecoveryFile::parse(damaged);
        ASSERT_TRUE(content) << at;
        EXPECT_EQ(content->text, beforeLast) << at;
    }
    // Five bytes followed by seven letters make twelve. The explicit length keeps the NUL bytes in
    // the array instead of ending it there.
    const auto garbage = RecoveryFile::parse(good + QByteArray("\x45\xff\xff\x00\x00garbage", 12));
    ASSERT_TRUE(garbage);
    EXPECT_TRUE(garbage->torn);
    EXPECT_EQ(garbage->text, beforeLast);

    // An edit that does not fit the text is damage too.
    const auto outside = RecoveryFile::parse(good + RecoveryFile::editRecord(beforeLast.size() + 1, 0, QStringLiteral("x")));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->text, beforeLast);

    // Empty bytes, bytes without the header, and a header with no snapshot all fail to parse.
    EXPECT_FALSE(RecoveryFile::parse(QByteArray()));
    EXPECT_FALSE(RecoveryFile::parse(QByteArray("garbage")));
    EXPECT_FALSE(RecoveryFile::parse(RecoveryFile::header()));
}

TEST(RecoveryFile, StateRecordsAndLaterValuesCount)
{
    // The snapshot is written with modified false.
    QByteArray bytes = fileWith(QStringLiteral("x"), {}, false);
    EXPECT_FALSE(RecoveryFile::parse(bytes)->modified);
    // Any edit after the snapshot makes the copy count as modified.
    bytes += RecoveryFile::editRecord(1, 0, QStringLiteral("y"));
    EXPECT_TRUE(RecoveryFile::parse(bytes)->modified);
    // A later state record resets the flag. A later meta record replaces the caption, and its key
    // unknown to the test does not stop the parse.
    bytes += RecoveryFile::stateRecord(false);
    bytes += RecoveryFile::metaRecord({{QStringLiteral("caption"), QStringLiteral("/tmp/nové.htm")},
                                       {QStringLiteral("budoucí"), QStringLiteral("hodnota")}});
    const auto content = RecoveryFile::parse(bytes);
    EXPECT_FALSE(content->modified);
    EXPECT_EQ(content->text, QStringLiteral("xy"));
    EXPECT_EQ(content->meta.value(QStringLiteral("caption")), QStringLiteral("/tmp/nové.htm"));

    // summarize reads the same state from an open device. The seek back to 0 is needed because
    // write leaves the position at the end of the file.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.lrec")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(bytes);
    file.seek(0);
    const auto summary = RecoveryFile::summarize(file);
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->modified);
    EXPECT_EQ(summary->meta.value(QStringLiteral("caption")), QStringLiteral("/tmp/nové.htm"));
}

TEST(RecoveryJournal, EditsOutgrowingTheSnapshotAreFoldedIntoANewOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run-1.lrec"));
    RecoveryJournal journal(path);
    QString text = QStringLiteral("Žluťoučký kůň\r\n").repeated(1000);
    // Writes 15000 characters (15 × 1000) as a snapshot with modified false.
    ASSERT_TRUE(journal.writeSnapshot({{QStringLiteral("caption"), QStringLiteral("Dokument 1")}}, text, false));
    // The copy must not be readable by its group or by others.
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    qint64 largest = 0;
    QRandomGenerator random(11);
    // Of 60000 edits, one in 50 lands at a random place and the rest land at positions 100 to 799,
    // capped at the text's length. Every third edit removes at most one character and the others
    // insert one, so the text grows by up to 20000 characters.
    for (int i = 0; i < 60000; ++i) {
        const qint64 at = i % 50 == 0 ? random.bounded(qint64(text.size()) + 1) : std::min<qint64>(text.size(), 100 + i % 700);
        const qint64 removed = i % 3 == 0 ? std::min<qint64>(1, text.size() - at) : 0;
        const QString inserted = i % 3 == 0 ? QString() : QStringLiteral("ě");
        text.replace(at, removed, inserted);
        ASSERT_TRUE(journal.appendEdit(at, removed, inserted));
        // The size is tracked at its peak, not only at the end, since the limit must hold while
        // the edits pile up and before they are folded into a new snapshot.
        largest = std::max(largest, QFileInfo(path).size());
    }
    const auto content = RecoveryFile::read(path);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, text);
    EXPECT_EQ(content->meta.value(QStringLiteral("caption")), QStringLiteral("Dokument 1"));
    EXPECT_TRUE(content->modified);
    // Never much more than the text in UTF-8 plus the journal's allowance.
    EXPECT_LE(largest, 2 * text.toUtf8().size() + RecoveryJournal::kMinJournal + 4096);
    // remove deletes the copy's file from disk.
    journal.remove();
    EXPECT_FALSE(QFile::exists(path));
}

class RecoveryStoreTest : public ::testing::Test
{
protected:
    // Writes one recovery copy for a run and window, with the text used as both the caption and
    // the content.
    void copy(const QString &run, int window, const QString &text, bool modified = true)
    {
        RecoveryJournal journal(m_store.copyPath(run, window));
        ASSERT_TRUE(journal.writeSnapshot({{QStringLiteral("caption"), text}}, text, modified));
    }
    // The captions are sorted so the comparisons do not depend on the order in which claimOrphans
    // lists its entries.
    QStringList captions(const RecoveryStore::Claim &claim)
    {
        QStringList out;
        for (const auto &entry : claim.entries)
            out << entry.caption;
        out.sort();
        return out;
    }

    // m_dir is declared before m_store, so it already exists when m_store is built from its path;
    // members are initialised in declaration order.
    QTemporaryDir m_dir;
    RecoveryStore m_store{m_dir.path()};
};

TEST_F(RecoveryStoreTest, RunsAreNamedAtRandomNeverByProcess)
{
    const QString a = RecoveryStore::newRunId();
    const QString b = RecoveryStore::newRunId();
    EXPECT_NE(a, b);
    // A new id is 32 characters long, and two calls in a row must differ.
    EXPECT_EQ(a.size(), 32);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_FALSE(QFileInfo(m_store.copyPath(a, 1)).fileName().startsWith(pid + u'-'));
    EXPECT_NE(m_store.copyPath(a, 1), m_store.copyPath(b, 1));
}

TEST_F(RecoveryStoreTest, OnlyCopiesWhoseRunHoldsNoLockAreOffered)
{
    // A live run: its lock held (by this process, as another program would hold it).
    std::unique_ptr<RunLock> live = RunLock::take(m_store.lockPath(QStringLiteral("live")));
    ASSERT_TRUE(live);
    copy(QStringLiteral("live"), 1, QStringLiteral("živý"));
    // An ended run whose lock file is still there, and one whose lock file is gone.
    RunLock::take(m_store.lockPath(QStringLiteral("ended")));
    copy(QStringLiteral("ended"), 1, QStringLiteral("první"));
    copy(QStringLiteral("ended"), 2, QStringLiteral("druhý"));
    // No lock is taken for this run at all.
    copy(QStringLiteral("nolock"), 1, QStringLiteral("bez zámku"));
    // Saved text and damaged files are never offered; saved copies go.
    copy(QStringLiteral("ended"), 3, QStringLiteral("uloženo"), false);
    // A file that does not parse as a copy.
    QFile bad(m_store.copyPath(QStringLiteral("ended"), 4));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("garbage");
    bad.close();

    RecoveryStore::Claim claim = m_store.claimOrphans();
    EXPECT_EQ(captions(claim), (QStringList{QStringLiteral("bez zámku"), QStringLiteral("druhý"),
                                            QStringLiteral("první")}));
    // Claiming deletes the saved copy but leaves the damaged file in place.
    EXPECT_FALSE(QFile::exists(m_store.copyPath(QStringLiteral("ended"), 3)));
    EXPECT_TRUE(QFile::exists(m_store.copyPath(QStringLiteral("ended"), 4)));

    // While claimed, a second start finds nothing to offer.
    EXPECT_TRUE(m_store.claimOrphans().entries.isEmpty());

    // Each offered copy is deleted before finish. Finish then removes the lock file of nolock,
    // which has nothing left, and keeps the lock of ended, whose damaged file remains.
    for (const auto &entry : claim.entries)
        QFile::remove(entry.path);
    m_store.finish(claim);
    EXPECT_FALSE(QFile::exists(m_store.lockPath(QStringLiteral("nolock"))));
    EXPECT_TRUE(QFile::exists(m_store.lockPath(QStringLiteral("ended")))); // its damaged file is left

    // The live run ends: its copy is offered.
    live.reset();
    RecoveryStore::Claim later = m_store.claimOrphans();
    EXPECT_EQ(captions(later), QStringList{QStringLiteral("živý")});
}

} // namespace
