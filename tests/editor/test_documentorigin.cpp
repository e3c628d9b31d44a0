// The record of where a document came from: kept as text in the recovery copy, and the
// questions a save asks from it.
#include "editor/documentorigin.h"

#include <gtest/gtest.h>

namespace {

// Builds a stamp of an existing file in which only size, time and inode vary between callers, so
// two stamps that differ only in inode model a file replaced by another of the same size and time.
FileStamp stamp(qint64 size, qint64 time, quint64 inode = 7)
{
    FileStamp s;
    s.exists = true;
    s.size = size;
    s.modifiedNs = time;
    s.device = 2049;
    s.inode = inode;
    return s;
}

using Q = SaveQuestion;

} // namespace

// Each row gives an origin, a save plan and the exact list that questionsBeforeSave must return,
// order included. As the rows use them, the plan's first flag means saving over the origin's own
// file, the second means saving as RTF, and the stamp is what is on disk now.
TEST(DocumentOrigin, QuestionsBeforeASave)
{
    DocumentOrigin plainFile;
    plainFile.stamp = stamp(10, 1000);
    plainFile.format = decodeDocumentBytes("a\r\n").format;
    DocumentOrigin rtfFile = plainFile;
    rtfFile.format = DocumentFormat{};
    rtfFile.rtf = true;
    DocumentOrigin rtfWithUnshown = rtfFile;
    rtfWithUnshown.unshownRtf = true;
    DocumentOrigin binaryFile = plainFile;
    binaryFile.binary = true;
    // A default origin has no stamp and no RTF or binary flag, so none of its rows may ask
    // anything.
    const DocumentOrigin newDocument;
    DocumentOrigin restoredNew; // a recovered document that was never saved
    // This differs from a new document only in its encoding, and the row shows that the encoding
    // alone raises no question.
    restoredNew.format.encoding = TextEncoding::Windows1250;

    const FileStamp same = plainFile.stamp;
    const FileStamp changed = stamp(12, 2000);
    // This has the same size and time as plainFile's stamp, but inode 8 instead of 7.
    const FileStamp replaced = stamp(10, 1000, 8);
    // A default stamp has exists false, as the round trip below checks, so it stands for a file
    // that is gone from disk.
    const FileStamp none;
    // The expected lists fix the order: ChangedOnDisk comes first, before RtfToPlain or NotText. A
    // plan whose first flag is false never asks ChangedOnDisk, even when its stamp differs.
    const struct
    {
        const char *name;
        DocumentOrigin origin;
        SavePlan plan;
        QList<SaveQuestion> asked;
    } rows[] = {
        {"unchanged file", plainFile, {true, false, same}, {}},
        {"changed on disk", plainFile, {true, false, changed}, {Q::ChangedOnDisk}},
        {"replaced on disk by a file of the same size and time", plainFile, {true, false, replaced}, {Q::ChangedOnDisk}},
        {"removed from disk: the save makes it again", plainFile, {true, false, none}, {}},
        {"another file chosen: its own overwrite question", plainFile, {false, false, changed}, {}},
        {"plain saved as RTF", plainFile, {false, true, none}, {Q::PlainToRtf}},
        {"RTF saved as plain", rtfFile, {false, false, none}, {Q::RtfToPlain}},
        {"RTF saved as RTF", rtfFile, {true, true, same}, {}},
        {"RTF with unshown parts", rtfWithUnshown, {true, true, same}, {Q::UnshownLost}},
        {"RTF with unshown parts, changed, to plain", rtfWithUnshown, {true, false, changed},
         {Q::ChangedOnDisk, Q::RtfToPlain}},
        {"binary", binaryFile, {true, false, changed}, {Q::ChangedOnDisk, Q::NotText}},
        {"new document", newDocument, {false, true, none}, {}},
        {"new document over an existing file", newDocument, {false, false, changed}, {}},
        {"restored never-saved document", restoredNew, {false, false, none}, {}},
    };
    // SCOPED_TRACE labels any failed expectation with the row's name.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(questionsBeforeSave(row.origin, row.plan), row.asked);
    }
}

TEST(DocumentOrigin, TextFormComesBackAsItWas)
{
    // The bytes mix CRLF and LF line ends, and decoding is expected to choose Windows-1250, as
    // asserted next.
    DocumentOrigin origin = DocumentOrigin::ofRead(decodeDocumentBytes("P\xF8\xEDli\x9A\r\na\nb\r\n\r\n"));
    ASSERT_EQ(origin.format.encoding, TextEncoding::Windows1250);
    // Nanosecond times this large check that the text form keeps full 64-bit values for both the
    // stamp and the dismissed stamp.
    origin.stamp = stamp(123, 1702468800123456789);
    origin.binary = true;
    origin.dismissed = stamp(124, 1702468800999999999);
    const auto back = DocumentOrigin::parse(origin.toText());
    ASSERT_TRUE(back);
    // Equal text forms cover every field at once, and the checks that follow pin the fields that
    // matter one by one.
    EXPECT_EQ(back->toText(), origin.toText());
    EXPECT_EQ(back->format.encoding, TextEncoding::Windows1250);
    EXPECT_EQ(back->stamp, origin.stamp);
    EXPECT_EQ(back->dismissed, origin.dismissed);
    EXPECT_TRUE(back->binary);
    EXPECT_FALSE(back->rtf);
    // The input's line ends run CRLF, LF, CRLF, CRLF, and the expected text follows those runs as
    // 1, 1 and 2.
    EXPECT_EQ(back->format.lineEnds.toText(), QStringLiteral("=1c1l2c"));
    const QString text = QStringLiteral("Příliš\r\na\r\nb\r\n\r\n");
    // Encoding the same text with the parsed format and the original must give equal bytes, so
    // encoding and line-end runs are really rebuilt.
    EXPECT_EQ(*encodeDocumentText(text, back->format), *encodeDocumentText(text, origin.format));

    // A default origin must also survive the round trip, with empty line ends and no stamp.
    DocumentOrigin fresh;
    const auto freshBack = DocumentOrigin::parse(fresh.toText());
    ASSERT_TRUE(freshBack);
    EXPECT_TRUE(freshBack->format.lineEnds.isEmpty());
    EXPECT_FALSE(freshBack->stamp.exists);

    // Each malformed text must make parse return an empty result.
    for (const char *bad : {"", "nonsense", "encoding=Klingon", "encoding=UTF-8;breaks=3x", "encoding=UTF-8;breaks=1c"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DocumentOrigin::parse(QString::fromLatin1(bad)));
    }
}
