#include "print/documentpagination.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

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

void DocumentPagination::drawPage(QPainter &painter, int page) const
{
    const_cast<DocumentPagination *>(this)->layout();
    const double height = m_body.height();
    const QRectF view(0, (page - 1) * height, m_body.width(), height);
    painter.save();
    painter.translate(m_body.left(), m_body.top());
    painter.setClipRect(QRectF(0, 0, m_body.width(), height), Qt::IntersectClip);
    painter.translate(0, -view.top());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    // Plain text takes its colour from the palette: black on paper, whatever the editor shows.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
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
            const double y = rect.top() + line.y();
            if (y >= top && y < bottom)
                lines << block.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines.join(QLatin1Char('\n'));
}
