/*
 * Checks printing end to end: a new document is printed to a PDF through DocumentPrinter, the fake
 * services answer the print dialog with a queued PrintChoice and record each request and message,
 * and poppler's tools read the PDF back for page counts, text and word positions. Printed pages
 * are compared with the pagination the preview uses, and the page setup dialog, the preview window
 * and the menu commands are driven as a person would. Print settings are reset for every test, but
 * within one test each dialog sees the margins an earlier one applied.
 */
#include "app/commandregistry.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "print/documentprinter.h"
#include "print/frmpagesetup.h"
#include "print/frmprintview.h"
#include "print/printsettings.h"
#include "support/framefixture.h"
#include "printtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QAccessible>
#include <QRegularExpression>
#include <QStyle>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Lines end in CRLF, the same separator the checks below use when joining what was read back.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Řádek číslo %1").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Lines of about 370 characters: words that name their line and place, and in every fifth
// line a run with no space at all, which can only be broken inside.
QString longLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        QStringList words;
        // Words name their line and position, so each is unique and a word printed twice can be
        // counted.
        for (int w = 1; words.join(QLatin1Char(' ')).size() < 370; ++w)
            words << QStringLiteral("r%1s%2").arg(i).arg(w);
        // The run goes in as the fourth word: 120 x's followed by the line number.
        if (i % 5 == 0)
            words.insert(3, QString(120, QLatin1Char('x')) + QString::number(i));
        lines << words.join(QLatin1Char(' '));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString withoutBlanks(QString text)
{
    // Whitespace is dropped so text can be compared however the layout wrapped or spaced it.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

class PrintingTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        QPrinter &p = DocumentPrinter::printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        // Zero printer margins, so the printer adds none of its own to those from print settings.
        p.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        printSettings() = PrintSettings{};
        m_doc = frame().files().NewDocument();
    }

    QString printToPdf(const char *name, int from = 0, int to = 0, bool selection = false)
    {
        const QString pdf = m_folder.filePath(QLatin1String(name));
        Services::PrintChoice choice;
        // From and to left at 0 leave the range open, as RangeRowsFollowTheDialog shows for 0–0.
        choice.outputFile = pdf;
        choice.fromPage = from;
        choice.toPage = to;
        choice.selectionOnly = selection;
        // The fake dialog hands back this queued choice, and DocPrintProc is expected to succeed
        // with it.
        m_fake->printAnswers.enqueue(choice);
        EXPECT_TRUE(DocumentPrinter::DocPrintProc(m_doc));
        return pdf;
    }
    int previewPages()
    {
        frmPrintView view(&frame());
        // The preview gets its own pagination of the same text and margins, so its page count can
        // be compared with the PDF's.
        EXPECT_TRUE(view.open(DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())));
        return view.TotalPages();
    }

    frmDoc *m_doc = nullptr;
};

} // namespace

TEST_F(PrintingTest, PrintsTheDocumentInsideTheMargins)
{
    m_doc->rtbText()->setText(numberedLines(150));
    // Margins in inches, left, right, top, bottom: 0.5 × 72 = 36 points in from the left, 72 in
    // from the right, 1.5 × 72 = 108 down from the top and 72 up from the bottom.
    printSettings().setMargins({0.5, 1, 1.5, 1});
    const QString pdf = printToPdf("all.pdf");
    ASSERT_EQ(m_fake->printRequests.size(), 1);
    EXPECT_EQ(m_fake->printRequests.first().title, QStringLiteral("Print"));
    EXPECT_FALSE(m_fake->printRequests.first().hasSelection);

    const int pages = PdfCheck::pageCount(pdf);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(pages, previewPages());
    // A4 is 595 x 842 points; 72 points to the inch. What shows lies inside the margins.
    const auto pagesSeen = PdfCheck::visibleLines(pdf, 108, 841.9 - 72);
    ASSERT_EQ(pagesSeen.size(), pages);
    double left = 1e9, top = 1e9, right = 0;
    for (const auto &w : PdfCheck::words(pdf)) {
        // Words outside the visible band are skipped, as in visibleLines, before the extremes are
        // taken.
        if (w.yMin < 108 - 0.5 || w.yMax > 841.9 - 72 + 0.5)
            continue;
        left = std::min(left, w.xMin);
        right = std::max(right, w.xMax);
        top = std::min(top, w.yMin);
    }
    EXPECT_NEAR(left, 36, 2);
    EXPECT_NEAR(top, 108, 4);
    EXPECT_LE(right, 595.3 - 72);
    // Every line once, in order, across the pages; each page as the preview lays it out.
    auto pagination = DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins());
    QStringList seen;
    for (int page = 1; page <= pages; ++page) {
        seen << pagesSeen.at(page - 1);
        // Each printed page must hold exactly the text the pagination gives for that page, and
        // together they must give all 150 lines once.
        EXPECT_EQ(pagesSeen.at(page - 1).join(QLatin1Char('\n')), pagination->pageText(page)) << page;
    }
    EXPECT_EQ(seen.join(QStringLiteral("\r\n")), numberedLines(150));
}

TEST_F(PrintingTest, PrintsTheRangeThePreviewShowsAsThosePages)
{
    m_doc->rtbText()->setText(numberedLines(250));
    auto pagination = DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins());
    ASSERT_GE(pagination->pageCount(), 5);
    // Pages 2–3 come out as a two-page PDF carrying pagination pages 2 and 3; the default one-inch
    // top margin makes 72 the top of the visible band.
    const QString pdf = printToPdf("range.pdf", 2, 3);
    EXPECT_EQ(PdfCheck::pageCount(pdf), 2);
    const auto printed = PdfCheck::visibleLines(pdf, 72, 841.9 - 72);
    ASSERT_EQ(printed.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(printed.at(i).join(QLatin1Char('\n')), pagination->pageText(i + 2)) << i;
}

TEST_F(PrintingTest, RangeRowsFollowTheDialog)
{
    m_doc->rtbText()->setText(numberedLines(250));
    const int total = DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())->pageCount();
    // A "to" of 0 runs to the end, and a "to" past the end is cut there: 4 to 99 prints pages 4 to
    // total, which is total − 3 pages.
    struct Row { int from, to, pages; } rows[] = {
        {0, 0, total}, {1, 0, total}, {total, 0, 1}, {2, 2, 1}, {4, 99, total - 3},
    };
    int i = 0;
    for (const Row &r : rows) {
        const QString pdf = printToPdf(qPrintable(QStringLiteral("r%1.pdf").arg(i++)), r.from, r.to);
        EXPECT_EQ(PdfCheck::pageCount(pdf), r.pages) << r.from << "-" << r.to;
    }
    // Past the end of the text nothing is printed.
    Services::PrintChoice past;
    past.outputFile = m_folder.filePath(QStringLiteral("past.pdf"));
    past.fromPage = total + 1;
    m_fake->printAnswers.enqueue(past);
    EXPECT_FALSE(DocumentPrinter::DocPrintProc(m_doc));
    EXPECT_FALSE(QFile::exists(past.outputFile));
}

TEST_F(PrintingTest, EmptyDocumentPrintsOneEmptyPage)
{
    m_doc->rtbText()->setText(QString());
    // The preview and the PDF both keep one page for an empty document, with no text on it.
    EXPECT_EQ(previewPages(), 1);
    const QString pdf = printToPdf("empty.pdf");
    EXPECT_EQ(PdfCheck::pageCount(pdf), 1);
    EXPECT_TRUE(PdfCheck::pageText(pdf, 1).trimmed().isEmpty());
}

TEST_F(PrintingTest, CancelledDialogPrintsNothing)
{
    m_doc->rtbText()->setText(QStringLiteral("text"));
    // With no answer queued the fake dialog counts as cancelled, so nothing prints, though the
    // dialog was asked for once.
    EXPECT_FALSE(DocumentPrinter::DocPrintProc(m_doc));
    EXPECT_EQ(m_fake->printRequests.size(), 1);
}

TEST_F(PrintingTest, SelectionIsOfferedAndPrintsAlone)
{
    m_doc->rtbText()->setText(QStringLiteral("first line\r\nsecond line\r\nthird line"));
    // Counting the CRLF as two characters, as the expected output requires, 12 is the start of
    // "second line" and 11 its length.
    m_doc->rtbText()->setSelStart(12);
    m_doc->rtbText()->setSelLength(11);
    const QString pdf = printToPdf("selection.pdf", 0, 0, true);
    ASSERT_EQ(m_fake->printRequests.size(), 1);
    EXPECT_TRUE(m_fake->printRequests.first().hasSelection);
    EXPECT_EQ(PdfCheck::pageText(pdf, 1).trimmed(), QStringLiteral("second line"));
    // The whole text when the person chose all pages instead.
    const QString all = printToPdf("whole.pdf", 0, 0, false);
    EXPECT_TRUE(PdfCheck::pageText(all, 1).contains(QStringLiteral("third line")));
}

TEST_F(PrintingTest, MinimisedWindowIsRefusedAfterTheDialog)
{
    m_doc->rtbText()->setText(QStringLiteral("text"));
    m_doc->applyWindowState(1);
    ASSERT_EQ(m_doc->windowState(), 1);
    Services::PrintChoice choice;
    choice.outputFile = m_folder.filePath(QStringLiteral("min.pdf"));
    m_fake->printAnswers.enqueue(choice);
    // The dialog is still answered with a file, yet DocPrintProc refuses afterwards with one
    // message and writes nothing.
    EXPECT_FALSE(DocumentPrinter::DocPrintProc(m_doc));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages.first().text, QStringLiteral("Cannot proceed with minimized screen"));
    EXPECT_FALSE(QFile::exists(choice.outputFile));
}

TEST_F(PrintingTest, RichTextPrintsWithItsFormatting)
{
    // A one-font RTF with a bold word, a red word and a right-aligned second paragraph.
    ASSERT_TRUE(m_doc->rtbText()->setTextRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs24 plain {\\b bold} {\\cf1 red}\\par\\qr right\\par}"));
    const QString pdf = printToPdf("rich.pdf");
    // pdffonts lists the fonts in the PDF; a name containing Bold shows the bold run kept its
    // weight.
    const QString fonts = PdfCheck::run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QLatin1String("Bold"))) << fonts.toStdString();
    const auto words = PdfCheck::words(pdf);
    double plainX = -1, rightX = -1;
    for (const auto &w : words) {
        if (w.text == QLatin1String("plain"))
            plainX = w.xMin;
        if (w.text == QLatin1String("right"))
            rightX = w.xMax;
    }
    // "plain" starts at the default one-inch left margin, 72 points.
    EXPECT_NEAR(plainX, 72, 2);
    // Right-aligned: ends at the right margin.
    EXPECT_NEAR(rightX, 595.3 - 72, 3);
}

TEST_F(PrintingTest, IndentedParagraphPrintsWithoutLeftMargin)
{
    m_doc->rtbText()->setText(QStringLiteral("indented"));
    QTextCursor cursor = m_doc->rtbText()->textCursor();
    QTextBlockFormat indent;
    indent.setLeftMargin(48);
    // The paragraph gets a left indent of 48, and the cursor is placed inside it before printing.
    cursor.mergeBlockFormat(indent);
    m_doc->rtbText()->setSelStart(2);
    Services::PrintChoice choice;
    choice.outputFile = m_folder.filePath(QStringLiteral("indent.pdf"));
    m_fake->printAnswers.enqueue(choice);
    DocumentPrinter::PrintDocument(m_doc);
    // After printing with the cursor in an indented paragraph, the settings hold a left margin of
    // 0 while the right stays 1, and a page setup opened afterwards shows 0 in the user's number
    // format.
    EXPECT_EQ(printSettings().LeftMargin, 0);
    EXPECT_EQ(printSettings().RightMargin, 1);
    frmPageSetup setup(&frame());
    EXPECT_EQ(setup.findChild<QComboBox *>(QStringLiteral("cboLeft"))->currentText(),
              QLocale().toString(0.0, 'f', 2));
}

TEST_F(PrintingTest, PageSetupAppliesCancelsOrPrintsWithTheOldMargins)
{
    // Controls are found by object name, so renaming a widget in the dialog breaks these tests.
    const auto box = [](frmPageSetup &d, const char *name) { return d.findChild<QComboBox *>(QLatin1String(name)); };
    const auto click = [](frmPageSetup &d, const char *name) {
        QTest::mouseClick(d.findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    };
    {
        frmPageSetup setup(&frame());
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("Nastavení tiskové stránky..."));
        EXPECT_EQ(box(setup, "cboTop")->count(), 81);
        // The top box opens on entry 20, the default one-inch margin.
        EXPECT_EQ(box(setup, "cboTop")->currentIndex(), 20);
        box(setup, "cboLeft")->setCurrentIndex(10);
        // An edited value is applied as typed, in the user's number format.
        box(setup, "cboRight")->setEditText(QLocale().toString(0.25, 'f', 2));
        click(setup, "cbUsing");
        EXPECT_EQ(setup.result(), QDialog::Accepted);
        EXPECT_DOUBLE_EQ(printSettings().LeftMargin, 0.5);
        EXPECT_DOUBLE_EQ(printSettings().RightMargin, 0.25);
    }
    {
        frmPageSetup setup(&frame());
        // 1e9 is refused on apply: the dialog stays open with one message, the stored top margin
        // stays 1, and Cancel then closes it without asking for printing.
        box(setup, "cboTop")->setEditText(QStringLiteral("1e9"));
        // Shown so that isVisible can tell the open dialog from the closed one.
        setup.show();
        click(setup, "cbUsing");
        EXPECT_TRUE(setup.isVisible());
        ASSERT_EQ(m_fake->messages.size(), 1);
        EXPECT_TRUE(m_fake->messages.first().text.startsWith(QStringLiteral("Horní okraj musí být číslo")));
        EXPECT_DOUBLE_EQ(printSettings().TopMargin, 1);
        click(setup, "cbCancel");
        EXPECT_FALSE(setup.isVisible());
        EXPECT_FALSE(printSettings().PrintRequested);
    }
    {
        frmPageSetup setup(&frame());
        box(setup, "cboLeft")->setCurrentIndex(0);
        // The print button asks for printing, but the left margin stays 0.5 from the first block,
        // so the edited 0 is not applied.
        click(setup, "cbPrint");
        EXPECT_TRUE(printSettings().PrintRequested);
        EXPECT_DOUBLE_EQ(printSettings().LeftMargin, 0.5);
    }
}

TEST_F(PrintingTest, HalfInchMarginStartsTheTextHalfAnInchIn)
{
    m_doc->rtbText()->setText(QStringLiteral("Margin"));
    printSettings().setMargins({0.5, 0.5, 0.5, 0.5});
    const auto words = PdfCheck::words(printToPdf("half.pdf"));
    ASSERT_EQ(words.size(), 1);
    // Half an inch is 36 points from both the left and the top edge.
    EXPECT_NEAR(words.first().xMin, 36, 1.5);
    EXPECT_NEAR(words.first().yMin, 36, 4);
}

TEST_F(PrintingTest, PreviewOpensOnPageOneAtTwentyFive)
{
    m_doc->rtbText()->setText(QString());
    frmPrintView view(&frame());
    ASSERT_TRUE(view.open(DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())));
    view.show();
    const auto action = [&](const char *key) { return view.findChild<QAction *>(QStringLiteral("tbarPrint_") + QLatin1String(key)); };
    const auto combo = [&](const char *name) { return view.findChild<QComboBox *>(QLatin1String(name)); };
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Náhled tisku..."));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("lblTotalPages"))->text(), QStringLiteral("1"));
    EXPECT_EQ(combo("cboPageNo")->count(), 1);
    EXPECT_EQ(combo("cboPageNo")->currentText(), QStringLiteral("1"));
    // The preview opens at scale 25, the last level, so zooming out is off and zooming in is on.
    EXPECT_EQ(combo("cboScale")->currentText(), QStringLiteral("25"));
    EXPECT_FALSE(action("previous")->isEnabled());
    EXPECT_FALSE(action("next")->isEnabled());
    EXPECT_TRUE(action("zoomin")->isEnabled());
    EXPECT_FALSE(action("zoomout")->isEnabled());
    // Level 5 is the 25 scale; only its picture widget is shown, and no vertical bar is needed.
    EXPECT_TRUE(view.picture(5)->isVisible());
    for (int level = 1; level <= 4; ++level)
        EXPECT_FALSE(view.picture(level)->isVisible());
    EXPECT_FALSE(view.findChild<QScrollBar *>(QStringLiteral("VScroll1"))->isVisible());
}

TEST_F(PrintingTest, PreviewTurnsPagesAndZooms)
{
    m_doc->rtbText()->setText(numberedLines(80));
    frmPrintView view(&frame());
    ASSERT_TRUE(view.open(DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())));
    view.show();
    ASSERT_EQ(view.TotalPages(), 2);
    const auto action = [&](const char *key) { return view.findChild<QAction *>(QStringLiteral("tbarPrint_") + QLatin1String(key)); };
    EXPECT_FALSE(action("previous")->isEnabled());
    EXPECT_TRUE(action("next")->isEnabled());
    action("next")->trigger();
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_TRUE(action("previous")->isEnabled());
    EXPECT_FALSE(action("next")->isEnabled());

    // A4 at 96 pixels to the inch: 595 x 842 points make 793 x 1123 pixels; the levels scale it.
    const QSize page(793, 1123);
    // Levels 3 to 5 are 75, 50 and 25 per cent of the page, rounded: 1123 × 0.75 = 842.25 gives
    // 842 and 793 × 0.5 = 396.5 gives 397.
    const QSize expected[] = {{971, 1375}, page, {595, 842}, {397, 562}, {198, 281}};
    // Four steps in from level 5 reach level 1, where zooming in turns off.
    for (int i = 0; i < 4; ++i)
        action("zoomin")->trigger();
    EXPECT_EQ(view.ZoomLevel(), 1);
    EXPECT_FALSE(action("zoomin")->isEnabled());
    action("zoomout")->trigger();
    EXPECT_TRUE(action("zoomin")->isEnabled());
    auto *scale = view.findChild<QComboBox *>(QStringLiteral("cboScale"));
    for (int level = 1; level <= 5; ++level) {
        // Scale entry level − 1 selects that zoom level, and each level shows its own picture
        // widget at the expected size.
        scale->setCurrentIndex(level - 1);
        EXPECT_EQ(view.picture(level)->size(), expected[level - 1]) << level;
        EXPECT_TRUE(view.picture(level)->isVisible());
    }
    // "100" is taller and wider than the viewport: bars with the overflow plus 17 pixels.
    scale->setCurrentText(QStringLiteral("100"));
    auto *v = view.findChild<QScrollBar *>(QStringLiteral("VScroll1"));
    auto *h = view.findChild<QScrollBar *>(QStringLiteral("HScroll1"));
    auto *viewport = view.findChild<QWidget *>(QStringLiteral("PicZ"));
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->maximum(), 1123 - viewport->height() + 17);
    EXPECT_EQ(h->maximum(), 793 - viewport->width() + 17);
    v->setValue(100);
    // Scrolling moves the picture, not the viewport: a value of 100 puts it at y −100.
    EXPECT_EQ(view.picture(2)->y(), -100);
    // The page shown is the page the preview turned to, drawn on white.
    const QImage shown = view.picture(2)->pixmap().toImage();
    EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(PrintingTest, PreviewPrintButtonAsksForPrintingAfterwards)
{
    m_doc->rtbText()->setText(QStringLiteral("x"));
    frmPrintView view(&frame());
    ASSERT_TRUE(view.open(DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())));
    EXPECT_FALSE(printSettings().PrintRequested);
    // Triggering print in the preview only sets PrintRequested; the printing itself happens after
    // the preview, as the commands test shows.
    view.findChild<QAction *>(QStringLiteral("tbarPrint_print"))->trigger();
    EXPECT_TRUE(printSettings().PrintRequested);
}

TEST_F(PrintingTest, CommandsReachPrintingAndThePreview)
{
    m_doc->rtbText()->setText(numberedLines(80));
    CommandRegistry &commands = frame().commands();
    // The print menu item carries Ctrl+P, and the "print" command prints both pages of the 80
    // lines through the same queued dialog answer.
    EXPECT_EQ(commands.menuAction(QStringLiteral("mFprint"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    Services::PrintChoice choice;
    choice.outputFile = m_folder.filePath(QStringLiteral("command.pdf"));
    m_fake->printAnswers.enqueue(choice);
    ASSERT_TRUE(commands.run(QStringLiteral("print")));
    EXPECT_EQ(PdfCheck::pageCount(choice.outputFile), 2);

    // The preview's print button closes it and prints after it.
    choice.outputFile = m_folder.filePath(QStringLiteral("fromview.pdf"));
    m_fake->printAnswers.enqueue(choice);
    int pagesShown = 0;
    // The preview runs modally inside commands.run, so this timer inspects it and presses print
    // once it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *view = qobject_cast<frmPrintView *>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        pagesShown = view->TotalPages();
        view->findChild<QAction *>(QStringLiteral("tbarPrint_print"))->trigger();
    });
    ASSERT_TRUE(commands.run(QStringLiteral("printview")));
    EXPECT_EQ(pagesShown, 2);
    // The printing asked for from the preview used the second queued answer once the preview had
    // closed.
    EXPECT_EQ(PdfCheck::pageCount(choice.outputFile), 2);

    // Page setup: apply half-inch margins, then nothing printed.
    QTimer::singleShot(0, [&] {
        auto *setup = qobject_cast<frmPageSetup *>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        setup->findChild<QComboBox *>(QStringLiteral("cboLeft"))->setCurrentIndex(10);
        QTest::mouseClick(setup->findChild<QPushButton *>(QStringLiteral("cbUsing")), Qt::LeftButton);
    });
    ASSERT_TRUE(commands.run(QStringLiteral("printSetup")));
    EXPECT_DOUBLE_EQ(printSettings().LeftMargin, 0.5);
    // Page setup applied margins but printed nothing: the requests stay at the two prints above.
    EXPECT_EQ(m_fake->printRequests.size(), 2);
}

TEST_F(PrintingTest, LongLinesWrapAtTheMarginsWithEveryCharacterPrintedOnce)
{
    const QString text = longLines(40);
    m_doc->rtbText()->setText(text);
    // One inch on every side: each word must stay between 72 and 523.3 points across and between
    // 72 and 769.9 down, within 1 point.
    printSettings().setMargins({1, 1, 1, 1});
    const QString pdf = printToPdf("long.pdf");
    const int pages = PdfCheck::pageCount(pdf);
    ASSERT_GT(pages, 1);
    // Every word of the text layer, as it stands: inside the margins of A4 (595 x 842 points).
    const auto words = PdfCheck::words(pdf);
    QString printed;
    for (const auto &w : words) {
        printed += w.text;
        EXPECT_GE(w.xMin, 72 - 1) << w.text.toStdString();
        EXPECT_LE(w.xMax, 595.3 - 72 + 1) << w.text.toStdString();
        EXPECT_GE(w.yMin, 72 - 1) << w.text.toStdString();
        EXPECT_LE(w.yMax, 841.9 - 72 + 1) << w.text.toStdString();
    }
    // Each character once and in order: nothing cut off at the edge, nothing twice at a break.
    EXPECT_EQ(printed, withoutBlanks(text));
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")))) {
        // Runs of x may be split anywhere, so only the other words, all unique, are counted; each
        // must appear exactly once.
        if (!word.startsWith(u'x'))
            EXPECT_EQ(std::count_if(words.begin(), words.end(), [&](const auto &w) { return w.text == word; }), 1)
                << word.toStdString();
    }
    // The preview lays out the same pages with the same text on each.
    EXPECT_EQ(previewPages(), pages);
    auto pagination = DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins());
    for (int page = 1; page <= pages; ++page) {
        QString onPage;
        for (const auto &w : words) {
            if (w.page == page)
                onPage += w.text;
        }
        // Joined without blanks, each PDF page's words must equal the same pagination page, so
        // preview and print agree on where every break falls.
        EXPECT_EQ(onPage, withoutBlanks(pagination->pageText(page))) << page;
    }
}

TEST_F(PrintingTest, LinesAtPageBreaksAreInThePdfTextOnce)
{
    m_doc->rtbText()->setText(numberedLines(150));
    const QString pdf = printToPdf("breaks.pdf");
    ASSERT_GE(PdfCheck::pageCount(pdf), 3);
    // Not only what shows: the text layer itself, page boundaries included.
    QStringList lines;
    for (int page = 1; page <= PdfCheck::pageCount(pdf); ++page) {
        // pageText reads the whole text layer with no position filter, so a line kept under a clip
        // on two pages would appear twice and fail the comparison.
        for (const QString &line : PdfCheck::pageText(pdf, page).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
    }
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")), numberedLines(150));
}

TEST_F(PrintingTest, PreviewPrintButtonShowsAPrinterAndTheTotalIsReadable)
{
    m_doc->rtbText()->setText(numberedLines(80));
    frmPrintView view(&frame());
    ASSERT_TRUE(view.open(DocumentPrinter::paginate(m_doc->rtbText(), false, printSettings().margins())));
    view.show();
    const QIcon icon = view.findChild<QAction *>(QStringLiteral("tbarPrint_print"))->icon();
    const QImage shown = icon.pixmap(16, 16).toImage();
    ASSERT_FALSE(shown.isNull());
    // The print action's icon must differ from the standard save icon at 16 × 16 pixels.
    const QImage save = view.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage();
    EXPECT_NE(shown.convertToFormat(QImage::Format_ARGB32), save.convertToFormat(QImage::Format_ARGB32));

    auto *total = view.findChild<QLabel *>(QStringLiteral("lblTotalPages"));
    // The total-pages label must expose its number to assistive technology as its accessible name.
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(total);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(QAccessible::Name), QStringLiteral("2"));
}
