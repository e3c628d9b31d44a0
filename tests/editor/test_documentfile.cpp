/*
 * These tests check how document files are read and written. readDocumentFile turns bytes into
 * text, where every break is CR LF, plus a DocumentFormat holding the encoding, the main break
 * form and a table of each break's original form. writeDocumentFile uses that format to write the
 * text back so that untouched breaks keep their form on disk. The tests also cover how
 * LineEnds::edit keeps that table up to date edit by edit and how encodeDocumentText turns it back
 * into bytes. Further tests cover binary detection, raw RTF, error texts that leave old files
 * untouched, permissions and symlinks, the kB size text, and progress callbacks that can cancel.
 * Every file lives in the fixture's own QTemporaryDir.
 */
#include "editor/documentfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Enc = DocumentFormat::Encoding;

class DocumentFileTest : public ::testing::Test
{
protected:
    // Joins the name onto the temporary folder, so every test writes only inside it.
    QString file(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // The ASSERT returns only from put, not from the test. The file is flushed and closed when f
    // goes out of scope, before the next read.
    static void put(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray disk(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened yields "<missing>" instead of an empty array, so it never
        // matches an expected empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

// One file's bytes on disk, the text a read must produce, and the encoding and main break form it
// must detect.
struct RoundTrip
{
    const char *name;
    QByteArray bytes;
    QString text;
    DocumentFormat format;
};

} // namespace

TEST_F(DocumentFileTest, ReadsAndWritesBackTheSameBytes)
{
    // crlf is the main break form, and the tie cases show that equal counts go to the form seen
    // first. Lone CR and LF CR are read as CR LF breaks, but crlf stays false in those cases; for
    // example, "a\rb\r\r\nc" has two lone CRs and one CR LF. Bytes that are not valid UTF-8 and
    // have no BOM are read as Windows-1250.
    const RoundTrip cases[] = {
        {"UTF-8 LF", "<p>\xC4\x8D</p>\n<br>\n", QStringLiteral("<p>č</p>\r\n<br>\r\n"), {Enc::Utf8, false}},
        {"UTF-8 CR LF", "a\r\n\xE2\x82\xAC\r\n", QStringLiteral("a\r\n€\r\n"), {Enc::Utf8, true}},
        {"UTF-8 BOM LF", "\xEF\xBB\xBF\xC5\xA1\nx", QStringLiteral("š\r\nx"), {Enc::Utf8Bom, false}},
        {"UTF-8 BOM CR LF", "\xEF\xBB\xBFx\r\ny", QStringLiteral("x\r\ny"), {Enc::Utf8Bom, true}},
        {"second BOM stays in the text", "\xEF\xBB\xBF\xEF\xBB\xBFx", QString(QChar(0xFEFF)) + QLatin1Char('x'), {Enc::Utf8Bom, false}},
        {"Windows-1250 CR LF", "P\xF8\xEDli\x9A\r\n\xE8\r\n", QStringLiteral("Příliš\r\nč\r\n"), {Enc::Windows1250, true}},
        {"Windows-1250 LF", "\x8A\x8E\n", QStringLiteral("ŠŽ\r\n"), {Enc::Windows1250, false}},
        {"empty file is a new document", "", QString(), {Enc::Utf8, false}},
        {"one line without a break", "abc", QStringLiteral("abc"), {Enc::Utf8, false}},
        // Every break is written back in its own form; the main form is what a new break gets.
        {"majority CR LF", "a\r\nb\nc\r\nd", QStringLiteral("a\r\nb\r\nc\r\nd"), {Enc::Utf8, true}},
        {"majority LF", "a\nb\r\nc\nd", QStringLiteral("a\r\nb\r\nc\r\nd"), {Enc::Utf8, false}},
        {"mixed, LF last", "a\r\nb\r\nc\nd\r\n", QStringLiteral("a\r\nb\r\nc\r\nd\r\n"), {Enc::Utf8, true}},
        {"tie goes to the first break (LF)", "a\nb\r\nc", QStringLiteral("a\r\nb\r\nc"), {Enc::Utf8, false}},
        {"tie goes to the first break (CR LF)", "a\r\nb\nc", QStringLiteral("a\r\nb\r\nc"), {Enc::Utf8, true}},
        {"lone CR", "a\rb\rc\r", QStringLiteral("a\r\nb\r\nc\r\n"), {Enc::Utf8, false}},
        {"lone CR among CR LF", "a\rb\r\r\nc", QStringLiteral("a\r\nb\r\n\r\nc"), {Enc::Utf8, false}},
        {"CR CR LF", "a\r\r\nb\r\r\n", QStringLiteral("a\r\n\r\nb\r\n\r\n"), {Enc::Utf8, false}},
        {"LF CR is two breaks", "a\n\rb", QStringLiteral("a\r\n\r\nb"), {Enc::Utf8, false}},
        {"paragraph separator and frame marks", "a\xE2\x80\xA9" "b\xEF\xB7\x90" "c\xEF\xB7\x91" "d\n",
         QStringLiteral("a\r\nb\r\nc\r\nd\r\n"), {Enc::Utf8, false}},
        {"line separator is a character", "a\xE2\x80\xA8" "b", QStringLiteral("a\u2028b"), {Enc::Utf8, false}},
        {"Windows-1250 undefined bytes and NUL", QByteArray("P\xF8\xEDli\x9A \x81\x83\x88\x90\x98 a") + QByteArray(1, '\0') + "b\r\n",
         QStringLiteral("Příliš \u0081\u0083\u0088\u0090\u0098 a") + QChar(0) + QStringLiteral("b\r\n"), {Enc::Windows1250, true}},
        {"Windows-1250 with CR in the middle of a line", "\xE8\r\xE8\r\n", QStringLiteral("č\r\nč\r\n"), {Enc::Windows1250, false}},
        {"UTF-16 LE", QByteArray("\xFF\xFE" "a\0\r\0\n\0\x0D\x01\r\0" "b\0", 14), QStringLiteral("a\r\nč\r\nb"), {Enc::Utf16Le, true}},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0\n\x01\x0D\0\n\xD8\x3D\xDE\x00", 14), QStringLiteral("a\r\nč\r\n\U0001F600"), {Enc::Utf16Be, false}},
        {"UTF-16 lone surrogate", QByteArray("\xFF\xFE\x00\xD8" "a\0", 6), QString(QChar(0xD800)) + QLatin1Char('a'), {Enc::Utf16Le, false}},
        {"cut UTF-8 sequence", "abc\xC4", QStringLiteral("abcÄ"), {Enc::Windows1250, false}},
        {"bad continuation", "\xC3\x28", QStringLiteral("Ă("), {Enc::Windows1250, false}},
        {"overlong form", "\xC0\xAF", QStringLiteral("ŔŻ"), {Enc::Windows1250, false}},
        {"encoded surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0€"), {Enc::Windows1250, false}},
        {"BOM with invalid UTF-8 keeps the byte", "\xEF\xBB\xBF\xE8", QString(QChar(0xDCE8)), {Enc::Utf8Bom, false}},
    };
    // Every case reuses doc.htm, which put overwrites.
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("doc.htm");
        put(path, c.bytes);
        const ReadResult read = readDocumentFile(path);
        ASSERT_TRUE(read.ok);
        EXPECT_FALSE(read.isRtf);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.format.encoding, c.format.encoding);
        EXPECT_EQ(read.format.crlf, c.format.crlf);

        // Writing the unchanged text with the format read must reproduce the exact bytes. This is
        // only possible because the format records every break's own form and not just the main
        // one.
        const WriteResult written = writeDocumentFile(path, read.text, read.format);
        ASSERT_TRUE(written.ok) << written.error.toStdString();
        EXPECT_FALSE(written.fellBackToUtf8);
        // written reports the format actually used, which matches the read format whenever there
        // is no UTF-8 fallback.
        EXPECT_EQ(written.written, read.format);
        EXPECT_EQ(disk(path), c.bytes);
    }
}

TEST_F(DocumentFileTest, BreaksTheUserLeftAloneKeepTheirForm)
{
    // from and removed index the text as read, where each break is two characters.
    struct Edit
    {
        const char *name;
        QByteArray bytes;
        qsizetype from; // in the program's CR LF text
        qsizetype removed;
        QString inserted;
        QByteArray saved;
    };
    // Take "letter in mixed breaks": the text read is "a\r\nb\r\nc\r\nd\r\n", index 7 lies right
    // after "c", and the x goes in before c's LF, which stays LF. In "a typed break takes the main
    // form", the break typed at c's line end follows c's own LF and takes the main form, a lone
    // CR.
    const Edit cases[] = {
        {"letter in a lone-CR file", "a\rb\rc\r", 0, 0, QStringLiteral("x"), "xa\rb\rc\r"},
        {"letter in mixed breaks", "a\r\nb\r\nc\nd\r\n", 7, 0, QStringLiteral("x"), "a\r\nb\r\ncx\nd\r\n"},
        {"letter after CR CR LF", "a\r\r\nb\r\r\n", 10, 0, QStringLiteral("x"), "a\r\r\nb\r\r\nx"},
        {"a typed break takes the main form", "a\rb\rc\n", 7, 0, QStringLiteral("\r\n"), "a\rb\rc\n\r"},
        {"a typed break in CR LF majority", "a\r\nb\nc\r\nd", 0, 0, QStringLiteral("\r\n"), "\r\na\r\nb\nc\r\nd"},
        {"two lines joined keep the later break", "a\rb\nc\n", 1, 2, QString(), "ab\nc\n"},
        {"line removed and another changed",
         "1\r2\n3\r\n4\r5\n6\r\n7\r", 6, 3, QString(), "1\r2\n4\r5\n6\r\n7\r"},
        {"pasted lines in the middle", "a\rb\nc\r\nd", 3, 0, QStringLiteral("x\r\ny\r\n"), "a\rx\ry\rb\nc\r\nd"},
        {"paragraph separator kept beside an edit", "a\xE2\x80\xA9" "b\n", 3, 0, QStringLiteral("x"), "a\xE2\x80\xA9" "xb\n"},
        {"everything replaced", "a\rb\rc\r\n", 0, 9, QStringLiteral("x\r\ny"), "x\ry"},
    };
    for (const Edit &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("edit.htm");
        put(path, c.bytes);
        const ReadResult read = readDocumentFile(path);
        ASSERT_TRUE(read.ok);
        // The edit is made on a copy, and only the changed text and the old format reach
        // writeDocumentFile. The write therefore has to match the new lines against the old table
        // by itself.
        const QString text = QString(read.text).replace(c.from, c.removed, c.inserted);
        const WriteResult written = writeDocumentFile(path, text, read.format);
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(disk(path), c.saved);
    }
}

namespace {

// A document's text with its line-end table kept edit by edit, as the document window keeps it.
struct TrackedText
{
    QString text;
    DocumentFormat format;

    // Keeps the text and its line-end table in step. The break index of the edit is the number of
    // breaks before from, and the table also gets the removed and inserted text, the main form for
    // new breaks, and whether the insertion ends at a line end. In the first row, "\r\n" goes in
    // at index 4 of "a\r\nb\r\nc\r\nd\r\n". One break lies before that point and a CR follows the
    // insertion, so atLineEnd is true.
    void replace(qsizetype from, qsizetype removed, const QString &inserted)
    {
        // The removed text has to be taken before replace overwrites it.
        const QString gone = text.mid(from, removed);
        text.replace(from, removed, inserted);
        const qsizetype after = from + inserted.size();
        // Measured on the new text: the insertion ends at a line end when the end of text, a CR or
        // an LF follows it.
        const bool atLineEnd = after >= text.size() || text.at(after) == u'\r' || text.at(after) == u'\n';
        // Counting on the text after the replace is correct, because nothing before from has
        // changed.
        format.lineEnds.edit(LineEnds::countBreaks(QStringView(text).left(from)), gone, inserted,
                             format.newBreakForm(), atLineEnd);
    }
    QByteArray saved() const
    {
        // encodeDocumentText's result is dereferenced directly, so these rows expect encoding to
        // produce bytes.
        return *encodeDocumentText(text, format);
    }
};

} // namespace

TEST_F(DocumentFileTest, EditedBreakTableKeepsEveryUntouchedEnd)
{
    struct Edit
    {
        qsizetype from;
        qsizetype removed;
        const char *inserted;
    };
    // Each row applies its edits in order through TrackedText, then compares the encoded bytes.
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::vector<Edit> edits;
        QByteArray saved;
    } rows[] = {
        {"Enter at the end of an LF line keeps its LF", "a\r\nb\nc\r\nd\r\n", {{4, 0, "\r\n"}},
         "a\r\nb\n\r\nc\r\nd\r\n"},
        {"Enter at the start of a line", "a\nb\r\nc\r\n", {{3, 0, "\r\n"}}, "a\n\r\nb\r\nc\r\n"},
        {"a whole line removed", "a\r\nb\nc\r\n", {{3, 0, ""}, {3, 3, ""}}, "a\r\nc\r\n"},
        {"a line removed with the break before it", "a\r\nb\nc\r\n", {{1, 3, ""}}, "a\r\nc\r\n"},
        {"two lines joined keep the later break", "a\rb\nc\n", {{1, 2, ""}}, "ab\nc\n"},
        {"pasted lines take the main form", "a\rb\rc\n", {{3, 0, "x\r\ny\r\n"}}, "a\rx\ry\rb\rc\n"},
        {"lines replaced one for one keep their ends", "a\nb\r\nc\n", {{0, 7, "A\r\nB\r\nC"}}, "A\nB\r\nC\n"},
        {"a rewrite of the whole text keeps the ends of equal lines", "1\n2\r\n3\n4\n",
         {{0, 12, "1\r\n2\r\nnew\r\n3\r\n4\r\n"}}, "1\n2\r\nnew\r\n3\n4\n"},
        {"typing far apart, then deleting the typed break again", "a\nb\r\nc\nd\r\n",
         {{0, 0, "x"}, {10, 0, "y"}, {5, 0, "\r\n"}, {5, 2, ""}}, "xa\nb\r\nc\nyd\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Decodes bytes already in memory, so no file is involved.
        const ReadResult read = decodeDocumentBytes(row.bytes);
        TrackedText doc{read.text, read.format};
        for (const Edit &e : row.edits)
            doc.replace(e.from, e.removed, QString::fromLatin1(e.inserted));
        EXPECT_EQ(doc.saved(), row.saved);
    }
}

// Many edits spread over a long file with ends in blocks: the old line matching gave up past a
// budget and turned the ends of untouched lines into the main form. The lines are edited in a
// list (the text of 400,000 lines would cost a copy per edit); the table hears of each edit
// as the window tells it.
TEST_F(DocumentFileTest, SpreadEditsAndAReplaceAllKeepTheEndsOfUntouchedLines)
{
    // 400,000 lines, with ten thousand of them marked.
    constexpr int kLines = 400000;
    QByteArray bytes;
    std::vector<QString> lines;
    std::vector<QByteArray> ends;
    for (int i = 0; i < kLines; ++i) {
        // Every 40th line ends with " mark", which the Replace All below looks for.
        lines.push_back(QStringLiteral("line %1%2").arg(i).arg(i % 40 == 0 ? QStringLiteral(" mark") : QString()));
        // The ends come in blocks of 1000 lines. Blocks 1 and 3 of every five use LF and the other
        // three use CR LF, so CR LF is the main form.
        ends.push_back((i / 1000) % 5 == 1 || (i / 1000) % 5 == 3 ? "\n" : "\r\n");
        bytes += lines.back().toLatin1() + ends.back();
    }
    DocumentFormat format = decodeDocumentBytes(bytes).format;
    const LineEnds::Form newForm = format.newBreakForm();
    ASSERT_EQ(newForm, LineEnds::Form::CrLf);
    // 30 letters typed at the start of lines spread over the file.
    for (int k = 0; k < 30; ++k) {
        const int line = 1003 + k * 13301;
        lines[size_t(line)].prepend(u'x');
        format.lineEnds.edit(line, QString(), QStringLiteral("x"), newForm, false);
    }
    // One Enter at the end of a line of an LF block.
    const int enterLine = 3500;
    format.lineEnds.edit(enterLine, QString(), QStringLiteral("\r\n"), newForm, true);
    lines.insert(lines.begin() + enterLine + 1, QString());
    ends.insert(ends.begin() + enterLine + 1, "\r\n");
    // Replace All on 10,000 lines, each replacement adding a line, from the top as it runs.
    int added = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith(QStringLiteral(" mark")))
            continue;
        format.lineEnds.edit(qsizetype(i) + added, QStringLiteral(" mark"), QStringLiteral(" MA\r\nRK"), newForm, true);
        ++added;
    }
    // 400,000 / 40 gives 10,000 replacements.
    ASSERT_EQ(added, kLines / 40);
    QString text;
    QByteArray expected;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const bool marked = line.endsWith(QStringLiteral(" mark"));
        // The text holds CR LF for every break, as the window keeps it.
        text += (marked ? line.chopped(5) + QStringLiteral(" MA\r\nRK") : line) + QStringLiteral("\r\n");
        // The new break takes the main form; the line's own end stays behind the new line.
        expected += (marked ? line.chopped(5).toLatin1() + " MA\r\nRK" : line.toLatin1()) + ends[i];
    }
    const QByteArray saved = *encodeDocumentText(text, format);
    // The sizes are checked first so that std::mismatch never reads past the end of saved.
    ASSERT_EQ(saved.size(), expected.size());
    // A plain == avoids printing megabytes on failure; the message gives only the offset of the
    // first differing byte.
    EXPECT_TRUE(saved == expected) << "first difference at byte "
                                   << std::mismatch(expected.begin(), expected.end(), saved.begin()).first - expected.begin();
}

TEST_F(DocumentFileTest, LaterSavesStillKeepTheBreaks)
{
    const QString path = file("twice.htm");
    // A mix of lone CR, LF and CR LF breaks.
    put(path, "a\rb\nc\r\nd\re\n");
    const ReadResult read = readDocumentFile(path);
    QString text = read.text;
    text.insert(0, QLatin1Char('x'));
    const WriteResult first = writeDocumentFile(path, text, read.format);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(disk(path), QByteArray("xa\rb\nc\r\nd\re\n"));
    text.remove(text.indexOf(QLatin1Char('c')), 3); // "c" and its break: c and d joined
    text.append(QLatin1Char('z'));
    // The second save is given first.written, the format returned by the first save, so its table
    // describes the file as it was then saved. After c's line is removed, d keeps its lone CR and
    // e keeps its LF.
    ASSERT_TRUE(writeDocumentFile(path, text, first.written).ok);
    EXPECT_EQ(disk(path), QByteArray("xa\rb\nd\re\nz"));
}

TEST_F(DocumentFileTest, LargeRewriteFallsBackToTheMainForm)
{
    // Far more changed lines than the line matcher follows: still every byte of text, and
    // the untouched head and tail keep their forms.
    QByteArray bytes;
    QString rewritten;
    // 5000 lines, every third ending in a lone CR and the rest in LF. The rewrite changes every
    // line except the first and last, and it doubles the breaks after even lines.
    for (int i = 0; i < 5000; ++i) {
        bytes += QByteArray::number(i) + (i % 3 == 0 ? "\r" : "\n");
        rewritten += (i == 0 || i == 4999 ? QString::number(i) : QStringLiteral("y%1").arg(i % 7))
                     + (i % 2 == 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n"));
    }
    const QString path = file("big.htm");
    put(path, bytes);
    const ReadResult read = readDocumentFile(path);
    ASSERT_TRUE(writeDocumentFile(path, rewritten, read.format).ok);
    const QByteArray saved = disk(path);
    // The unchanged first line keeps its lone CR.
    EXPECT_TRUE(saved.startsWith("0\r")) << saved.left(10).toStdString();
    // Each CR becomes LF, so a CR LF in the saved bytes would count as two breaks. This comparison
    // therefore checks the content and the number of breaks, and it also requires every saved
    // break to be a lone CR or an LF.
    EXPECT_EQ(QString::fromUtf8(saved).replace(QLatin1Char('\r'), QLatin1Char('\n')),
              QString(rewritten).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(DocumentFileTest, ControlBytesThroughoutMarkAFileAsBinary)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool binary;
    };
    // The length is given explicitly because the bytes contain NULs.
    const QByteArray png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61", 33);
    // A single NUL, tabs, form feeds or an escape do not make a file binary, and valid UTF-8 made
    // only of NULs is not binary either.
    const Case cases[] = {
        {"picture", png, true},
        {"Windows-1250 text with a NUL and undefined bytes",
         QByteArray("Dobr\xFD den, \x81\x83\x88\x90\x98 a jeden nulov\xFD bajt: ") + QByteArray(1, '\0') + "\r\n", false},
        {"Windows-1250 text with tabs and form feeds", "\t\xE8\f\x1B[0m\r\n", false},
        {"valid UTF-8 full of NULs is UTF-8", QByteArray(64, '\0'), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("bin.htm");
        put(path, c.bytes);
        const ReadResult read = readDocumentFile(path);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.binary, c.binary);
        // Unchanged text still writes back every byte.
        ASSERT_TRUE(writeDocumentFile(path, read.text, read.format).ok);
        EXPECT_EQ(disk(path), c.bytes);
    }
}

TEST_F(DocumentFileTest, NewDocumentUsesTheFormatsLineEndsForAnyInputBreak)
{
    const QString path = file("new.htm");
    const QString text = QStringLiteral("a\r\nb\nc\rd");
    // The default DocumentFormat writes every break, whether CR LF, LF or lone CR, as LF; the next
    // format, with crlf true, writes them all as CR LF.
    ASSERT_TRUE(writeDocumentFile(path, text, DocumentFormat()).ok);
    EXPECT_EQ(disk(path), QByteArray("a\nb\nc\nd"));
    ASSERT_TRUE(writeDocumentFile(path, text, {Enc::Windows1250, true}).ok);
    EXPECT_EQ(disk(path), QByteArray("a\r\nb\r\nc\r\nd"));
}

TEST_F(DocumentFileTest, CharacterOutsideCp1250IsSavedAsUtf8)
{
    const QString path = file("page.htm");
    put(path, "\xE8\r\n");
    const ReadResult read = readDocumentFile(path);
    ASSERT_EQ(read.format.encoding, Enc::Windows1250);

    // Adds characters outside Windows-1250 to a file read as Windows-1250.
    const QString text = read.text + QStringLiteral("€ Иван ✓");
    const WriteResult written = writeDocumentFile(path, text, read.format);
    ASSERT_TRUE(written.ok);
    // The save switches to UTF-8 with a BOM, keeps the CR LF form, and reports the format it used.
    EXPECT_TRUE(written.fellBackToUtf8);
    EXPECT_EQ(written.written.encoding, Enc::Utf8Bom);
    EXPECT_TRUE(written.written.crlf);
    EXPECT_EQ(disk(path), "\xEF\xBB\xBF" + QStringLiteral("č\r\n€ Иван ✓").toUtf8());

    // Reading the saved file back gives the same text and exactly the format the write reported.
    const ReadResult again = readDocumentFile(path);
    EXPECT_EQ(again.text, text);
    EXPECT_EQ(again.format, written.written);

    // '€' exists in Windows-1250: no fallback.
    const WriteResult euro = writeDocumentFile(path, QStringLiteral("€"), {Enc::Windows1250, false});
    EXPECT_FALSE(euro.fellBackToUtf8);
    EXPECT_EQ(disk(path), QByteArray("\x80"));
}

TEST_F(DocumentFileTest, RtfContentIsHandedBackRaw)
{
    // A file starting with "{\rtf" is handed back as raw bytes in rtf, with empty text.
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg1250 \\'e8}\r\n");
    const QString path = file("doc.txt");
    put(path, rtf);
    const ReadResult read = readDocumentFile(path);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.isRtf);
    EXPECT_EQ(read.rtf, rtf);
    EXPECT_TRUE(read.text.isEmpty());

    // A leading space, uppercase letters, a character before the brace or a cut-off prefix each
    // stop a file from counting as RTF.
    for (const char *notRtf : {" {\\rtf1}", "{\\RTF1}", "x{\\rtf1}", "{\\rt"}) {
        SCOPED_TRACE(notRtf);
        put(path, notRtf);
        EXPECT_FALSE(readDocumentFile(path).isRtf);
    }

    const QString rtfPath = file("out.Rtf");
    // writeDocumentBytes writes the bytes unchanged.
    ASSERT_TRUE(writeDocumentBytes(rtfPath, rtf).ok);
    EXPECT_EQ(disk(rtfPath), rtf);
}

TEST(DocumentFile, RtfPath)
{
    // The path must end in "rtf" in any case, with no dot needed, so "/a/bRTF" counts while "tf"
    // is too short.
    EXPECT_TRUE(isRtfPath(QStringLiteral("/a/b.rtf")));
    EXPECT_TRUE(isRtfPath(QStringLiteral("/a/b.Rtf")));
    EXPECT_TRUE(isRtfPath(QStringLiteral("/a/bRTF")));
    EXPECT_FALSE(isRtfPath(QStringLiteral("/a/b.rtf.htm")));
    EXPECT_FALSE(isRtfPath(QStringLiteral("/a/b.txt")));
    EXPECT_FALSE(isRtfPath(QStringLiteral("tf")));
}

TEST_F(DocumentFileTest, FailuresGiveTheOsTextAndKeepTheOldFile)
{
    // Reading a missing file, or a folder, fails, and the missing file gives a non-empty error
    // text.
    const QString missing = file("nothing.htm");
    const ReadResult noFile = readDocumentFile(missing);
    EXPECT_FALSE(noFile.ok);
    EXPECT_FALSE(noFile.error.isEmpty());
    EXPECT_FALSE(readDocumentFile(m_dir.path()).ok);

    const QString blocker = file("plain.txt");
    put(blocker, "old");
    struct Case
    {
        const char *name;
        QString path;
    };
    // Each target cannot be written, and both the text save and the raw byte save must fail there
    // with a message.
    const Case cases[] = {
        {"parent is a regular file", blocker + QStringLiteral("/doc.htm")},
        {"folder does not exist", file("no/such/doc.htm")},
        {"target is a folder", m_dir.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WriteResult text = writeDocumentFile(c.path, QStringLiteral("x"), DocumentFormat());
        EXPECT_FALSE(text.ok);
        EXPECT_FALSE(text.error.isEmpty());
        const WriteResult bytes = writeDocumentBytes(c.path, "{\\rtf1}");
        EXPECT_FALSE(bytes.ok);
        EXPECT_FALSE(bytes.error.isEmpty());
    }
    // None of the failed writes touched the file that blocked them.
    EXPECT_EQ(disk(blocker), QByteArray("old"));

    // Read-only by its owner's write bit, which holds even for root.
    ASSERT_TRUE(QFile::setPermissions(blocker, QFile::ReadOwner | QFile::ReadGroup));
    // The save fails, and the old contents remain.
    const WriteResult readOnly = writeDocumentFile(blocker, QStringLiteral("new"), DocumentFormat());
    EXPECT_FALSE(readOnly.ok);
    EXPECT_FALSE(readOnly.error.isEmpty());
    EXPECT_EQ(disk(blocker), QByteArray("old"));
}

TEST_F(DocumentFileTest, ReplacingKeepsPermissions)
{
    const QString path = file("kept.htm");
    put(path, "old");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    ASSERT_TRUE(writeDocumentFile(path, QStringLiteral("new"), DocumentFormat()).ok);
    EXPECT_EQ(disk(path), QByteArray("new"));
    // Only the nine permission bits are compared, and replacing the file must leave them exactly
    // as set.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                          | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              mode);
}

TEST_F(DocumentFileTest, SavingThroughASymlinkWritesItsTarget)
{
    const QString target = file("target.htm");
    const QString link = file("link.htm");
    put(target, "old");
    ASSERT_TRUE(QFile::link(target, link));
    // Saving through the link leaves it a link and puts the new text in its target.
    ASSERT_TRUE(writeDocumentFile(link, QStringLiteral("new"), DocumentFormat()).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(disk(target), QByteArray("new"));
}

TEST(DocumentFile, FileSizeText)
{
    // cs_CZ writes a decimal comma and the C locale a decimal point.
    const QLocale cs(QStringLiteral("cs_CZ"));
    const QLocale c = QLocale::c();
    struct Case
    {
        qint64 bytes;
        const char *comma;
        const char *point;
    };
    // The text is bytes divided by 1024, with at most two decimals and trailing zeros dropped,
    // after a leading space. Negative sizes show as 0. For example, 1536 / 1024 = 1.5 gives " 1,5
    // kB", and 1034 / 1024 = 1.0098 gives " 1,01 kB". The qint64 maximum divided by 1024 is just
    // under 2^53 and prints as 9007199254740992.
    const Case cases[] = {
        {0, " 0 kB", " 0 kB"},
        {-5, " 0 kB", " 0 kB"},
        {5, " 0 kB", " 0 kB"},               // 0.0049
        {6, " 0,01 kB", " 0.01 kB"},         // 0.0059
        {1024, " 1 kB", " 1 kB"},
        {1536, " 1,5 kB", " 1.5 kB"},
        {2048, " 2 kB", " 2 kB"},
        {1126, " 1,1 kB", " 1.1 kB"},        // 1.0996
        {1535, " 1,5 kB", " 1.5 kB"},        // 1.4990
        {1034, " 1,01 kB", " 1.01 kB"},      // 1.0098
        // Exact halves go to the even digit.
        {128, " 0,12 kB", " 0.12 kB"},       // 0.125
        {384, " 0,38 kB", " 0.38 kB"},       // 0.375
        {640, " 0,62 kB", " 0.62 kB"},       // 0.625
        {1152, " 1,12 kB", " 1.12 kB"},      // 1.125
        {1408, " 1,38 kB", " 1.38 kB"},      // 1.375
        {1023, " 1 kB", " 1 kB"},            // 0.999 rounds up to a whole number
        {12800, " 12,5 kB", " 12.5 kB"},
        {1073741824, " 1048576 kB", " 1048576 kB"},
        {(qint64(1) << 40) + 128, " 1073741824,12 kB", " 1073741824.12 kB"},
        {(qint64(1) << 40) + 384, " 1073741824,38 kB", " 1073741824.38 kB"},
        {std::numeric_limits<qint64>::max(), " 9007199254740992 kB", " 9007199254740992 kB"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.bytes);
        EXPECT_EQ(fileSizeText(k.bytes, cs), QString::fromLatin1(k.comma));
        EXPECT_EQ(fileSizeText(k.bytes, c), QString::fromLatin1(k.point));
    }
}

TEST_F(DocumentFileTest, FileSizeTextForPath)
{
    const QLocale cs(QStringLiteral("cs_CZ"));
    const QString path = file("size.htm");
    put(path, QByteArray(1536, 'x'));
    // 1536 bytes give 1,5 kB, while a missing file, an empty path and a folder all give 0 kB.
    EXPECT_EQ(fileSizeTextForPath(path, cs), QStringLiteral(" 1,5 kB"));
    EXPECT_EQ(fileSizeTextForPath(file("missing.htm"), cs), QStringLiteral(" 0 kB"));
    EXPECT_EQ(fileSizeTextForPath(QString(), cs), QStringLiteral(" 0 kB"));
    EXPECT_EQ(fileSizeTextForPath(m_dir.path(), cs), QStringLiteral(" 0 kB"));
}

namespace {

// A few megabytes of lines mixing one- to four-byte characters: the places where long work
// is cut into slices fall inside characters and between the halves of surrogate pairs.
QByteArray longMixedFile()
{
    QByteArray bytes;
    // Each piece is 12 bytes: a, then characters of two, three and four bytes, then b and LF.
    // Repeating it until 3 MiB gives exactly 262,144 lines.
    while (bytes.size() < 3 * 1024 * 1024)
        bytes += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b\n";
    return bytes;
}

struct ProgressLog
{
    // Each call records done and total and answers false, which means cancel, only on call number
    // cancelAt. With -1 it never cancels. The lambda holds this, so a temporary log works only
    // while the call ends within the same expression.
    FileProgress callback()
    {
        return [this](qint64 done, qint64 total) {
            calls.push_back({done, total});
            return cancelAt != qsizetype(calls.size());
        };
    }
    std::vector<std::pair<qint64, qint64>> calls;
    qsizetype cancelAt = -1; // the call that answers Cancel, counted from 1
};

} // namespace

TEST_F(DocumentFileTest, LongFilesGoThroughInSlicesCharacterForCharacter)
{
    const QByteArray bytes = longMixedFile();
    const QString path = file("long.js");
    put(path, bytes);

    ProgressLog reading;
    const ReadResult read = readDocumentFile(path, reading.callback());
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.format.encoding, Enc::Utf8);
    // The text is the UTF-8 decoding with every LF turned into CR LF.
    EXPECT_EQ(read.text, QString::fromUtf8(bytes).replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    ASSERT_GT(reading.calls.size(), 3u);
    const auto share = [&](size_t i) { return double(reading.calls[i].first) / double(reading.calls[i].second); };
    // The share done must never go back from one call to the next, within a small tolerance for
    // rounding.
    for (size_t i = 1; i < reading.calls.size(); ++i)
        EXPECT_LE(share(i - 1), share(i) + 1e-6) << "the share done went back at call " << i;
    // The last call reports all the work done.
    EXPECT_EQ(reading.calls.back().first, reading.calls.back().second);

    ProgressLog writing;
    const WriteResult written = writeDocumentFile(path, read.text, read.format, writing.callback());
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_GT(writing.calls.size(), 3u);
    EXPECT_EQ(disk(path), bytes);

    // One byte that is not UTF-8 far into the file: still UTF-8, the byte kept as it was.
    QByteArray invalid = bytes;
    // A single 0xFF byte 100 bytes from the end, which can never occur in UTF-8.
    invalid[invalid.size() - 100] = '\xFF';
    put(path, invalid);
    const ReadResult fallback = readDocumentFile(path, ProgressLog().callback());
    ASSERT_TRUE(fallback.ok);
    EXPECT_EQ(fallback.format.encoding, Enc::Utf8);
    // The byte may cut a character, whose other bytes are then kept as well.
    EXPECT_GE(fallback.keptBadBytes, 1);
    EXPECT_LE(fallback.keptBadBytes, 4);
    ASSERT_TRUE(writeDocumentFile(path, fallback.text, fallback.format, ProgressLog().callback()).ok);
    EXPECT_EQ(disk(path), invalid);
}

TEST_F(DocumentFileTest, ACancelAtAnyStepLeavesNothingHalfDone)
{
    const QByteArray bytes = longMixedFile();
    const QString path = file("long.htm");
    put(path, bytes);
    ProgressLog counting;
    const ReadResult read = readDocumentFile(path, counting.callback());
    ASSERT_TRUE(read.ok);
    // Cancels once at every progress call the full read made. Each cancelled read must fail as
    // Cancelled and return no text.
    for (qsizetype k = 1; k <= qsizetype(counting.calls.size()); ++k) {
        SCOPED_TRACE(k);
        ProgressLog log;
        log.cancelAt = k;
        const ReadResult cancelled = readDocumentFile(path, log.callback());
        EXPECT_FALSE(cancelled.ok);
        EXPECT_EQ(cancelled.problem.kind, FileProblem::Kind::Cancelled);
        EXPECT_TRUE(cancelled.text.isEmpty());
    }

    // A leading x makes the saved file differ from the one on disk.
    const QString edited = QLatin1Char('x') + read.text;
    ProgressLog saving;
    // A full save to copy.htm counts the progress calls this save makes.
    ASSERT_TRUE(writeDocumentFile(file("copy.htm"), edited, read.format, saving.callback()).ok);
    for (qsizetype k = 1; k <= qsizetype(saving.calls.size()); ++k) {
        SCOPED_TRACE(k);
        ProgressLog log;
        log.cancelAt = k;
        const WriteResult cancelled = writeDocumentFile(path, edited, read.format, log.callback());
        EXPECT_FALSE(cancelled.ok);
        EXPECT_EQ(cancelled.problem.kind, FileProblem::Kind::Cancelled);
        // After a cancel at any step, long.htm still holds its original bytes.
        EXPECT_EQ(disk(path), bytes);
    }
    // Only the two files remain, so no cancelled save left a partial or temporary file in the
    // folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("copy.htm"), QStringLiteral("long.htm")}));
}
