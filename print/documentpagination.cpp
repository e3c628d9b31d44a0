#include "print/documentpagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

DocumentPagination::DocumentPagination(std::unique_ptr<QTextDocument> document,
                                       QPaintDevice *device, const QSizeF &printable, double dpi,
                                       const PageMarginsInches &margins)
    : m_document(std::move(document)), m_printable(printable), m_dpi(dpi > 0 ? dpi : 96)
{
    const double left = margins.left * m_dpi;
    const double top = margins.top * m_dpi;
    const double width = printable.width() - left - margins.right * m_dpi;
    const double height = printable.height() - top - margins.bottom * m_dpi;
    // A body without room would make the layout place one character per page forever.
    m_body = QRectF(left, top, std::max(width, 1.0), std::max(height, 1.0));
    if (device)
        m_document->documentLayout()->setPaintDevice(device);
    m_document->setDocumentMargin(0);
    // Paper has no horizontal scrolling: whatever the editor's wrap setting, lines wrap at
    // the margins, at a word boundary where there is one.
    QTextOption option = m_document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    // Whole lines move to the next page; the layout never splits a line across two pages.
    m_document->setPageSize(m_body.size());
}

DocumentPagination::~DocumentPagination() = default;

void DocumentPagination::layout(const Progress &progress)
{
    if (m_laidOut)
        return;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    const int total = m_document->blockCount();
    // Asking for a block's rectangle lays the document out up to that block.
    const int step = 2000;
    int done = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (++done % step == 0) {
            layout->blockBoundingRect(block);
            if (progress)
                progress(done, total);
        }
    }
    layout->documentSize();
    if (progress)
        progress(total, total);
    m_laidOut = true;
}

int DocumentPagination::pageCount() const
{
    const_cast<DocumentPagination *>(this)->layout();
    return std::max(1, m_document->pageCount());
}

namespace {

// How far the clip keeps from the page's edges. The layout draws a line that only touches
// its clip (the next page's first line begins exactly at this page's bottom); hidden by the
// painter's clip, it would still be in a PDF's text.
constexpr double kEdge = 0.5;

// A line belongs to the page that holds its middle.
bool onPage(double lineTop, double lineHeight, double top, double bottom)
{
    const double middle = lineTop + lineHeight / 2;
    return middle >= top && middle < bottom;
}

} // namespace

// Where a block's lines lie, top and bottom. Its bounding rectangle starts where the block
// starts, also when the page break has moved its first line down.
std::pair<double, double> DocumentPagination::lineSpan(const QTextBlock &block) const
{
    const QTextLayout *lines = block.layout();
    const double origin = m_document->documentLayout()->blockBoundingRect(block).top();
    if (lines->lineCount() == 0)
        return {origin, origin};
    const QTextLine first = lines->lineAt(0);
    const QTextLine last = lines->lineAt(lines->lineCount() - 1);
    return {origin + first.y(), origin + last.y() + last.height()};
}

QTextBlock DocumentPagination::blockAcross(double y) const
{
    // Blocks follow each other down the page: the last one that begins above y.
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    int low = 0;
    int high = m_document->blockCount() - 1;
    int found = -1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        if (layout->blockBoundingRect(m_document->findBlockByNumber(middle)).top() < y - kEdge) {
            found = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (found < 0)
        return {};
    const QTextBlock block = m_document->findBlockByNumber(found);
    const auto [top, bottom] = lineSpan(block);
    if (top >= y - kEdge || bottom <= y + kEdge)
        return {};
    // Only a paragraph of the text's own flow; a table keeps the layout's drawing.
    if (m_document->frameAt(block.position()) != m_document->rootFrame())
        return {};
    return block;
}

void DocumentPagination::drawPage(QPainter &painter, int page) const
{
    const_cast<DocumentPagination *>(this)->layout();
    const double height = m_body.height();
    const QRectF view(0, (page - 1) * height, m_body.width(), height);
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    painter.save();
    painter.translate(m_body.left(), m_body.top());
    painter.setClipRect(QRectF(0, 0, m_body.width(), height), Qt::IntersectClip);
    painter.translate(0, -view.top());

    // A paragraph that began on an earlier page: the layout would also draw its line just
    // above the page (into the PDF's text, twice), so its lines here are drawn one by one.
    const QTextBlock across = blockAcross(view.top());
    double top = view.top();
    if (across.isValid()) {
        const QTextLayout *lines = across.layout();
        const QPointF origin = layout->blockBoundingRect(across).topLeft();
        painter.setPen(Qt::black);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (onPage(origin.y() + line.y(), line.height(), view.top(), view.bottom()))
                line.draw(&painter, origin);
        }
        top = lineSpan(across).second;
    }
    if (top + kEdge < view.bottom() - kEdge) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top + kEdge, view.width(), view.bottom() - top - 2 * kEdge);
        // Plain text takes its colour from the palette: black on paper, whatever the editor shows.
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
    }
    painter.restore();
}

QString DocumentPagination::pageText(int page) const
{
    const_cast<DocumentPagination *>(this)->layout();
    const double height = m_body.height();
    const double top = (page - 1) * height;
    const double bottom = top + height;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    QStringList lines;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.bottom() <= top)
            continue;
        if (rect.top() >= bottom)
            break;
        const QTextLayout *textLayout = block.layout();
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            if (onPage(rect.top() + line.y(), line.height(), top, bottom))
                lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines.join(QLatin1Char('\n'));
}
