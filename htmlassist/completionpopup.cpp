/*
 * Drives the completion list of one RichTextBox. update() reads the text before the caret into a
 * CompletionContext and builds the entries through Completion::items only when that place changes.
 * It shows them in a QCompleter popup, a two-column tree view filtered by the typed prefix. Keys
 * pressed in the list pass through eventFilter and handleKey: Enter or Tab hands the chosen label
 * to accept(), which swaps the prefix for the entry's text and places the caret, and other keys
 * are sent back to the text view. The completer, model and view are made on the first update that
 * has entries, so list() and isVisible() see nothing before then.
 */
#include "htmlassist/completionpopup.h"

#include "editor/richtextbox.h"
#include "htmlassist/assistcommands.h"
#include "htmlassist/tagediting.h"

#include <QAbstractScrollArea>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QTreeView>

namespace {

// How far back the place of the caret is looked for: enough for any tag, never the whole
// document; the elements still open are looked for further back, only after "</".
constexpr int kReach = 8192;
constexpr int kOpenReach = 65536;
// Entries of one folder offered for an address.
constexpr int kMaxFiles = 500;

// True for a path ending in ".css" in any case, e.g. "site/Main.CSS"; the whole text is then read
// as a style sheet.
bool isCssPath(const QString &folderOrPath)
{
    return folderOrPath.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
}

} // namespace

// Parented to the box, so the popup goes when the text control goes; the completer is not made
// until update() has entries to show.
CompletionPopup::CompletionPopup(RichTextBox *box, std::function<QString()> folder)
    : QObject(box), m_box(box), m_folder(std::move(folder))
{
}

QAbstractItemView *CompletionPopup::list() const
{
    return m_completer ? m_completer->popup() : nullptr;
}

bool CompletionPopup::isVisible() const
{
    return m_completer && m_completer->popup()->isVisible();
}

void CompletionPopup::hide()
{
    if (isVisible())
        m_completer->popup()->hide();
}

// Paths offered for the address typed so far, relative to the folder that holds the path m_folder
// gives. Nothing is offered for an empty path or for a prefix with "..", a leading '/' or a ':'.
// The part up to the last '/' picks the subfolder and starts every entry: prefix "img/lo" lists
// that folder's entries as "img/icons/" or "img/logo.png".
QStringList CompletionPopup::files(const QString &prefix) const
{
    const QString path = m_folder ? m_folder() : QString();
    if (path.isEmpty() || prefix.contains(QLatin1String("..")) || prefix.startsWith(u'/') || prefix.contains(u':'))
        return {};
    const qsizetype slash = prefix.lastIndexOf(u'/');
    const QString sub = slash < 0 ? QString() : prefix.left(slash + 1);
    QDir dir(QFileInfo(path).absolutePath());
    if (!sub.isEmpty() && !dir.cd(sub))
        return {};
    QStringList out;
    // Folders come before files, each group by name; only the first kMaxFiles are kept.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &e : entries) {
        if (out.size() >= kMaxFiles)
            break;
        out << sub + e.fileName() + (e.isDir() ? QStringLiteral("/") : QString());
    }
    return out;
}

void CompletionPopup::update(bool forced)
{
    // For a rich box, only a list already shown or one asked for is refreshed; a plain box is
    // looked at on every call.
    if (!forced && !isVisible() && m_box->isRich())
        return;
    const QTextCursor cursor = m_box->textCursor();
    if (cursor.hasSelection()) {
        hide();
        return;
    }
    const QString path = m_folder ? m_folder() : QString();
    CompletionContext context = CompletionContext::at(
        AssistCommands::textBefore(m_box->document(), cursor.position(), kReach), isCssPath(path));
    if (context.kind == CompletionContext::Kind::EndTagName) {
        const QString before = AssistCommands::textBefore(m_box->document(), cursor.position(), kOpenReach);
        // Cuts off "</" and the typed prefix, e.g. 4 characters for "</di", so the open elements
        // are sought in the text before the end tag.
        context.openElement = TagEditing::innermostOpen(QStringView(before).chopped(context.prefix.size() + 2));
    }
    // The entries change with the place, not with each letter typed there.
    const bool address = Completion::takesAddress(context.attribute);
    // Example: an href value with prefix "img/lo" keys on "img/", so files are listed again only
    // when another folder is entered.
    const QString key = QString::number(int(context.kind)) + u'|' + context.element + u'|' + context.attribute + u'|'
                        + context.property + u'|' + context.openElement + u'|' + context.written.join(u',') + u'|'
                        + (address ? context.prefix.left(context.prefix.lastIndexOf(u'/') + 1) : QString());
    if (key != m_key || !m_completer) {
        m_items = Completion::items(context, address ? files(context.prefix) : QStringList());
        m_key = key;
        m_refill = true;
    }
    if (m_items.isEmpty()) {
        hide();
        return;
    }
    if (!m_completer) {
        m_model = new QStandardItemModel(this);
        m_completer = new QCompleter(m_model, this);
        auto *view = new QTreeView;
        view->setObjectName(QStringLiteral("completionList"));
        view->setAccessibleName(QStringLiteral("Doplňování"));
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        m_completer->setPopup(view);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_completer->setCompletionMode(QCompleter::PopupCompletion);
        m_completer->setWidget(m_box->view());
        view->installEventFilter(this); // before the completer's own filter
        connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &CompletionPopup::accept);
    }
    // The box's view can be replaced, so the completer is moved to the current one before it is
    // shown.
    if (m_completer->widget() != m_box->view())
        m_completer->setWidget(m_box->view());
    // The model is rebuilt only when the entries changed; column 0 holds the label the completer
    // matches and accept() looks up, column 1 the description.
    if (m_refill) {
        m_model->clear();
        for (const CompletionItem &item : std::as_const(m_items))
            m_model->appendRow({new QStandardItem(item.label), new QStandardItem(item.description)});
        m_refill = false;
    }
    m_prefixLength = int(context.prefix.size());
    m_completer->setCompletionPrefix(context.prefix);
    // Hidden when nothing matches or, unless forced, when the one match equals what is typed; this
    // compare is case-sensitive, so a typed "DIV" still shows "div".
    if (m_completer->completionCount() == 0 || (!forced && m_completer->completionCount() == 1
                                                && m_completer->currentCompletion() == context.prefix)) {
        hide();
        return;
    }
    auto *view = static_cast<QTreeView *>(m_completer->popup());
    // The first match is made current so Enter or Tab works without moving in the list.
    view->setCurrentIndex(m_completer->completionModel()->index(0, 0));
    QRect rect = m_box->cursorRect();
    // cursorRect is in viewport coordinates; complete() takes the rectangle in the coordinates of
    // the completer's widget, the view.
    rect.moveTopLeft(m_box->view()->viewport()->mapTo(m_box->view(), rect.topLeft()));
    rect.setWidth(360);
    m_completer->complete(rect);
}

bool CompletionPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_completer || watched != m_completer->popup())
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (handleKey(key))
        return true;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false; // moves in the list
    default:
        // The completer would hand the key to the text past its event filters; the editor's
        // own key handling (closing tags, key tables) must see it.
        QCoreApplication::sendEvent(m_box->view(), key);
        return true;
    }
}

bool CompletionPopup::handleKey(const QKeyEvent *event)
{
    if (!isVisible() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex current = m_completer->popup()->currentIndex();
        // The label is read from column 0 even when the current index stands on the description
        // column.
        const QString label = current.sibling(current.row(), 0).data().toString();
        // Hidden before accept(), whose queued update may open the list again for an attribute's
        // values.
        hide();
        if (!label.isEmpty())
            accept(label);
        return true;
    }
    case Qt::Key_Escape:
    // Shift+Tab closes the list without writing anything.
    case Qt::Key_Backtab:
        hide();
        return true;
    default:
        return false;
    }
}

void CompletionPopup::accept(const QString &label)
{
    // The first entry with the chosen label is written; a label that no entry has writes nothing.
    for (const CompletionItem &item : std::as_const(m_items)) {
        if (item.label != label)
            continue;
        const qint64 end = m_box->SelStart();
        m_box->replaceRange(end - m_prefixLength, m_prefixLength, item.insert);
        // Example: prefix "hr" before caret 50 and insert `href=""` with caretBack 1 replace 48 to
        // 50 and leave the caret at 48 + 7 - 1 = 54, between the quotes.
        m_box->setSelStart(end - m_prefixLength + item.insert.size() - item.caretBack);
        if (item.caretBack > 0) // between the quotes of a new attribute: its values
            QMetaObject::invokeMethod(this, [this] { update(false); }, Qt::QueuedConnection);
        return;
    }
}
