#pragma once

#include "editor/viewoverlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>

class RichTextBox;

// What both views of a RichTextBox do with their events: keys pass the control's KeyDown
// and the program's clipboard commands first, and every user edit is bracketed so that it
// raises exactly one Change.
class TextViewHooks
{
public:
    explicit TextViewHooks(RichTextBox *box) : m_box(box) {}

    // Clipboard, undo and select-all keys are left to the window's own commands.
    static bool leftToCommands(const QKeyEvent *event);
    // True when the key is done with: dropped by a KeyDown listener or run as a command.
    bool takeKey(QKeyEvent *event);
    void beginUserEdit();
    void endUserEdit();
    void mouseUp(const QMouseEvent *event);
    void drop(QDropEvent *event, int dropAt, bool fromSelf);
    void focusIn();
    void insert(const QMimeData *source);

    // A key event the view left unaccepted travels up to the control itself; the control
    // must not hand it back to the view.
    void noteUnaccepted(QEvent *event);
    bool isEcho(const QEvent *event);
    void clearEcho() { m_echo = nullptr; }

private:
    RichTextBox *m_box;
    const QEvent *m_echo = nullptr;
};

template <class Base>
class TextView : public Base
{
public:
    TextView(QWidget *parent, TextViewHooks *hooks) : Base(parent), m_hooks(hooks)
    {
        this->setUndoRedoEnabled(false);
        this->setLineWrapMode(Base::NoWrap);
        this->setTabChangesFocus(false);
        this->setContextMenuPolicy(Qt::PreventContextMenu);
    }

    // An event sent to the control itself.
    bool deliver(QEvent *e)
    {
        const bool handled = event(e);
        m_hooks->clearEcho();
        return handled;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ShortcutOverride
            && TextViewHooks::leftToCommands(static_cast<QKeyEvent *>(e))) {
            e->ignore();
            return false;
        }
        // A deferred delete ends in our destructor: nothing of ours may be read after it.
        if (e->type() == QEvent::DeferredDelete)
            return Base::event(e);
        const bool handled = Base::event(e);
        m_hooks->noteUnaccepted(e);
        return handled;
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        if (m_hooks->takeKey(e))
            return;
        m_hooks->beginUserEdit();
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            && (e->modifiers() & Qt::ShiftModifier)) {
            // A soft line break would not be a line of the file: make it a real one.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
            Base::keyPressEvent(&plain);
        } else {
            Base::keyPressEvent(e);
        }
        m_hooks->endUserEdit();
    }

    void inputMethodEvent(QInputMethodEvent *e) override
    {
        m_hooks->beginUserEdit();
        Base::inputMethodEvent(e);
        m_hooks->endUserEdit();
    }

    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_hooks->beginUserEdit(); // a middle-button paste edits the text
        Base::mouseReleaseEvent(e);
        m_hooks->endUserEdit();
        m_hooks->mouseUp(e);
    }

    void dropEvent(QDropEvent *e) override
    {
        m_hooks->drop(e, this->cursorForPosition(e->position().toPoint()).position(),
                       e->source() == this);
    }

    void focusInEvent(QFocusEvent *e) override
    {
        Base::focusInEvent(e);
        m_hooks->focusIn();
    }

    void paintEvent(QPaintEvent *e) override
    {
        Base::paintEvent(e);
        ViewOverlay::paintAll(this, e->rect());
    }

    void insertFromMimeData(const QMimeData *source) override { m_hooks->insert(source); }
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return source && source->hasText();
    }

private:
    TextViewHooks *m_hooks;
};

class PlainView : public TextView<QPlainTextEdit>
{
public:
    PlainView(QWidget *parent, TextViewHooks *hooks);
    // For what is drawn beside the text (line numbers).
    using QPlainTextEdit::blockBoundingGeometry;
    using QPlainTextEdit::contentOffset;
    using QPlainTextEdit::firstVisibleBlock;
    using QPlainTextEdit::setViewportMargins;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    class ScreenGlyphs *m_glyphs;
};

class RichView : public TextView<QTextEdit>
{
public:
    using TextView::TextView;
};

// The control's two views, one shown at a time: the plain one, or the rich one while rich
// text is in the document. Moving between them keeps every character and block, so no
// position moves.
class TextViewPair
{
public:
    TextViewPair(QWidget *host, TextViewHooks *hooks) : m_host(host), m_hooks(hooks) {}
    ~TextViewPair();

    // Called with each new view and its document, to lay it out and connect it.
    std::function<void(QAbstractScrollArea *, QTextDocument *)> onViewChanged;

    // A fresh, empty plain view.
    void usePlain();
    // The same text and caret on a rich view (nothing happens when it is rich already).
    void useRich();
    bool isRich() const { return m_rich != nullptr; }

    QTextDocument *document() const { return m_document; }
    QAbstractScrollArea *view() const { return m_view; }
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    QRect cursorRect() const;
    // Lays a large text out lazily, as only the widget's own content reset does.
    void setPlainText(const QString &lfText);
    bool deliver(QEvent *event);

private:
    void adopt(QAbstractScrollArea *view, QTextDocument *document);

    QWidget *m_host;
    TextViewHooks *m_hooks;
    PlainView *m_plain = nullptr;
    RichView *m_rich = nullptr;
    QAbstractScrollArea *m_view = nullptr;
    QTextDocument *m_document = nullptr;
};
