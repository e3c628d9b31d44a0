#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTextBlock>

#include <functional>
#include <memory>
#include <utility>

class QPainter;
class QPaintDevice;
class QTextDocument;

// Margins of the printed page in inches, measured inside the printable area.
struct PageMarginsInches
{
    double left = 1;
    double right = 1;
    double top = 1;
    double bottom = 1;
};

// A document laid out once for one printable area and its margins. The print preview and
// the printout draw their pages from the same object, so page N is the same text in both.
class DocumentPagination
{
public:
    // Reports laid-out blocks so far and all blocks; returns false to stop early.
    using Progress = std::function<void(int done, int total)>;

    // Takes the document (a copy of the editor's). device measures the fonts (the printer);
    // nullptr measures for the screen. printable is the printable area in device pixels at dpi.
    DocumentPagination(std::unique_ptr<QTextDocument> document, QPaintDevice *device,
                       const QSizeF &printable, double dpi, const PageMarginsInches &margins);
    ~DocumentPagination();

    // Lays the whole document out; the progress callback runs between steps.
    void layout(const Progress &progress = {});

    int pageCount() const;
    double dpi() const { return m_dpi; }
    QSizeF printable() const { return m_printable; }
    // The text area of a page, in device pixels from the printable area's top left corner.
    QRectF body() const { return m_body; }
    QTextDocument *document() const { return m_document.get(); }

    // Draws page 1..pageCount() with the painter's origin at the printable area's top left,
    // in device pixels at dpi(). Only the blocks of that page are visited.
    void drawPage(QPainter &painter, int page) const;
    // Plain text of the lines that begin on the page (used by tests and checks).
    QString pageText(int page) const;

private:
    // The paragraph of the text's flow that begins above y and goes on below it, or none.
    QTextBlock blockAcross(double y) const;
    std::pair<double, double> lineSpan(const QTextBlock &block) const;

    std::unique_ptr<QTextDocument> m_document;
    QSizeF m_printable;
    double m_dpi = 96;
    QRectF m_body;
    bool m_laidOut = false;
};
