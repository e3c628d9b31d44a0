/*
 * Builds every menu and command of the program from one flat table of rows, kCommands. build()
 * walks the table once, in order, and keeps track of the current top menu and the current target
 * (that menu or a submenu). Menu rows become QMenus, and command rows become QActions registered
 * under their id. Each registered Command keeps a pointer to its row, so the rows must outlive the
 * registry; kCommands is a static array and dialogRows() a function-local static. run() dispatches
 * an id to the row's handler or opens its tag dialog. refresh() recomputes each command's enabled
 * state from its group and the active document, and copies it onto mirrored buttons and placed
 * items. The window menu's document list is rebuilt each time that menu is about to show.
 */
#include "app/commandregistry.h"

#include "app/documentfiles.h"
#include "app/framefindinfiles.h"
#include "app/frmmdi.h"
#include "app/statuspanels.h"
#include "check/htmlcheckpanel.h"
#include "colour/sourcecolouring.h"
#include "editor/documentpreview.h"
#include "editor/compressioncommands.h"
#include "editor/documenttexts.h"
#include "editor/encodingcommands.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "editor/searchcommands.h"
#include "editor/editoraids.h"
#include "editor/textnavigation.h"
#include "ftp/frmftp.h"
#include "htmlassist/assistcommands.h"
#include "sites/sitecommands.h"
#include "options/frmoptions.h"
#include "platform/services.h"
#include "print/documentprinter.h"
#include "rtf/frmconvert.h"
#include "spell/spellchecking.h"
#include "tags/tagdialogs.h"
#include "tags/tagtoolbars.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {

using Group = CommandGroup;

// The kind of a row. build() reads the rows in sequence, so an item lands in whatever menu or
// submenu the rows before it last opened.
enum class Row {
    DocumentMenu, // a menu of the document windows' menu bar
    FrameMenu,    // a menu of the frame's own menu bar
    // Opens a submenu of the current top menu; the rows that follow go into it until EndSubmenu.
    Submenu,
    // Sends the target back to the top menu; because Submenu always adds to the top menu, submenus
    // do not nest.
    EndSubmenu,
    Separator,
    // A plain action, registered under its id and run through run().
    Command,
    Check,        // a command with a tick
    Hidden,       // present, never shown
    Place,        // an existing command in one more menu, under its own name
    HtmlMenu,     // the tag command menu, built from the tag tables
    WindowList,   // the open document windows
    NoMenu,       // the commands below are reached from elsewhere only
    TagDialogs,   // a command for each fill-in dialog, opening it modal
};

// One entry of the table; the helper functions below fill only the fields each row kind uses and
// leave the rest null.
struct CommandRow
{
    Row row;
    // Key of the command in the registry; null for rows that make no command. A Place row uses it
    // to name the already built command it shows.
    const char *id;
    // Given to the QAction or QMenu, and the key under which menuAction() finds the action.
    const char *objectName;
    const char *caption; // UTF-8
    // Latin-1 text parsed by QKeySequence; null means no shortcut.
    const char *shortcut;
    // Decides, through groupEnabled(), whether refresh() enables the command.
    Group group;
    // A plain function pointer, so only captureless lambdas and functions fit. With neither run
    // nor dialog set, the command stays disabled.
    CommandHandler run;
    const char *dialog = nullptr; // opens this tag dialog, modal, instead of run
};

// A top-level menu shown with the document windows. id and run stay null, so build() makes a QMenu
// rather than a command.
CommandRow menu(const char *objectName, const char *caption)
{
    return {Row::DocumentMenu, nullptr, objectName, caption, nullptr, Group::Always, nullptr};
}
CommandRow frameMenu(const char *objectName, const char *caption)
{
    return {Row::FrameMenu, nullptr, objectName, caption, nullptr, Group::Always, nullptr};
}
CommandRow submenu(const char *objectName, const char *caption)
{
    return {Row::Submenu, nullptr, objectName, caption, nullptr, Group::Always, nullptr};
}
CommandRow endSubmenu() { return {Row::EndSubmenu, nullptr, nullptr, nullptr, nullptr, Group::Always, nullptr}; }
CommandRow separator() { return {Row::Separator, nullptr, nullptr, nullptr, nullptr, Group::Always, nullptr}; }
// The usual command row. run defaults to nullptr, which leaves the item shown but disabled until a
// handler is given.
CommandRow cmd(const char *id, const char *objectName, const char *caption, const char *shortcut,
               Group group, CommandHandler run = nullptr)
{
    return {Row::Command, id, objectName, caption, shortcut, group, run};
}
// A checkable command, always in the Document group and without a shortcut; build() creates its
// action already ticked.
CommandRow check(const char *id, const char *objectName, const char *caption, CommandHandler run)
{
    return {Row::Check, id, objectName, caption, nullptr, Group::Document, run};
}
// The action is made invisible and disabled and is not registered under an id, so only
// menuAction() by object name reaches it.
CommandRow hidden(const char *objectName, const char *caption)
{
    return {Row::Hidden, nullptr, objectName, caption, nullptr, Group::Document, nullptr};
}
// Has no handler of its own. build() makes a new action and mirrors it onto the command with the
// same id, which an earlier row must already have built.
CommandRow place(const char *id, const char *objectName, const char *caption, const char *shortcut = nullptr)
{
    return {Row::Place, id, objectName, caption, shortcut, Group::Always, nullptr};
}
// Its only name, mnuHtml, is what refresh() looks for when enabling the tag commands.
CommandRow htmlMenu() { return {Row::HtmlMenu, nullptr, "mnuHtml", nullptr, nullptr, Group::Document, nullptr}; }
CommandRow windowList() { return {Row::WindowList, nullptr, nullptr, nullptr, nullptr, Group::Always, nullptr}; }
CommandRow noMenu() { return {Row::NoMenu, nullptr, nullptr, nullptr, nullptr, Group::Always, nullptr}; }
// A marker that build() replaces with the rows of dialogRows(), at this point in the order.
CommandRow tagDialogs() { return {Row::TagDialogs, nullptr, nullptr, nullptr, nullptr, Group::Always, nullptr}; }

// The dialog commands, made once from the dialogs' table and kept for the program's life
// (commands point at their rows).
const QList<CommandRow> &dialogRows()
{
    // The lambda runs once, on the first call. Each dialog entry becomes a Command row whose id
    // and dialog are both the dialog's name, so run() opens the dialog instead of calling a
    // handler.
    static const QList<CommandRow> rows = [] {
        QList<CommandRow> list;
        for (const TagDialogs::Entry &e : TagDialogs::entries())
            list.append({Row::Command, e.name, e.actionName, e.caption, nullptr, Group::Document, nullptr, e.name});
        return list;
    }();
    return rows;
}

// refresh() keeps a row that is not runnable disabled, and isBuilt() reports false for it.
bool runnable(const CommandRow &row)
{
    return row.run || row.dialog;
}

// Writes the text over the current selection of the document's text box.
void insertAtCaret(frmDoc *doc, const QString &text)
{
    doc->rtbText()->setSelText(text);
}

// A fill-in dialog writes into the document window that is active when it inserts.
void openDialog(frmMDI &frame, const char *name, bool modal = true)
{
    // The QPointer becomes null if the frame is destroyed while a dialog is still open, and the
    // lambda then returns nullptr instead of touching the frame.
    const QPointer<frmMDI> owner(&frame);
    // The lambda is called when the dialog inserts, not when it opens, so the text goes to
    // whichever document is active at that moment, or nowhere when none is.
    TagDialogs::open(QString::fromLatin1(name), [owner]() -> RichTextBox * {
        frmDoc *doc = owner ? owner->ActiveForm() : nullptr;
        return doc ? doc->rtbText() : nullptr;
    }, &frame, modal);
}

void closeWindow(frmMDI &, frmDoc *doc)
{
    // A document widget sits inside a QMdiSubWindow, and closing that subwindow closes the
    // document's window. If the parent is not a subwindow, the cast yields nullptr and nothing
    // happens.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        sub->close();
}

// One instantiation per encoding gives each row a plain function that fits CommandHandler, which a
// capturing lambda could not.
template <TextEncoding encoding>
void reopenIn(frmMDI &frame, frmDoc *)
{
    frame.files().reopenIn(encoding);
}

// The row order is the menu order. A place() row must follow the command it names. Ids must be
// unique (build() asserts this), and the ids passed to setChecked() must match rows here.
const CommandRow kCommands[] = {
    menu("mnuFile", "&Soubor"),
    submenu("mFnew", "&Nový"),
    cmd("new", "mFnewBlank", "&Prázdný", "Ctrl+N", Group::Always, [](frmMDI &f, frmDoc *) { f.files().NewDocument(); }),
    cmd("newHtml", "mFnewHtml", "&HTML", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.files().NewHtml(false); }),
    cmd("newXml", "mFnewXml", "&XML", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.files().NewXml(); }),
    endSubmenu(),
    cmd("open", "mFopen", "&Otevřít...", "Ctrl+O", Group::Always, [](frmMDI &f, frmDoc *) { f.files().OpenDocument(); }),
    submenu("mFrecent", "Naposledy otevřené"),
    endSubmenu(),
    cmd("close", "mFclose", "&Zavřít", "Ctrl+W", Group::Document, closeWindow),
    cmd("closeAll", "mFcloseAll", "Zavřít vše", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.files().CloseAll(); }),
    separator(),
    cmd("save", "mFsave", "&Uložit", "Ctrl+S", Group::Document, [](frmMDI &f, frmDoc *) { f.files().SaveDocument(); }),
    cmd("saveas", "mFsaveAs", "Uložit j&ako...", "Ctrl+J", Group::Document, [](frmMDI &f, frmDoc *) { f.files().SaveDocumentAs(); }),
    cmd("saveAll", "mFsaveAll", "Uložit vše", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.files().SaveAll(); }),
    cmd("saveInEncoding", "mFsaveEncoding", "Uložit v kó&dování...", nullptr, Group::Document, [](frmMDI &f, frmDoc *d) {
        // The callback hands EncodingCommands the frame's ordinary save of the active document.
        EncodingCommands::saveIn(*d, &f, [&f] { return f.files().SaveDocument(); }); }),
    submenu("mFreopen", "Znovu otevřít &v kódování"),
    cmd("reopenUtf8", "mFreopenUtf8", "UTF-8", nullptr, Group::Document, reopenIn<TextEncoding::Utf8>),
    cmd("reopenWindows1250", "mFreopenWindows1250", "Windows-1250", nullptr, Group::Document, reopenIn<TextEncoding::Windows1250>),
    cmd("reopenIso88592", "mFreopenIso88592", "ISO-8859-2", nullptr, Group::Document, reopenIn<TextEncoding::Iso8859_2>),
    cmd("reopenCp852", "mFreopenCp852", "CP852 (DOS)", nullptr, Group::Document, reopenIn<TextEncoding::Cp852>),
    cmd("reopenIso88591", "mFreopenIso88591", "ISO-8859-1", nullptr, Group::Document, reopenIn<TextEncoding::Iso8859_1>),
    cmd("reopenWindows1252", "mFreopenWindows1252", "Windows-1252", nullptr, Group::Document, reopenIn<TextEncoding::Windows1252>),
    cmd("reopenKoi8R", "mFreopenKoi8R", "KOI8-R", nullptr, Group::Document, reopenIn<TextEncoding::Koi8R>),
    cmd("reopenWindows1251", "mFreopenWindows1251", "Windows-1251", nullptr, Group::Document, reopenIn<TextEncoding::Windows1251>),
    endSubmenu(),
    separator(),
    cmd("mail", "mFmail", "Poslat jako E-mail...", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->SendMail(); }),
    separator(),
    cmd("print", "mFprint", "&Tisk", "Ctrl+P", Group::Document, [](frmMDI &, frmDoc *d) { DocumentPrinter::PrintDocument(d); }),
    cmd("printSetup", "mFprintSetup", "Nastavení tisku...", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { DocumentPrinter::PageSetupDocument(d); }),
    cmd("printview", "mFprintPreview", "Náhled tisku...", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { DocumentPrinter::PreviewDocument(d); }),
    separator(),
    cmd("exit", "mFexit", "&Konec", "F4", Group::Always, [](frmMDI &f, frmDoc *) { f.exitProgram(); }),

    menu("mnuEdit", "Úpr&avy"),
    cmd("undo", "mEundo", "&Zpět", "Ctrl+Z", Group::CanUndo, [](frmMDI &, frmDoc *d) { d->Undo(); }),
    cmd("redo", "mEredo", "&Nazpět", "Ctrl+Y", Group::CanRedo, [](frmMDI &, frmDoc *d) { d->Redo(); }),
    separator(),
    cmd("cut", "mEcut", "Vyjmou&t", "Ctrl+X", Group::Selection, [](frmMDI &, frmDoc *d) { d->rtbText()->cutSelection(); }),
    cmd("copy", "mEcopy", "&Kopírovat", "Ctrl+C", Group::Selection, [](frmMDI &, frmDoc *d) { d->rtbText()->copySelection(); }),
    cmd("paste", "mEpaste", "&Vložit", "Ctrl+V", Group::ClipboardText, [](frmMDI &, frmDoc *d) { d->rtbText()->pasteText(); }),
    cmd("pasteSpecial", "mEpasteSpecial", "Vložit speciálně", nullptr, Group::ClipboardRtf, [](frmMDI &, frmDoc *d) {
        // The clipboard RTF is turned back into Latin-1 bytes before decodeDocumentBytes reads it
        // as a document.
        d->rtbText()->insertDocument(decodeDocumentBytes(services().clipboardRtf().toLatin1())); }),
    separator(),
    cmd("selectAll", "mEselectAll", "Vybr&at vše", "Ctrl+A", Group::HasText, [](frmMDI &, frmDoc *d) {
        // Selects from offset 0 over the whole text length; for a 120-character text the selection
        // becomes 0 to 120.
        d->rtbText()->setSelStart(0);
        d->rtbText()->setSelLength(d->rtbText()->textLength()); }),
    cmd("dateTime", "mEdateTime", "Datum a čas", "F5", Group::Document, [](frmMDI &, frmDoc *d) {
        // now() is read once, so the date and the time come from the same instant.
        const QDateTime now = services().now();
        insertAtCaret(d, DocumentTexts::dateText(now.date()) + QLatin1Char(' ') + DocumentTexts::timeText(now.time())); }),
    cmd("year", "mEyear", "Rok", nullptr, Group::Document, [](frmMDI &, frmDoc *d) {
        insertAtCaret(d, QString::number(services().now().date().year())); }),
    separator(),
    cmd("indentLines", "mEindent", "Odsadit řádky", "Ctrl+]", Group::Document, [](frmMDI &, frmDoc *d) {
        TextNavigation::shiftLines(*d->rtbText(), true); }),
    cmd("unindentLines", "mEunindent", "Zrušit odsazení řádků", "Ctrl+[", Group::Document, [](frmMDI &, frmDoc *d) {
        TextNavigation::shiftLines(*d->rtbText(), false); }),
    separator(),
    cmd("expandAbbreviation", "mEabbreviation", "Rozvinout zkratku", "Ctrl+E", Group::Document, [](frmMDI &f, frmDoc *d) {
        // The call returns an empty string when it expanded the abbreviation, or otherwise the
        // reason it refused, which then goes to the status panels.
        const QString refused = AssistCommands::expandAbbreviation(*d->rtbText());
        if (!refused.isEmpty())
            f.statusPanels()->showMessage(refused, 15000); }),
    cmd("selectElement", "mEselectElement", "Vybrat prvek", "Ctrl+Shift+M", Group::Document, [](frmMDI &, frmDoc *d) {
        AssistCommands::selectElement(*d->rtbText()); }),
    cmd("removeTags", "mEremoveTags", "Odstranit značky", "Ctrl+Shift+K", Group::Document, [](frmMDI &, frmDoc *d) {
        AssistCommands::removeTags(*d->rtbText()); }),

    menu("mnuSearch", "&Hledání"),
    cmd("find", "mSfind", "&Najít...", "Ctrl+F", Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::ShowFindWindow(*d->rtbText()); }),
    cmd("findnext", "mSfindNext", "Najít &další", "F3", Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::FindNextWord(*d->rtbText()); }),
    separator(),
    cmd("replace", "mSreplace", "Nah&radit...", "Ctrl+H", Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::ShowReplaceWindow(*d->rtbText()); }),
    cmd("replacenext", "mSreplaceNext", "Nahradit další", "F8", Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::ReplaceNextWord(*d->rtbText()); }),
    cmd("findInFiles", "mSfindInFiles", "Hledat v &souborech...", "Ctrl+Alt+F", Group::Always, [](frmMDI &f, frmDoc *) { f.findInFiles().run(); }),
    separator(),
    cmd("documentStart", "mSstart", "Začátek dokumentu", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::GoToDocumentStart(*d->rtbText()); }),
    cmd("documentEnd", "mSend", "Konec dokumentu", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { SearchCommands::GoToDocumentEnd(*d->rtbText()); }),
    separator(),
    cmd("goToLine", "mSgoToLine", "Přejít na řádek...", "Ctrl+G", Group::Document, [](frmMDI &, frmDoc *d) {
        TextNavigation::askForLine(*d->rtbText()); }),
    cmd("goToPartner", "mSpartner", "Přejít na párovou značku", "Ctrl+M", Group::Document, [](frmMDI &, frmDoc *d) {
        TextNavigation::goToPartner(*d->rtbText()); }),

    htmlMenu(),

    menu("mnuDocument", "&Dokument"),
    cmd("edit", "mDedit", "Úprava dokumentu", "F9", Group::Document, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Edit(); }),
    cmd("preview", "mDpreview", "Náhled jako HTML", "F12", Group::Document, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->View(); }),
    cmd("back", "mDback", "Zpět", nullptr, Group::ShowsPage, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Back(); }),
    cmd("refresh", "mDrefresh", "Obnovit", nullptr, Group::ShowsPage, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Refresh(); }),
    separator(),
    cmd("browser", "mDbrowser", "Webový prohlížeč", "Ctrl+F12", Group::Document, [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Browser(); }),
    separator(),
    check("half", "mDhalf", "Polovina okna", [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Half(); }),
    check("full", "mDfull", "Celé okno", [](frmMDI &, frmDoc *d) { DocumentPreview::of(d)->Full(); }),
    check("live", "mDlive", "Živý náhled", [](frmMDI &, frmDoc *) { DocumentPreview::setLive(!DocumentPreview::isLive()); }),
    separator(),
    cmd("convert", "mDconvert", "Převod RTF na HTML kód", "Ctrl+F2", Group::Document, [](frmMDI &f, frmDoc *d) {
        QString html;
        // The document's text is replaced only when the conversion reports success; otherwise it
        // stays as it was.
        if (runConversionWithProgress(&f, QString::fromLatin1(d->rtbText()->TextRTF()), &html))
            d->rtbText()->setText(html); }),
    separator(),
    cmd("compress", "mDcompress", "HTML komprese", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { CompressionCommands::CompressHtml(*d->rtbText()); }),
    cmd("decompress", "mDdecompress", "HTML dekomprese", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { CompressionCommands::DecompressHtml(*d->rtbText()); }),
    separator(),
    cmd("checkHtml", "mDcheck", "Zkontrolovat HTML", "Shift+F12", Group::Document, [](frmMDI &, frmDoc *d) { HtmlCheckPanel::of(d)->run(false); }),
    cmd("tidyHtml", "mDtidy", "Uklidit HTML", nullptr, Group::Document, [](frmMDI &, frmDoc *d) { HtmlCheckPanel::of(d)->run(true); }),

    menu("mnuTools", "Nástroj&e"),
    check("barMain", "mTmain", "Hlavní panel", [](frmMDI &f, frmDoc *) { f.toggleBar(frmMDI::Bar::Main); }),
    check("barHtml", "mThtml", "HTML panel", [](frmMDI &f, frmDoc *) { f.toggleBar(frmMDI::Bar::Html); }),
    check("barAttribute", "mTattribute", "Atributový panel", [](frmMDI &f, frmDoc *) { f.toggleBar(frmMDI::Bar::Attribute); }),
    hidden("mTclipboard", "Panel úschovny"),
    check("barWeb", "mTweb", "Souborový panel", [](frmMDI &f, frmDoc *) { f.toggleBar(frmMDI::Bar::Web); }),
    check("barStatus", "mTstatus", "Stavový řádek", [](frmMDI &f, frmDoc *) { f.toggleBar(frmMDI::Bar::Status); }),
    check("sourceColouring", "mTcolour", "Obarvování zdrojového kódu", [](frmMDI &f, frmDoc *) {
        // Flips the state, then writes the real state back onto the tick. The QAction toggles
        // itself on trigger, and setting it explicitly keeps the tick equal to the colouring's
        // actual state.
        f.colouring().setEnabled(!f.colouring().isEnabled());
        f.commands().setChecked(QStringLiteral("sourceColouring"), f.colouring().isEnabled()); }),
    check("spelling", "mTspelling", "Kontrola pravopisu", [](frmMDI &f, frmDoc *) {
        f.spelling().setEnabled(!f.spelling().isEnabled());
        f.commands().setChecked(QStringLiteral("spelling"), f.spelling().isEnabled()); }),
    check("lineNumbers", "mTlineNumbers", "Čísla řádků", [](frmMDI &f, frmDoc *) {
        f.editorAids().setLineNumbers(!f.editorAids().lineNumbers());
        f.commands().setChecked(QStringLiteral("lineNumbers"), f.editorAids().lineNumbers()); }),
    check("wordWrap", "mTwordWrap", "Zalamovat řádky", [](frmMDI &f, frmDoc *d) {
        // Wrapping is kept per document, so the tick shows the wrapping of d, the document the
        // command ran on.
        f.editorAids().setWraps(d, !f.editorAids().wraps(d));
        f.commands().setChecked(QStringLiteral("wordWrap"), f.editorAids().wraps(d)); }),
    cmd("zoomIn", "mTzoomIn", "Zvětšit text", "Ctrl++", Group::Document, [](frmMDI &f, frmDoc *d) { f.editorAids().zoomBy(d, 1); }),
    cmd("zoomOut", "mTzoomOut", "Zmenšit text", "Ctrl+-", Group::Document, [](frmMDI &f, frmDoc *d) { f.editorAids().zoomBy(d, -1); }),
    cmd("zoomReset", "mTzoomReset", "Původní velikost textu", "Ctrl+0", Group::Document, [](frmMDI &f, frmDoc *d) { f.editorAids().resetZoom(d); }),
    separator(),
    cmd("ftp", "mTftp", "Lantora FTP klient...", nullptr, Group::Document, [](frmMDI &f, frmDoc *) {
        // The FTP window has the frame as parent and deletes itself when closed, so each run opens
        // a fresh window.
        auto *ftp = new frmFTP(&f);
        ftp->setAttribute(Qt::WA_DeleteOnClose);
        ftp->show(); }),
    cmd("sites", "mTsites", "&Weby...", "Ctrl+Alt+W", Group::Always, [](frmMDI &f, frmDoc *) { f.sites().showSites(); }),
    cmd("siteUpload", "mTsiteUpload", "Nahrát na web", "Ctrl+Alt+U", Group::Document, [](frmMDI &f, frmDoc *d) {
        // A caption that starts with "Dokument" is taken as a document that has never been saved;
        // it is refused with a status message instead of being uploaded.
        if (d->caption().startsWith(QLatin1String("Dokument")))
            f.statusPanels()->showMessage(QStringLiteral("Dokument ještě není uložen."), 8000);
        else
            f.sites().upload(d->caption()); }),
    cmd("siteCompare", "mTsiteCompare", "Porovnat s webem", "Ctrl+Alt+C", Group::Document, [](frmMDI &f, frmDoc *d) {
        f.sites().compare(d->caption()); }),
    separator(),
    cmd("options", "mToptions", "&Možnosti...", nullptr, Group::Document, [](frmMDI &f, frmDoc *d) {
        showOptionsWindow(&f, d ? d->rtbText() : nullptr); }),

    menu("mnuWindow", "&Okno"),
    cmd("windowNew", "mWnew", "&Nové okno", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.files().NewDocument(); }),
    separator(),
    cmd("cascade", "mWcascade", "&Kaskádově", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.arrange(frmMDI::Arrange::Cascade); }),
    cmd("tileHorizontal", "mWtileHorizontal", "P&od sebou", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.arrange(frmMDI::Arrange::TileHorizontal); }),
    cmd("tileVertical", "mWtileVertical", "&Vedle sebe", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.arrange(frmMDI::Arrange::TileVertical); }),
    cmd("arrangeIcons", "mWicons", "Podle &ikony", nullptr, Group::Document, [](frmMDI &f, frmDoc *) { f.arrange(frmMDI::Arrange::Icons); }),
    windowList(),

    menu("mnuHelp", "Nápově&da"),
    cmd("help", "mNprogram", "Lantora Web", "F1", Group::Always, [](frmMDI &f, frmDoc *) { f.ShowProgramHelp(); }),
    separator(),
    cmd("helpOnline", "mNonline", "On-line", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openHelpFile(frmMDI::onlineHelpPath()); }),
    separator(),
    cmd("manualAsp", "mNasp", "ASP manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("asp")); }),
    cmd("manualCss", "mNcss", "CSS manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("css")); }),
    cmd("manualHtml", "mNhtml", "HTML manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("html")); }),
    cmd("manualJavascript", "mNjavascript", "JavaScript manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("javascript")); }),
    cmd("manualPhp", "mNphp", "PHP manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("php")); }),
    cmd("manualVbscript", "mNvbscript", "VBScript manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("vbscript")); }),
    cmd("manualVrml", "mNvrml", "VRML manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("vrml")); }),
    cmd("manualXml", "mNxml", "XML manuál", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.openManual(QStringLiteral("xml")); }),
    separator(),
    cmd("about", "mNabout", "O Lantora Web(u)...", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.showAbout(); }),

    // Shown while no document window is open.
    frameMenu("mnuFrameFile", "&Soubor"),
    submenu("mFrameNew", "&Nový"),
    place("new", "mFrameNewBlank", "Prázdný", "Ctrl+N"),
    // The frame's menu writes the declaration of a new HTML page on one line.
    cmd("frameNewHtml", "mFrameNewHtml", "HTML", nullptr, Group::Always, [](frmMDI &f, frmDoc *) { f.files().NewHtml(true); }),
    place("newXml", "mFrameNewXml", "XML"),
    endSubmenu(),
    place("open", "mFrameOpen", "&Otevřít...", "Ctrl+O"),
    submenu("mFrameRecent", "Naposledy otevřené"),
    endSubmenu(),
    separator(),
    // Ends at once: the frame's settings of this run are not written.
    cmd("exitAtOnce", "mFrameExit", "&Konec", "F4", Group::Always, [](frmMDI &f, frmDoc *) { f.exitAtOnce(); }),
    frameMenu("mnuFrameHelp", "Nápově&da"),
    place("help", "mFrameHelp", "Lantora Web", "F1"),
    separator(),
    place("about", "mFrameAbout", "O Lantora Web(u)..."),

    noMenu(),
    // A command for each tag dialog, made from the dialogs' own table; the id is the dialog's
    // name in the tag tables.
    tagDialogs(),
    cmd("frmHtmlSymbolsModeless", "dlgHtmlSymbolsModeless", "HTML symboly...", nullptr, Group::Document,
        [](frmMDI &f, frmDoc *) { openDialog(f, "frmHtmlSymbols", false); }),
};

// Always is true even with no document; every other group first needs a document, then reads that
// document's edit state. For example, Selection with a document whose state has selection false
// gives false, so cut and copy are disabled.
bool groupEnabled(Group group, frmDoc *doc)
{
    if (group == Group::Always)
        return true;
    if (!doc)
        return false;
    const frmDoc::EditState &s = doc->editState();
    switch (group) {
    case Group::Always:
    case Group::Document: return true;
    case Group::Selection: return s.selection;
    case Group::ClipboardText: return s.clipboardText;
    case Group::ClipboardRtf: return s.clipboardRtf;
    case Group::HasText: return s.text;
    case Group::CanUndo: return s.undo;
    case Group::CanRedo: return s.redo;
    // Asks the preview, not the edit state, whether this document is showing its page.
    case Group::ShowsPage: return DocumentPreview::showsPage(doc);
    }
    // Reached only by a group value outside the enum.
    return false;
}

} // namespace

// Ties a row to its one action, plus the extra actions (Place items and mirrored buttons) that
// share its enabled state and run through run().
struct CommandRegistry::Command
{
    // Points into kCommands or dialogRows(), both static, so it stays valid for the registry's
    // life.
    const CommandRow *row = nullptr;
    QAction *action = nullptr;
    // Not owned here; these actions belong to whoever created them, or to the registry for Place
    // items.
    QList<QAction *> mirrors;
};

// The frame is the QObject parent, so the registry goes with it. refresh(nullptr) starts with no
// active document, so at first only Always commands are enabled.
CommandRegistry::CommandRegistry(frmMDI &frame) : QObject(&frame), m_frame(frame)
{
    build();
    refresh(nullptr);
}

CommandRegistry::~CommandRegistry()
{
    // Only the Command structs are deleted here. m_commands holds the same pointers and is not
    // deleted again, and the actions and menus are freed through their Qt parents.
    qDeleteAll(m_ordered);
}

QAction *CommandRegistry::newAction(const QString &objectName, const QString &caption, const char *shortcut)
{
    // Every action is a child of the registry, which frees it.
    auto *a = new QAction(caption, this);
    a->setObjectName(objectName);
    if (shortcut)
        a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // Keyed by object name; a later action with the same name replaces the earlier one in the
    // hash.
    m_byName.insert(objectName, a);
    return a;
}

// First flattens the table, splicing the dialog rows in at the TagDialogs marker, then turns each
// row into a menu, a separator or an action.
void CommandRegistry::build()
{
    QWidget *owner = &m_frame;
    // top is the current top-level menu; target is where the next items go, either top or an open
    // submenu.
    QMenu *top = nullptr;
    QMenu *target = nullptr;
    QList<const CommandRow *> rows;
    for (const CommandRow &row : kCommands) {
        if (row.row != Row::TagDialogs) {
            rows << &row;
            continue;
        }
        for (const CommandRow &dialogRow : dialogRows())
            rows << &dialogRow;
    }
    for (const CommandRow *rowPointer : std::as_const(rows)) {
        const CommandRow &row = *rowPointer;
        // Object names and ids are read as Latin-1, captions as UTF-8 because they hold accented
        // letters; a null field becomes an empty string.
        const QString name = row.objectName ? QString::fromLatin1(row.objectName) : QString();
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
        const QString id = row.id ? QString::fromLatin1(row.id) : QString();
        switch (row.row) {
        case Row::DocumentMenu:
        case Row::FrameMenu:
            top = new QMenu(caption, owner);
            top->setObjectName(name);
            (row.row == Row::DocumentMenu ? m_documentMenus : m_frameMenus) << top;
            // The Edit menu is remembered for editMenu().
            if (name == QLatin1String("mnuEdit"))
                m_editMenu = top;
            target = top;
            break;
        case Row::Submenu: {
            // Added to top rather than target, so a Submenu row inside a submenu still opens
            // beside it.
            QMenu *sub = top->addMenu(caption);
            sub->setObjectName(name);
            // The submenu's own action is named too and registered, so menuAction() finds it by
            // name; the recent-files submenus are declared empty here.
            sub->menuAction()->setObjectName(name);
            m_byName.insert(name, sub->menuAction());
            target = sub;
            break;
        }
        case Row::EndSubmenu:
            target = top;
            break;
        case Row::Separator:
            target->addSeparator();
            break;
        case Row::HtmlMenu: {
            // The HTML menu is built from the tag tables, and its clicks go through
            // runTagCommand(). top and target are then cleared, because the next row has to open a
            // new menu.
            QMenu *html = buildHtmlMenu(owner, [this](const TagCommand &c) { runTagCommand(c); });
            html->setObjectName(name);
            m_documentMenus << html;
            top = nullptr;
            target = nullptr;
            break;
        }
        case Row::WindowList: {
            // The separator marks where the window list starts; fillWindowList() rebuilds
            // everything after it.
            QAction *marker = target->addSeparator();
            QMenu *windowMenu = target;
            // Rebuilt on aboutToShow, so the list shows the windows open at each opening of the
            // menu.
            connect(windowMenu, &QMenu::aboutToShow, this,
                    [this, windowMenu, marker] { fillWindowList(windowMenu, marker); });
            break;
        }
        case Row::NoMenu:
            // Rows after NoMenu get actions and ids but join no menu; they are reached by id,
            // through run() or action().
            top = target = nullptr;
            break;
        case Row::TagDialogs: // replaced by the dialogs' rows above
            break;
        case Row::Command:
        case Row::Check:
        case Row::Hidden: {
            QAction *a = newAction(name, caption, row.shortcut);
            // Check rows become checkable and start ticked; the rest are neither.
            a->setCheckable(row.row == Row::Check);
            a->setChecked(row.row == Row::Check);
            a->setVisible(row.row != Row::Hidden);
            // After NoMenu the target is null, so the action exists without a menu item.
            if (target)
                target->addAction(a);
            // A hidden row stops here: disabled, with no Command, and not in m_commands.
            if (row.row == Row::Hidden) {
                a->setEnabled(false);
                break;
            }
            // Q_ASSERT_X checks only in debug builds; in a release build a second row would
            // replace the first in m_commands while m_ordered keeps both.
            Q_ASSERT_X(!m_commands.contains(id), "CommandRegistry", "an id is declared twice");
            auto *command = new Command{&row, a, {}};
            m_commands.insert(id, command);
            m_ordered << command;
            // Menu clicks also go through run(), so its enabled and document checks apply to them;
            // the id is captured by value.
            connect(a, &QAction::triggered, this, [this, id] { run(id); });
            break;
        }
        case Row::Place: {
            // The placed item gets its own caption and shortcut in the current menu. The document
            // menus and the frame menus are not shown together, so a repeated shortcut such as
            // Ctrl+N belongs to the one set shown.
            QAction *a = newAction(name, caption, row.shortcut);
            target->addAction(a);
            mirror(a, id);
            break;
        }
        }
    }
}

// Adds the button to the command's mirrors and copies the current enabled state onto it at once;
// later refresh() calls keep it in step. An unknown id asserts in debug builds and is otherwise
// ignored.
void CommandRegistry::mirror(QAction *button, const QString &id)
{
    Command *command = m_commands.value(id);
    Q_ASSERT_X(command, "CommandRegistry::mirror", "unknown command id");
    if (!command)
        return;
    command->mirrors << button;
    button->setEnabled(command->action->isEnabled());
    connect(button, &QAction::triggered, this, [this, id] { run(id); });
}

QAction *CommandRegistry::action(const QString &id) const
{
    const Command *command = m_commands.value(id);
    return command ? command->action : nullptr;
}

QAction *CommandRegistry::menuAction(const QString &objectName) const
{
    return m_byName.value(objectName);
}

// True when the id is known and its row has a handler or a dialog. refresh() uses it to decide
// which dialog items of the HTML menu to enable.
bool CommandRegistry::isBuilt(const QString &id) const
{
    const Command *command = m_commands.value(id);
    return command && runnable(*command->row);
}

// Refuses unknown ids, rows with nothing to run, and actions left disabled by the last refresh().
// Then it fetches the active document, and any group but Always needs one. Dialog rows open their
// dialog modal; other rows call their handler with the frame and the document.
bool CommandRegistry::run(const QString &id)
{
    const Command *command = m_commands.value(id);
    if (!command || !runnable(*command->row) || !command->action->isEnabled())
        return false;
    frmDoc *doc = m_frame.ActiveForm();
    // The enabled state dates from the last refresh(); this check also refuses when no document is
    // active right now.
    if (!doc && command->row->group != Group::Always)
        return false;
    if (command->row->dialog)
        openDialog(m_frame, command->row->dialog);
    else
        command->row->run(m_frame, doc);
    return true;
}

void CommandRegistry::refresh(frmDoc *doc)
{
    // Walks the commands in table order and gives each command's action and all its mirrors the
    // same state.
    for (Command *command : std::as_const(m_ordered)) {
        const bool on = runnable(*command->row) && groupEnabled(command->row->group, doc);
        command->action->setEnabled(on);
        for (QAction *m : std::as_const(command->mirrors))
            m->setEnabled(on);
    }
    // The HTML menu is enabled as a whole by whether a document is active; its dialog items are
    // enabled only where isBuilt() knows the dialog's name.
    for (QMenu *menu : std::as_const(m_documentMenus)) {
        if (menu->objectName() == QLatin1String("mnuHtml"))
            setTagCommandsEnabled(menu, doc != nullptr, [this](const QString &dialog) { return isBuilt(dialog); });
    }
}

// An unknown id is ignored.
void CommandRegistry::setChecked(const QString &id, bool checked)
{
    if (QAction *a = action(id))
        a->setChecked(checked);
}

// A dialog tag is dispatched through run(), with the tag's a field as the id, so the usual checks
// apply. Any other tag turns the selected text into the tag's text through tagCommandText and
// writes it back over the selection.
void CommandRegistry::runTagCommand(const TagCommand &command)
{
    if (command.isDialog()) {
        run(QString::fromUtf8(command.a));
        return;
    }
    // With no active document, a text tag does nothing.
    if (frmDoc *doc = m_frame.ActiveForm()) {
        RichTextBox *box = doc->rtbText();
        box->setSelText(tagCommandText(command, box->SelText()));
    }
}

void CommandRegistry::fillWindowList(QMenu *menu, QAction *marker)
{
    // Drop the entries of the last opening, then list the open documents after the marker.
    const QList<QAction *> all = menu->actions();
    // after turns true on the marker itself, so the marker stays and only the entries below it are
    // removed and deleted through the event loop.
    bool after = false;
    for (QAction *a : all) {
        if (after) {
            menu->removeAction(a);
            a->deleteLater();
        }
        if (a == marker)
            after = true;
    }
    QMdiArea *area = m_frame.mdiArea();
    const QList<QMdiSubWindow *> subs = area->subWindowList();
    // Entries are numbered from 1, with & before the number: the third window reads "&3 title",
    // and its digit is the menu's mnemonic.
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs.at(i);
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setCheckable(true);
        // Only the active subwindow is ticked.
        a->setChecked(sub == area->activeSubWindow());
        // The subwindow is the context object, so the connection goes away when that window is
        // destroyed.
        connect(a, &QAction::triggered, sub, [area, sub] { area->setActiveSubWindow(sub); });
    }
}
