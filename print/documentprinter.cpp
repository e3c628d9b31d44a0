/*
 * Turns the editor's document into printed pages through one printer object kept for the whole
 * run. paginate clones the document, or only its selection, and lays the copy out for that
 * printer's printable area, so the preview and the printout split pages alike. The three commands
 * end in DocPrintProc. It asks for the printer and the page range, paginates, and draws each
 * chosen page with one painter. PrintSettings is the state these calls share: margins may be
 * zeroed before printing, and PrintRequested tells whether a dialog asked to print.
 */
#include "print/documentprinter.h"

#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"
#include "print/frmpagesetup.h"
#include "print/frmprintview.h"
#include "print/printsettings.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QPrinter &DocumentPrinter::printer()
{
    // The lambda runs once, on the first call. The printer then lives until the program ends, so
    // the printer and paper chosen in the dialog carry over to the next print.
    static QPrinter *printer = [] {
        auto *p = new QPrinter(QPrinter::HighResolution);
        // The margins are the program's own, inside what the printer can reach.
        p->setFullPage(false);
        return p;
    }();
    return *printer;
}

QSizeF DocumentPrinter::printableInches()
{
    QPrinter &p = printer();
    // With setFullPage(false) this is the area inside the printer's own margins, in device pixels.
    // Dividing by the resolution gives inches: 4800 pixels at 600 dpi make 8 inches.
    const QRectF area = p.pageLayout().paintRectPixels(p.resolution());
    return area.size() / p.resolution();
}

std::unique_ptr<DocumentPagination> DocumentPrinter::paginate(RichTextBox *text, bool selectionOnly,
                                                              const PageMarginsInches &margins)
{
    const QTextDocument *source = text->document();
    // The layout works on a copy, so the editor's document is never changed. The default font is
    // set on the copy explicitly, so the pages are measured in the editor's font.
    std::unique_ptr<QTextDocument> copy(source->clone());
    copy->setDefaultFont(source->defaultFont());
    // The tail is removed first, so the start of the selection still points to the same text. With
    // a selection from 10 to 25 in 100 characters, 25 to the end goes first, then 0 to 10, and 15
    // characters are left.
    if (selectionOnly) {
        const QTextCursor selection = text->textCursor();
        if (selection.hasSelection()) {
            QTextCursor cut(copy.get());
            cut.setPosition(selection.selectionEnd());
            cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            cut.setPosition(0);
            cut.setPosition(selection.selectionStart(), QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
    }
    QPrinter &p = printer();
    const QRectF area = p.pageLayout().paintRectPixels(p.resolution());
    // The printer measures the fonts, at its own resolution, so line breaks match what it prints.
    return std::make_unique<DocumentPagination>(std::move(copy), &p, area.size(), p.resolution(),
                                                margins);
}

void DocumentPrinter::zeroMarginsForIndents(RichTextBox *text)
{
    // An indented paragraph is printed as far out as the printer allows.
    const QTextBlockFormat format = text->textCursor().blockFormat();
    PrintSettings &settings = printSettings();
    // Only the paragraph at the caret is looked at. The zeroed margin stays in the shared settings
    // for later prints and previews.
    if (format.leftMargin() > 0 || format.indent() > 0 || format.textIndent() > 0)
        settings.LeftMargin = 0;
    if (format.rightMargin() > 0)
        settings.RightMargin = 0;
}

void DocumentPrinter::PrintDocument(frmDoc *doc)
{
    if (!doc)
        return;
    zeroMarginsForIndents(doc->rtbText());
    DocPrintProc(doc);
}

void DocumentPrinter::PageSetupDocument(frmDoc *doc)
{
    if (!doc)
        return;
    frmPageSetup setup(doc->window());
    setup.exec();
    // The dialog's constructor clears PrintRequested, and only its Print button sets it again.
    if (printSettings().PrintRequested)
        DocPrintProc(doc);
}

void DocumentPrinter::PreviewDocument(frmDoc *doc)
{
    if (!doc)
        return;
    zeroMarginsForIndents(doc->rtbText());
    {
        frmPrintView view(doc->window());
        // The preview is closed before printing starts, because the inner block ends first.
        if (view.open(paginate(doc->rtbText(), false, printSettings().margins())))
            view.exec();
    }
    if (printSettings().PrintRequested)
        DocPrintProc(doc);
}

bool DocumentPrinter::DocPrintProc(frmDoc *doc)
{
    if (!doc)
        return false;
    QCoreApplication::processEvents();
    RichTextBox *text = doc->rtbText();
    QPrinter &p = printer();

    Services::PrintDialog request;
    request.title = QStringLiteral("Print");
    request.hasSelection = text->SelLength() != 0;
    const auto choice = services().choosePrinter(&p, request);
    if (!choice)
        return false;
    if (!choice->outputFile.isEmpty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(choice->outputFile);
    }
    // A fromPage of 0 means the first page, so it becomes 1.
    const int fromPage = std::max(1, choice->fromPage);
    const int toPage = choice->toPage;

    if (doc->windowState() == 1) {
        services().message(QStringLiteral("Cannot proceed with minimized screen"));
        return false;
    }

    auto pagination = paginate(text, choice->selectionOnly && request.hasSelection,
                               printSettings().margins());
    const int count = pagination->pageCount();
    if (fromPage > count)
        return false;
    // A toPage of 0 means the last page. With 5 pages: 3 to 0 prints pages 3 to 5, 3 to 9 prints 3
    // to 5, and 3 to 2 prints nothing.
    const int last = toPage > 0 ? std::min(toPage, count) : count;
    if (last < fromPage)
        return false;

    QPainter painter;
    if (!painter.begin(&p)) {
        services().message(QStringLiteral("Tisk se nepodařilo zahájit. Zkontrolujte tiskárnu "
                                          "nebo cílový soubor."),
                           Services::Buttons::Ok, Services::Icon::Warning);
        return false;
    }
    for (int page = fromPage; page <= last; ++page) {
        // begin() has already opened the first page, so a new page is needed only between pages.
        if (page > fromPage)
            p.newPage();
        pagination->drawPage(painter, page);
        QCoreApplication::processEvents();
    }
    // The result of end() tells whether the print job was finished.
    return painter.end();
}
