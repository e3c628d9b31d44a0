#include "rtf/xtohtml.h"

#include "rtf/rtflistmarker.h"
#include "rtf/rtfnumber.h"
#include "rtf/xsartf.h"

#include "platform/twips.h"

#include <cmath>

namespace {

// Selects the parse that onSectionToken applies while readSection runs.
enum SectionKind {
    NoSection = 0,
    PictureSection = 1,
    FontEntrySection = 2,
    ColorTableSection = 3,
    ListMarkerSection = 4,
};

// Words of a paragraph numbering group that number rather than bullet the paragraphs.
const char *const kNumberingWords[] = {"\\pndec", "\\pnucltr", "\\pnlcltr", "\\pnucrm", "\\pnlcrm"};

// Indexed by m_alignment and cell alignments: 0 left, 1 right, 2 centre.
const char *const kAlignNames[] = {"left", "right", "center"};

struct StyleTag
{
    const char16_t *word;
    const char *tag;
    bool closing;
};

// Matched against whole words, so a parameterised form such as \b1 adds no tag.
const StyleTag kStyleTags[] = {
    {u"\\b", "strong", false},  {u"\\b0", "strong", true},
    {u"\\i", "em", false},      {u"\\i0", "em", true},
    {u"\\ul", "u", false},      {u"\\ulnone", "u", true},
};

// Nearest whole number, halves to the even neighbour.
qint64 roundHalfEven(double value)
{
    // With the default rounding mode, e.g. 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(value));
}

QString hex2(qint32 value)
{
    // Two uppercase digits per colour channel, e.g. 10 gives "0A"; values outside 0..255 give more
    // digits.
    QString s = QString::number(quint32(value), 16).toUpper();
    if (s.size() == 1)
        s.prepend(u'0');
    return s;
}

// The code of the escape's last two characters; a non-digit ends the number.
int HexEscapeChar(const QString &token)
{
    // E.g. "\'e9" gives 0xE9; for a token cut to "\'e", the quote stops the loop and the result is
    // 0.
    const QStringView digits = QStringView(token).right(2);
    int value = 0;
    for (QChar c : digits) {
        const int d = RtfNumber::hexDigit(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool onlyLineBreaks(QStringView text)
{
    for (QChar c : text) {
        if (!isLineBreak(c))
            return false;
    }
    // Empty text is not a line break.
    return !text.isEmpty();
}

bool numbersItsParagraphs(const QString &pnSection)
{
    // A bullet-level word wins over any numbering word in the same \pn group.
    if (pnSection.contains(QLatin1String("\\pnlvlblt")))
        return false;
    for (const char *word : kNumberingWords) {
        if (pnSection.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

} // namespace

XToHtml::XToHtml(double twipsPerPixelX, double twipsPerPixelY)
    : m_twipsPerPixelX(Twips::perPixelOrDefault(twipsPerPixelX))
    , m_twipsPerPixelY(Twips::perPixelOrDefault(twipsPerPixelY))
{
}

XToHtml::~XToHtml() = default;

bool XToHtml::ConvertRTF(const QString &varRTF)
{
    // Every per-conversion field is reset, so one object can convert several texts in turn.
    m_fontTable.clear();
    m_colorTable.clear();
    m_bodyStarted = m_inList = m_fontTableDone = m_colorTableDone = false;
    m_faceOpen = m_sizeOpen = m_colorOpen = false;
    m_sectionKind = NoSection;
    m_htmlText.clear();
    m_htmlText.reserve(varRTF.size() + varRTF.size() / 2); // about as long as the RTF
    m_paragraphText.clear();
    // Starts from the code page found by scanning the text; a \ansicpg word read later replaces
    // it.
    m_codePage = RtfCodePage(RtfCodePage::findAnsiCodePage(varRTF));
    // Holds a base entry plus one per open group; RTF's default skip is 1.
    m_unicodeSkip = {1};
    m_pendingSkip = 0;
    m_rowCells.clear();
    m_cellText.clear();
    m_inTableParagraph = m_tableOpen = false;

    m_XSARtf = std::make_unique<XSARTF>();
    // The header's words are gathered into its section and never reported, yet they
    // set how the text is decoded.
    m_XSARtf->OnEveryToken = [this](const QString &t, qint32 k) { followScope(t, k); };
    m_XSARtf->OnNextToken = [this](const QString &t, qint32 k) { onDocumentToken(t, k); };
    m_XSARtf->OnNextSection = [this](const QString &s) { onDocumentSection(s); };
    bool ok = m_XSARtf->OpenRTF(varRTF);
    if (ok)
        ok = m_XSARtf->Start();
    // The reader's handlers capture this, so it is dropped before returning; m_XSARtf is null
    // outside ConvertRTF.
    m_XSARtf.reset();
    return ok;
}

QString XToHtml::HTML()
{
    // Tags left open by SetFontColor, SetFontSize and SetFontFace are closed once, colour first
    // and face last.
    closeTable();
    if (m_colorOpen) {
        m_htmlText += QLatin1String("</font>");
        m_colorOpen = false;
    }
    if (m_sizeOpen) {
        m_htmlText += QLatin1String("</span>");
        m_sizeOpen = false;
    }
    if (m_faceOpen) {
        m_htmlText += QLatin1String("</font>");
        m_faceOpen = false;
    }
    return m_htmlText;
}

QString XToHtml::EscapeText(const QString &text)
{
    QString s;
    appendEscaped(&s, text);
    return s;
}

// One pass gives what the replacements in turn would: none of them makes a character
// that a later one replaces.
void XToHtml::appendEscaped(QString *out, QStringView text, SpaceRule leadingSpace)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            *out += QLatin1String("&amp;");
            break;
        case u' ':
            // LeadingNbsp turns only a space in the first position into &nbsp;.
            if (i == 0 && leadingSpace == SpaceRule::LeadingNbsp)
                *out += QLatin1String("&nbsp;");
            else
                *out += c;
            break;
        case u'<':
            *out += QLatin1String("&lt;");
            break;
        case u'>':
            *out += QLatin1String("&gt;");
            break;
        case u'"':
            *out += QLatin1String("&quot;");
            break;
        case 0x00A9:
            *out += QLatin1String("&copy;");
            break;
        case 0x00AE:
            *out += QLatin1String("&reg;");
            break;
        default:
            *out += c;
        }
    }
}

void XToHtml::appendDecoded(char32_t ch)
{
    // A NUL would corrupt the document text; HTML specials keep the markup intact.
    if (ch == 0)
        return;
    // Surrogate halves pass: two "\u" words in a row spell one character.
    if (ch > 0x10FFFF)
        ch = 0xFFFD;
    // A character beyond the BMP is appended as a surrogate pair without escaping; no HTML special
    // lies there.
    if (ch > 0xFFFF) {
        const char32_t one[1] = {ch};
        m_paragraphText += QString::fromUcs4(one, 1);
    } else {
        const QChar c(static_cast<char16_t>(ch));
        appendEscaped(&m_paragraphText, QStringView(&c, 1), SpaceRule::AsIs);
    }
}

void XToHtml::appendDecoded(const QString &decoded)
{
    for (const QChar c : decoded)
        appendDecoded(c.unicode());
}

void XToHtml::followScope(const QString &strToken, qint32 lngToken)
{
    // Writers break long lines anywhere, also between the bytes of one character.
    const bool lineBreak = lngToken == XSARTF::Text && onlyLineBreaks(strToken);
    // Any other token first flushes the decoder's partial bytes, but a line break does not, so a
    // multi-byte character split by one still decodes whole.
    if (lngToken != XSARTF::HexEscape && !lineBreak) {
        QString cut;
        m_codePage.flush(&cut);
        appendDecoded(cut);
    }
    switch (lngToken) {
    case XSARTF::GroupOpen:
        m_pendingSkip = 0;
        // Each group copies the enclosing skip, and its close restores it; depth is capped like
        // the reader's groups.
        if (m_unicodeSkip.size() <= XSARTF::MaxGroupDepth)
            m_unicodeSkip.append(m_unicodeSkip.last());
        return;
    case XSARTF::GroupClose:
        m_pendingSkip = 0;
        // The base entry is never removed, so last() stays valid.
        if (m_unicodeSkip.size() > 1)
            m_unicodeSkip.removeLast();
        return;
    case XSARTF::ControlWord:
        break;
    default:
        return;
    }
    const QStringView word(strToken);
    const bool uc = word.startsWith(u"\\uc");
    if (!uc && !word.startsWith(u"\\ansicpg"))
        return;
    const auto n = RtfNumber::read(word.mid(uc ? 3 : 8));
    if (n.status == RtfNumber::Status::NoDigits)
        return;
    if (n.status == RtfNumber::Status::Overflow) {
        if (uc)
            m_XSARtf->RaiseError();
        return;
    }
    if (uc)
        m_unicodeSkip.last() = qMax(0, n.value);
    else
        m_codePage = RtfCodePage(n.value);
}

void XToHtml::skipFallback(QString *text)
{
    // Removes up to m_pendingSkip characters from the front without counting line breaks; e.g.
    // with a skip of 1, "\r\n?abc" leaves "abc".
    qsizetype i = 0;
    while (m_pendingSkip > 0 && i < text->size()) {
        if (!isLineBreak(text->at(i)))
            --m_pendingSkip;
        ++i;
    }
    text->remove(0, i);
}

// "\uN" gives character N; its fallback follows, the first part of it possibly inside
// the same token ("\u8364?" arrives whole).
bool XToHtml::handleUnicodeWord(const QString &word)
{
    if (word.startsWith(QLatin1String("\\uc")))
        return RtfNumber::read(QStringView(word).mid(3)).status != RtfNumber::Status::NoDigits;
    if (word.size() < 3 || !word.startsWith(QLatin1String("\\u")))
        return false;
    const QChar c = word.at(2);
    if (!(c.isDigit() || c == u'-'))
        return false;
    const auto n = RtfNumber::read(QStringView(word).mid(2));
    if (n.status == RtfNumber::Status::NoDigits)
        return false;
    if (n.status == RtfNumber::Status::Overflow) {
        m_XSARtf->RaiseError();
        return true;
    }
    qint64 code = n.value;
    if (code < 0)
        code += 65536;
    // A value still negative after the correction becomes U+FFFD; outside the body the character
    // is dropped, but its fallback is still skipped.
    if (m_bodyStarted && code >= 0)
        appendDecoded(char32_t(code));
    else if (m_bodyStarted)
        appendDecoded(0xFFFD);
    m_pendingSkip = m_unicodeSkip.last();
    // The word ends with its digits: the fallback and any text after it are document
    // text, letters and the closing blank as written. A blank right after the digits
    // only ends the word.
    QString rest = m_XSARtf->currentToken().mid(2 + n.length).toString();
    if (!rest.isEmpty() && (rest.at(0) == u' ' || isLineBreak(rest.at(0))))
        rest.clear();
    skipFallback(&rest);
    if (!rest.isEmpty() && m_bodyStarted)
        m_paragraphText += EscapeText(rest);
    return true;
}

void XToHtml::endParagraph()
{
    // Empty paragraphs add nothing, so repeated \par words give no empty p.
    if (m_paragraphText.isEmpty())
        return;
    if (m_inTableParagraph) {
        // A paragraph inside a cell: the cell's next line. The line break that follows a row
        // in the text is not one.
        if (onlyLineBreaks(m_paragraphText)) {
            m_paragraphText.clear();
            return;
        }
        if (!m_cellText.isEmpty())
            m_cellText += QLatin1String("<br>");
        m_cellText += m_paragraphText;
        m_paragraphText.clear();
        return;
    }
    // A paragraph outside a table first closes any open table.
    closeTable();
    if (m_inList) {
        m_htmlText += QLatin1String("<li>");
        m_htmlText += m_paragraphText;
        m_htmlText += QLatin1String("</li>");
    } else {
        m_htmlText += QLatin1String("<p align=\"");
        m_htmlText += QLatin1String(kAlignNames[m_alignment]);
        m_htmlText += QLatin1String("\">");
        m_htmlText += m_paragraphText;
        m_htmlText += QLatin1String("</p>");
    }
    m_paragraphText.clear();
    // The alignment applies to one paragraph only.
    m_alignment = 0;
}

void XToHtml::endCell()
{
    if (onlyLineBreaks(m_paragraphText))
        m_paragraphText.clear();
    // Lines already gathered by endParagraph come first, joined by br, followed by the open
    // paragraph text.
    Cell cell;
    cell.html = m_cellText;
    if (!cell.html.isEmpty() && !m_paragraphText.isEmpty())
        cell.html += QLatin1String("<br>");
    cell.html += m_paragraphText;
    cell.alignment = m_alignment;
    m_rowCells.append(cell);
    m_cellText.clear();
    m_paragraphText.clear();
    m_alignment = 0;
}

void XToHtml::endRow()
{
    // A last cell not ended by \cell is ended here; a row without cells writes nothing and leaves
    // the table state as it is.
    if (!m_cellText.isEmpty() || !m_paragraphText.isEmpty())
        endCell();
    if (m_rowCells.isEmpty())
        return;
    // The table opens on its first row and stays open across rows until closeTable.
    if (!m_tableOpen)
        m_htmlText += QLatin1String("<table border=\"1\">");
    m_tableOpen = true;
    m_htmlText += QLatin1String("<tr>");
    for (const Cell &cell : std::as_const(m_rowCells)) {
        m_htmlText += QLatin1String("<td align=\"");
        m_htmlText += QLatin1String(kAlignNames[cell.alignment]);
        m_htmlText += QLatin1String("\">");
        m_htmlText += cell.html;
        m_htmlText += QLatin1String("</td>");
    }
    m_htmlText += QLatin1String("</tr>");
    m_rowCells.clear();
}

void XToHtml::closeTable()
{
    if (!m_tableOpen)
        return;
    m_htmlText += QLatin1String("</table>");
    m_tableOpen = false;
}

void XToHtml::onDocumentToken(const QString &strToken, qint32 lngToken)
{
    switch (lngToken) {
    case XSARTF::HexEscape:
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
    {
        QString decoded;
        m_codePage.feed((unsigned char)HexEscapeChar(strToken), &decoded);
        appendDecoded(decoded);
        return;
    }
    case XSARTF::Text: {
        // Line breaks between the bytes of a multi-byte character are dropped, so the decoder
        // keeps its pending bytes.
        if (m_codePage.hasPending() && onlyLineBreaks(strToken))
            return;
        if (m_pendingSkip > 0) {
            QString text = strToken;
            skipFallback(&text);
            if (m_bodyStarted && !text.isEmpty())
                appendEscaped(&m_paragraphText, text);
        } else if (m_bodyStarted) {
            appendEscaped(&m_paragraphText, strToken);
        }
        return;
    }
    case XSARTF::ControlWord:
        break;
    default:
        return;
    }

    const QString &word = strToken;
    // Any control word ends a pending fallback.
    m_pendingSkip = 0;
    if (handleUnicodeWord(word))
        return;

    // \pard ends a bullet list opened by a \pn group.
    if (word.startsWith(QLatin1String("\\pard")) && m_inList) {
        m_inList = false;
        m_htmlText += QLatin1String("</ul>");
    }
    // Every word starting with \par ends the paragraph, and the first such word starts the body;
    // only \pard itself leaves the table paragraph.
    if (word.startsWith(QLatin1String("\\par"))) {
        m_bodyStarted = true;
        endParagraph();
        if (word == QLatin1String("\\pard"))
            m_inTableParagraph = false;
    }
    if (!m_bodyStarted)
        return;

    if (word == QLatin1String("\\intbl")) {
        m_inTableParagraph = true;
    } else if (word == QLatin1String("\\cell") || word == QLatin1String("\\nestcell")
               || word == QLatin1String("\\nestrow")) {
        endCell();
    } else if (word == QLatin1String("\\row")) {
        endRow();
    } else if (word == QLatin1String("\\tab")) {
        // HTML has no tab; a space keeps the words on either side apart.
        m_paragraphText += u' ';
    }

    if (word == QLatin1String("\\ql"))
        m_alignment = 0;
    else if (word == QLatin1String("\\qc"))
        m_alignment = 2;
    else if (word == QLatin1String("\\qr"))
        m_alignment = 1;

    for (const StyleTag &st : kStyleTags) {
        if (word == QStringView(st.word)) {
            m_paragraphText += (st.closing ? QLatin1String("</") : QLatin1String("<"))
                               + QLatin1String(st.tag) + u'>';
            break;
        }
    }

    // Font words wait until the font table has closed; \fs is kept out of this test.
    if (m_fontTableDone && word.startsWith(QLatin1String("\\f"))
        && !(word.size() > 2 && word.at(2) == u's'))
        SetFontFace(word);
    if (word.startsWith(QLatin1String("\\fs")))
        SetFontSize(word);
    if (m_colorTableDone && word.startsWith(QLatin1String("\\cf")))
        SetFontColor(word);
}

void XToHtml::SetFontFace(const QString &word)
{
    // Only keys read from the font table, such as \f0, match; other \f-words such as \fi-360 find
    // nothing.
    const auto it = m_fontTable.constFind(word);
    if (it == m_fontTable.constEnd())
        return;
    if (m_faceOpen)
        m_paragraphText += QLatin1String("</font>");
    m_paragraphText += QLatin1String("<font face=\"") + it.value() + QLatin1String("\">");
    m_faceOpen = true;
}

void XToHtml::SetFontSize(const QString &word)
{
    const auto n = RtfNumber::read(QStringView(word).mid(3));
    if (n.status == RtfNumber::Status::NoDigits)
        return;
    if (n.status == RtfNumber::Status::Overflow) {
        m_XSARtf->RaiseError();
        return;
    }
    // E.g. \fs24 gives 12 pt, and \fs21 gives 10 because 10.5 rounds to even.
    const qint64 points = roundHalfEven(n.value / 2.0);
    // Each new size replaces the open span rather than nesting inside it.
    if (m_sizeOpen)
        m_paragraphText += QLatin1String("</span>");
    m_paragraphText += QLatin1String("<span style=\"font-size: ") + QString::number(points)
                       + QLatin1String("pt;\">");
    m_sizeOpen = true;
}

void XToHtml::SetFontColor(const QString &word)
{
    // The automatic colour word writes a closing font tag.
    if (word == QLatin1String("\\cf0")) {
        m_paragraphText += QLatin1String("</font>");
        m_colorOpen = true;
        return;
    }
    // Keys are \cf1, \cf2 and so on, in table order.
    const auto it = m_colorTable.constFind(word);
    if (it == m_colorTable.constEnd())
        return;
    m_paragraphText += QLatin1String("<font color=\"") + it.value() + QLatin1String("\">");
    m_colorOpen = true;
}

void XToHtml::onDocumentSection(const QString &strSection)
{
    m_pendingSkip = 0;
    if (strSection.startsWith(QLatin1String("{\\pict"))) {
        readSection(strSection, PictureSection);
        AddImage();
    } else if (strSection.startsWith(QLatin1String("{\\pntext"))
               || strSection.startsWith(QLatin1String("{\\listtext"))) {
        readSection(strSection, ListMarkerSection);
        addListMarker();
    } else if (strSection.startsWith(QLatin1String("{\\*\\pn"))) {
        // A numbered list keeps its numbers as text (the paragraphs' markers).
        if (!numbersItsParagraphs(strSection)) {
            closeTable();
            m_inList = true;
            m_htmlText += QLatin1String("<UL>");
        }
    } else if (strSection.compare(QLatin1String("{\\fonttbl}"), Qt::CaseInsensitive) == 0) {
        m_fontTableDone = true;
    } else if (strSection.startsWith(QLatin1String("{\\f"))) {
        readSection(strSection, FontEntrySection);
        AddFontEntry();
    } else if (strSection.startsWith(QLatin1String("{\\colortbl"))) {
        readSection(strSection, ColorTableSection);
        m_colorTableDone = true;
    }
    // Reset so that onSectionToken ignores tokens arriving outside readSection.
    m_sectionKind = NoSection;
}

void XToHtml::readSection(const QString &strSection, int kind)
{
    // Re-tokenises one gathered group in section mode, where every token reaches onSectionToken.
    m_sectionKind = kind;
    m_rtfSection = std::make_unique<XSARTF>();
    m_rtfSection->setSection(true);
    m_rtfSection->OnNextToken = [this](const QString &t, qint32 k) { onSectionToken(t, k); };
    // A failed section reader has shown its message; the conversion goes on.
    if (m_rtfSection->OpenRTF(strSection))
        m_rtfSection->Start();
    m_rtfSection.reset();
}

void XToHtml::onSectionToken(const QString &strToken, qint32 lngToken)
{
    const QStringView t(strToken);
    // An unreadable number stops this section's reader, as a failed conversion would.
    auto number = [this](QStringView digits, qint32 *target) {
        const auto n = RtfNumber::read(digits);
        // The whole rest of the word must be the number; e.g. \picwgoal12x fails.
        if (n.status != RtfNumber::Status::Ok || n.length != digits.size()) {
            m_rtfSection->RaiseError();
            return false;
        }
        *target = n.value;
        return true;
    };

    switch (m_sectionKind) {
    case PictureSection:
        if (lngToken != XSARTF::ControlWord)
            return;
        // Only the goal sizes are kept; AddImage writes an img with an empty source at that size.
        if (t.startsWith(u"\\picwgoal"))
            number(t.mid(9), &m_picWidthGoal);
        else if (t.startsWith(u"\\pichgoal"))
            number(t.mid(9), &m_picHeightGoal);
        return;
    case FontEntrySection:
        // The \f word with a digit after it is the key, e.g. \f0. The name is the last text token,
        // which still ends with ';'.
        if (lngToken == XSARTF::ControlWord && t.size() > 2 && t[2].isDigit())
            m_fontKey = strToken;
        else if (lngToken == XSARTF::Text)
            m_fontName = strToken;
        return;
    case ListMarkerSection:
        if (lngToken == XSARTF::Text) {
            QString text = strToken;
            text.remove(u'\r');
            text.remove(u'\n');
            if (m_markerSkip > 0) {
                const qsizetype skip = qMin<qsizetype>(m_markerSkip, text.size());
                text.remove(0, skip);
                m_markerSkip -= skip;
            }
            m_marker += text;
        } else if (lngToken == XSARTF::HexEscape) {
            if (m_markerSkip > 0) {
                --m_markerSkip;
                return;
            }
            // Decoded with the document's current code page.
            RtfCodePage decoder(m_codePage.codePage());
            decoder.feed((unsigned char)HexEscapeChar(strToken), &m_marker);
        } else if (lngToken == XSARTF::ControlWord && t.startsWith(u"\\u") && t.size() > 2
                   && (t[2].isDigit() || t[2] == u'-')) {
            const auto n = RtfNumber::read(t.mid(2));
            if (n.status == RtfNumber::Status::Ok) {
                m_marker += QChar(char16_t(n.value < 0 ? n.value + 65536 : n.value));
                m_markerSkip = m_unicodeSkip.last();
            }
        }
        return;
    case ColorTableSection:
        if (lngToken != XSARTF::ControlWord)
            return;
        if (t.startsWith(u"\\red")) {
            number(t.mid(4), &m_red);
        } else if (t.startsWith(u"\\green")) {
            number(t.mid(6), &m_green);
        } else if (t.startsWith(u"\\blue")) {
            // The ';' ending an entry stays on the blue word and is chopped first; e.g. \blue255;
            // gives 255. Only a complete entry adds a colour.
            if (number(t.chopped(1).mid(5), &m_blue))
                AddColorEntry();
        }
        return;
    default:
        return;
    }
}

void XToHtml::addListMarker()
{
    const QString marker = m_marker.trimmed();
    m_marker.clear();
    m_markerSkip = 0;
    // Only numbered markers are kept as text, since bullets are left to the UL list; a marker
    // before the body is dropped.
    if (!m_bodyStarted || !RtfListMarker::isNumber(marker))
        return;
    appendEscaped(&m_paragraphText, marker, SpaceRule::AsIs);
    m_paragraphText += u' ';
}

void XToHtml::AddImage()
{
    // E.g. a goal of 1500 twips at 15 twips per pixel gives a width of 100.
    const qint64 width = roundHalfEven(m_picWidthGoal / m_twipsPerPixelX);
    const qint64 height = roundHalfEven(m_picHeightGoal / m_twipsPerPixelY);
    m_paragraphText += QLatin1String("<img src=\"\" border=\"0\" width=\"") + QString::number(width)
                       + QLatin1String("\" height=\"") + QString::number(height)
                       + QLatin1String("\">");
}

void XToHtml::AddFontEntry()
{
    QString name = m_fontName;
    if (name.endsWith(u';'))
        name.chop(1);
    m_fontName = name;
    // The first entry for a key wins.
    if (!m_fontTable.contains(m_fontKey))
        m_fontTable.insert(m_fontKey, name);
}

void XToHtml::AddColorEntry()
{
    // Keys count from \cf1, because the automatic entry is never stored; e.g. a first entry
    // \red255\green0\blue0; becomes \cf1 with #FF0000.
    const QString key = QLatin1String("\\cf") + QString::number(m_colorTable.size() + 1);
    const QString value = u'#' + hex2(m_red) + hex2(m_green) + hex2(m_blue);
    if (!m_colorTable.contains(key))
        m_colorTable.insert(key, value);
}
