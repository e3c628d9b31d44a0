#pragma once

#include "print/documentpagination.h"

#include <memory>

class QPrinter;
class QWidget;
class RichTextBox;
class frmDoc;

// The program's printer and the print routine every print command ends in. The preview and
// the printout lay the document out the same way, for this printer's page and the margins.
class DocumentPrinter
{
public:
    // One printer for the whole run, like the system printer object: the print dialog's
    // choices (printer, paper) stay for the next print and the next preview.
    static QPrinter &printer();
    // The printable area in inches.
    static QSizeF printableInches();

    // A copy of the document (or of its selection) laid out for the printer's page.
    static std::unique_ptr<DocumentPagination> paginate(RichTextBox *text, bool selectionOnly,
                                                        const PageMarginsInches &margins);

    // The commands: "&Tisk", "Nastavení tisku..." and "Náhled tisku...".
    static void PrintDocument(frmDoc *doc);
    static void PageSetupDocument(frmDoc *doc);
    static void PreviewDocument(frmDoc *doc);

    // Asks for the printer and pages, then prints. Returns true when pages went out.
    static bool DocPrintProc(frmDoc *doc);

private:
    static void zeroMarginsForIndents(RichTextBox *text);
};
