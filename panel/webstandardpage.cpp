/*
 * Builds one reference page: a tab bar switches between a list view of the language's entries and
 * a list of template file names. A double click or Enter in either view inserts into the active
 * document through WebPanelHost. Entries go in as the text from StandardList::insertText, and
 * templates go in as the file's bytes. Alt with Left or Right narrows or widens the side panel.
 * LoadStandardList and setTemplateFolder supply the data file and the template folder after
 * construction.
 */
#include "panel/webstandardpage.h"

#include "editor/keytables.h"
#include "panel/filebrowserrules.h"
#include "panel/standardlistmodel.h"
#include "panel/webpanelhost.h"
#include "panel/webstandards.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

enum Key { Enter = 13, Left = 37, Right = 39, KeypadSeparator = 108 };
constexpr int kAltAlone = 4;

// Only files are listed, hidden ones included, sorted by name; a missing folder gives an empty
// list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

WebStandardPage::WebStandardPage(const WebStandard &standard, WebPanelHost &host, QWidget *parent)
    : QWidget(parent), m_standard(standard), m_host(host)
{
    // The object name is the frame name that WebPanel::page searches for.
    setObjectName(QString::fromLatin1(standard.frame));
    const QString caption = QString::fromLatin1(standard.caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QString::fromLatin1(standard.tabStrip));
    m_tabs->setAccessibleName(caption + QStringLiteral(": pohled"));
    m_tabs->addTab(QStringLiteral("Standard"));
    m_tabs->addTab(QStringLiteral("Šablony"));
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, &WebStandardPage::showView);
    layout->addWidget(m_tabs);

    m_model = new StandardListModel(caption, this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QString::fromLatin1(standard.listView));
    m_list->setAccessibleName(caption + QStringLiteral(": elementy a atributy"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    // Uniform row heights let the view skip measuring each row, which keeps long lists quick.
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->resizeSection(0, 110);
    // Both views are filtered, so that Enter and the Alt+arrow keys reach eventFilter before the
    // views handle them.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { insertEntry(index.row()); });
    layout->addWidget(m_list, 1);

    m_templates = new QListWidget(this);
    m_templates->setObjectName(QString::fromLatin1(standard.templateList));
    m_templates->setAccessibleName(caption + QStringLiteral(": šablony"));
    m_templates->installEventFilter(this);
    // The page opens on the Standard tab, so the template list starts hidden.
    m_templates->hide();
    connect(m_templates, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { insertTemplate(item->text()); });
    layout->addWidget(m_templates, 1);
}

void WebStandardPage::LoadStandardList(const QString &dataFile)
{
    m_model->append(StandardList::load(dataFile));
}

void WebStandardPage::setTemplateFolder(const QString &folder, const QString &fallback)
{
    // A folder that is missing or holds no files gives way to the fallback.
    m_templateFolder = filesIn(folder).isEmpty() ? fallback : folder;
    refreshTemplates();
}

void WebStandardPage::refreshTemplates()
{
    m_templates->clear();
    m_templates->addItems(filesIn(m_templateFolder));
}

void WebStandardPage::showView(int tab)
{
    const bool standard = tab == 0;
    m_list->setVisible(standard);
    m_templates->setVisible(!standard);
    // The template list is read again on each switch to its tab, so files added since then show
    // up.
    if (!standard)
        refreshTemplates();
}

void WebStandardPage::insertEntry(int row)
{
    // Without an active document, or with a row outside the model, nothing is written.
    if (!m_host.hasActiveDocument() || row < 0 || row >= m_model->rowCount())
        return;
    // Only HTML lists wrap the selection, so other lists do not read it.
    const QString selection = m_standard.html ? m_host.selectedText() : QString();
    m_host.replaceSelection(StandardList::insertText(m_model->entry(row).text, selection, m_standard.html));
}

void WebStandardPage::insertTemplate(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    QFile file(FileBrowserRules::join(m_templateFolder, fileName));
    // A template that cannot be opened is reported with its path and the system's reason, and
    // nothing is inserted.
    if (!file.open(QIODevice::ReadOnly)) {
        services().message(QStringLiteral("Šablonu nelze načíst: ") + file.fileName() + QStringLiteral("\n")
                               + file.errorString(),
                           Services::Buttons::Ok, Services::Icon::Critical);
        return;
    }
    m_host.insertTemplate(file.readAll(), fileName);
}

void WebStandardPage::insertCurrentEntry()
{
    const QModelIndex index = m_list->currentIndex();
    if (index.isValid())
        insertEntry(index.row());
}

void WebStandardPage::insertCurrentTemplate()
{
    if (QListWidgetItem *item = m_templates->currentItem())
        insertTemplate(item->text());
}

bool WebStandardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_list && watched != m_templates))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The key is translated to its Windows virtual-key code and shift bits, so the checks below
    // compare those numbers rather than Qt's key codes.
    const int code = windowsVirtualKey(key->key(), key->modifiers(), key->nativeScanCode());
    const int shift = windowsShiftBits(key->modifiers());
    // Left or Right with shift bits equal to kAltAlone resize the panel, and the key goes no
    // further.
    if ((code == Left || code == Right) && shift == kAltAlone) {
        if (code == Left)
            m_host.narrowPanel();
        else
            m_host.widenPanel();
        return true;
    }
    // Enter and the keypad separator insert the current item of whichever view got the key.
    if (code == Enter || code == KeypadSeparator) {
        if (watched == m_list)
            insertCurrentEntry();
        else
            insertCurrentTemplate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
