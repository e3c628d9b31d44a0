/*
 * Reads RTF text into a QTextDocument at a cursor. Parser scans the source one token at a time and
 * keeps a stack of Group states, copied on "{" and popped on "}". Each group's destination decides
 * whether its content goes into the document, the font table, the colour table, picture data or a
 * list marker, or is dropped. Document text is buffered with one character format and written when
 * the format changes or the paragraph ends. A paragraph mark only sets m_pendingBreak, so the
 * final "\par" adds no empty block. Hex escapes are decoded by one RtfCodePage per code page,
 * which may hold the first bytes of a character until the rest arrives.
 */
#include "rtf/rtfdocumentreader.h"

#include "platform/twips.h"
#include "rtf/rtfcodepage.h"
#include "rtf/rtflistmarker.h"
#include "rtf/rtfnumber.h"
#include "rtf/rtfpicture.h"
#include "rtf/rtftablerow.h"
#include "rtf/xsartf.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVector>

#include <map>

namespace {

// Where a group's content goes: Text into the document, Skip nowhere, the rest into the tables,
// the picture or the list marker.
enum class Dest { Text, Skip, FontTable, ColorTable, Picture, ListMarker };

// Destinations whose content is never document text.
const char16_t *const kSkippedDestinations[] = {
    u"stylesheet", u"info", u"header", u"headerl", u"headerr", u"headerf", u"footer",
    u"footerl", u"footerr", u"footerf", u"footnote", u"annotation", u"listtable",
    u"listoverridetable", u"rsidtbl", u"generator", u"xmlnstbl", u"pgdsctbl", u"revtbl",
    u"fldinst", u"nonshppict", u"shpinst", u"template", u"userprops",
    u"object", u"objdata", u"xe", u"tc", u"bkmkstart", u"bkmkend", u"pnseclvl", u"themedata",
    u"colorschememapping", u"latentstyles", u"datastore", u"filetbl", u"private",
};

// A control word that stands for one character, such as "\emdash" for U+2014; controlWord looks
// these up only after every other word.
struct SpecialChar
{
    const char16_t *word;
    char16_t ch;
};

const SpecialChar kSpecialChars[] = {
    {u"tab", u'\t'},        {u"emdash", 0x2014},    {u"endash", 0x2013},
    {u"bullet", 0x2022},    {u"lquote", 0x2018},    {u"rquote", 0x2019},
    {u"ldblquote", 0x201C}, {u"rdblquote", 0x201D}, {u"emspace", 0x2003},
    {u"enspace", 0x2002},   {u"qmspace", 0x2005},
};

// \fcharset values that name a code page of their own.
struct Charset
{
    int charset;
    int codePage;
};

// commitFont maps a font's \fcharset through this table, so that font's hex escapes use its own
// code page instead of \ansicpg; an unlisted charset gives 0.
const Charset kCharsets[] = {
    {238, 1250}, {204, 1251}, {161, 1253}, {162, 1254}, {177, 1255},
    {178, 1256}, {186, 1257}, {163, 1258}, {128, 932},  {134, 936},
    {129, 949},  {136, 950},
};

// Copied into every nested group, so closing a group restores the outer formatting. halfPoints 24
// is 12 pt, because charFormat halves it; color indexes m_colors, and 0 leaves the default colour.
struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1; // -1: the default font
    int halfPoints = 24;
    int color = 0;
};

struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    bool bullet = false;
};

struct Group
{
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
    bool fresh = true;   // no control word seen yet in this group
    bool starred = false;
};

// codePage 0 means the font has no code page of its own, and hexByte falls back to the document's.
struct FontEntry
{
    QString name;
    int codePage = 0;
};


// Tab is not blank here: line breaks never count as fallback characters or font-name text, but
// spaces do.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

class Parser
{
public:
    Parser(QTextCursor &cursor, double twipsPerPixel)
        : m_cursor(cursor)
        , m_twipsPerPixel(Twips::perPixelOrDefault(twipsPerPixel))
    {
    }

    void run(const QString &source);

private:
    Group &top() { return m_groups.last(); }
    void openGroup();
    void closeGroup();
    void finish();
    void controlWord(QStringView name, bool hasParam, qint32 param);
    void controlSymbol(QChar symbol);
    void destination(QStringView name);
    void text(QStringView run);
    void literal(QChar ch);
    void hexByte(int byte);
    void endBytes();

    void appendText(QStringView s);
    void flushText();
    void ensureBlock();
    void paragraphBreak();
    void cellEnd();
    void writePendingCell();
    void applyParagraph();
    QTextCharFormat charFormat() const;
    RtfCodePage &codePageFor(int codePage);
    void finishPicture();
    void commitFont();

    QTextCursor &m_cursor;
    double m_twipsPerPixel;
    QVector<Group> m_groups;
    QHash<int, FontEntry> m_fonts;
    QVector<QColor> m_colors;
    int m_defaultFont = 0;
    int m_codePage = RtfCodePage::DefaultCodePage;
    // One decoder per code page, made on first use; std::map keeps references stable, which
    // m_bytesPending relies on.
    std::map<int, RtfCodePage> m_codePages;
    RtfCodePage *m_bytesPending = nullptr; // holds the first bytes of a character

    qint64 m_pendingSkip = 0;
    QString m_pendingText;
    CharState m_pendingFormat;
    // A paragraph ended, but its new block is not inserted until more content arrives.
    bool m_pendingBreak = false;
    // The current paragraph has content or cells, so finish still gives it its paragraph format.
    bool m_paragraphTouched = false;
    // Table cells read as a rich-text control shows them: tab-separated, one line per row.
    // The separator of the last cell ended waits: before "\row" it is not written.
    bool m_cellPending = false;
    // True only during the paragraphBreak of "\row".
    bool m_rowEnds = false;
    // A list paragraph whose marker is a number keeps it as text instead of a bullet.
    QString m_marker;
    bool m_numbered = false;

    // Number of the font entry being read; -1 until the table's first "\f".
    int m_fontNumber = -1;
    int m_fontCharset = 0;
    QString m_fontName;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    RtfPicture m_picture;
    // Index in m_groups of the group that opened "\pict"; -1 while no picture is open.
    int m_pictureDepth = -1;
};

void Parser::run(const QString &source)
{
    // The header's code page is used from the start; a later "\ansicpg" word still replaces it.
    m_codePage = RtfCodePage::findAnsiCodePage(source);
    const QStringView t(source);
    const qsizetype n = t.size();
    qsizetype pos = 0;
    m_groups.reserve(64);
    while (pos < n) {
        const QChar c = t[pos];
        if (m_bytesPending && (c == u'\r' || c == u'\n')) {
            // Writers break long lines anywhere, also between the bytes of one character.
            ++pos;
            continue;
        }
        // Any token other than another "\'" ends an unfinished multi-byte character, so its bytes
        // come out before that token is handled.
        if (m_bytesPending && !(c == u'\\' && pos + 1 < n && t[pos + 1] == u'\''))
            endBytes();
        if (c == u'{') {
            openGroup();
            ++pos;
            continue;
        }
        if (c == u'}') {
            ++pos;
            // The brace that closes the outermost group ends the document: finish runs while that
            // group is still on the stack, so top() is valid, and whatever follows is ignored.
            if (m_groups.size() == 1) {
                finish();
                closeGroup();
                break;
            }
            closeGroup();
            continue;
        }
        if (m_groups.isEmpty()) { // text outside the document group
            ++pos;
            continue;
        }
        if (c != u'\\') {
            // A run of plain characters up to the token end goes to text in one piece.
            const qsizetype end = XSARTF::GetTokenEnd(t, pos + 1);
            text(t.mid(pos, end - pos));
            pos = end;
            continue;
        }
        // A backslash: escaped character, hex escape, control symbol or control word.
        if (pos + 1 >= n)
            break;
        const QChar next = t[pos + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            literal(next);
            pos += 2;
            continue;
        }
        // A backslash before a line break acts as "\par".
        if (next == u'\r' || next == u'\n') {
            m_pendingSkip = 0;
            paragraphBreak();
            pos += 2;
            continue;
        }
        if (next == u'\'') {
            // At most two hex digits are read, so "\'4x" gives byte 4. pos still moves past four
            // characters or to the end, so the two characters after "\'" are consumed even when
            // they are not hex digits.
            int value = 0;
            int digits = 0;
            for (qsizetype i = pos + 2; i < qMin(pos + 4, n); ++i) {
                const int d = RtfNumber::hexDigit(t[i]);
                if (d < 0)
                    break;
                value = value * 16 + d;
                ++digits;
            }
            if (digits > 0)
                hexByte(value);
            pos = qMin(pos + 4, n);
            continue;
        }
        const qsizetype end = XSARTF::GetTokenEnd(t, pos + 1);
        const QStringView raw = t.mid(pos, end - pos);
        QStringView rest;
        // A control symbol is one non-letter; whatever the token holds after it is read as text.
        if (!isAsciiLetter(next)) {
            m_pendingSkip = 0;
            controlSymbol(next);
            rest = raw.mid(2);
        } else {
            qsizetype i = 1;
            while (i < raw.size() && isAsciiLetter(raw[i]))
                ++i;
            const QStringView name = raw.mid(1, i - 1);
            bool hasParam = false;
            qint32 param = 0;
            // A parameter starts right after the letters with "-" or a digit.
            if (i < raw.size() && (raw[i] == u'-' || raw[i].isDigit())) {
                const auto num = RtfNumber::read(raw.mid(i));
                if (num.length > 0) {
                    i += num.length;
                    hasParam = num.status == RtfNumber::Status::Ok;
                    param = num.value;
                    if (!hasParam) { // an overflowing number: the word is ignored
                        rest = raw.mid(i);
                        if (rest.startsWith(u' '))
                            rest = rest.mid(1);
                        text(rest);
                        pos = end;
                        continue;
                    }
                }
            }
            rest = raw.mid(i);
            if (rest.startsWith(u' '))
                rest = rest.mid(1);
            m_pendingSkip = 0;
            controlWord(name, hasParam, param);
            // "\bin N" takes the next N characters as raw bytes, bounded by what is left: "\bin5"
            // with 3 characters left takes 3. Only a picture destination keeps them; elsewhere
            // they are skipped.
            if (name == u"bin" && hasParam && param > 0) {
                const qsizetype take = qMin<qsizetype>(param, n - end);
                if (!m_groups.isEmpty() && top().dest == Dest::Picture) {
                    m_picture.data += t.mid(end, take).toLatin1();
                    m_picture.binary = true;
                }
                pos = end + take;
                continue;
            }
        }
        if (!rest.isEmpty())
            text(rest);
        pos = end;
    }
    // Text that ends without its closing braces is closed here as if they had come.
    endBytes();
    // The text was cut short: close what is open.
    while (m_groups.size() > 1)
        closeGroup();
    if (!m_groups.isEmpty()) {
        finish();
        closeGroup();
    }
}

// Ends the reading: buffered text is written, and the last paragraph gets its format unless it
// already received it at its paragraph mark.
void Parser::finish()
{
    flushText();
    // Only when the cursor is at its block's end, so a paragraph the text was inserted into the
    // middle of keeps its own format.
    if (!m_pendingBreak && m_paragraphTouched && m_cursor.atBlockEnd())
        applyParagraph();
    // The last paragraph mark ends the text; inside a document it still breaks the line.
    if (m_pendingBreak && !m_cursor.atEnd())
        m_cursor.insertBlock(QTextBlockFormat());
}

// The outermost group starts from defaults. A nested one copies the outer state, so a child of a
// skipped group stays skipped, and its first word may name a new destination.
void Parser::openGroup()
{
    m_pendingSkip = 0;
    if (m_groups.isEmpty()) {
        m_groups.append(Group());
        return;
    }
    Group g = top();
    g.fresh = true;
    g.starred = false;
    m_groups.append(g);
}

void Parser::closeGroup()
{
    m_pendingSkip = 0;
    if (m_groups.isEmpty())
        return;
    // A copy, because removeLast drops the group.
    const Group closing = top();
    // The table's last font counts even without its ";".
    if (closing.dest == Dest::FontTable && !m_fontName.isEmpty())
        commitFont();
    // A last colour without its ";" still counts.
    if (closing.dest == Dest::ColorTable && m_colorSet
        && (m_groups.size() < 2 || m_groups[m_groups.size() - 2].dest != Dest::ColorTable)) {
        m_colors.append(QColor(m_red, m_green, m_blue));
        m_colorSet = false;
    }
    // Only the group that opened "\pict" completes the picture; nested groups inside it do not.
    if (closing.dest == Dest::Picture && m_groups.size() - 1 == m_pictureDepth)
        finishPicture();
    m_groups.removeLast();
    // When a "\pntext" or "\listtext" group closes back into text, a marker that
    // RtfListMarker::isNumber accepts is written as text and stops the paragraph from becoming a
    // bullet; any other marker is dropped.
    if (closing.dest == Dest::ListMarker && !m_groups.isEmpty() && top().dest == Dest::Text) {
        const QString marker = m_marker;
        m_marker.clear();
        if (RtfListMarker::isNumber(marker)) {
            appendText(marker);
            m_numbered = true;
        }
    }
}

// Called for every control word before it is handled, so the word naming a destination is then
// seen by that destination.
void Parser::destination(QStringView name)
{
    Group &g = top();
    // A destination is named by the first word of its group.
    if (g.dest == Dest::Skip || !g.fresh)
        return;
    if (name == u"fonttbl") {
        g.dest = Dest::FontTable;
    } else if (name == u"colortbl") {
        g.dest = Dest::ColorTable;
        // A new colour table discards the colours of an earlier one.
        m_colors.clear();
        m_colorSet = false;
    } else if (name == u"pict") {
        // "\pict" inside a picture group does not restart the picture.
        if (g.dest != Dest::Picture) {
            g.dest = Dest::Picture;
            m_picture = RtfPicture();
            m_pictureDepth = m_groups.size() - 1;
        }
    } else if (name == u"pn") {
        // A paragraph numbering group marks its paragraph as a list item.
        if (m_groups.size() >= 2)
            m_groups[m_groups.size() - 2].para.bullet = true;
        g.dest = Dest::Skip;
    } else if (name == u"pntext" || name == u"listtext") {
        // Only from a text group; in any other destination the marker is not collected.
        if (g.dest == Dest::Text) {
            g.dest = Dest::ListMarker;
            m_marker.clear();
        }
    } else if (g.starred && name != u"shppict") {
        g.dest = Dest::Skip;
    } else {
        for (const char16_t *skipped : kSkippedDestinations) {
            if (name == QStringView(skipped)) {
                g.dest = Dest::Skip;
                break;
            }
        }
    }
}

// "\*" leaves fresh set, so the next word can still name the destination it marks. Other symbols
// end freshness; "\~" and "\_" become no-break characters, and the rest write nothing.
void Parser::controlSymbol(QChar symbol)
{
    Group &g = top();
    if (symbol == u'*') {
        if (g.fresh)
            g.starred = true;
        return;
    }
    g.fresh = false;
    if (g.dest == Dest::Skip)
        return;
    if (symbol == u'~')
        literal(QChar(0x00A0));
    else if (symbol == u'_')
        literal(QChar(0x2011));
}

void Parser::controlWord(QStringView name, bool hasParam, qint32 param)
{
    destination(name);
    Group &g = top();
    g.fresh = false;
    switch (g.dest) {
    case Dest::Skip:
        return;
    case Dest::FontTable:
        // Each "\f" starts a new font entry, committing an earlier one that has a name, and
        // forgets the previous charset.
        if (name == u"f" && hasParam) {
            if (!m_fontName.isEmpty())
                commitFont();
            m_fontNumber = param;
            m_fontCharset = 0;
        } else if (name == u"fcharset" && hasParam) {
            m_fontCharset = param;
        }
        return;
    case Dest::ColorTable:
        if (hasParam && (name == u"red" || name == u"green" || name == u"blue")) {
            // Clamped, so "\red300" gives 255.
            const int v = qBound(0, int(param), 255);
            (name == u"red" ? m_red : name == u"green" ? m_green : m_blue) = v;
            m_colorSet = true;
        }
        return;
    case Dest::Picture:
        // Metafile and bitmap kinds leave the format empty.
        if (name == u"pngblip")
            m_picture.format = "PNG";
        else if (name == u"jpegblip")
            m_picture.format = "JPG";
        else if (name == u"wmetafile" || name == u"emfblip" || name == u"dibitmap"
                 || name == u"wbitmap" || name == u"macpict")
            m_picture.format = "";
        else if (hasParam && name == u"picw")
            m_picture.picw = param;
        else if (hasParam && name == u"pich")
            m_picture.pich = param;
        else if (hasParam && name == u"picwgoal")
            m_picture.goalw = param;
        else if (hasParam && name == u"pichgoal")
            m_picture.goalh = param;
        else if (hasParam && name == u"picscalex")
            m_picture.scalex = param;
        else if (hasParam && name == u"picscaley")
            m_picture.scaley = param;
        return;
    case Dest::Text:
    case Dest::ListMarker:
        break;
    }

    CharState &ch = g.ch;
    ParaState &para = g.para;
    // A toggle is on without a parameter or with a nonzero one; "\b0" turns bold off.
    const bool on = !hasParam || param != 0;
    // Line, section and page breaks all end the paragraph as "\par" does.
    if (name == u"par" || name == u"line" || name == u"sect" || name == u"page") {
        paragraphBreak();
    } else if (name == u"cell" || name == u"nestcell" || name == u"nestrow") {
        cellEnd();
    } else if (name == u"row") {
        m_rowEnds = true;
        paragraphBreak();
        m_rowEnds = false;
    } else if (name == u"pard") {
        para = ParaState();
    } else if (name == u"plain") {
        ch = CharState();
    } else if (name == u"b") {
        ch.bold = on;
    } else if (name == u"i") {
        ch.italic = on;
    } else if (name == u"ulnone") {
        ch.underline = false;
    } else if (name.startsWith(u"ul") && name != u"ulc") {
        ch.underline = on;
    } else if (name == u"f" && hasParam) {
        ch.font = param;
    } else if (name == u"fs" && hasParam) {
        // A size outside 1..3276 half-points keeps the current one.
        if (param > 0 && param <= 3276)
            ch.halfPoints = param;
    } else if (name == u"cf" && hasParam) {
        ch.color = param;
    } else if (name == u"ql") {
        para.align = Qt::AlignLeft;
    } else if (name == u"qc") {
        para.align = Qt::AlignHCenter;
    } else if (name == u"qr") {
        para.align = Qt::AlignRight;
    } else if (name == u"qj") {
        para.align = Qt::AlignJustify;
    } else if (name == u"ls" && hasParam) {
        para.bullet = param > 0;
    } else if (name == u"uc" && hasParam) {
        g.uc = qBound(0, int(param), 16);
    } else if (name == u"u" && hasParam) {
        const qint64 code = param < 0 ? qint64(param) + 65536 : qint64(param);
        if (code > 0 && code <= 0xFFFF)
            literal(QChar(char16_t(code)));
        else if (code > 0xFFFF && code <= 0x10FFFF) {
            const char32_t one[1] = {char32_t(code)};
            for (const QChar half : QString::fromUcs4(one, 1))
                literal(half);
        }
        m_pendingSkip = g.uc;
    } else if (name == u"deff" && hasParam) {
        m_defaultFont = param;
    } else if (name == u"ansicpg" && hasParam) {
        // Replaces the value found in the header.
        m_codePage = param;
    } else {
        // Any other word is ignored unless it names a special character.
        for (const SpecialChar &sc : kSpecialChars) {
            if (name == QStringView(sc.word)) {
                literal(QChar(sc.ch));
                break;
            }
        }
    }
}

void Parser::text(QStringView run)
{
    if (m_groups.isEmpty())
        return;
    qsizetype i = 0;
    while (m_pendingSkip > 0 && i < run.size()) {
        if (!isBlank(run[i]) || run[i] == u' ')
            --m_pendingSkip;
        ++i;
    }
    run = run.mid(i);
    if (run.isEmpty())
        return;
    Group &g = top();
    g.fresh = false;
    switch (g.dest) {
    case Dest::Text:
        appendText(run);
        return;
    case Dest::FontTable:
        // Each ";" ends a font entry; line breaks are dropped, and commitFont trims the name.
        for (QChar c : run) {
            if (c == u';')
                commitFont();
            else if (!isBlank(c) || c == u' ')
                m_fontName += c;
        }
        return;
    case Dest::ColorTable:
        // Only ";" matters: each adds a colour, or an invalid QColor for an entry with no
        // components, which charFormat never applies.
        for (QChar c : run) {
            if (c != u';')
                continue;
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        return;
    case Dest::Picture:
        // Hex text of the picture is kept as bytes; RtfPicture decodes it.
        m_picture.data += run.toLatin1();
        return;
    case Dest::ListMarker:
        for (QChar c : run) {
            if (c != u'\r' && c != u'\n')
                m_marker += c;
        }
        return;
    case Dest::Skip:
        return;
    }
}

// Characters from escapes and decoded bytes; colour tables, pictures and skipped groups ignore
// them.
void Parser::literal(QChar ch)
{
    if (m_groups.isEmpty())
        return;
    Group &g = top();
    g.fresh = false;
    if (g.dest == Dest::Text)
        appendText(QStringView(&ch, 1));
    else if (g.dest == Dest::ListMarker)
        m_marker += ch;
    else if (g.dest == Dest::FontTable)
        m_fontName += ch;
}

void Parser::hexByte(int byte)
{
    if (m_groups.isEmpty())
        return;
    if (m_pendingSkip > 0) {
        --m_pendingSkip;
        return;
    }
    // The code page of the current font's charset wins over the document's; font -1 means the
    // "\deff" font.
    int codePage = m_codePage;
    const int font = top().ch.font < 0 ? m_defaultFont : top().ch.font;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd() && it->codePage)
        codePage = it->codePage;
    RtfCodePage &decoder = codePageFor(codePage);
    // A character begun in another code page is ended first.
    if (m_bytesPending && m_bytesPending != &decoder)
        endBytes();
    QString decoded;
    decoder.feed((unsigned char)byte, &decoded);
    // Remembers which decoder holds unfinished bytes, so run can end them before any other token.
    m_bytesPending = decoder.hasPending() ? &decoder : nullptr;
    for (const QChar ch : decoded) {
        if (ch.unicode() != 0)
            literal(ch);
    }
}

// A character whose bytes stop short of its end.
void Parser::endBytes()
{
    // Bytes that stop short come out through the decoder's flush and go through literal like any
    // decoded character.
    if (!m_bytesPending)
        return;
    QString cut;
    m_bytesPending->flush(&cut);
    m_bytesPending = nullptr;
    for (const QChar ch : cut)
        literal(ch);
}

// The decoder stays in the map between escapes, so the bytes of an unfinished character survive.
RtfCodePage &Parser::codePageFor(int codePage)
{
    auto it = m_codePages.find(codePage);
    if (it == m_codePages.end())
        it = m_codePages.emplace(codePage, RtfCodePage(codePage)).first;
    return it->second;
}

void Parser::commitFont()
{
    // The first definition of a font number wins and later ones are dropped; nothing is stored
    // before any "\f", yet the name buffer is always cleared.
    if (m_fontNumber >= 0 && !m_fonts.contains(m_fontNumber)) {
        FontEntry entry;
        entry.name = m_fontName.trimmed();
        for (const Charset &cs : kCharsets) {
            if (cs.charset == m_fontCharset)
                entry.codePage = cs.codePage;
        }
        m_fonts.insert(m_fontNumber, entry);
    }
    m_fontName.clear();
}

// Built from m_pendingFormat, the state the buffered text was gathered under, not from the current
// group. Colour index 0, an index past the table, or an invalid entry leaves the default colour.
QTextCharFormat Parser::charFormat() const
{
    const CharState &ch = m_pendingFormat;
    QTextCharFormat f;
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontPointSize(ch.halfPoints / 2.0);
    const auto font = m_fonts.constFind(ch.font < 0 ? m_defaultFont : ch.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    if (ch.color > 0 && ch.color < m_colors.size() && m_colors.at(ch.color).isValid())
        f.setForeground(m_colors.at(ch.color));
    return f;
}

bool sameFormat(const CharState &a, const CharState &b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
           && a.font == b.font && a.halfPoints == b.halfPoints && a.color == b.color;
}

// Line breaks and NUL are stripped. A pending block and a pending cell tab are inserted first; the
// tab comes through this same method after m_cellPending is cleared, so it is added once. Text
// joins the buffer while its format stays the same.
void Parser::appendText(QStringView s)
{
    QString clean;
    clean.reserve(s.size());
    for (QChar c : s) {
        if (c != u'\r' && c != u'\n' && c.unicode() != 0)
            clean += c;
    }
    if (clean.isEmpty())
        return;
    ensureBlock();
    writePendingCell();
    if (!m_pendingText.isEmpty() && !sameFormat(m_pendingFormat, top().ch))
        flushText();
    if (m_pendingText.isEmpty())
        m_pendingFormat = top().ch;
    m_pendingText += clean;
    m_paragraphTouched = true;
}

void Parser::flushText()
{
    if (m_pendingText.isEmpty())
        return;
    m_cursor.insertText(m_pendingText, charFormat());
    m_pendingText.clear();
}

// The new block takes the current group's character format; its paragraph format is set later by
// applyParagraph.
void Parser::ensureBlock()
{
    if (!m_pendingBreak)
        return;
    flushText();
    m_pendingFormat = top().ch;
    m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    m_pendingBreak = false;
}

// Works only in document text. Because ensureBlock runs first, two marks in a row leave an empty
// paragraph: in "a\par\par b" the second mark inserts the block the first one left pending.
void Parser::paragraphBreak()
{
    if (m_groups.isEmpty() || top().dest != Dest::Text)
        return;
    ensureBlock();
    // At "\row" the tab after the last cell is dropped: "a\cell b\cell\row" gives "a", a tab, then
    // "b".
    if (!m_rowEnds)
        writePendingCell();
    m_cellPending = false;
    flushText();
    applyParagraph();
    m_pendingBreak = true;
    m_paragraphTouched = false;
    m_numbered = false;
}

// The tab waits until more content comes, so it is left out if the row ends first; an empty cell
// still marks the paragraph as touched.
void Parser::cellEnd()
{
    if (m_groups.isEmpty() || top().dest != Dest::Text)
        return;
    ensureBlock();
    writePendingCell();
    m_cellPending = true;
    m_paragraphTouched = true;
}

void Parser::writePendingCell()
{
    if (!m_cellPending)
        return;
    m_cellPending = false;
    appendText(u"\t");
}

// Gives the cursor's block the top group's paragraph state. A block that is not a bullet leaves
// any list and loses its indent; a bullet block joins the previous block's disc list or starts a
// new one, so consecutive bullets share one list.
void Parser::applyParagraph()
{
    const ParaState para = m_groups.isEmpty() ? ParaState() : top().para;
    const bool bullet = para.bullet && !m_numbered;
    QTextBlock block = m_cursor.block();
    if (!bullet) {
        if (QTextList *list = block.textList())
            list->remove(block);
    }
    QTextBlockFormat bf = m_cursor.blockFormat();
    if (!bullet)
        bf.setIndent(0);
    bf.setAlignment(para.align);
    if (m_rowEnds) {
        // One line holds every cell: the last cell's alignment is not the row's.
        bf.setProperty(RtfTableRowProperty, true);
        bf.setAlignment(Qt::AlignLeft);
    } else {
        bf.clearProperty(RtfTableRowProperty);
    }
    m_cursor.setBlockFormat(bf);
    if (bullet && !m_cursor.block().textList()) {
        const QTextBlock prev = m_cursor.block().previous();
        QTextList *prevList = prev.isValid() ? prev.textList() : nullptr;
        if (prevList && prevList->format().style() == QTextListFormat::ListDisc)
            prevList->add(m_cursor.block());
        else
            m_cursor.createList(QTextListFormat::ListDisc);
    }
}

// Runs while the picture group is still on the stack, so the group before it is the one around the
// picture.
void Parser::finishPicture()
{
    m_pictureDepth = -1;
    const RtfPicture picture = m_picture;
    m_picture = RtfPicture();
    // The picture belongs to the text of the group around it.
    if (m_groups.size() < 2 || m_groups[m_groups.size() - 2].dest != Dest::Text)
        return;
    // The image is stored as a document resource under its decoded name and inserted at that size.
    const RtfPicture::Decoded decoded = picture.decode(m_twipsPerPixel);
    m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(decoded.name), decoded.image);
    QTextImageFormat f;
    f.setName(decoded.name);
    f.setWidth(decoded.width);
    f.setHeight(decoded.height);
    ensureBlock();
    flushText();
    m_cursor.insertImage(f);
    m_paragraphTouched = true;
}

// Finds what would make the reading fail before the document is touched.
bool validate(QStringView text, QString *error)
{
    // The character after a backslash is skipped, so "\{" is not counted; the scan stops where run
    // stops, at the brace closing the outermost group. Only too deep nesting fails.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'{') {
            if (++depth > XSARTF::MaxGroupDepth) {
                if (error)
                    *error = QStringLiteral("RTF je příliš hluboce vnořené.");
                return false;
            }
        } else if (c == u'}') {
            if (--depth == 0)
                break;
        }
    }
    return true;
}

// The code page is looked for in the first 4096 bytes read as Latin-1, and the whole content is
// then decoded with it; hex escapes are still decoded later by the parser.
QString decodeBytes(const QByteArray &rtf)
{
    const RtfCodePage codePage(RtfCodePage::findAnsiCodePage(QString::fromLatin1(rtf.left(4096))));
    return codePage.decode(rtf);
}

} // namespace

// An exact, case-sensitive prefix: leading whitespace makes content not RTF.
bool looksLikeRtf(const QByteArray &content)
{
    return content.startsWith("{\\rtf");
}

bool looksLikeRtf(const QString &content)
{
    return content.startsWith(QLatin1String("{\\rtf"));
}

bool RtfDocumentReader::insert(QTextCursor &at, const QByteArray &rtf, QString *error,
                               double twipsPerPixel)
{
    if (!looksLikeRtf(rtf)) {
        if (error)
            *error = QStringLiteral("Obsah není RTF.");
        return false;
    }
    return insert(at, decodeBytes(rtf), error, twipsPerPixel);
}

bool RtfDocumentReader::insert(QTextCursor &at, const QString &rtf, QString *error,
                               double twipsPerPixel)
{
    if (!looksLikeRtf(rtf)) {
        if (error)
            *error = QStringLiteral("Obsah není RTF.");
        return false;
    }
    // A null cursor or too deep nesting fails before the document is touched.
    if (at.isNull() || !validate(rtf, error))
        return false;
    // One edit block, so undo removes the whole insertion in one step; a selection is replaced by
    // the RTF.
    at.beginEditBlock();
    if (at.hasSelection())
        at.removeSelectedText();
    Parser parser(at, twipsPerPixel);
    parser.run(rtf);
    at.endEditBlock();
    return true;
}
