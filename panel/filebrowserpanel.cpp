/*
 * Provides a file browser panel with a pattern combo, a drive combo, a folder list and a file list
 * backed by FileListModel. setFolder is the single way to change folder: it picks the drive,
 * points the model at the folder, rebuilds the folder list and emits folderChanged. The folder
 * list takes its subfolders from the model, and the model's listed signal rebuilds it after each
 * reading. Key presses in both lists are turned into Windows virtual-key codes. These drive panel
 * resizing through the host, creating and deleting through services() dialogs, and opening through
 * the host.
 */
#include "panel/filebrowserpanel.h"

#include "editor/keytables.h"
#include "panel/filebrowserrules.h"
#include "panel/filelistmodel.h"
#include "panel/webpanelhost.h"
#include "platform/services.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Compared with what windowsVirtualKey returns, not with Qt key codes.
enum Key { Enter = 13, Left = 37, Right = 39, Delete = 46, KeypadPlus = 107, KeypadSeparator = 108 };
// The windowsShiftBits value for Alt with no other modifier.
constexpr int kAltAlone = 4;
// Each folder-list item keeps its full path here, so the indented display text is never parsed
// back into a path.
constexpr int kPathRole = Qt::UserRole + 1;

QString cleanFolder(const QString &path)
{
    // Converts to '/' separators and removes "." and ".." steps and doubled slashes, so the
    // comparisons with drive roots and "/" see one form; "/home//a/../b" becomes "/home/b".
    return QDir::cleanPath(QDir::fromNativeSeparators(path));
}

} // namespace

FileBrowserPanel::FileBrowserPanel(WebPanelHost &host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("fFile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_cboFile = new QComboBox(this);
    m_cboFile->setObjectName(QStringLiteral("cboFile"));
    m_cboFile->setAccessibleName(QStringLiteral("Maska souborů"));
    m_cboFile->setEditable(true);
    // Typed patterns are never added to the list.
    m_cboFile->setInsertPolicy(QComboBox::NoInsert);
    m_cboFile->addItems(FileBrowserRules::patterns());
    m_cboFile->setEditText(m_pattern);
    // Only an entry chosen from the list applies; typed text waits for that.
    connect(m_cboFile, &QComboBox::activated, this,
            [this](int index) { setPattern(m_cboFile->itemText(index)); });
    layout->addWidget(m_cboFile);

    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setAccessibleName(QStringLiteral("Jednotka"));
    layout->addWidget(m_drive);

    // The folder list shows the way from the drive down to the current folder, then its
    // subfolders; a double click or Enter goes into a folder.
    m_dir = new QListWidget(this);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setAccessibleName(QStringLiteral("Složky"));
    m_dir->setUniformItemSizes(true);
    m_dir->installEventFilter(this);
    connect(m_dir, &QListWidget::itemActivated, this, &FileBrowserPanel::onFolderActivated);
    m_dir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_dir, &QWidget::customContextMenuRequested, this, &FileBrowserPanel::showFolderMenu);
    layout->addWidget(m_dir, 1);

    m_files = new FileListModel(this);
    // Filters are set before the first setFolder, so the very first listing is already filtered.
    m_files->setNameFilters(FileBrowserRules::nameFilters(m_pattern));
    m_file = new QListView(this);
    m_file->setObjectName(QStringLiteral("File1"));
    m_file->setAccessibleName(QStringLiteral("Soubory"));
    m_file->setModel(m_files);
    m_file->setUniformItemSizes(true);
    m_file->setLayoutMode(QListView::Batched);
    m_file->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_file->installEventFilter(this);
    connect(m_file, &QListView::doubleClicked, this, [this] { openSelected(); });
    // A new reading replaces the rows; the selected file stays selected when it is still there.
    connect(m_files, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The name is taken only when something is selected, so a reset with no selection keeps
        // the name remembered before.
        if (!selectedFile().isEmpty())
            m_keptSelection = selectedFile();
    });
    connect(m_files, &QAbstractItemModel::modelReset, this, [this] {
        // A file that is gone gives a negative row, and then nothing is selected.
        const int row = m_files->rowOf(m_keptSelection);
        if (row >= 0)
            m_file->setCurrentIndex(m_files->index(row));
    });
    // Subfolders are known only after the model has read the folder, so the folder list is rebuilt
    // again then.
    connect(m_files, &FileListModel::listed, this, &FileBrowserPanel::fillFolders);
    layout->addWidget(m_file, 1);

    fillDrives();
    connect(m_drive, &QComboBox::activated, this, &FileBrowserPanel::onDriveChosen);
    // If the home folder cannot be entered, setFolder refuses it and the lists stay empty.
    setFolder(QDir::homePath());
}

void FileBrowserPanel::fillDrives()
{
    // "/" always stays first, and the sort starts after it. Volumes that are not valid or not
    // ready are skipped, and so are repeated roots.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() && !roots.contains(root))
            roots << root;
    }
    std::sort(roots.begin() + 1, roots.end());
    m_drive->addItems(roots);
}

void FileBrowserPanel::onDriveChosen(int index)
{
    // setFolder returns false without changing anything, so the fallback is needed to leave the
    // drive combo and the lists consistent.
    if (setFolder(m_drive->itemText(index)))
        return;
    // A drive that cannot be listed: back to the root of the system.
    setFolder(QStringLiteral("/"));
}

void FileBrowserPanel::selectDriveOf(const QString &path)
{
    // The longest matching root wins, and "/" at index 0 is the default. With roots "/" and
    // "/media/usb", "/media/usb/docs" picks "/media/usb". The added slash keeps "/media/usb2" from
    // matching "/media/usb".
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 0; i < m_drive->count(); ++i) {
        const QString root = m_drive->itemText(i);
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((path == root || path.startsWith(prefix)) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    m_drive->setCurrentIndex(best);
    m_driveRoot = m_drive->itemText(best);
}

bool FileBrowserPanel::setFolder(const QString &path)
{
    const QString folder = cleanFolder(path);
    const QFileInfo info(folder);
    // Anything that is not a folder, or that cannot be listed or entered, is refused before any
    // state changes.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    selectDriveOf(folder);
    m_folder = folder;
    // Cleared so that a file of the same name in the new folder is not selected by the model
    // reset.
    m_keptSelection.clear();
    m_files->setFolder(folder);
    fillFolders();
    emit folderChanged(m_folder);
    return true;
}

void FileBrowserPanel::fillFolders()
{
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    m_dir->clear();
    // The way down from the drive's root, each step indented one level more.
    QStringList steps;
    QString at = m_folder;
    while (true) {
        // The walk stops at the drive root, at "/", or when QFileInfo::path no longer changes.
        // With root "/media/usb" and folder "/media/usb/a/b", the rows are "/media/usb", "  a" and
        // "    b".
        steps.prepend(at);
        if (at == m_driveRoot || at == QLatin1String("/"))
            break;
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    int depth = 0;
    for (const QString &step : steps) {
        const QString name = depth == 0 ? step : QFileInfo(step).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, m_dir);
        item->setData(kPathRole, step);
        ++depth;
    }
    // The current folder, the last step of the path, becomes the current row before the subfolders
    // are appended below it.
    m_dir->setCurrentRow(m_dir->count() - 1);
    const QDir here(m_folder);
    for (const QString &sub : m_files->folders()) {
        // Subfolders sit one level deeper than the current folder and get the closed icon; their
        // paths are built from the current folder.
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, m_dir);
        item->setData(kPathRole, here.filePath(sub));
    }
}

void FileBrowserPanel::showFolderMenu(const QPoint &at)
{
    // The folder pointed at, else the one the lists show.
    const QListWidgetItem *item = m_dir->itemAt(at);
    // itemAt is null over empty space below the items.
    const QString folder = item ? item->data(kPathRole).toString() : m_folder;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuFolder"));
    QAction *compare = menu.addAction(QStringLiteral("&Porovnat s webem"));
    compare->setObjectName(QStringLiteral("actCompareFolder"));
    // exec blocks until the menu closes, so the menu can live on the stack.
    if (menu.exec(m_dir->viewport()->mapToGlobal(at)) == compare)
        compareFolder(folder);
}

void FileBrowserPanel::compareFolder(const QString &folder)
{
    m_host.compareWithSite(folder);
}

void FileBrowserPanel::onFolderActivated(QListWidgetItem *item)
{
    if (item)
        setFolder(item->data(kPathRole).toString());
}

void FileBrowserPanel::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_cboFile->setEditText(pattern);
    m_files->setNameFilters(FileBrowserRules::nameFilters(pattern));
}

QString FileBrowserPanel::selectedFile() const
{
    const QModelIndex index = m_file->currentIndex();
    // A current index without a selection counts as no file, so Enter, a double click or Delete
    // does nothing then.
    if (!index.isValid() || !m_file->selectionModel()->isSelected(index))
        return QString();
    return m_files->fileName(index.row());
}

void FileBrowserPanel::openSelected()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    m_host.openFile(FileBrowserRules::join(m_folder, name));
}

namespace {

// Asks for a new name; empty when cancelled or refused (the refusal is shown).
QString askNewName(const QString &prompt, const QString &title, const QString &proposed)
{
    const std::optional<QString> answer = services().inputText(prompt, title, proposed);
    // No answer means the dialog was cancelled, so nothing is shown.
    if (!answer)
        return QString();
    const QString refusal = FileBrowserRules::refusalFor(*answer);
    if (!refusal.isEmpty()) {
        services().message(refusal, Services::Buttons::Ok, Services::Icon::Warning);
        return QString();
    }
    return *answer;
}

} // namespace

void FileBrowserPanel::createFolder()
{
    const QString name = askNewName(
        QStringLiteral("Vstup do složky pro přidání. Musíte zadat jméno složky, které zatím neexistuje."),
        QStringLiteral("Přidání složky"), QStringLiteral("priklad"));
    if (name.isEmpty())
        return;
    const QString path = FileBrowserRules::join(m_folder, name);
    // Only an existing file is reported; an existing folder fails in mkdir below.
    if (QFileInfo(path).isFile()) {
        services().message(QStringLiteral("Nová složka nebyla přidána. Zřejmě již existuje!"));
        return;
    }
    // An existing folder of that name makes this fail, silently.
    if (QDir(m_folder).mkdir(name))
        m_files->refresh();
}

void FileBrowserPanel::deleteFolder()
{
    const QString folder = m_folder;
    // The system root is never offered for deletion.
    if (folder == QLatin1String("/"))
        return;
    const Services::Answer answer = services().message(
        QStringLiteral("Opravdu chcete vymazat tuto složku? \n\"") + folder + QLatin1Char('"'),
        Services::Buttons::YesNo, Services::Icon::Question);
    if (answer != Services::Answer::Yes)
        return;
    // Only an empty folder goes; one that still holds files stays without a word.
    const QString parent = QFileInfo(folder).path();
    if (QDir().rmdir(folder))
        setFolder(parent);
}

void FileBrowserPanel::createFile()
{
    const QString name = askNewName(
        QStringLiteral("Vstup pro přidání souboru. Musíte zadat jméno souboru a také jeho příponu.\n"
                       "Příklad:  soubor.htm"),
        QStringLiteral("Přidání souboru"), QStringLiteral("index.htm"));
    if (name.isEmpty())
        return;
    const QString path = FileBrowserRules::join(m_folder, name);
    if (QFileInfo(path).isFile()) {
        services().message(QStringLiteral("Nový soubor nebyl přidán. Zřejmě již tento soubor existuje!"));
        return;
    }
    // NewOnly: whatever appeared there meanwhile is never overwritten.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // The new file gets one CR LF, so it is not zero bytes long.
        file.write("\r\n");
        file.close();
        m_files->refresh();
    }
}

void FileBrowserPanel::deleteFile()
{
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const Services::Answer answer = services().message(
        QStringLiteral("Opravdu si přejete vymazat tento soubor? \n\"") + name + QLatin1Char('"'),
        Services::Buttons::YesNo, Services::Icon::Question);
    // The list is re-read only when the removal succeeded.
    if (answer == Services::Answer::Yes && QFile::remove(FileBrowserRules::join(m_folder, name)))
        m_files->refresh();
}

bool FileBrowserPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the two lists are handled here; everything else goes to the base filter.
    if (event->type() != QEvent::KeyPress || (watched != m_dir && watched != m_file))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int code = windowsVirtualKey(key->key(), key->modifiers(), key->nativeScanCode());
    const int shift = windowsShiftBits(key->modifiers());
    const bool inFiles = watched == m_file;
    // Alt combined with Shift or Ctrl gives a different value and does not resize the panel.
    if ((code == Left || code == Right) && shift == kAltAlone) {
        if (code == Left)
            m_host.narrowPanel();
        else
            m_host.widenPanel();
        return true;
    }
    switch (code) {
    case KeypadPlus:
        // The key is consumed in either list, even when the dialog is then cancelled.
        inFiles ? createFile() : createFolder();
        return true;
    case Delete:
        inFiles ? deleteFile() : deleteFolder();
        return true;
    case Enter:
    case KeypadSeparator:
        if (inFiles) {
            openSelected();
            return true;
        }
        // In the folder list Enter is not consumed; it goes on to the list, whose item activation
        // leads to onFolderActivated.
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
