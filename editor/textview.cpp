/*
 * Connects Qt text views to a RichTextBox: TextViewHooks takes a view's keys, mouse releases,
 * drops, focus and inserts and turns them into the box's signals and commands, and remembers one
 * unaccepted key event so it can be recognised when it returns. TextViewPair keeps a PlainView or
 * a RichView current, switching by building the new view, carrying the cursor over and passing it
 * to adopt, which moves the host's connections and the focus. Cursor, text and event calls go to
 * whichever view is current.
 */
#include "editor/textview.h"

#include "editor/keytables.h"
#include "editor/longlinelayouts.h"
#include "editor/richtextbox.h"
#include "editor/screenglyphs.h"

#include <QTextDocument>

#include <utility>

bool TextViewHooks::leftToCommands(const QKeyEvent *e)
{
    return e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Copy)
           || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo)
           || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::SelectAll);
}

bool TextViewHooks::takeKey(QKeyEvent *e)
{
    // A key with a virtual-key code is first offered to KeyDown with its shift bits; a handler
    // that sets the code to 0 consumes the key here.
    int keyCode = windowsVirtualKey(e->key(), e->modifiers(), e->nativeScanCode());
    if (keyCode != 0) {
        emit m_box->KeyDown(&keyCode, windowsShiftBits(e->modifiers()));
        if (keyCode == 0) {
            e->accept();
            return true;
        }
    }
    // Clipboard keys that reach the control go through the program's own commands.
    if (e->matches(QKeySequence::Copy)) {
        m_box->copySelection();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        m_box->cutSelection();
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        m_box->pasteText();
        return true;
    }
    // Undo and redo are reported as taken without any action here; any other key is left to the
    // view.
    return e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
}

void TextViewHooks::beginUserEdit()
{
    m_box->beginUserEdit();
}

void TextViewHooks::endUserEdit()
{
    m_box->endUserEdit();
}

void TextViewHooks::mouseUp(const QMouseEvent *e)
{
    // Only left, right and middle map to the codes 1, 2 and 4; any other button raises no MouseUp.
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    if (button)
        emit m_box->MouseUp(button, windowsShiftBits(e->modifiers()), e->position().toPoint());
}

void TextViewHooks::drop(QDropEvent *e, int dropAt, bool fromSelf)
{
    const QMimeData *data = e->mimeData();
    if (!data || !data->hasText()) {
        e->ignore();
        return;
    }
    const QString text = data->text();
    const QTextCursor current = m_box->textCursor();
    // Moving the view's own selection removes it first; dropping inside it, both ends included, is
    // refused so text is not moved onto itself.
    if (fromSelf && e->proposedAction() == Qt::MoveAction && current.hasSelection()) {
        if (dropAt >= current.selectionStart() && dropAt <= current.selectionEnd()) {
            e->ignore();
            return;
        }
        const int length = current.selectionEnd() - current.selectionStart();
        m_box->replaceDocumentRange(current.selectionStart(), current.selectionEnd(), QString());
        // Removing the selection shifts later positions: with selection 2..5 and dropAt 9, the
        // text goes in at 6.
        if (dropAt > current.selectionStart())
            dropAt -= length;
    }
    m_box->replaceDocumentRange(dropAt, dropAt, text);
    // The moving side must not remove anything itself: we did the whole move here.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void TextViewHooks::focusIn()
{
    emit m_box->GotFocus();
}

void TextViewHooks::insert(const QMimeData *source)
{
    if (source && source->hasText())
        m_box->setSelText(source->text());
}

void TextViewHooks::noteUnaccepted(QEvent *e)
{
    const QEvent::Type type = e->type();
    const bool travels = type == QEvent::KeyPress || type == QEvent::KeyRelease
                         || type == QEvent::ShortcutOverride;
    // Only a key or shortcut-override event left unaccepted is remembered; any other event clears
    // the memory, so isEcho matches just the event last noted.
    m_echo = travels && !e->isAccepted() ? e : nullptr;
}

bool TextViewHooks::isEcho(const QEvent *e)
{
    // Each check clears the memory, so one noted event counts as an echo at most once.
    const bool echo = e == m_echo;
    m_echo = nullptr;
    return echo;
}

PlainView::PlainView(QWidget *parent, TextViewHooks *hooks)
    : TextView(parent, hooks), m_glyphs(new ScreenGlyphs(this))
{
}

void PlainView::paintEvent(QPaintEvent *e)
{
    m_glyphs->keepVisible();
    TextView::paintEvent(e);
}

TextViewPair::~TextViewPair()
{
    delete m_plain;
    delete m_rich;
}

void TextViewPair::usePlain()
{
    auto *plain = new PlainView(m_host, m_hooks);
    RichView *rich = std::exchange(m_rich, nullptr);
    m_plain = plain;
    adopt(plain, plain->document());
    if (rich) {
        rich->hide();
        rich->deleteLater(); // we may be inside one of its own events
    }
}

void TextViewPair::useRich()
{
    if (m_rich)
        return;
    // The selection is read before the plain view goes, and anchor then position are set again so
    // the selection keeps its direction.
    const QTextCursor old = textCursor();
    auto *rich = new RichView(m_host, m_hooks);
    rich->setAcceptRichText(false);
    // Raw text keeps a block separator where each line ends: same characters, same blocks.
    rich->setPlainText(m_document->toRawText());
    QTextCursor c(rich->document());
    c.setPosition(old.anchor());
    c.setPosition(old.position(), QTextCursor::KeepAnchor);
    rich->setTextCursor(c);
    PlainView *plain = std::exchange(m_plain, nullptr);
    m_rich = rich;
    adopt(rich, rich->document());
    plain->hide();
    plain->deleteLater();
}

void TextViewPair::adopt(QAbstractScrollArea *view, QTextDocument *document)
{
    // Also while another window (a progress window) is active: the view is then still the
    // focus its own window returns to.
    const bool hadFocus = m_view && (m_view->hasFocus() || m_view->window()->focusWidget() == m_view);
    if (m_view) {
        // Disconnecting the old view and document from the host stops their signals reaching it
        // once the new pair takes over.
        QObject::disconnect(m_view, nullptr, m_host, nullptr);
        QObject::disconnect(m_document, nullptr, m_host, nullptr);
    }
    m_view = view;
    m_document = document;
    view->setObjectName(QStringLiteral("rtbTextView"));
    // Source lines run left to right; without this every edit scans each following line
    // to guess its direction.
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document->setDefaultTextOption(option);
    LongLineLayouts::watch(document);
    if (onViewChanged)
        onViewChanged(view, document);
    view->show();
    if (hadFocus)
        view->setFocus();
}

QTextCursor TextViewPair::textCursor() const
{
    // m_plain decides which view is current; when it is null the rich view is the one used.
    return m_plain ? m_plain->textCursor() : m_rich->textCursor();
}

void TextViewPair::setTextCursor(const QTextCursor &cursor)
{
    if (m_plain)
        m_plain->setTextCursor(cursor);
    else
        m_rich->setTextCursor(cursor);
}

QRect TextViewPair::cursorRect() const
{
    return m_plain ? m_plain->cursorRect() : m_rich->cursorRect();
}

void TextViewPair::setPlainText(const QString &lfText)
{
    if (m_plain)
        m_plain->setPlainText(lfText);
    else
        m_rich->setPlainText(lfText);
}

bool TextViewPair::deliver(QEvent *event)
{
    return m_plain ? m_plain->deliver(event) : m_rich->deliver(event);
}
