/*
 * The main window builds its bars, a splitter holding the side panel and the document area, and
 * the status bar, then ties each document window passed to addDocument to the status panels, the
 * command registry and the editing helpers. Activating a sub-window chooses the menu set, re-ticks
 * the commands and fills the status panels; a document's closed signal resets them. Load applies
 * the stored layout after construction, and closeEvent captures the session, closes each document
 * and writes the layout back. The side panel's width lives in twips in m_sideWidth and ResizeMDI
 * turns it into pixels whenever the layout changes.
 */
#include "app/frmmdi.h"

#include "sites/sitecommands.h"

#include "settings/colornumber.h"
#include "app/commandregistry.h"
#include "htmlassist/documentassist.h"
#include "app/documentfiles.h"
#include "app/frmabout.h"
#include "settings/programfolder.h"
#include "app/recentfilesmenu.h"
#include "app/session.h"
#include "app/recoveryguard.h"
#include "settings/settingskeys.h"
#include "settings/webaddress.h"
#include "app/windowarrangement.h"
#include "colour/sourcecolouring.h"
#include "spell/spellchecker.h"
#include "spell/spellchecking.h"
#include "editor/documentpreview.h"
#include "editor/documenttexts.h"
#include "editor/editoraids.h"
#include "editor/encodingpanel.h"
#include "editor/searchstate.h"
#include "editor/richtextbox.h"
#include "panel/filebrowserpanel.h"
#include "panel/filelistmodel.h"
#include "panel/webpanel.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "print/printsettings.h"
#include "tags/tagtoolbars.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The key of a button is the id of the command it runs (and its name: tbarMain_<key>).
struct ToolbarButton
{
    // buildMainToolbar looks only at this field, so the other fields of a separator row are never
    // read.
    const char *key;      // nullptr: a separator
    const char *toolTip;
    const char *label;    // short text drawn on the button
    QStyle::StandardPixmap icon;
};

// The rows' order is the order on the toolbar; each non-separator row becomes an action that is
// handed to the command registry under its key.
const ToolbarButton kMainButtons[] = {
    {"new", "Nový (Ctrl+N)", "Nový", QStyle::SP_FileIcon},
    {"open", "Otevřít (Ctrl+O)", "Otevřít", QStyle::SP_DialogOpenButton},
    {"save", "Uložit (Ctrl+S)", "Uložit", QStyle::SP_DialogSaveButton},
    {"saveas", "Uložit jako (Ctrl+J)", "Uložit jako", QStyle::SP_DriveFDIcon},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"print", "Tisk (Ctrl+P)", "Tisk", QStyle::SP_ComputerIcon},
    {"printview", "Náhled tisku", "Náhled", QStyle::SP_FileDialogContentsView},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"find", "Najít (Ctrl+F)", "Najít", QStyle::SP_FileDialogContentsView},
    {"findnext", "Najít další (F3)", "Další", QStyle::SP_ArrowForward},
    {"replace", "Nahradit (Ctrl+H)", "Nahradit", QStyle::SP_BrowserReload},
    {"replacenext", "Nahradit další (F8)", "Nahr. další", QStyle::SP_MediaSeekForward},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"cut", "Vyjmout (Ctrl+X)", "Vyjmout", QStyle::SP_DialogDiscardButton},
    {"copy", "Kopírovat (Ctrl+C)", "Kopírovat", QStyle::SP_FileLinkIcon},
    {"paste", "Vložit (Ctrl+V)", "Vložit", QStyle::SP_DialogApplyButton},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"undo", "Zpět (Ctrl+Z)", "Zpět", QStyle::SP_ArrowBack},
    {"redo", "Nazpět (Ctrl+Y)", "Nazpět", QStyle::SP_ArrowForward},
    {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
    {"help", "Nápověda (F1)", "Nápověda", QStyle::SP_DialogHelpButton},
    {"exit", "Konec (F4)", "Konec", QStyle::SP_DialogCloseButton},
};

// The bars the Tools menu toggles: the command that ticks each and the settings key that
// remembers it (the attribute toolbar always starts visible).
struct BarRow
{
    // Used as an index into m_bars through barWidget.
    frmMDI::Bar bar;
    const char *command;
    // nullptr makes Load and writeSettings skip the row, so that bar's visibility is neither
    // restored nor stored.
    const SettingKey *key;
};
const BarRow kBars[] = {
    {frmMDI::Bar::Main, "barMain", &SettingsKeys::ToolsMain},
    {frmMDI::Bar::Html, "barHtml", &SettingsKeys::ToolsHtml},
    {frmMDI::Bar::Attribute, "barAttribute", nullptr},
    {frmMDI::Bar::Web, "barWeb", &SettingsKeys::ToolsWeb},
    {frmMDI::Bar::Status, "barStatus", &SettingsKeys::StatusBar},
};


// openManual matches language exactly; folder is the manual of web pages tried first, compiled the
// fallback, both relative to the program's data folder.
struct Manual
{
    const char *language;
    const char *folder;
    const char *compiled;
};
const Manual kManuals[] = {
    {"asp", "\\napoveda\\asp\\index.htm", "\\napoveda\\ASP.CHM"},
    {"css", "\\napoveda\\css\\index.htm", "\\napoveda\\CSS.CHM"},
    {"html", "\\napoveda\\html\\index.htm", "\\napoveda\\HTML.CHM"},
    {"javascript", "\\napoveda\\javascript\\index.htm", "\\napoveda\\JAVASCRIPT.CHM"},
    {"php", "\\napoveda\\php\\index.htm", "\\napoveda\\PHP.CHM"},
    {"vbscript", "\\napoveda\\vbscript\\index.htm", "\\napoveda\\VBSCRIPT.CHM"},
    {"vrml", "\\napoveda\\vrml\\index.htm", "\\napoveda\\VRML.CHM"},
    {"xml", "\\napoveda\\xml\\index.htm", "\\napoveda\\XML.CHM"},
};

// False for a folder as well as for a missing path.
bool fileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

frmMDI::frmMDI(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Lantora Web"));
    // m_files is deleted explicitly in the destructor.
    m_files = new DocumentFiles(*this);
    m_colouring = new SourceColouring(this);
    m_spelling = new SpellChecking(&SpellChecker::shared(), this);
    m_aids = new EditorAids(this);
    // The registry must exist before buildMainToolbar, which hands every button to it, and before
    // the encoding panel takes its actions.
    m_commands = new CommandRegistry(*this);
    m_commands->setChecked(QStringLiteral("spelling"), m_spelling->isEnabled());
    m_recovery = new RecoveryGuard(ProgramFolder::recoveryFolder(), this);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildMainToolbar();
    column->addWidget(m_tbarMain);

    m_tbarHtml = new QWidget(central);
    m_tbarHtml->setObjectName(QStringLiteral("tbarHtml"));
    auto *htmlLayout = new QVBoxLayout(m_tbarHtml);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    // One handler serves both the tag toolbars and the attribute toolbar, so every tag click goes
    // through the command registry.
    const TagCommandHandler onTag = [this](const TagCommand &command) { m_commands->runTagCommand(command); };
    m_sstWeb = buildTagToolbars(m_tbarHtml, onTag);
    htmlLayout->addWidget(m_sstWeb);
    column->addWidget(m_tbarHtml);

    m_tbAtribut = buildAttributeToolbar(central, onTag);
    column->addWidget(m_tbAtribut);

    // The side panel and the documents side by side; the handle between them resizes the panel.
    m_splitWeb = new QSplitter(Qt::Horizontal, central);
    m_splitWeb->setObjectName(QStringLiteral("splitWeb"));
    m_splitWeb->setChildrenCollapsible(false);
    // Creates m_tbarWeb and m_webPanel, which the next line and the statesChanged connection below
    // depend on.
    buildSidePanel();
    m_splitWeb->addWidget(m_tbarWeb);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(palette().brush(QPalette::Highlight));
    m_splitWeb->addWidget(m_mdi);
    // The documents take what the frame gains or loses; the panel keeps its width.
    m_splitWeb->setStretchFactor(0, 0);
    m_splitWeb->setStretchFactor(1, 1);
    connect(m_splitWeb, &QSplitter::splitterMoved, this, [this] {
        // The pixel width is converted at the horizontal logical DPI and stored in m_sideWidth,
        // where ResizeMDI and writeSettings read it.
        m_sideWidth.setDragged(Twips::fromPixels(m_tbarWeb->width(), logicalDpiX()));
    });
    // Stretch 1 gives the splitter all the column's spare height; the bars above keep their own.
    column->addWidget(m_splitWeb, 1);
    setCentralWidget(central);

    m_status = new StatusPanels(this);
    setStatusBar(m_status);
    m_encodingPanel = new EncodingPanel(m_status);
    m_status->addPermanentWidget(m_encodingPanel);
    // The encoding panel's menu reuses the registry's reopen menu and save-in-encoding action, so
    // it runs the same commands as the menus.
    m_encodingPanel->choices()->addAction(m_commands->menuAction(QStringLiteral("mFreopen")));
    m_encodingPanel->choices()->addAction(m_commands->action(QStringLiteral("saveInEncoding")));
    // The order must match Bar: barWidget indexes this array by the enum's value.
    m_bars = {m_tbarMain, m_tbarHtml, m_tbAtribut, m_tbarWeb, m_status};
    connect(m_status, &StatusPanels::PanelClick, this, &frmMDI::onPanelClick);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMDI::onSubWindowActivated);
    connect(m_spelling, &SpellChecking::message, this, [this](const QString &text) {
        // Spelling messages stay 15000 ms, 15 s; site notes below stay 30 s.
        m_status->showMessage(text, 15000);
    });
    m_sites = new SiteCommands(this);
    connect(m_sites, &SiteCommands::note, this, [this](const QString &text) { m_status->showMessage(text, 30000); });
    connect(m_sites, &SiteCommands::showFolder, this, &frmMDI::showFolderInPanel);
    connect(m_sites, &SiteCommands::statesChanged, this,
            [this] { m_webPanel->fileBrowser()->fileModel()->setNotes(m_sites->stateTexts()); });
    connect(m_colouring, &SourceColouring::statusChanged, this, [this](frmDoc *doc) {
        // Only the active document's colouring status is shown; activateDocument shows another's
        // when it becomes active.
        if (ActiveForm() == doc)
            m_status->setPanelText(StatusPanels::Panel::Ccode, m_colouring->statusText(doc));
    });

    connect(m_status, &StatusPanels::PanelDoubleClick, this, [this](StatusPanels::Panel panel) {
        // A double click on the position or line-count panel runs the go-to-line command.
        if (panel == StatusPanels::Panel::Position || panel == StatusPanels::Panel::Lines)
            m_commands->run(QStringLiteral("goToLine"));
    });
    // Both recent-files menus are looked up by object name among the frame's descendants.
    new RecentFilesMenu(*this, {findChild<QMenu *>(QStringLiteral("mFrecent")),
                                findChild<QMenu *>(QStringLiteral("mFrameRecent"))});
    m_aids->setDropHandler([this](const QList<QUrl> &urls) { openDropped(urls); });
    setAcceptDrops(true);
    installEventFilter(m_aids);

    // No document exists yet: the frame's menus and disabled tag toolbars; placeOnScreen comes
    // last so minimumSizeHint counts every bar.
    showMenusOf(nullptr);
    setDocumentCommandsEnabled(false);
    placeOnScreen();
}

void frmMDI::placeOnScreen()
{
    // The designed 9450 x 6390 twips was a small screen's worth; a larger screen gets the
    // same share of its room, centred.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With a twip at the usual 1/1440 inch, the designed size is about 630 x 426 pixels at 96 dpi.
    const double dpi = logicalDpiX();
    const QSize designed(Twips::toPixels(9450, dpi), Twips::toPixels(6390, dpi));
    // Before the frame is shown screen() may be null; with no primary screen either, only the size
    // is set.
    if (!screen) {
        resize(designed);
        return;
    }
    const QRect room = screen->availableGeometry();
    // The bars need their room even on a screen narrower than they are; then the frame
    // starts at the screen's left edge.
    const QSize size = frameSizeFor(room.size(), designed).expandedTo(minimumSizeHint());
    // Centring a frame larger than the room gives a negative offset; e.g. room left 0 and width
    // 1000 with a frame 1200 wide centres at -100, which the next line moves to 0 so the frame
    // runs off the right edge instead.
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room);
    placed.moveTopLeft(QPoint(std::max(placed.left(), room.left()), std::max(placed.top(), room.top())));
    setGeometry(placed);
}

frmMDI::~frmMDI()
{
    // The document area activates its remaining windows while the base class destroys it:
    // no slot of this half-destroyed frame may run then.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Also for the documents' own helpers that follow the active window.
    m_mdi->blockSignals(true);
    // A document's closed signal would otherwise reach terminateDocument on the dying frame.
    for (frmDoc *doc : documents())
        disconnect(doc, nullptr, this, nullptr);
    delete m_files;
}

void frmMDI::buildMainToolbar()
{
    m_tbarMain = new QToolBar(this);
    m_tbarMain->setObjectName(QStringLiteral("tbarMain"));
    // The label still becomes the action's text, used wherever the action shows text rather than
    // just its icon.
    m_tbarMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarButton &b : kMainButtons) {
        if (!b.key) {
            m_tbarMain->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_tbarMain->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.label));
        a->setObjectName(QStringLiteral("tbarMain_") + key);
        a->setToolTip(QString::fromUtf8(b.toolTip));
        // The command key travels with the action as its data.
        a->setData(key);
        m_commands->mirror(a, key);
    }
}

void frmMDI::buildSidePanel()
{
    m_tbarWeb = new QWidget(this);
    m_tbarWeb->setObjectName(QStringLiteral("tbarWeb"));
    // The panel's own background is the highlight colour; its pages keep the normal colours
    // (a highlight background role would give them its contrasting white text).
    QPalette highlight = m_tbarWeb->palette();
    // With autoFill the panel paints its Window role, here set to the highlight colour.
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    m_tbarWeb->setPalette(highlight);
    m_tbarWeb->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_tbarWeb);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tsWeb = new QTabWidget(m_tbarWeb);
    m_tsWeb->setObjectName(QStringLiteral("tsWeb"));
    m_tsWeb->setUsesScrollButtons(true);
    // Resetting the tab widget to the application palette stops its pages inheriting the highlight
    // background.
    m_tsWeb->setPalette(QApplication::palette());
    // m_panelHost is a member, so it is already constructed when the panel receives it.
    m_webPanel = new WebPanel(m_tsWeb, m_panelHost);
    layout->addWidget(m_tsWeb);
}

void frmMDI::showMenusOf(frmDoc *doc)
{
    // clear only takes the menus off the bar; the same QMenu objects from the registry are added
    // again on each switch.
    menuBar()->clear();
    const QList<QMenu *> menus = doc ? m_commands->documentMenus() : m_commands->frameMenus();
    for (QMenu *menu : menus)
        menuBar()->addMenu(menu);
}

void frmMDI::Load()
{
    // A value that does not convert or makes no sense is read as its key's default, which is
    // the designed state.
    const int state = SettingsKeys::readInt(SettingsKeys::AppWindowState);
    // 2 maximizes, 1 minimizes, any other value leaves the normal state.
    if (state == 2)
        setWindowState(Qt::WindowMaximized);
    else if (state == 1)
        setWindowState(Qt::WindowMinimized);
    // Rows without a key are skipped, so the attribute toolbar stays as built.
    for (const BarRow &row : kBars) {
        if (row.key)
            setBarVisible(row.bar, SettingsKeys::readBool(*row.key));
    }
    m_sideWidth.setTwips(SettingsKeys::readNumber(SettingsKeys::ToolsWebWidth));
    FileBrowserPanel *files = m_webPanel->fileBrowser();
    files->setFolder(SettingsKeys::read(SettingsKeys::FileDirPath));
    files->setPattern(SettingsKeys::read(SettingsKeys::FilePattern));
    // Applies the stored width after the bars' visibility is set.
    ResizeMDI();

    m_webPanel->LoadStandardLists();
    m_webPanel->setupTemplateLists();
    // The shared starting values of printing and search.
    PrintSettings &print = printSettings();
    print.LeftMargin = print.RightMargin = print.TopMargin = print.BottomMargin = 1;
    print.PrintRequested = false;
    searchState().FindDirection = 1;
    searchState().ReplaceDirection = 1;
}

void frmMDI::ResizeMDI()
{
    const double dpi = logicalDpiX();
    // The panel's width limits are kept in twips and converted at the current DPI on each call.
    m_tbarWeb->setMinimumWidth(Twips::toPixels(SidePanelWidth::kLeast, dpi));
    m_tbarWeb->setMaximumWidth(Twips::toPixels(SidePanelWidth::kMost, dpi));
    const int width = Twips::toPixels(m_sideWidth.twips(), dpi);
    // Even before the splitter has a real width the documents get at least one pixel; e.g. a
    // splitter 800 wide and a panel of 250 gives sizes 250 and 550.
    const int total = std::max(m_splitWeb->width(), width + 1);
    m_splitWeb->setSizes({width, total - width});
}


void frmMDI::PlusBarFile()
{
    m_sideWidth.PlusBarFile();
    ResizeMDI();
}

void frmMDI::MinusBarFile()
{
    m_sideWidth.MinusBarFile();
    ResizeMDI();
}

QWidget *frmMDI::barWidget(Bar bar) const
{
    return m_bars.at(size_t(bar));
}

bool frmMDI::isBarVisible(Bar bar) const
{
    // isHidden reports the bar's own flag, so a bar reads as shown even while the frame itself is
    // hidden or minimized.
    return !barWidget(bar)->isHidden();
}

void frmMDI::setBarVisible(Bar bar, bool visible)
{
    barWidget(bar)->setVisible(visible);
    // Keeps the Tools menu's tick in step with the bar, whichever way it was shown or hidden.
    for (const BarRow &row : kBars) {
        if (row.bar == bar)
            m_commands->setChecked(QString::fromLatin1(row.command), visible);
    }
    // Re-applies the stored panel width, so a side panel shown again gets it back.
    ResizeMDI();
}

void frmMDI::toggleBar(Bar bar)
{
    setBarVisible(bar, !isBarVisible(bar));
}

void frmMDI::setDocumentCommandsEnabled(bool enabled)
{
    m_tbarHtml->setEnabled(enabled);
    // The tag commands are enabled by way of this predicate, which asks the registry whether a
    // command's dialog has been built.
    const DialogBuilt built = [this](const QString &dialog) { return m_commands->isBuilt(dialog); };
    setTagCommandsEnabled(m_tbarHtml, enabled, built);
    setTagCommandsEnabled(m_tbAtribut, enabled, built);
}

frmDoc *frmMDI::ActiveForm() const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    // Without focus the frame has no active sub-window; the current one is still the last active.
    if (!sub)
        sub = m_mdi->currentSubWindow();
    // A sub-window whose widget is not a frmDoc gives nullptr.
    return sub ? qobject_cast<frmDoc *>(sub->widget()) : nullptr;
}

QList<frmDoc *> frmMDI::documents() const
{
    QList<frmDoc *> docs;
    // In the document area's list order, not in activation order.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (auto *doc = qobject_cast<frmDoc *>(sub->widget()))
            docs << doc;
    }
    return docs;
}

frmDoc::Look frmMDI::editorLook() const
{
    // In the order the settings file lists them; a value that makes no sense reads as the default.
    frmDoc::Look look;
    // Until a window state is stored, documents fill the document area.
    look.windowState = SettingsKeys::isStored(SettingsKeys::EditorWindowState)
                           ? SettingsKeys::readInt(SettingsKeys::EditorWindowState)
                           : 2;
    look.fontName = SettingsKeys::read(SettingsKeys::FontName);
    look.fontSize = SettingsKeys::readNumber(SettingsKeys::FontSize);
    look.textColor = ColorNumber::toColor(SettingsKeys::readColor(SettingsKeys::FontColor), palette());
    look.backColor = ColorNumber::toColor(SettingsKeys::readColor(SettingsKeys::BGcolor), palette());
    // The colour numbers are turned into colours against the frame's palette.
    return look;
}

QMdiSubWindow *frmMDI::addDocument(frmDoc *doc)
{
    // Every tie between a document window and the frame is made here.
    connect(doc, &frmDoc::positionChanged, this, [this, doc] {
        // Only the active document's position is shown; activation shows the others'.
        if (ActiveForm() == doc)
            showPosition(doc);
    });
    connect(doc, &frmDoc::modifiedChanged, this, [this, doc](bool modified) {
        // With no document active or current, any document's change still updates the panel.
        if (ActiveForm() == doc || !ActiveForm())
            m_status->setPanelEnabled(StatusPanels::Panel::Modified, modified);
    });
    connect(doc, &frmDoc::editStateChanged, this, [this, doc] {
        if (ActiveForm() == doc)
            m_commands->refresh(doc);
    });
    // Keys a document does not handle itself run as frame commands.
    connect(doc, &frmDoc::commandKey, this, [this](const QString &id) { m_commands->run(id); });
    connect(doc, &frmDoc::contextMenuRequested, this, [this, doc](const QPoint &at) {
        m_spelling->contextMenu(doc, at, m_commands->editMenu());
    });
    // Resets the panels and the tag commands; if another document then becomes active, its
    // activation fills them again.
    connect(doc, &frmDoc::closed, this, [this, doc] { terminateDocument(doc); });
    connect(doc, &frmDoc::formatChanged, this, [this, doc] {
        if (ActiveForm() == doc)
            m_encodingPanel->showFormat(&doc->format());
    });
    m_recovery->watch(doc);
    // SaveDocument takes no document, so the document's own sub-window is made active before it is
    // called.
    doc->setSaveHandler([this](frmDoc &d) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(d.parentWidget()))
            m_mdi->setActiveSubWindow(sub);
        return m_files->SaveDocument();
    });

    m_colouring->adopt(doc);
    m_spelling->adopt(doc);
    m_aids->adopt(doc);
    new DocumentAssist(doc);
    new DocumentPreview(m_previewHost, doc);

    QMdiSubWindow *sub = m_mdi->addSubWindow(doc);
    // Closing the sub-window deletes it along with the document inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's own Close item would claim Ctrl+W, which the File menu's close owns.
    for (QAction *a : sub->systemMenu()->actions())
        a->setShortcuts({});
    sub->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // The document's window state is applied before it becomes active.
    doc->applyWindowState(doc->requestedWindowState());
    m_mdi->setActiveSubWindow(sub);
    // Offscreen and before the frame is shown no activation arrives by itself.
    if (m_mdi->activeSubWindow() != sub)
        onSubWindowActivated(sub);
    return sub;
}

void frmMDI::onSubWindowActivated(QMdiSubWindow *sub)
{
    frmDoc *doc = sub ? qobject_cast<frmDoc *>(sub->widget()) : nullptr;
    if (!doc) {
        // The frame lost focus, or the last document closed.
        if (!m_mdi->subWindowList().isEmpty() && !sub)
            return;
        showMenusOf(nullptr);
        setDocumentCommandsEnabled(false);
        return;
    }
    showMenusOf(doc);
    activateDocument(doc);
}

void frmMDI::activateDocument(frmDoc *doc)
{
    // Re-syncs every tick, since the bars, colouring, spelling and line numbers may have changed
    // while another document was active.
    for (const BarRow &row : kBars)
        m_commands->setChecked(QString::fromLatin1(row.command), isBarVisible(row.bar));
    m_commands->setChecked(QStringLiteral("sourceColouring"), m_colouring->isEnabled());
    m_commands->setChecked(QStringLiteral("spelling"), m_spelling->isEnabled());
    m_commands->setChecked(QStringLiteral("lineNumbers"), m_aids->lineNumbers());
    m_commands->setChecked(QStringLiteral("wordWrap"), m_aids->wraps(doc));
    m_status->setPanelText(StatusPanels::Panel::Ccode, m_colouring->statusText(doc));
    // A document that was never saved has no file, so its size reads 0 kB.
    m_status->setPanelText(StatusPanels::Panel::FileSize,
                           DocumentTexts::isNeverSaved(doc->caption()) ? QStringLiteral(" 0 kB")
                                                                       : fileSizeTextForPath(doc->caption()));
    setDocumentCommandsEnabled(true);
    m_encodingPanel->showFormat(&doc->format());
    m_status->setPanelEnabled(StatusPanels::Panel::Modified, doc->isModified());
    m_commands->refresh(doc);
    doc->EnableUndoRedo();
    // Asked once the activation is over: the question moves the focus itself.
    QTimer::singleShot(0, this, [this, doc = QPointer<frmDoc>(doc)] {
        if (doc && ActiveForm() == doc)
            m_files->checkOnDisk(doc);
    });
}

void frmMDI::terminateDocument(frmDoc *doc)
{
    // Stored so the next document's editorLook opens in the same window state.
    SettingsKeys::write(SettingsKeys::EditorWindowState, QString::number(doc->windowState()));
    m_commands->refresh(nullptr);
    setDocumentCommandsEnabled(false);
    m_status->setPanelText(StatusPanels::Panel::Position, QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 "));
    m_status->setPanelText(StatusPanels::Panel::Lines, QStringLiteral(" 0 řádků"));
    m_status->setPanelText(StatusPanels::Panel::FileSize, QStringLiteral(" 0 kB"));
    m_status->setPanelText(StatusPanels::Panel::Ccode, QString());
    m_encodingPanel->showFormat(nullptr);
    m_status->setPanelEnabled(StatusPanels::Panel::Modified, false);
}

void frmMDI::showPosition(frmDoc *doc)
{
    const RichTextBox *box = doc->rtbText();
    m_status->setPanelText(StatusPanels::Panel::Position,
                           DocumentTexts::positionPanel(doc->GetCurrentLine(), doc->GetColumnIndex(),
                                                        box->SelLength()));
    m_status->setPanelText(StatusPanels::Panel::Lines, DocumentTexts::linesPanel(doc->GetTotalLines()));
}

void frmMDI::arrange(Arrange mode)
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    std::vector<ArrangedWindow> windows;
    for (QMdiSubWindow *sub : subs)
        windows.push_back({sub->size(), sub->isMinimized()});
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_mdi);
    const auto placed = arrangeWindows(mode, m_mdi->viewport()->size(), windows, step);
    for (int i = 0; i < subs.size(); ++i) {
        // An empty result leaves that window where it is.
        if (!placed[size_t(i)])
            continue;
        QMdiSubWindow *sub = subs.at(i);
        // A minimized window is only moved; its icon keeps its size.
        if (sub->isMinimized()) {
            sub->move(placed[size_t(i)]->topLeft());
            continue;
        }
        // A maximized window is restored first so the new geometry takes hold.
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(*placed[size_t(i)]);
    }
}

void frmMDI::onPanelClick(StatusPanels::Panel panel)
{
    using Panel = StatusPanels::Panel;
    // The logo works with no document open; every other panel needs one.
    if (panel == Panel::Logo) {
        services().openExternalOrTell(WebAddress::site());
        return;
    }
    frmDoc *doc = ActiveForm();
    if (!doc)
        return;
    const QDateTime now = services().now();
    switch (panel) {
    case Panel::Modified:
        // The panel is enabled only while the document has unsaved changes.
        if (m_status->isPanelEnabled(Panel::Modified))
            m_commands->run(QStringLiteral("save"));
        break;
    case Panel::FileSize:
        // Inserts the size text shown in the panel, replacing any selection.
        doc->rtbText()->setSelText(m_status->panelText(Panel::FileSize));
        break;
    case Panel::Date:
        doc->rtbText()->setSelText(QLatin1Char(' ') + DocumentTexts::dateText(now.date()));
        break;
    case Panel::Time:
        doc->rtbText()->setSelText(QLatin1Char(' ') + DocumentTexts::timeText(now.time()));
        break;
    default:
        break;
    }
}

void frmMDI::openDropped(const QList<QUrl> &urls)
{
    // After the drop is over: opening may ask questions, and the dragging program waits.
    QTimer::singleShot(0, this, [this, urls] {
        for (const QUrl &url : urls) {
            const QString path = url.toLocalFile();
            // Anything that is not a folder, a missing path included, goes to openPath.
            if (!QFileInfo(path).isDir()) {
                m_files->openPath(path); // refusals are told as "Otevřít" tells them
                continue;
            }
            showFolderInPanel(path);
        }
    });
}

bool frmMDI::showFolderInPanel(const QString &path)
{
    FileBrowserPanel *browser = m_webPanel->fileBrowser();
    // A folder that cannot be set leaves the panel unchanged.
    if (!browser->setFolder(path))
        return false;
    setBarVisible(Bar::Web, true);
    // Selects the tab that holds the file browser, whether the tab is the browser or contains it.
    for (int i = 0; i < m_tsWeb->count(); ++i) {
        if (m_tsWeb->widget(i)->isAncestorOf(browser) || m_tsWeb->widget(i) == browser)
            m_tsWeb->setCurrentIndex(i);
    }
    return true;
}

void frmMDI::ShowProgramHelp()
{
    const QString path = ProgramFolder::dataFile(QStringLiteral("Lantix.chm"));
    // Tried in order: the compiled help, then the web-page manual, then a message naming the
    // compiled file's path.
    if (fileExists(path)) {
        services().openExternalOrTell(path);
        return;
    }
    // Without the compiled help the program's own manual of web pages stands in.
    if (openHelpFile(ProgramFolder::dataFile(QStringLiteral("napoveda/index.htm"))))
        return;
    services().message(QStringLiteral("Bohužel soubor z nápovědou není na svém umístění nebo nebyla "
                                      "nainstalována!\r\n[ ")
                           + QDir::toNativeSeparators(path)
                           + QStringLiteral(" ]\r\nProsím doinstalujte si tento soubor."));
}

bool frmMDI::openHelpFile(const QString &path)
{
    if (!fileExists(path))
        return false;
    services().openExternalOrTell(path);
    return true;
}

QString frmMDI::onlineHelpPath()
{
    return ProgramFolder::dataFile(QStringLiteral("napoveda/online.htm"));
}

void frmMDI::openManual(const QString &language)
{
    for (const Manual &m : kManuals) {
        // An unknown language opens nothing; the compiled manual is tried only when the web-page
        // folder's index is missing.
        if (language == QLatin1String(m.language)) {
            if (!openHelpFile(ProgramFolder::dataFile(QString::fromLatin1(m.folder))))
                openHelpFile(ProgramFolder::dataFile(QString::fromLatin1(m.compiled)));
            return;
        }
    }
}

void frmMDI::showAbout()
{
    frmAbout about(this);
    about.exec();
}

bool frmMDI::exitProgram()
{
    // close() runs closeEvent; false means a document refused to close and the program keeps
    // running.
    if (!close())
        return false;
    emit endRequested();
    return true;
}

void frmMDI::exitAtOnce()
{
    // closeEvent then accepts at once, closing no documents and writing no settings.
    m_unloaded = true; // the settings of this run are not written
    hide();
    emit endRequested();
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // Set after a finished close or by exitAtOnce, so a second close does nothing more.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Captured before closing, since each closed sub-window leaves the document area.
    const QList<SessionStore::Entry> session = Session::capture(*this);
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        // Each document is activated before it closes, so any save question concerns the window
        // shown.
        m_mdi->setActiveSubWindow(sub);
        // The first refusal stops the loop: documents already closed stay closed and neither the
        // session nor the settings are written.
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    Session::remember(session);
    writeSettings();
    m_unloaded = true;
    event->accept();
}

void frmMDI::writeSettings()
{
    const Qt::WindowStates states = windowState();
    // Minimized wins over maximized: with both flags set the stored value is 1.
    const int state = (states & Qt::WindowMinimized) ? 1 : (states & Qt::WindowMaximized) ? 2 : 0;
    SettingsKeys::write(SettingsKeys::AppWindowState, QString::number(state));
    for (const BarRow &row : kBars) {
        if (row.key)
            SettingsKeys::writeBool(*row.key, isBarVisible(row.bar));
    }
    // Up to 7 significant digits of the twips width.
    SettingsKeys::write(SettingsKeys::ToolsWebWidth, QString::number(m_sideWidth.twips(), 'g', 7));
    SettingsKeys::write(SettingsKeys::FileDirPath, m_webPanel->fileBrowser()->folder());
    SettingsKeys::write(SettingsKeys::FilePattern, m_webPanel->fileBrowser()->pattern());
}

void frmMDI::documentSaved(const QString &path)
{
    m_sites->fileSaved(path);
}
