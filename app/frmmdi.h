#pragma once

#include "app/documenthost.h"
#include "app/sidepanelwidth.h"
#include "app/statuspanels.h"
#include "app/windowarrangement.h"
#include "editor/frmdoc.h"
#include "app/framefindinfiles.h"
#include "app/framepanelhost.h"
#include "app/framepreviewhost.h"

#include <QMainWindow>
#include <QUrl>

#include <array>

class CommandRegistry;
class RecoveryGuard;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class DocumentFiles;
class EditorAids;
class EncodingPanel;
class SourceColouring;
class SiteCommands;
class SpellChecking;
class WebPanel;

// The main frame: assembles the bars, the side panel, the document area and the menus, and
// ties each document window's signals to them.
class frmMDI : public QMainWindow, public DocumentHost
{
    Q_OBJECT

public:
    using Bar = PreviewHost::Bar;
    using Arrange = ArrangeMode;

    explicit frmMDI(QWidget *parent = nullptr);
    ~frmMDI() override;

    // Reads and applies the layout settings; the rest of the frame's load sequence.
    void Load();
    void ResizeMDI();
    // One step of the side panel's width, laid out at once.
    void PlusBarFile();
    void MinusBarFile();
    double sidePanelTwips() const { return m_sideWidth.twips(); }

    frmDoc *ActiveForm() const override;
    QList<frmDoc *> documents() const override;
    QMdiArea *mdiArea() const override { return m_mdi; }
    QMdiSubWindow *addDocument(frmDoc *doc) override;
    QWidget *dialogParent() override { return this; }
    DocumentFiles &files() { return *m_files; }
    SourceColouring &colouring() override { return *m_colouring; }
    EditorAids &editorAids() { return *m_aids; }
    SpellChecking &spelling() { return *m_spelling; }
    StatusPanels *statusPanels() const override { return m_status; }
    WebPanel *webPanel() const { return m_webPanel; }
    CommandRegistry &commands() const { return *m_commands; }
    RecoveryGuard &recovery() const { return *m_recovery; }
    FrameFindInFiles &findInFiles() { return m_findInFiles; }
    SiteCommands &sites() const { return *m_sites; }
    void documentSaved(const QString &path) override;
    // The folder in the side panel's file browser, the panel shown; false when it cannot be read.
    bool showFolderInPanel(const QString &path);
    frmDoc::Look editorLook() const override;

    bool isBarVisible(Bar bar) const;
    void setBarVisible(Bar bar, bool visible);
    void toggleBar(Bar bar);

    // Exit from the toolbar or a document menu: unloads the frame. Returns false when a
    // document refused to close (its save failed or was cancelled).
    bool exitProgram();
    // Exit from the frame's own menu: ends at once, settings of this run not written.
    void exitAtOnce();
    void arrange(Arrange mode);

    void ShowProgramHelp();
    void showAbout();
    // Opens a help file with the desktop when it exists; nothing otherwise.
    bool openHelpFile(const QString &path);
    void openManual(const QString &language);
    static QString onlineHelpPath();

signals:
    void endRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMainToolbar();
    void placeOnScreen();
    void buildSidePanel();
    void showMenusOf(frmDoc *doc);
    void onSubWindowActivated(QMdiSubWindow *sub);
    void activateDocument(frmDoc *doc);
    void terminateDocument(frmDoc *doc);
    void showPosition(frmDoc *doc);
    // Enables the tag toolbars: the main toolbar follows the commands.
    void setDocumentCommandsEnabled(bool enabled);
    void onPanelClick(StatusPanels::Panel panel);
    // Files dropped on the frame or a document's text; a folder goes to the file browser.
    void openDropped(const QList<QUrl> &urls);
    void writeSettings();
    QWidget *barWidget(Bar bar) const;

    CommandRegistry *m_commands = nullptr;
    SiteCommands *m_sites = nullptr;
    RecoveryGuard *m_recovery = nullptr;
    DocumentFiles *m_files = nullptr;
    SourceColouring *m_colouring = nullptr;
    SpellChecking *m_spelling = nullptr;
    EditorAids *m_aids = nullptr;
    QMdiArea *m_mdi = nullptr;
    QToolBar *m_tbarMain = nullptr;
    QWidget *m_tbarHtml = nullptr;
    QTabWidget *m_sstWeb = nullptr;
    QToolBar *m_tbAtribut = nullptr;
    QWidget *m_tbarWeb = nullptr;
    QSplitter *m_splitWeb = nullptr;
    QTabWidget *m_tsWeb = nullptr;
    FramePanelHost m_panelHost{*this};
    FramePreviewHost m_previewHost{*this};
    FrameFindInFiles m_findInFiles{*this};
    WebPanel *m_webPanel = nullptr;
    StatusPanels *m_status = nullptr;
    EncodingPanel *m_encodingPanel = nullptr;
    std::array<QWidget *, 5> m_bars{}; // in the order of Bar
    SidePanelWidth m_sideWidth;
    bool m_unloaded = false;
};
