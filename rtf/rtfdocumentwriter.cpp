/*
 * Serialises a QTextDocument to RTF in two passes through the private Writer. First, collectTables
 * walks every block and fragment so that formatOf fills the font and colour lists. Then run writes
 * the header tables from those lists and the body block by block. Each block starts with
 * writeRowStart or writeParagraphStart, depending on its ParaFormat and the previous block's.
 * writeRun emits only the character words that differ from m_current, which carries over across
 * paragraphs. word() sets m_needDelimiter so that writeText puts one space before the next literal
 * character; brace-ended groups clear it.
 */
#include "rtf/rtfdocumentwriter.h"

#include "platform/cp1250.h"
#include "rtf/rtftablerow.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <QVector>

#include <cmath>

namespace {

// Added to the font table only when some block is in a list; bullet markers select it by its
// index.
const char kSymbolFont[] = "Symbol";

// Character format as RTF numbers: font indexes m_fonts, color indexes the written colour table
// where 0 is automatic, and halfPoints is the \fs value (24 is 12 pt).
struct RunFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = 0;
    int halfPoints = 24;
    int color = 0;
};

// align holds the alignment control word, or an empty string for left; equality compares the text,
// not the pointers.
struct ParaFormat
{
    const char *align = "";
    bool bullet = false;
    bool row = false; // a table row: its tabs end cells
    bool operator==(const ParaFormat &o) const
    {
        return bullet == o.bullet && row == o.row && qstrcmp(align, o.align) == 0;
    }
};

// Columns of a written table row share this width, in twips.
constexpr int kRowWidth = 9000;

class Writer
{
public:
    Writer(const QTextDocument &doc, double twipsPerPixel)
        : m_doc(doc)
        , m_twipsPerPixel(Twips::perPixelOrDefault(twipsPerPixel))
    {
    }

    QByteArray run();

private:
    QString familyOf(const QTextCharFormat &f) const;
    int fontIndex(const QString &family);
    int colorIndex(const QTextCharFormat &f);
    RunFormat formatOf(const QTextCharFormat &f);
    static ParaFormat paraOf(const QTextBlock &block);
    void collectTables();
    void writeParagraphStart(const ParaFormat &para, const ParaFormat *previous);
    void writeRowStart(const QTextBlock &block, const ParaFormat &para);
    void writeRun(const QTextFragment &fragment);
    void writeText(QStringView text);
    void writePicture(const QTextImageFormat &f);
    void word(const char *w);
    void word(const char *w, qint64 n);

    const QTextDocument &m_doc;
    double m_twipsPerPixel;
    // Font table in order of first use; an index is the number written after \f.
    QStringList m_fonts;
    // Colour table without the automatic entry: RunFormat colour i+1 refers to m_colors[i].
    QVector<QColor> m_colors;
    // Stays -1 unless collectTables finds a list paragraph.
    int m_symbolFont = -1;
    QByteArray m_out;
    // Format last written; it is meaningful only once m_haveCurrent is set by the first run or an
    // empty first line.
    RunFormat m_current;
    bool m_haveCurrent = false;
    // Set after a control word, so that the next literal character is preceded by a space that
    // ends the word.
    bool m_needDelimiter = false;
    // True while a table row's block is written; its tabs then become \cell.
    bool m_inRow = false;
};

// Falls back from the format's first family to the default font's first family, then its family,
// then Arial, so every run names a font.
QString Writer::familyOf(const QTextCharFormat &f) const
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QStringList defaults = m_doc.defaultFont().families();
    if (!defaults.isEmpty() && !defaults.first().isEmpty())
        return defaults.first();
    const QString family = m_doc.defaultFont().family();
    return family.isEmpty() ? QStringLiteral("Arial") : family;
}

int Writer::fontIndex(const QString &family)
{
    // Linear search; the first use of a family fixes its number for the whole document.
    int i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts.append(family);
        i = m_fonts.size() - 1;
    }
    return i;
}

int Writer::colorIndex(const QTextCharFormat &f)
{
    // No foreground brush means the automatic colour, entry 0.
    if (f.foreground().style() == Qt::NoBrush)
        return 0;
    const QColor c = f.foreground().color().toRgb();
    // Alpha is dropped, so colours differing only in alpha share one entry.
    const QColor plain(c.red(), c.green(), c.blue());
    int i = m_colors.indexOf(plain);
    if (i < 0) {
        m_colors.append(plain);
        i = m_colors.size() - 1;
    }
    // The +1 skips entry 0 of the written table, the empty automatic colour.
    return i + 1;
}

RunFormat Writer::formatOf(const QTextCharFormat &f)
{
    RunFormat r;
    // DemiBold and anything heavier counts as bold.
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.font = fontIndex(familyOf(f));
    // Size falls back from the format to the document default and then to 12 pt; e.g. 10.5 pt
    // gives \fs21.
    double points = f.fontPointSize();
    if (points <= 0)
        points = m_doc.defaultFont().pointSizeF();
    if (points <= 0)
        points = 12;
    r.halfPoints = int(std::lround(points * 2));
    r.color = colorIndex(f);
    return r;
}

ParaFormat Writer::paraOf(const QTextBlock &block)
{
    ParaFormat p;
    // Only the horizontal bits count. Left or none leaves align empty, and centre wins over
    // justify and right when several bits are set.
    const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        p.align = "\\qc";
    else if (a & Qt::AlignJustify)
        p.align = "\\qj";
    else if (a & Qt::AlignRight)
        p.align = "\\qr";
    p.bullet = block.textList() != nullptr;
    // A list paragraph is never a table row, even when the property is set.
    p.row = !p.bullet && block.blockFormat().boolProperty(RtfTableRowProperty);
    return p;
}

// Calls formatOf only for its side effect of filling m_fonts and m_colors before the header is
// written; a block without fragments contributes its block character format.
void Writer::collectTables()
{
    bool bullets = false;
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        bullets = bullets || b.textList();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            formatOf(it.fragment().charFormat());
        if (b.begin().atEnd())
            formatOf(b.charFormat());
    }
    // An empty document still gets one font, so \f0 exists.
    if (m_fonts.isEmpty())
        fontIndex(familyOf(QTextCharFormat()));
    if (bullets) {
        // Reuses an existing Symbol entry when some run already uses that family.
        m_symbolFont = m_fonts.indexOf(QString::fromLatin1(kSymbolFont));
        if (m_symbolFont < 0) {
            m_fonts.append(QString::fromLatin1(kSymbolFont));
            m_symbolFont = m_fonts.size() - 1;
        }
    }
}

// Appends a control word without its delimiter; writeText supplies the space if literal text
// follows.
void Writer::word(const char *w)
{
    m_out += w;
    m_needDelimiter = true;
}

// Control word with a numeric parameter; e.g. word("\cellx", 4500) appends \cellx4500.
void Writer::word(const char *w, qint64 n)
{
    m_out += w;
    m_out += QByteArray::number(n);
    m_needDelimiter = true;
}

void Writer::writeText(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            word(m_inRow ? "\\cell" : "\\tab");
            continue;
        }
        if (u == 0x2028 || u == 0x2029) {
            word("\\line");
            continue;
        }
        if (u < 0x20)
            continue;
        // The space goes only before literal output; a following control word starts with a
        // backslash and needs none.
        if (m_needDelimiter) {
            m_out += ' ';
            m_needDelimiter = false;
        }
        // Braces and backslashes as hex escapes: the HTML converter's reader would
        // take "\{" for a group.
        if (u == u'\\' || u == u'{' || u == u'}') {
            m_out += "\\'";
            // No padding: the codes of the three characters all have two hex digits.
            m_out += QByteArray::number(int(u), 16);
            continue;
        }
        if (u < 0x80) {
            m_out += char(u);
            continue;
        }
        // A result below 0x80 is taken as no single code-page byte for this character, since ASCII
        // was handled above.
        const int byte = Cp1250::byteFor(c);
        if (byte >= 0x80) {
            m_out += "\\'";
            m_out += QByteArray::number(byte, 16).rightJustified(2, '0');
            continue;
        }
        m_out += "\\u";
        m_out += QByteArray::number(qint16(u)); // RTF wants the signed 16-bit value
        m_out += "\\'3f"; // "?" for readers without Unicode
    }
}

// previous is null for the first block and after a table row, which forces a fresh \pard.
void Writer::writeParagraphStart(const ParaFormat &para, const ParaFormat *previous)
{
    // "\pard" only where a list starts or ends: the converter ends a paragraph at it.
    if (previous && previous->bullet == para.bullet) {
        // Each bullet paragraph repeats its marker group; the group's closing brace ends the last
        // word, so no space is owed.
        if (para.bullet) {
            m_out += "{\\pntext\\f" + QByteArray::number(m_symbolFont) + "\\'B7\\tab}";
            m_needDelimiter = false;
        }
        // Written for every paragraph: the converter resets the alignment after each one.
        if (qstrcmp(para.align, previous->align) != 0 || *para.align)
            word(*para.align ? para.align : "\\ql");
        return;
    }
    // Reached for the first paragraph and for a list start or end: \pard resets all paragraph
    // properties, so bullet and alignment are written again.
    word("\\pard");
    if (para.bullet) {
        const QByteArray f = QByteArray::number(m_symbolFont);
        // The marker text and the \pn bullet-level group both use the Symbol font's index;
        // \fi-360\li360 hangs the marker in a 360-twip indent.
        m_out += "{\\pntext\\f" + f + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + f
                 + "\\pnindent0{\\pntxtb\\'B7}}";
        word("\\fi-360\\li360");
    }
    if (*para.align)
        word(para.align);
}

// A row is written whole, its cells as wide as each other; "\intbl" holds until a paragraph
// outside the table resets it with "\pard".
void Writer::writeRowStart(const QTextBlock &block, const ParaFormat &para)
{
    // One cell more than tabs; e.g. two tabs give three cells with right edges at 3000, 6000 and
    // 9000 twips.
    const int cells = int(block.text().count(u'\t')) + 1;
    word("\\trowd");
    for (int i = 1; i <= cells; ++i)
        word("\\cellx", qint64(kRowWidth) * i / cells);
    // \pard comes before \intbl so that the previous paragraph's properties do not carry into the
    // row.
    word("\\pard\\intbl");
    if (*para.align)
        word(para.align);
}

void Writer::writeRun(const QTextFragment &fragment)
{
    const QTextCharFormat cf = fragment.charFormat();
    const RunFormat r = formatOf(cf);
    // The first run writes only what differs from RTF's plain defaults.
    const bool all = !m_haveCurrent;
    // On the first run, the baseline is RTF's plain defaults with font and size set to -1, so \f
    // and \fs are always written once.
    if (all) {
        m_current = RunFormat();
        m_current.font = -1;
        m_current.halfPoints = -1;
    }
    // Each differing property costs one word; since m_current survives paragraph ends, a run
    // matching the previous paragraph's last run writes nothing.
    if (r.color != m_current.color)
        word("\\cf", r.color);
    if (r.bold != m_current.bold)
        word(r.bold ? "\\b" : "\\b0");
    if (r.italic != m_current.italic)
        word(r.italic ? "\\i" : "\\i0");
    if (r.underline != m_current.underline)
        word(r.underline ? "\\ul" : "\\ulnone");
    if (r.font != m_current.font)
        word("\\f", r.font);
    if (r.halfPoints != m_current.halfPoints)
        word("\\fs", r.halfPoints);
    m_current = r;
    m_haveCurrent = true;

    if (cf.isImageFormat()) {
        // One fragment may hold several pictures of the same format.
        const QString text = fragment.text();
        // Each character of an image fragment stands for one picture.
        for (int i = 0; i < text.size(); ++i)
            writePicture(cf.toImageFormat());
        return;
    }
    writeText(fragment.text());
}

// Looks the image up among the document's resources by the format's name. When nothing converts to
// a QImage, the group is written with zero pixel sizes and no data.
void Writer::writePicture(const QTextImageFormat &f)
{
    QImage image;
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (resource.canConvert<QImage>())
        image = resource.value<QImage>();
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // The goal size uses the format's pixel size when set, else the image's; e.g. 100 px at 15
    // twips per pixel gives \picwgoal1500.
    const double width = f.width() > 0 ? f.width() : image.width();
    const double height = f.height() > 0 ? f.height() : image.height();
    m_out += "{\\pict\\pngblip";
    m_out += "\\picw" + QByteArray::number(image.width());
    m_out += "\\pich" + QByteArray::number(image.height());
    m_out += "\\picwgoal" + QByteArray::number(qint64(std::llround(width * m_twipsPerPixel)));
    m_out += "\\pichgoal" + QByteArray::number(qint64(std::llround(height * m_twipsPerPixel)));
    m_out += "\r\n";
    const QByteArray hex = png.toHex();
    // Hex data goes in lines of 128 digits (64 bytes), each ended by CR LF.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out += hex.mid(i, 128);
        m_out += "\r\n";
    }
    m_out += '}';
    // The closing brace delimits, so following text needs no space.
    m_needDelimiter = false;
}

QByteArray Writer::run()
{
    collectTables();
    m_out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        const bool symbol = i == m_symbolFont;
        // Symbol gets charset 2 and every other font charset 238. The name goes through writeText
        // to be escaped, and the delimiter flag puts a space between the charset word and the
        // name.
        m_out += "{\\f" + QByteArray::number(i) + (symbol ? "\\ftech\\fcharset2" : "\\fnil\\fcharset238");
        m_needDelimiter = true;
        writeText(m_fonts.at(i));
        m_out += ";}";
    }
    // The leading ';' is the empty automatic entry 0 that colorIndex reserves.
    m_out += "}\r\n{\\colortbl ;";
    for (const QColor &c : m_colors) {
        m_out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green())
                 + "\\blue" + QByteArray::number(c.blue()) + ';';
    }
    m_out += "}\r\n";
    word("\\viewkind4\\uc1");

    ParaFormat previous;
    bool first = true;
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next()) {
        const ParaFormat para = paraOf(b);
        m_inRow = para.row;
        if (para.row)
            writeRowStart(b, para);
        else if (!first && previous.row)
            writeParagraphStart(para, nullptr); // "\pard" ends the table
        else
            writeParagraphStart(para, first ? nullptr : &previous);
        bool any = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            writeRun(it.fragment());
            any = true;
        }
        if (!any && !m_haveCurrent) {
            // An empty first line still carries the document's font and size.
            const RunFormat r = formatOf(b.charFormat());
            word("\\f", r.font);
            word("\\fs", r.halfPoints);
            m_current = r;
            m_haveCurrent = true;
        }
        // A row block ends its last cell and the row instead of writing \par.
        if (para.row) {
            word("\\cell");
            word("\\row");
        } else {
            word("\\par");
        }
        m_out += "\r\n";
        // The CR LF ends any pending word, so no space is owed afterwards.
        m_needDelimiter = false;
        m_inRow = false;
        previous = para;
        first = false;
    }
    m_out += "}\r\n";
    return m_out;
}

} // namespace

// Each call uses a fresh Writer, so the tables and the current format never carry over between
// documents.
QByteArray RtfDocumentWriter::write(const QTextDocument &doc, double twipsPerPixel)
{
    Writer writer(doc, twipsPerPixel);
    return writer.run();
}
