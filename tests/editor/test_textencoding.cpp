/*
 * Checks the encoding layer end to end: byte strings and fixture pages are decoded with
 * decodeDocumentBytes or decodeDocumentBytesAs, and the ReadResult is checked for encoding, text,
 * note and kept bad bytes. writeBack then encodes that text in the detected format, and the result
 * must equal the input bytes. Separate tests cover the single-byte tables, charset labels, finding
 * and rewriting declarations in page text, and the first character an encoding cannot hold.
 */
#include "editor/charsetdeclaration.h"
#include "editor/documentfile.h"
#include "editor/encodingdetector.h"
#include "editor/textencoding.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Enc = TextEncoding;

// Reads from the encodings folder under the directory named by the test-data environment variable.
// A missing or unreadable file yields an empty array, which callers reject with ASSERT_FALSE, so a
// bad path fails the test instead of running it on empty input.
QByteArray fixture(const char *name)
{
    QFile f(QDir(qEnvironmentVariable("LANTORA_TEST_DATA")).filePath(QStringLiteral("encodings/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Encodes with the format the read detected. When encodeDocumentText returns no bytes it returns a
// fixed marker instead, so a failed encode cannot compare equal to an empty expected input such as
// the empty case below.
QByteArray writeBack(const ReadResult &read, const QString &text)
{
    DocumentFormat written;
    const std::optional<QByteArray> bytes = encodeDocumentText(text, read.format, &written);
    return bytes ? *bytes : QByteArray("<nothing>");
}

// Czech text full of letters outside ASCII. The Czech rows expect decoded text to contain it, and
// later tests use its UTF-8 bytes as a valid payload.
const QString kCzech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. Šťastný Žofín, Ťapka a Ďurďa");

} // namespace

// One small page per encoding: read with the right letters, written back byte for byte.
TEST(TextEncoding, EveryEncodingReadsItsPageAndWritesTheSameBytes)
{
    // guessed must equal whether encodingNote is non-empty after decoding; only the rows whose
    // file name says undeclared expect a note.
    struct Case
    {
        const char *file;
        Enc encoding;
        QString contains;
        bool guessed; // the status bar says the encoding was a guess
    };
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок");
    const Case cases[] = {
        {"utf8.htm", Enc::Utf8, kCzech, false},
        {"utf8-bom.htm", Enc::Utf8Bom, kCzech, false},
        {"utf16le.htm", Enc::Utf16Le, kCzech, false},
        {"utf16be.htm", Enc::Utf16Be, kCzech, false},
        {"windows-1250.htm", Enc::Windows1250, kCzech, false},
        {"windows-1250-undeclared.htm", Enc::Windows1250, kCzech, true},
        {"latin2-undeclared.htm", Enc::Iso8859_2, kCzech, true},
        {"latin2-http-equiv.htm", Enc::Iso8859_2, kCzech, false},
        {"latin2.xml", Enc::Iso8859_2, kCzech, false},
        {"latin1.htm", Enc::Iso8859_1, QStringLiteral("Zwölf Boxkämpfer jagen Viktor quer über den großen"), false},
        {"windows-1252.htm", Enc::Windows1252, QStringLiteral("Voix ambiguë d'un cœur qui au zéphyr préfère"), false},
        {"cp852.css", Enc::Cp852, kCzech, false},
        {"koi8-r.htm", Enc::Koi8R, russian, false},
        {"windows-1251.htm", Enc::Windows1251, russian, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = fixture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        // decodeDocumentBytes chooses the encoding itself. Each row then requires the expected
        // letters, no kept bad bytes, and that writing read.text back in read.format reproduces
        // the file byte for byte.
        const ReadResult read = decodeDocumentBytes(bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.format.encoding, c.encoding) << TextEncodings::name(read.format.encoding).toStdString();
        EXPECT_TRUE(read.text.contains(c.contains)) << read.text.left(300).toStdString();
        EXPECT_EQ(!read.encodingNote.isEmpty(), c.guessed) << read.encodingNote.toStdString();
        EXPECT_EQ(read.keptBadBytes, 0);
        EXPECT_EQ(writeBack(read, read.text), bytes);
    }
}

TEST(TextEncoding, Latin2AndWindows1250DifferWhereCzechNeedsThem)
{
    struct Case
    {
        Enc encoding;
        QByteArray bytes;
        QString text;
    };
    // The same eight bytes appear under Latin-2 and Windows-1250 with different expected texts, so
    // mixing up the two tables fails here.
    const Case cases[] = {
        {Enc::Iso8859_2, "\xA9\xB9\xAE\xBE\xAB\xBB\xA6\xB6", QStringLiteral("ŠšŽžŤťŚś")},
        {Enc::Windows1250, "\x8A\x9A\x8E\x9E\x8D\x9D\x8C\x9C", QStringLiteral("ŠšŽžŤťŚś")},
        {Enc::Windows1250, "\xA9\xB9\xAE\xBE\xAB\xBB\xA6\xB6", QStringLiteral("©ą®ľ«»¦¶")},
        {Enc::Cp852, "\xE6\xE7\xA6\xA7\x9B\x9C\x85\xD2", QStringLiteral("ŠšŽžŤťůĎ")},
        {Enc::Koi8R, "\xF3\xDF\xC5\xDB\xD8", QStringLiteral("Съешь")},
        {Enc::Windows1251, "\xD1\xFA\xE5\xF8\xFC", QStringLiteral("Съешь")},
        {Enc::Windows1252, "\x80\x8C\x9C\x9F", QStringLiteral("€ŒœŸ")},
        {Enc::Iso8859_1, "\xE9\xFF\x80", QStringLiteral("éÿ\u0080")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(TextEncodings::name(c.encoding).toStdString());
        // Decoding and encoding are checked separately: encodeSingleByte reports success through
        // its return value and writes the bytes into back.
        EXPECT_EQ(TextEncodings::decodeSingleByte(c.encoding, c.bytes), c.text);
        QByteArray back;
        EXPECT_TRUE(TextEncodings::encodeSingleByte(c.encoding, c.text, &back));
        EXPECT_EQ(back, c.bytes);
    }
}

// Bytes a code page leaves undefined come back as they were.
TEST(TextEncoding, EveryByteOfEveryCodePageComesBack)
{
    // Every byte value from 0 to 255 appears once, in order, so each code page also sees the bytes
    // it leaves undefined.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Only single-byte encodings from offered() are tried. decodeDocumentBytesAs forces e instead
    // of detecting, and the write-back must return all 256 bytes, so undefined bytes have to
    // survive the round trip.
    for (const Enc e : TextEncodings::offered()) {
        if (!TextEncodings::isSingleByte(e))
            continue;
        SCOPED_TRACE(TextEncodings::name(e).toStdString());
        const ReadResult read = decodeDocumentBytesAs(all, e);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.format.encoding, e);
        EXPECT_EQ(writeBack(read, read.text), all);
    }
}

TEST(TextEncoding, LabelsOfDeclarationsAndTheDetector)
{
    // fromLabel ignores case and accepts several aliases per encoding; an unknown or empty label
    // gives nullopt.
    const std::pair<const char *, std::optional<Enc>> cases[] = {
        {"utf-8", Enc::Utf8}, {"UTF8", Enc::Utf8}, {"windows-1250", Enc::Windows1250},
        {"x-cp1250", Enc::Windows1250}, {"ISO-8859-2", Enc::Iso8859_2}, {"latin2", Enc::Iso8859_2},
        {"iso_8859-2", Enc::Iso8859_2}, {"IBM852", Enc::Cp852}, {"koi8-r", Enc::Koi8R},
        {"WINDOWS-1251", Enc::Windows1251}, {"iso-8859-1", Enc::Iso8859_1}, {"cp1252", Enc::Windows1252},
        {"blah", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[label, expected] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(TextEncodings::fromLabel(QString::fromLatin1(label)), expected);
    }
}

TEST(TextEncoding, DeclarationsAreFoundWhereAPageWritesThem)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList labels;
    };
    const Case cases[] = {
        {"meta charset", QStringLiteral("<html><head><meta charset=\"windows-1250\">"), {QStringLiteral("windows-1250")}},
        {"meta charset unquoted", QStringLiteral("<META CHARSET=iso-8859-2>"), {QStringLiteral("iso-8859-2")}},
        {"http-equiv", QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"),
         {QStringLiteral("koi8-r")}},
        {"XML declaration", QStringLiteral("<?xml version=\"1.0\" encoding='ISO-8859-2'?><a/>"), {QStringLiteral("ISO-8859-2")}},
        {"CSS", QStringLiteral("@charset \"ibm852\";\nbody{}"), {QStringLiteral("ibm852")}},
        {"two", QStringLiteral("<meta charset=utf-8><meta http-equiv=content-type content='text/html;charset=windows-1250'>"),
         {QStringLiteral("utf-8"), QStringLiteral("windows-1250")}},
        {"in a comment", QStringLiteral("<!-- <meta charset=utf-8> --><p>"), {}},
        {"another meta", QStringLiteral("<meta name=\"description\" content=\"x\">"), {}},
        {"@charset not at the start", QStringLiteral("body{}\n@charset \"utf-8\";"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList labels;
        for (const CharsetDeclaration &d : findCharsetDeclarations(c.text)) {
            labels << d.label;
            // start and length must cover exactly the label, without its quotes, because
            // withCharsetLabel is given these spans to rewrite.
            EXPECT_EQ(c.text.mid(d.start, d.length), d.label);
        }
        EXPECT_EQ(labels, c.labels);
    }
    // Both the meta charset and the http-equiv charset are replaced by the new label, while the
    // rest of each tag, quoting included, stays as it was.
    const QString page = QStringLiteral("<meta charset=\"windows-1250\"><meta http-equiv=x content=\"text/html; charset=cp1250\">");
    EXPECT_EQ(withCharsetLabel(page, findCharsetDeclarations(page), QStringLiteral("utf-8")),
              QStringLiteral("<meta charset=\"utf-8\"><meta http-equiv=x content=\"text/html; charset=utf-8\">"));
}

// Odd input opens with a sensible choice, says where it guessed, and saves back unchanged.
TEST(TextEncoding, BadInputOpensSensiblyAndSavesBackUnchanged)
{
    const QByteArray latin2 = fixture("latin2-undeclared.htm");
    const QByteArray utf8Czech = kCzech.toUtf8();
    // 1048586 bytes of filler come before the koi8-r declaration. The row expects Latin-2 with a
    // note, so a declaration this far in does not decide the encoding.
    QByteArray late(1024 * 1024 + 10, 'x');
    late += "<meta charset=\"koi8-r\">";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Enc encoding;
        bool noted;
        qsizetype keptBadBytes;
    };
    // Unknown, wrong, contradicting or late declarations fall back to detection with a note. UTF-8
    // with stray bytes stays UTF-8 and counts each kept byte. Empty input is UTF-8 with no note.
    // Every row must still write back unchanged.
    const Case cases[] = {
        {"unknown declaration", QByteArray(latin2).replace("<head>", "<head><meta charset=\"blah\">"), Enc::Iso8859_2, true, 0},
        {"declaring UTF-8 but Latin-2", QByteArray(latin2).replace("<head>", "<head><meta charset=\"utf-8\">"), Enc::Iso8859_2, true, 0},
        {"two contradicting declarations",
         QByteArray(latin2).replace("<head>", "<head><meta charset=\"koi8-r\"><meta charset=\"iso-8859-2\">"), Enc::Iso8859_2, true, 0},
        {"declaration after 1 MB", late + latin2, Enc::Iso8859_2, true, 0},
        {"UTF-8 with some Latin-2 bytes", utf8Czech + utf8Czech + "\n\xB9\xBB\n" + utf8Czech, Enc::Utf8, false, 2},
        {"empty", QByteArray(), Enc::Utf8, false, 0},
        {"BOM then invalid bytes", "\xEF\xBB\xBF" "a\xFF\xFE" "b", Enc::Utf8Bom, false, 2},
        {"few bytes beyond ASCII", "abc\xE8", Enc::Windows1250, true, 0},
        {"short Windows-1250 line the detector takes for Latin-2",
         "<p>P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2</p>\r\n", Enc::Windows1250, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult read = decodeDocumentBytes(c.bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.format.encoding, c.encoding) << TextEncodings::name(read.format.encoding).toStdString();
        EXPECT_EQ(!read.encodingNote.isEmpty(), c.noted) << read.encodingNote.toStdString();
        EXPECT_EQ(read.keptBadBytes, c.keptBadBytes);
        EXPECT_EQ(writeBack(read, read.text), c.bytes);
    }
}

// A UTF-8 page with one stray byte: typing a character and saving keeps every Czech letter
// single-encoded and the stray byte as it was.
TEST(TextEncoding, StrayByteInUtf8StaysWhileTheRestIsEdited)
{
    const QByteArray bytes = "<p>" + kCzech.toUtf8() + "\xFF</p>\n";
    const ReadResult read = decodeDocumentBytes(bytes);
    ASSERT_EQ(read.format.encoding, Enc::Utf8);
    EXPECT_EQ(read.keptBadBytes, 1);
    EXPECT_EQ(read.firstBadByteLine, 1);
    EXPECT_TRUE(read.text.contains(kCzech));
    const QString edited = read.text + QStringLiteral("→");
    EXPECT_EQ(writeBack(read, edited), bytes + "\xE2\x86\x92");
}

TEST(TextEncoding, FirstCharacterAnEncodingCannotHoldAndItsLine)
{
    struct Case
    {
        const char *name;
        QString text;
        Enc encoding;
        std::optional<std::pair<char32_t, qsizetype>> expected;
    };
    const Case cases[] = {
        {"arrow in Windows-1250", QStringLiteral("čš\r\nž\r\na → b €"), Enc::Windows1250, {{U'→', 3}}},
        {"Czech fits Latin-2", kCzech, Enc::Iso8859_2, std::nullopt},
        {"euro is not in Latin-2", QStringLiteral("a\r\n€"), Enc::Iso8859_2, {{U'€', 2}}},
        {"emoji in KOI8-R", QStringLiteral("Съешь\r\n\U0001F600"), Enc::Koi8R, {{U'\U0001F600', 2}}},
        {"anything fits UTF-8", QStringLiteral("→\U0001F600"), Enc::Utf8, std::nullopt},
        {"Czech in Windows-1251", QStringLiteral("Съешь č"), Enc::Windows1251, {{U'č', 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = TextEncodings::firstUnencodable(c.text, c.encoding);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->character, c.expected->first);
            EXPECT_EQ(found->line, c.expected->second);
        }
    }
}
