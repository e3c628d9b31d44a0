/*
 * Checks how DocumentPagination cuts a plain-text QTextDocument into pages: the page count, each
 * page's text, the body that the margins leave, and that drawing a page stays inside that body.
 * Each document uses a 20-pixel monospaced font on an 800 × 1000 pixel page at 100 dpi, so an inch
 * of margin is 100 pixels.
 */
#include "print/documentpagination.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// A page of 8 x 10 inches at 100 dpi with one-inch margins: 6 x 8 inches of text.
std::unique_ptr<DocumentPagination> paginate(const QString &text, PageMarginsInches margins = {})
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(20);
    doc->setDefaultFont(font);
    doc->setPlainText(text);
    // The pagination owns the document from here on.
    return std::make_unique<DocumentPagination>(std::move(doc), nullptr, QSizeF(800, 1000), 100, margins);
}

QString lines(int count)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("line %1").arg(i);
    return l.join(QLatin1Char('\n'));
}

} // namespace

TEST(DocumentPagination, EmptyDocumentIsOnePage)
{
    auto p = paginate(QString());
    EXPECT_EQ(p->pageCount(), 1);
    EXPECT_EQ(p->pageText(1), QString());
}

TEST(DocumentPagination, EveryLineLandsOnExactlyOnePageInOrder)
{
    for (int count : {1, 10, 31, 32, 33, 100, 257}) {
        auto p = paginate(lines(count));
        QStringList seen;
        for (int page = 1; page <= p->pageCount(); ++page) {
            const QString text = p->pageText(page);
            EXPECT_FALSE(text.isEmpty()) << count << " lines, page " << page;
            seen << text.split(QLatin1Char('\n'));
        }
        EXPECT_EQ(seen.join(QLatin1Char('\n')), lines(count)) << count;
        // 800 pixels of text height hold a whole number of lines; none is cut.
        const int perPage = p->pageText(1).count(QLatin1Char('\n')) + 1;
        // Pages must be the line count divided by the lines on page one, rounded up: if page one
        // held 32 lines, 33 lines would need (33 + 31) / 32 = 2 pages.
        EXPECT_EQ(p->pageCount(), (count + perPage - 1) / perPage) << count;
    }
}

TEST(DocumentPagination, MarginsShapeTheBody)
{
    auto p = paginate(lines(100), {0.5, 0.25, 2, 1});
    // Margins are left, right, top, bottom in inches: x = 0.5 × 100 = 50, y = 2 × 100 = 200, width
    // 800 − 50 − 25 = 725, height 1000 − 200 − 100 = 700.
    EXPECT_EQ(p->body(), QRectF(50, 200, 725, 700));
    auto wide = paginate(lines(100), {0, 0, 0, 0});
    EXPECT_LT(wide->pageCount(), p->pageCount());
}

TEST(DocumentPagination, MarginsWithoutRoomNeverLoop)
{
    // Ten inches of side margins exceed the eight-inch page, yet the body keeps a positive size
    // and pagination ends.
    auto p = paginate(lines(5), {5, 5, 6, 6});
    EXPECT_GT(p->body().width(), 0);
    EXPECT_GT(p->body().height(), 0);
    EXPECT_GE(p->pageCount(), 1);
}

TEST(DocumentPagination, DrawsOnlyInsideTheBody)
{
    auto p = paginate(lines(200), {1, 1, 1, 1});
    ASSERT_GE(p->pageCount(), 3);
    QImage image(800, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        p->drawPage(painter, 2);
    }
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isNull());
    // One-inch margins give the body (100, 100, 600, 800); the ink must lie inside it and start
    // within 10 pixels of its top left corner.
    EXPECT_TRUE(QRect(100, 100, 600, 800).contains(inked)) << inked.x() << "," << inked.y() << " "
                                                          << inked.width() << "x" << inked.height();
    EXPECT_LT(inked.left(), 110);
    EXPECT_LT(inked.top(), 110);
}
