/*
 * Tests the RTF reader, the writer and the HTML converter against fixture files, hand-written
 * snippets and the shared decoding cases. Most tests load RTF into a fresh QTextDocument through
 * load(), then check it with lines(), formatAt() and blockOf(). Round-trip tests write the
 * document with RtfDocumentWriter, read it again and expect the same text and formatting, and
 * identical bytes on a second write. Conversion tests feed the writer's output rather than the
 * fixture to convertRtfToHtml, strip the tags with textOfHtml, and expect ScopedFakeServices to
 * have caught no message.
 */
#include "rtf/rtfconversion.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"
#include "rtf/rtftablerow.h"
#include "editor/richtextbox.h"

#include "rtfdecodingcases.h"
#include "support/fakeservices.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// A picture appears in its block's text as one object replacement character, so expected lines
// mark pictures with it.
const QChar kPicture(QChar::ObjectReplacementCharacter);

// Reads a fixture from the rtf folder under the directory named in LANTORA_TEST_DATA. A file that
// cannot be opened fails the test through EXPECT, but the function still returns, with an empty
// array.
QByteArray fixture(const char *name)
{
    QFile f(qEnvironmentVariable("LANTORA_TEST_DATA") + QStringLiteral("/rtf/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// One string per block, in order. A QTextDocument always has at least one block, so an empty
// document gives a list with one empty string.
QStringList lines(const QTextDocument &doc)
{
    QStringList result;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        result << b.text();
    return result;
}

// The format of the first character of the first occurrence of the text.
QTextCharFormat formatAt(QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(&doc);
    // A cursor's charFormat is that of the character before its position, hence the +1. For
    // example, text found at 6..11 gives a cursor at 7, which reads the format of the character at
    // 6.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextBlock blockOf(QTextDocument &doc, const QString &text)
{
    return doc.find(text).block();
}

// Every caller passes a new, empty document, so the RTF is inserted at its start. A failed read
// fails the test with the reader's own error text, and the returned flag lets callers stop with
// ASSERT_TRUE.
bool load(QTextDocument &doc, const QByteArray &rtf)
{
    QTextCursor cursor(&doc);
    QString error;
    const bool ok = RtfDocumentReader::insert(cursor, rtf, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
}

// The text between the opening tag of a paragraph with that alignment and its end.
bool paragraphHas(const QString &html, const QString &align, const QString &text)
{
    const QString open = QStringLiteral("<p align=\"%1\">").arg(align);
    // Tries every paragraph with that opening tag, not only the first, since several paragraphs
    // may share an alignment. Each slice runs from the tag to the next closing tag. With no
    // closing tag, end is -1, the length is negative and mid returns the rest of the string.
    for (qsizetype at = html.indexOf(open); at >= 0; at = html.indexOf(open, at + 1)) {
        const qsizetype end = html.indexOf(QStringLiteral("</p>"), at);
        if (html.mid(at, end - at).contains(text))
            return true;
    }
    return false;
}

QString textOfHtml(QString html)
{
    // Removes every tag and then turns non-breaking-space entities into spaces, leaving the
    // visible text. Other entities stay as written.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return html;
}

// What a fixture must load to: its block texts, a word for each kind of formatting, and the
// picture size. An empty word skips that check, and a zero width means there is no picture to
// check.
struct Expected
{
    const char *file;
    QStringList lines;
    QString bold, italic, underline, red, blue, centred, right, firstItem, secondItem;
    int pictureWidth, pictureHeight;
};

class RtfFixtures : public ::testing::TestWithParam<Expected> {};

const Expected kLibreOffice{
    "libreoffice-writer.rtf",
    {QStringLiteral("Nadpis dokumentu"), QStringLiteral("Obyčejný text s tučným, kurzívou a podtržením."),
     QStringLiteral("Červený text a modrý text."), QStringLiteral("Zarovnáno na střed"),
     QStringLiteral("Zarovnáno vpravo"), QStringLiteral("První položka"), QStringLiteral("Druhá položka"),
     QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy."), QStringLiteral("Obrázek: ") + kPicture},
    QStringLiteral("tučným"), QStringLiteral("kurzívou"), QStringLiteral("podtržením"),
    QStringLiteral("Červený text"), QStringLiteral("modrý text"), QStringLiteral("Zarovnáno na střed"),
    QStringLiteral("Zarovnáno vpravo"), QStringLiteral("První položka"), QStringLiteral("Druhá položka"),
    96, 72};

// This fixture's list items come through as bullet-and-tab text, not a text list, so the colour,
// alignment and list words are left empty and those checks are skipped.
const Expected kPandoc{
    "pandoc.rtf",
    {QStringLiteral("Nadpis z pandocu"), QStringLiteral("Podnadpis"),
     QStringLiteral("Text s tučným, kurzívou a podtržením."), QStringLiteral("•\tprvní bod"),
     QStringLiteral("•\tdruhý bod"), QStringLiteral("Žluťoučký kůň: ěščřžýáíé ĚŠČŘŽÝÁÍÉ ů Ů ť ď ň."),
     QString(kPicture)},
    QStringLiteral("tučným"), QStringLiteral("kurzívou"), QStringLiteral("podtržením"),
    {}, {}, {}, {}, {}, {}, 96, 72};

// The same word serves as both the red and the centred text, so the heading must be red and
// centred; zero sizes skip the picture check.
const Expected kRichEdit{
    "richedit.rtf",
    {QStringLiteral("Nadpis"), QStringLiteral("Text s tučným, kurzívou a podtržením."),
     QStringLiteral("první"), QStringLiteral("druhý"), QStringLiteral("vpravo €")},
    QStringLiteral("tučným"), QStringLiteral("kurzívou"), QStringLiteral("podtržením"),
    QStringLiteral("Nadpis"), QStringLiteral("druhý"), QStringLiteral("Nadpis"), QStringLiteral("vpravo"),
    QStringLiteral("první"), QStringLiteral("druhý"), 0, 0};

// Checks only what the Expected names. The bold word must also not be italic, so a format spilling
// over from the neighbouring italic run would show.
void expectFormatting(QTextDocument &doc, const Expected &e)
{
    EXPECT_EQ(formatAt(doc, e.bold).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, e.bold).fontItalic());
    EXPECT_TRUE(formatAt(doc, e.italic).fontItalic());
    EXPECT_TRUE(formatAt(doc, e.underline).fontUnderline());
    if (!e.red.isEmpty())
        EXPECT_EQ(formatAt(doc, e.red).foreground().color(), QColor(255, 0, 0));
    if (!e.blue.isEmpty())
        EXPECT_EQ(formatAt(doc, e.blue).foreground().color(), QColor(0, 0, 255));
    if (!e.centred.isEmpty())
        EXPECT_EQ(blockOf(doc, e.centred).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    if (!e.right.isEmpty())
        EXPECT_EQ(blockOf(doc, e.right).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    if (!e.firstItem.isEmpty()) {
        QTextList *list = blockOf(doc, e.firstItem).textList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->format().style(), QTextListFormat::ListDisc);
        EXPECT_EQ(blockOf(doc, e.secondItem).textList(), list);
        // The first block must not belong to the list, so the list starts at its items and no
        // earlier.
        EXPECT_EQ(doc.firstBlock().textList(), nullptr);
    }
    // Finds the picture character, compares its image format's width and height, and checks that
    // the document's resource under that name holds a loadable image rather than just a name.
    if (e.pictureWidth) {
        const QTextCursor found = doc.find(QString(kPicture));
        ASSERT_FALSE(found.isNull());
        const QTextImageFormat img = found.charFormat().toImageFormat();
        EXPECT_DOUBLE_EQ(img.width(), e.pictureWidth);
        EXPECT_DOUBLE_EQ(img.height(), e.pictureHeight);
        EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>().isNull());
    }
}

TEST_P(RtfFixtures, LoadShowsTextAndFormatting)
{
    const Expected &e = GetParam();
    QTextDocument doc;
    ASSERT_TRUE(load(doc, fixture(e.file)));
    EXPECT_EQ(lines(doc), e.lines);
    expectFormatting(doc, e);
}

TEST_P(RtfFixtures, SavedAndLoadedAgainKeepsTextAndFormatting)
{
    const Expected &e = GetParam();
    QTextDocument doc;
    ASSERT_TRUE(load(doc, fixture(e.file)));
    const QByteArray written = RtfDocumentWriter::write(doc);
    QTextDocument again;
    ASSERT_TRUE(load(again, written));
    EXPECT_EQ(lines(again), e.lines);
    expectFormatting(again, e);
    // Character by character, the same formatting.
    for (int pos = 1; pos < doc.characterCount(); ++pos) {
        // For each position from 1 up to, but not including, characterCount, the cursors report
        // the character before it. The walk therefore covers every character, and equal lines
        // already guarantee that both documents have the same length.
        QTextCursor a(&doc), b(&again);
        a.setPosition(pos);
        b.setPosition(pos);
        const QTextCharFormat fa = a.charFormat(), fb = b.charFormat();
        ASSERT_EQ(fa.fontWeight(), fb.fontWeight()) << pos;
        ASSERT_EQ(fa.fontItalic(), fb.fontItalic()) << pos;
        ASSERT_EQ(fa.fontUnderline(), fb.fontUnderline()) << pos;
        ASSERT_EQ(fa.fontPointSize(), fb.fontPointSize()) << pos;
        ASSERT_EQ(fa.fontFamilies(), fb.fontFamilies()) << pos;
        ASSERT_EQ(fa.foreground(), fb.foreground()) << pos;
        ASSERT_EQ(a.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) << pos;
        ASSERT_EQ(a.currentList() != nullptr, b.currentList() != nullptr) << pos;
    }
    // Writing the reloaded document must reproduce the same bytes, so output is stable after one
    // round trip.
    EXPECT_EQ(RtfDocumentWriter::write(again), written);
}

TEST_P(RtfFixtures, ConvertedToHtmlThroughTheWriter)
{
    ScopedFakeServices fake;
    const Expected &e = GetParam();
    QTextDocument doc;
    ASSERT_TRUE(load(doc, fixture(e.file)));
    QString html;
    ASSERT_TRUE(convertRtfToHtml(QString::fromLatin1(RtfDocumentWriter::write(doc)), &html));
    EXPECT_TRUE(fake->messages.isEmpty());
    // A text run after an escaped character begins with a space, which the converter writes as &nbsp;.
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    const QString text = textOfHtml(html);
    // Each line is taken by value so picture marks can be removed from it; pictures appear as img
    // tags, not as text.
    for (QString line : e.lines) {
        line.remove(kPicture);
        line.replace(u'\t', u' '); // HTML has no tab: the converter writes a space
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << html.toStdString();
    }
    EXPECT_TRUE(html.contains(QStringLiteral("<strong>") + e.bold + QStringLiteral("</strong>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<em>") + e.italic + QStringLiteral("</em>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<u>") + e.underline + QStringLiteral("</u>")));
    // Other opening tags may stand between the colour and its text.
    auto coloured = [&](const char *colour, const QString &text) {
        // Allows any number of opening tags, those not starting with '/', between the font tag and
        // the text. The text is escaped so each of its characters matches literally.
        return QRegularExpression(QStringLiteral("<font color=\"%1\">(<[^/][^>]*>)*").arg(QLatin1String(colour))
                                  + QRegularExpression::escape(text)).match(html).hasMatch();
    };
    if (!e.red.isEmpty())
        EXPECT_TRUE(coloured("#FF0000", e.red));
    if (!e.blue.isEmpty())
        EXPECT_TRUE(coloured("#0000FF", e.blue));
    if (!e.centred.isEmpty())
        EXPECT_TRUE(paragraphHas(html, QStringLiteral("center"), e.centred));
    if (!e.right.isEmpty())
        EXPECT_TRUE(paragraphHas(html, QStringLiteral("right"), e.right));
    // Both items must be li elements of one list, the first before the second.
    // DotMatchesEverythingOption lets .* cross line breaks, and the match is case-sensitive, so
    // the tags must be cased exactly as written here.
    if (!e.firstItem.isEmpty())
        EXPECT_TRUE(QRegularExpression(QStringLiteral("<UL><li>.*") + e.firstItem + QStringLiteral(".*</li><li>.*")
                                       + e.secondItem + QStringLiteral(".*</li></ul>"),
                                       QRegularExpression::DotMatchesEverythingOption).match(html).hasMatch())
            << html.toStdString();
    // Pictures come out with an empty source and the width and height from their image format.
    if (e.pictureWidth)
        EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"\" border=\"0\" width=\"%1\" height=\"%2\">")
                                      .arg(e.pictureWidth).arg(e.pictureHeight)));
    // Every conversion must write at least one font face and one font size.
    EXPECT_TRUE(html.contains(QStringLiteral("<font face=\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"font-size: ")));
}

// Tests are named by index because the fixture file names hold '-' and '.', which gtest does not
// allow in test names.
INSTANTIATE_TEST_SUITE_P(Writers, RtfFixtures, ::testing::Values(kLibreOffice, kPandoc, kRichEdit),
                         [](const ::testing::TestParamInfo<Expected> &info) {
                             return std::to_string(info.index);
                         });

// Builds a document by hand and compares the writer's exact output: code page 1250 in the header,
// the text font plus a symbol font for bullets in the font table, and a colour table whose first
// entry is empty.
TEST(RtfDocumentWriter, WritesTheRichEditShape)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat red = plain;
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    // Braces and the backslash must come out as hex escapes and a code-page letter as one hex
    // byte. A character outside the code page must come out as a unicode escape followed by one
    // escaped question mark as its fallback.
    c.insertText(QStringLiteral("a{b}\\ č ✓ "), plain);
    c.insertText(QStringLiteral("x"), red);
    c.insertBlock(QTextBlockFormat(), plain);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centre);
    c.insertText(QStringLiteral("mid"), plain);
    c.insertBlock(QTextBlockFormat(), plain);
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("item"), plain);
    const QString rtf = QString::fromLatin1(RtfDocumentWriter::write(doc));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard\\f0\\fs20 a\\'7bb\\'7d\\'5c \\'e8 \\u10003\\'3f \\cf1\\b x\\par\r\n")))
        << rtf.toStdString();
    // The second paragraph has no \pard and resets only what changed: centred, colour back to
    // entry 0, bold off.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\par\r\n\\qc\\cf0\\b0 mid\\par\r\n")));
    // A bullet item carries its visible bullet and tab in \pntext, plus the list definition in a
    // starred \pn group.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}")));
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("item\\par\r\n}\r\n")));
}

TEST(RtfDocumentReader, SkipsUnknownGroupsAndDecodesEscapes)
{
    QTextDocument doc;
    ASSERT_TRUE(load(doc, QByteArrayLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator Foo;}"
        "{\\info{\\title Tajne}}{\\*\\unknown secret}\\pard a\\{b\\}c\\\\ \\u269\\'e8x\\uc2\\u382 ??y"
        "\\tab z\\line second\\~line\\par}")));
    EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("a{b}c\\ čxžy\tz"), QStringLiteral("second\u00a0line")}));
}

class RtfReaderDecoding : public ::testing::TestWithParam<RtfDecodingCase> {};

TEST_P(RtfReaderDecoding, DecodesTheText)
{
    QTextDocument doc;
    // Each case's bytes reach the reader exactly as written, with no conversion in the test.
    ASSERT_TRUE(load(doc, QByteArray(GetParam().rtf)));
    EXPECT_EQ(doc.toPlainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderDecoding, ::testing::ValuesIn(kRtfDecodingCases),
                         [](const ::testing::TestParamInfo<RtfDecodingCase> &info) {
                             return std::string(info.param.name);
                         });

// As the program converts an opened file: read, written back as the document's RTF, converted.
TEST_P(RtfReaderDecoding, ConvertsThroughTheWriter)
{
    ScopedFakeServices fake;
    QTextDocument doc;
    ASSERT_TRUE(load(doc, QByteArray(GetParam().rtf)));
    QString html;
    // The writer's bytes are turned into a string one byte per character, the form in which the
    // converter receives text.
    ASSERT_TRUE(convertRtfToHtml(QString::fromLatin1(RtfDocumentWriter::write(doc)), &html));
    EXPECT_EQ(textOfHtml(html), GetParam().text) << html.toStdString();
}

TEST(RtfDocumentReader, RawBytesOfADoubleByteDocumentDecodeInItsCodePage)
{
    QTextDocument doc;
    // Raw bytes above 127, not only hex escapes, must also be paired into characters in a
    // double-byte code page.
    ASSERT_TRUE(load(doc, QByteArrayLiteral("{\\rtf1\\ansicpg936{}\\pard \xc4\xe3\xba\xc3\\par}")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("你好"));
}

TEST(RtfDocumentReader, FontCharsetPicksTheCodePageOfItsBytes)
{
    QTextDocument doc;
    // The document code page applies outside the group. Inside it, f1's charset selects another
    // code page, which ends with the group, so the same escape before and after the group decodes
    // alike.
    ASSERT_TRUE(load(doc, QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}"
                                            "{\\f1\\fcharset134 SimSun;}}\\pard \\'e8{\\f1 \\'c4\\'e3}\\'e8\\par}")));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("è你è"));
}

TEST(RtfDocumentReader, InsertsAtTheCaretAndReplacesTheSelection)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Hello world"));
    QTextCursor c(&doc);
    // Selects the five letters of "world". The insert replaces them and leaves the caret after the
    // new text, at 6 + 5 = 11.
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    ASSERT_TRUE(RtfDocumentReader::insert(c, QByteArrayLiteral("{\\rtf1 \\b there\\b0}"), nullptr));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Hello there"));
    EXPECT_EQ(formatAt(doc, QStringLiteral("there")).fontWeight(), QFont::Bold);
    EXPECT_EQ(c.position(), 11);

    // A paragraph mark inside the text still breaks the line.
    c.setPosition(5);
    // Inserting a comma and a paragraph mark at position 5 splits the text into two blocks, and
    // the second keeps the space before "there".
    ASSERT_TRUE(RtfDocumentReader::insert(c, QByteArrayLiteral("{\\rtf1 ,\\par}"), nullptr));
    EXPECT_EQ(lines(doc), (QStringList{QStringLiteral("Hello,"), QStringLiteral(" there")}));
}

TEST(RtfDocumentReader, RefusesWhatItCannotReadAndLeavesTheDocument)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("keep"));
    QTextCursor c(&doc);
    QString error;
    EXPECT_FALSE(RtfDocumentReader::insert(c, QByteArrayLiteral("plain text"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Nesting 100000 groups deep must be refused. After both refusals the document text is
    // unchanged.
    const QByteArray deep = "{\\rtf1" + QByteArray(100000, '{') + QByteArray(100000, '}') + "}";
    EXPECT_FALSE(RtfDocumentReader::insert(c, deep, &error));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("keep"));
    EXPECT_TRUE(looksLikeRtf(QByteArrayLiteral("{\\rtf1 x}")));
    // looksLikeRtf needs the header at the very first byte; one leading space is enough for it to
    // refuse.
    EXPECT_FALSE(looksLikeRtf(QByteArrayLiteral(" {\\rtf1 x}")));
}

TEST(RtfDocumentReader, EmptyAndTrailingParagraphsRoundTrip)
{
    // One empty paragraph; a text followed by an empty trailing paragraph; two empty paragraphs
    // before a text. Each must come back with the same number of blocks.
    const QStringList cases[] = {
        {QString()},
        {QStringLiteral("a"), QString()},
        {QString(), QString(), QStringLiteral("b")},
    };
    for (const QStringList &expected : cases) {
        QTextDocument doc;
        doc.setPlainText(expected.join(u'\n'));
        QTextDocument again;
        ASSERT_TRUE(load(again, RtfDocumentWriter::write(doc)));
        EXPECT_EQ(lines(again), expected);
    }
}


// A word processor's table and lists: cells apart and one line per row, as a rich-text control
// shows them; numbered items keep their numbers, bulleted ones stay a list.
const QStringList kTableLines{
    QStringLiteral("Ceník"), QStringLiteral("Položka\tCena\tSleva"), QStringLiteral("Stůl\t24 500\t0"),
    QStringLiteral("Židle\t3 200\t150"), QStringLiteral("1.\tPrvní krok"), QStringLiteral("2.\tDruhý krok"),
    QStringLiteral("Poznámka"), QStringLiteral("Konec")};

// Block 0 is the title, and blocks 1 to 3 are the header row and two data rows, the only blocks
// with the table-row property. The numbered items are plain text with their numbers and a tab, not
// a list, while the note after them is in a list. The header row is bold and the data rows are
// not.
void expectTableAndLists(QTextDocument &doc)
{
    EXPECT_EQ(lines(doc), kTableLines);
    int line = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++line)
        EXPECT_EQ(b.blockFormat().boolProperty(RtfTableRowProperty), line >= 1 && line <= 3) << line;
    EXPECT_EQ(blockOf(doc, QStringLiteral("První krok")).textList(), nullptr);
    EXPECT_EQ(blockOf(doc, QStringLiteral("Druhý krok")).textList(), nullptr);
    ASSERT_NE(blockOf(doc, QStringLiteral("Poznámka")).textList(), nullptr);
    EXPECT_EQ(formatAt(doc, QStringLiteral("Položka")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, QStringLiteral("Stůl")).fontWeight(), QFont::Normal);
}

TEST(RtfDocumentReader, TableRowsAndNumberedItemsOfAWordProcessor)
{
    QTextDocument doc;
    ASSERT_TRUE(load(doc, fixture("libreoffice-table.rtf")));
    expectTableAndLists(doc);

    // Saved as RTF and read again: still rows of cells.
    const QByteArray written = RtfDocumentWriter::write(doc);
    // The writer turns marked blocks back into table rows, writing each tab between cell texts as
    // \cell and ending the row with \row.
    EXPECT_TRUE(written.contains("\\trowd")) << written.toStdString();
    EXPECT_TRUE(written.contains("St\\'f9l\\cell 24 500\\cell 0\\cell\\row")) << written.toStdString();
    QTextDocument again;
    ASSERT_TRUE(load(again, written));
    expectTableAndLists(again);
    EXPECT_EQ(RtfDocumentWriter::write(again), written);
}

TEST(RtfDocumentReader, RichTextControlShowsOneLinePerRow)
{
    // The control joins the blocks with CR LF in what Text() returns.
    RichTextBox box;
    ASSERT_TRUE(box.setTextRTF(fixture("libreoffice-table.rtf")));
    EXPECT_EQ(box.Text(), kTableLines.join(QStringLiteral("\r\n")));
}

TEST(RtfDocumentReader, CellsOfTheUsualShapes)
{
    // Each body is wrapped in a minimal header. Empty cells still give one tab each, row
    // properties that follow the cells add no text, and numbering by the old list words gives the
    // number and a tab as text. No case may begin with a list.
    const struct
    {
        const char *name;
        const char *body;
        QStringList lines;
    } rows[] = {
        {"plain row", "\\pard\\intbl 24 500\\cell 0\\cell\\row\\pard x\\par", {"24 500\t0", "x"}},
        {"empty cells", "\\pard\\intbl\\cell b\\cell\\cell\\row", {"\tb\t"}},
        {"row properties after the cells",
         "\\pard\\intbl{a\\cell}{b\\cell}\\pard\\intbl{\\trowd\\cellx1000\\cellx2000\\row}\\pard c\\par", {"a\tb", "c"}},
        {"numbered by the old list words",
         "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pndec{\\pntxta.}}one\\par{\\pntext\\f0 2.\\tab}two\\par",
         {"1.\tone", "2.\ttwo"}},
    };
    for (const auto &row : rows) {
        QTextDocument doc;
        ASSERT_TRUE(load(doc, QByteArray("{\\rtf1\\ansi ") + row.body + "}"));
        EXPECT_EQ(lines(doc), row.lines) << row.name;
        EXPECT_EQ(doc.firstBlock().textList(), nullptr) << row.name;
    }
}

TEST(RtfConversion, TableFromAWordProcessorConvertsToRowsOfCells)
{
    ScopedFakeServices fake;
    QTextDocument doc;
    ASSERT_TRUE(load(doc, fixture("libreoffice-table.rtf")));
    QString html;
    // As the command converts: the document's own RTF.
    ASSERT_TRUE(convertRtfToHtml(QString::fromLatin1(RtfDocumentWriter::write(doc)), &html));
    EXPECT_TRUE(fake->messages.isEmpty());
    QVector<QStringList> table;
    const auto dotAll = QRegularExpression::DotMatchesEverythingOption;
    // Non-greedy patterns stop at the first closing tag, so each match is one row or one cell;
    // cell attributes are skipped by [^>]*.
    const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"), dotAll);
    const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"), dotAll);
    for (auto r = row.globalMatch(html); r.hasNext();) {
        QStringList cells;
        const QString inside = r.next().captured(1);
        for (auto c = cell.globalMatch(inside); c.hasNext();)
            cells << textOfHtml(c.next().captured(1));
        table << cells;
    }
    const QVector<QStringList> expected{
        {QStringLiteral("Položka"), QStringLiteral("Cena"), QStringLiteral("Sleva")},
        {QStringLiteral("Stůl"), QStringLiteral("24 500"), QStringLiteral("0")},
        {QStringLiteral("Židle"), QStringLiteral("3 200"), QStringLiteral("150")}};
    EXPECT_EQ(table, expected) << html.toStdString();
    // Exactly one table, and the numbered items follow it as plain text, with "1. " appearing
    // after the table's closing tag.
    EXPECT_EQ(html.count(QStringLiteral("<table")), 1);
    const QString text = textOfHtml(html);
    EXPECT_TRUE(text.contains(QStringLiteral("1. První krok"))) << html.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2. Druhý krok")));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("</table>.*1\\. ")))) << html.toStdString();
}

} // namespace
