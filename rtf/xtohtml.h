#pragma once

#include "platform/twips.h"
#include "rtf/rtfcodepage.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

class XSARTF;

// Turns a document's rich text into HTML paragraphs with inline formatting.
// One object holds the state of one conversion.
class XToHtml
{
public:
    // Screen twips per pixel: Twips::perPixel(logical DPI).
    explicit XToHtml(double twipsPerPixelX = Twips::PerPixelAt96Dpi,
                     double twipsPerPixelY = Twips::PerPixelAt96Dpi);
    ~XToHtml();

    bool ConvertRTF(const QString &varRTF);
    // Closes what is still open; reading it again adds nothing more.
    QString HTML();

    // A text token's first space is "&nbsp;"; a decoded character is never a token's start.
    enum class SpaceRule { LeadingNbsp, AsIs };
    static QString EscapeText(const QString &text);
    // The converter's one HTML escaping.
    static void appendEscaped(QString *out, QStringView text, SpaceRule leadingSpace = SpaceRule::LeadingNbsp);

private:
    void onDocumentToken(const QString &strToken, qint32 lngToken);
    void onDocumentSection(const QString &strSection);
    void onSectionToken(const QString &strToken, qint32 lngToken);
    void readSection(const QString &strSection, int kind);

    void endParagraph();
    void endCell();
    void endRow();
    void closeTable();
    void addListMarker();
    void SetFontFace(const QString &word);
    void SetFontSize(const QString &word);
    void SetFontColor(const QString &word);
    void AddImage();
    void AddFontEntry();
    void AddColorEntry();
    void appendDecoded(char32_t ch);
    void appendDecoded(const QString &decoded);
    void followScope(const QString &strToken, qint32 lngToken);
    bool handleUnicodeWord(const QString &word);
    void skipFallback(QString *text);

    double m_twipsPerPixelX;
    double m_twipsPerPixelY;
    std::unique_ptr<XSARTF> m_XSARtf;
    std::unique_ptr<XSARTF> m_rtfSection;

    QString m_htmlText;
    QString m_paragraphText;
    int m_alignment = 0;
    bool m_bodyStarted = false;
    bool m_inList = false;
    bool m_fontTableDone = false;
    bool m_colorTableDone = false;
    bool m_faceOpen = false;
    bool m_sizeOpen = false;
    bool m_colorOpen = false;
    int m_sectionKind = 0;
    qint32 m_picWidthGoal = 0;
    qint32 m_picHeightGoal = 0;
    QString m_fontKey;
    QString m_fontName;
    qint32 m_red = 0;
    qint32 m_green = 0;
    qint32 m_blue = 0;
    QHash<QString, QString> m_fontTable;
    QHash<QString, QString> m_colorTable;

    // A table: the cells of the row being read, each with its paragraph alignment, and
    // the paragraphs of the cell being read ("\intbl" marks them).
    struct Cell
    {
        QString html;
        int alignment = 0;
    };
    QVector<Cell> m_rowCells;
    QString m_cellText;
    bool m_inTableParagraph = false;
    bool m_tableOpen = false;
    // A numbered list paragraph's marker ("\pntext", "\listtext") as written.
    QString m_marker;
    qint64 m_markerSkip = 0;

    // Hex escapes in the document's code page; unicode escapes skip the "\ucN"
    // fallback characters, a count that each group keeps for itself.
    RtfCodePage m_codePage;
    QVector<qint32> m_unicodeSkip;
    qint64 m_pendingSkip = 0;
};
