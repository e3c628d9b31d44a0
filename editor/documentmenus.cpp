/*
 * Builds a document window's menus and actions from the kRows table. buildDocumentMenus reads the
 * rows in order. A Menu row starts a top-level menu, SubmenuBegin and SubmenuEnd move the
 * insertion target into a submenu and back, and item rows become QActions collected by object name
 * and run on the window. A row without a handler gives a disabled action. The HTML menu comes from
 * the tag toolbars, and the window list is rebuilt each time its menu opens.
 */
#include "editor/documentmenus.h"

#include "app/frmmdi.h"
#include "editor/documentfiles.h"
#include "editor/documenttexts.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "platform/services.h"
#include "tags/tagtoolbars.h"
#include "ftp/frmftp.h"
#include "options/frmoptions.h"
#include "rtf/frmconvert.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// How buildDocumentMenus treats a row; HtmlMenu and WindowList rows only mark where those are
// built.
enum class Kind { Menu, HtmlMenu, Item, Check, Separator, SubmenuBegin, SubmenuEnd, HiddenItem, WindowList };

using Handler = void (*)(frmDoc &);

// One row of the menu table; for Separator and SubmenuEnd only kind is used.
struct DocMenuRow
{
    Kind kind;
    const char *objectName;
    const char *caption;
    const char *shortcut;
    Handler run; // nullptr: the command comes with a later part of the program
};

// Qt toggles a checkable action before triggered fires, so isChecked is already the new state. A
// missing action hides the bar.
void toggleBar(frmDoc &d, frmMDI::Bar bar, const char *name)
{
    QAction *a = d.action(QString::fromLatin1(name));
    d.frame()->setBarVisible(bar, a && a->isChecked());
}

// setSelText replaces the selection, or inserts at the caret when nothing is selected.
void insertAtCaret(frmDoc &d, const QString &text)
{
    d.rtbText()->setSelText(text);
}

// Read top to bottom: each item goes into the last Menu or the open submenu, so the first row must
// be a Menu, because the target starts as null.
const DocMenuRow kRows[] = {
    {Kind::Menu, "mnuFile", "&Soubor", nullptr, nullptr},
    {Kind::SubmenuBegin, "mFnew", "&Nový", nullptr, nullptr},
    {Kind::Item, "mFnewBlank", "&Prázdný", "Ctrl+N", [](frmDoc &d) { d.frame()->files().NewDocument(); }},
    {Kind::Item, "mFnewHtml", "&HTML", nullptr, [](frmDoc &d) { d.frame()->files().NewHtml(false); }},
    {Kind::Item, "mFnewXml", "&XML", nullptr, [](frmDoc &d) { d.frame()->files().NewXml(); }},
    {Kind::SubmenuEnd, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mFopen", "&Otevřít...", "Ctrl+O", [](frmDoc &d) { d.frame()->files().OpenDocument(); }},
    {Kind::Item, "mFclose", "&Zavřít", "Ctrl+W", [](frmDoc &d) {
         // Closes the MDI sub-window holding this document; a window with any other parent is left
         // alone.
         if (auto *sub = qobject_cast<QMdiSubWindow *>(d.parentWidget())) sub->close(); }},
    {Kind::Item, "mFcloseAll", "Zavřít vše", nullptr, [](frmDoc &d) { d.frame()->files().CloseAll(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mFsave", "&Uložit", "Ctrl+S", [](frmDoc &d) { d.frame()->files().SaveDocument(); }},
    {Kind::Item, "mFsaveAs", "Uložit j&ako...", "Ctrl+J", [](frmDoc &d) { d.frame()->files().SaveDocumentAs(); }},
    {Kind::Item, "mFsaveAll", "Uložit vše", nullptr, [](frmDoc &d) { d.frame()->files().SaveAll(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mFmail", "Poslat jako E-mail...", nullptr, nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mFprint", "&Tisk", "Ctrl+P", nullptr},
    {Kind::Item, "mFprintSetup", "Nastavení tisku...", nullptr, nullptr},
    {Kind::Item, "mFprintPreview", "Náhled tisku...", nullptr, nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mFexit", "&Konec", "F4", [](frmDoc &d) { d.frame()->exitProgram(); }},

    {Kind::Menu, "mnuEdit", "Úpr&avy", nullptr, nullptr},
    {Kind::Item, "mEundo", "&Zpět", "Ctrl+Z", [](frmDoc &d) { d.Undo(); }},
    {Kind::Item, "mEredo", "&Nazpět", "Ctrl+Y", [](frmDoc &d) { d.Redo(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mEcut", "Vyjmou&t", "Ctrl+X", [](frmDoc &d) { d.rtbText()->cutSelection(); }},
    {Kind::Item, "mEcopy", "&Kopírovat", "Ctrl+C", [](frmDoc &d) { d.rtbText()->copySelection(); }},
    {Kind::Item, "mEpaste", "&Vložit", "Ctrl+V", [](frmDoc &d) { d.rtbText()->pasteText(); }},
    {Kind::Item, "mEpasteSpecial", "Vložit speciálně", nullptr, [](frmDoc &d) {
         // The clipboard's RTF becomes Latin-1 bytes and goes through the same decoding as a file,
         // so RTF stays RTF.
         d.rtbText()->insertDocument(decodeDocumentBytes(services().clipboardRtf().toLatin1())); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mEselectAll", "Vybr&at vše", "Ctrl+A", [](frmDoc &d) {
         // Start at 0 and length of the whole text selects everything.
         d.rtbText()->setSelStart(0);
         d.rtbText()->setSelLength(d.rtbText()->textLength()); }},
    {Kind::Item, "mEdateTime", "Datum a čas", "F5", [](frmDoc &d) {
         // One reading of the clock, so the date and time inserted belong together.
         const QDateTime now = services().now();
         insertAtCaret(d, DocumentTexts::dateText(now.date()) + QLatin1Char(' ')
                              + DocumentTexts::timeText(now.time())); }},
    {Kind::Item, "mEyear", "Rok", nullptr, [](frmDoc &d) {
         insertAtCaret(d, QString::number(services().now().date().year())); }},

    {Kind::Menu, "mnuSearch", "&Hledání", nullptr, nullptr},
    {Kind::Item, "mSfind", "&Najít...", "Ctrl+F", nullptr},
    {Kind::Item, "mSfindNext", "Najít &další", "F3", nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mSreplace", "Nah&radit...", "Ctrl+H", nullptr},
    {Kind::Item, "mSreplaceNext", "Nahradit další", "F8", nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mSstart", "Začátek dokumentu", nullptr, nullptr},
    {Kind::Item, "mSend", "Konec dokumentu", nullptr, nullptr},

    {Kind::HtmlMenu, "mnuHtml", "HT&ML", nullptr, nullptr},

    {Kind::Menu, "mnuDocument", "&Dokument", nullptr, nullptr},
    {Kind::Item, "mDedit", "Úprava dokumentu", "F9", nullptr},
    {Kind::Item, "mDpreview", "Náhled jako HTML", "F12", nullptr},
    {Kind::Item, "mDback", "Zpět", nullptr, nullptr},
    {Kind::Item, "mDrefresh", "Obnovit", nullptr, nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mDbrowser", "Webový prohlížeč", "Ctrl+F12", nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mDhalf", "Polovina okna", nullptr, nullptr},
    {Kind::Item, "mDfull", "Celé okno", nullptr, nullptr},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mDconvert", "Převod RTF na HTML kód", "Ctrl+F2", [](frmDoc &d) {
         // The box's text is replaced only when the conversion reports success.
         QString html;
         if (runConversionWithProgress(d.frame(), QString::fromLatin1(d.rtbText()->TextRTF()), &html))
             d.rtbText()->setText(html); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mDcompress", "HTML komprese", nullptr, nullptr},
    {Kind::Item, "mDdecompress", "HTML dekomprese", nullptr, nullptr},

    {Kind::Menu, "mnuTools", "Nástroj&e", nullptr, nullptr},
    {Kind::Check, "mTmain", "Hlavní panel", nullptr, [](frmDoc &d) { toggleBar(d, frmMDI::Bar::Main, "mTmain"); }},
    {Kind::Check, "mThtml", "HTML panel", nullptr, [](frmDoc &d) { toggleBar(d, frmMDI::Bar::Html, "mThtml"); }},
    {Kind::Check, "mTattribute", "Atributový panel", nullptr, [](frmDoc &d) { toggleBar(d, frmMDI::Bar::Attribute, "mTattribute"); }},
    {Kind::HiddenItem, "mTclipboard", "Panel úschovny", nullptr, nullptr},
    {Kind::Check, "mTweb", "Souborový panel", nullptr, [](frmDoc &d) { toggleBar(d, frmMDI::Bar::Web, "mTweb"); }},
    {Kind::Check, "mTstatus", "Stavový řádek", nullptr, [](frmDoc &d) { toggleBar(d, frmMDI::Bar::Status, "mTstatus"); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mTftp", "Lantora FTP klient...", nullptr, [](frmDoc &d) {
         // Parented to the frame and deleted when closed; each use of the item opens a new window.
         auto *ftp = new frmFTP(d.frame());
         ftp->setAttribute(Qt::WA_DeleteOnClose);
         ftp->show(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mToptions", "&Možnosti...", nullptr, [](frmDoc &d) { showOptionsWindow(d.frame(), d.rtbText()); }},

    {Kind::Menu, "mnuWindow", "&Okno", nullptr, nullptr},
    {Kind::Item, "mWnew", "&Nové okno", nullptr, [](frmDoc &d) { d.frame()->files().NewDocument(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mWcascade", "&Kaskádově", nullptr, [](frmDoc &d) { d.frame()->arrange(frmMDI::Arrange::Cascade); }},
    {Kind::Item, "mWtileHorizontal", "P&od sebou", nullptr, [](frmDoc &d) { d.frame()->arrange(frmMDI::Arrange::TileHorizontal); }},
    {Kind::Item, "mWtileVertical", "&Vedle sebe", nullptr, [](frmDoc &d) { d.frame()->arrange(frmMDI::Arrange::TileVertical); }},
    {Kind::Item, "mWicons", "Podle &ikony", nullptr, [](frmDoc &d) { d.frame()->arrange(frmMDI::Arrange::Icons); }},
    {Kind::WindowList, nullptr, nullptr, nullptr, nullptr},

    {Kind::Menu, "mnuHelp", "Nápově&da", nullptr, nullptr},
    {Kind::Item, "mNprogram", "Lantora Web", "F1", [](frmDoc &d) { d.frame()->ShowProgramHelp(); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mNonline", "On-line", nullptr, [](frmDoc &d) { d.frame()->openHelpFile(frmMDI::onlineHelpPath()); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mNasp", "ASP manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("asp")); }},
    {Kind::Item, "mNcss", "CSS manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("css")); }},
    {Kind::Item, "mNhtml", "HTML manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("html")); }},
    {Kind::Item, "mNjavascript", "JavaScript manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("javascript")); }},
    {Kind::Item, "mNphp", "PHP manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("php")); }},
    {Kind::Item, "mNvbscript", "VBScript manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("vbscript")); }},
    {Kind::Item, "mNvrml", "VRML manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("vrml")); }},
    {Kind::Item, "mNxml", "XML manuál", nullptr, [](frmDoc &d) { d.frame()->openManual(QStringLiteral("xml")); }},
    {Kind::Separator, nullptr, nullptr, nullptr, nullptr},
    {Kind::Item, "mNabout", "O Lantora Web(u)...", nullptr, [](frmDoc &d) { d.frame()->showAbout(); }},
};

// Rebuilds the window list after the marker separator each time the Window menu is about to open.
void fillWindowList(QMenu *menu, QAction *marker, frmDoc &doc)
{
    // Drop the entries of the last opening, then list the open documents after the marker.
    const QList<QAction *> all = menu->actions();
    bool after = false;
    // Goes over a copy of the action list taken before any removal. Everything up to and including
    // the marker stays.
    for (QAction *a : all) {
        if (after) {
            menu->removeAction(a);
            a->deleteLater();
        }
        if (a == marker)
            after = true;
    }
    const QList<QMdiSubWindow *> subs = doc.frame()->mdiArea()->subWindowList();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow *sub = subs.at(i);
        // Entries are numbered "&1 title", "&2 title", … with the number as the mnemonic.
        QAction *a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == doc.frame()->mdiArea()->activeSubWindow());
        // With the sub-window as context, the connection goes away when that window is destroyed.
        QObject::connect(a, &QAction::triggered, sub, [sub, &doc] {
            doc.frame()->mdiArea()->setActiveSubWindow(sub);
        });
    }
}

} // namespace

// Fills `menus` with the top-level menus in table order and `actions` with every item action by
// object name.
void buildDocumentMenus(frmDoc &doc, QList<QMenu *> &menus, QHash<QString, QAction *> &actions)
{
    QMenu *menu = nullptr;
    // Where separators and items go: the current top-level menu, or the submenu opened by
    // SubmenuBegin.
    QMenu *target = nullptr;
    for (const DocMenuRow &row : kRows) {
        const QString name = row.objectName ? QString::fromLatin1(row.objectName) : QString();
        // Captions are read as UTF-8 because they hold Czech letters; names and shortcuts are
        // Latin-1.
        const QString caption = row.caption ? QString::fromUtf8(row.caption) : QString();
        switch (row.kind) {
        case Kind::Menu:
            menu = new QMenu(caption, &doc);
            menu->setObjectName(name);
            menus << menu;
            target = menu;
            break;
        // The HTML menu is not a target, so a row after it that is not a Menu would land in the
        // previous menu.
        case Kind::HtmlMenu: {
            // The tag commands act on this window's own text.
            QMenu *html = buildHtmlMenu(&doc, [&doc](const TagCommand &command) {
                RichTextBox *box = doc.rtbText();
                box->setSelText(tagCommandText(command, box->SelText()));
            });
            html->setObjectName(name);
            menus << html;
            break;
        }
        case Kind::SubmenuBegin: {
            QMenu *sub = menu->addMenu(caption);
            sub->setObjectName(name);
            // Both the submenu and its menu action carry the row's name.
            sub->menuAction()->setObjectName(name);
            target = sub;
            break;
        }
        case Kind::SubmenuEnd:
            target = menu;
            break;
        case Kind::Separator:
            target->addSeparator();
            break;
        case Kind::WindowList: {
            // The separator is the marker that fillWindowList keeps; entries are added after it.
            QAction *marker = target->addSeparator();
            QMenu *windowMenu = target;
            QObject::connect(windowMenu, &QMenu::aboutToShow, &doc,
                             [windowMenu, marker, &doc] { fillWindowList(windowMenu, marker, doc); });
            break;
        }
        case Kind::Item:
        case Kind::Check:
        case Kind::HiddenItem: {
            QAction *a = new QAction(caption, &doc);
            a->setObjectName(name);
            if (row.shortcut)
                a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // Check rows start checked; hidden rows still get an action and a shortcut.
            a->setCheckable(row.kind == Kind::Check);
            a->setChecked(row.kind == Kind::Check);
            a->setVisible(row.kind != Kind::HiddenItem);
            // Rows without a handler stay disabled.
            a->setEnabled(row.run != nullptr);
            if (row.run) {
                const Handler run = row.run;
                QObject::connect(a, &QAction::triggered, &doc, [run, &doc] { run(doc); });
            }
            target->addAction(a);
            // A second row with the same name would replace the first in the hash.
            actions.insert(name, a);
            break;
        }
        }
    }
}
