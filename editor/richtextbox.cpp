#include "editor/richtextbox.h"

#include "editor/crlfpositions.h"
#include "editor/documentfile.h"
#include "editor/keytables.h"
#include "editor/linebreaks.h"
#include "editor/textdiff.h"
#include "editor/textmatch.h"
#include "platform/services.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Block separators of the document's raw text become the model's CR LF.
QString rawToModel(QString raw)
{
    return raw.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
}

// Lines of the document for the position model: one block each.
struct DocumentLines
{
    const QTextDocument *doc;
    int count() const { return doc->blockCount(); }
    qint64 start(int line) const { return doc->findBlockByNumber(line).position(); }
    qint64 length(int line) const { return doc->findBlockByNumber(line).length() - 1; }
};

} // namespace

// Brackets one user event (key, input method) so it raises exactly one Change.
class UserEditScope
{
public:
    explicit UserEditScope(RichTextBox *box) : m_box(box) { m_box->beginUserEdit(); }
    ~UserEditScope() { m_box->endUserEdit(); }

private:
    RichTextBox *m_box;
};

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(false);
    setTabChangesFocus(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Source lines run left to right; without this every edit scans each following line
    // to guess its direction.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::onSelectionMaybeChanged);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::onSelectionMaybeChanged);
}

// ---- position model ------------------------------------------------------------------

int RichTextBox::blockModelStart(const QTextBlock &block) const
{
    return int(CrLfPositions::toModel(block.position(), block.blockNumber()));
}

qint64 RichTextBox::toModel(int documentPosition) const
{
    const QTextBlock block = document()->findBlock(documentPosition);
    if (!block.isValid())
        return textLength();
    return CrLfPositions::toModel(documentPosition, block.blockNumber());
}

int RichTextBox::toDocument(qint64 modelPosition, bool roundUp) const
{
    return int(CrLfPositions::toDocument(DocumentLines{document()}, modelPosition, roundUp));
}

qint64 RichTextBox::textLength() const
{
    const QTextDocument *doc = document();
    return qint64(doc->characterCount() - 1) + (doc->blockCount() - 1);
}

QString RichTextBox::modelText(int from, int to) const
{
    const int last = document()->characterCount() - 1; // the closing separator is not text
    to = std::min(to, last);
    if (to <= from)
        return {};
    QTextCursor c(document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return rawToModel(c.selectedText());
}

// ---- text and selection ----------------------------------------------------------------

QString RichTextBox::Text() const
{
    return rawToModel(document()->toRawText());
}

void RichTextBox::setText(const QString &text)
{
    emitPendingUserChange();
    const QString removed = Text();
    const QString inserted = LineBreaks::toCrLf(text);
    ++m_programmatic;
    // The widget's own content reset lays a large text out lazily; editing through a
    // cursor or the document directly lays it all out at once.
    QTextEdit::setPlainText(LineBreaks::crLfToLf(inserted));
    setTextCursor(QTextCursor(document()));
    --m_programmatic;
    emit Change(TextChange{0, removed, inserted, 0, textLength()});
    if (m_userEditDepth > 0)
        takeUserSnapshot();
    onSelectionMaybeChanged();
}

qint64 RichTextBox::SelStart() const
{
    return toModel(textCursor().selectionStart());
}

qint64 RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    return toModel(c.selectionEnd()) - toModel(c.selectionStart());
}

QString RichTextBox::SelText() const
{
    return rawToModel(textCursor().selectedText());
}

bool RichTextBox::setSelStart(qint64 position)
{
    if (position < 0)
        return false;
    QTextCursor c = textCursor();
    c.setPosition(toDocument(position));
    setTextCursor(c);
    return true;
}

bool RichTextBox::setSelLength(qint64 length)
{
    if (length < 0)
        return false;
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const qint64 endModel = std::min(toModel(start) + length, textLength());
    c.setPosition(start);
    c.setPosition(toDocument(endModel, true), QTextCursor::KeepAnchor);
    setTextCursor(c);
    return true;
}

void RichTextBox::setSelText(const QString &text)
{
    const QTextCursor c = textCursor();
    replaceDocumentRange(c.selectionStart(), c.selectionEnd(), text);
}

void RichTextBox::replaceRange(qint64 position, qint64 length, const QString &text)
{
    const qint64 from = std::clamp<qint64>(position, 0, textLength());
    const qint64 to = std::clamp<qint64>(position + std::max<qint64>(length, 0), from, textLength());
    replaceDocumentRange(toDocument(from), toDocument(to, true), text);
}

void RichTextBox::replaceDocumentRange(int from, int to, const QString &text)
{
    emitPendingUserChange();
    const qint64 modelFrom = toModel(from);
    const QString removed = modelText(from, to);
    const QString inserted = LineBreaks::toCrLf(text);
    ++m_programmatic;
    QTextCursor c = textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // One edit block: the removal and the insertion are laid out once, not twice.
    c.beginEditBlock();
    c.insertText(LineBreaks::crLfToLf(inserted));
    c.endEditBlock();
    if (m_editBlockDepth > 0)
        m_editBlockCaret = c; // placed and shown once, when the block ends
    else
        setTextCursor(c);
    --m_programmatic;
    const qint64 caret = m_editBlockDepth > 0 ? toModel(c.position()) : SelStart();
    emit Change(TextChange{modelFrom, removed, inserted, caret, textLength()});
    if (m_userEditDepth > 0)
        takeUserSnapshot();
    onSelectionMaybeChanged();
}

RichTextBox::EditBlock::EditBlock(RichTextBox &box) : m_box(box)
{
    m_box.beginBatch();
}

RichTextBox::EditBlock::~EditBlock()
{
    m_box.endBatch();
}

void RichTextBox::beginBatch()
{
    if (m_editBlockDepth++ > 0)
        return;
    emitPendingUserChange();
    m_editBlock = QTextCursor(document());
    m_editBlock.beginEditBlock();
}

void RichTextBox::endBatch()
{
    if (m_editBlockDepth == 0 || --m_editBlockDepth > 0)
        return;
    m_editBlock.endEditBlock(); // the layout catches up once, here
    m_editBlock = QTextCursor();
    if (!m_editBlockCaret.isNull()) {
        ++m_programmatic;
        setTextCursor(m_editBlockCaret);
        --m_programmatic;
        m_editBlockCaret = QTextCursor();
    }
    emit EditBlockEnded();
    onSelectionMaybeChanged();
}

QByteArray RichTextBox::TextRTF() const
{
    return RtfDocumentWriter::write(*document(), 1440.0 / logicalDpiX());
}

bool RichTextBox::setSelRTF(const QByteArray &rtf)
{
    if (!looksLikeRtf(rtf))
        return false;
    emitPendingUserChange();
    const QTextCursor current = textCursor();
    const int from = current.selectionStart();
    const qint64 modelFrom = toModel(from);
    const QString removed = modelText(from, current.selectionEnd());
    ++m_programmatic;
    QTextCursor c = current;
    c.removeSelectedText();
    const int before = document()->characterCount();
    const bool ok = RtfDocumentReader::insert(c, rtf, nullptr, 1440.0 / logicalDpiX());
    const int to = from + (document()->characterCount() - before);
    c.setPosition(to);
    setTextCursor(c);
    --m_programmatic;
    emit Change(TextChange{modelFrom, removed, modelText(from, to), SelStart(), textLength()});
    if (m_userEditDepth > 0)
        takeUserSnapshot();
    onSelectionMaybeChanged();
    return ok;
}

bool RichTextBox::insertDocument(const ReadResult &content)
{
    if (content.isRtf)
        return setSelRTF(content.rtf);
    setSelText(content.text);
    return true;
}

bool RichTextBox::setDocument(const ReadResult &content)
{
    if (content.isRtf)
        return setTextRTF(content.rtf);
    setText(content.text);
    return true;
}

bool RichTextBox::setTextRTF(const QByteArray &rtf)
{
    QTextCursor all = textCursor();
    all.select(QTextCursor::Document);
    setTextCursor(all);
    const bool ok = setSelRTF(rtf);
    setSelStart(0);
    return ok;
}

qint64 RichTextBox::Find(const QString &text, qint64 start, qint64 end, int options)
{
    if (text.isEmpty())
        return -1;
    qint64 from = start;
    qint64 to = end;
    if (from < 0 && to < 0) {
        if (SelLength() > 0) {
            from = SelStart();
            to = from + SelLength();
        } else {
            from = 0;
            to = textLength();
        }
    }
    from = std::clamp<qint64>(from < 0 ? 0 : from, 0, textLength());
    to = (to < 0) ? textLength() : std::clamp<qint64>(to, from, textLength());

    const Qt::CaseSensitivity cs = (options & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool wholeWord = options & WholeWord;
    const QString needle = LineBreaks::toCrLf(text);
    qint64 found = -1;
    if (!needle.contains(QLatin1Char('\r'))) {
        // Line by line: a hit never spans a break, and a break is a word boundary.
        const int startAt = toDocument(from);
        for (QTextBlock block = document()->findBlock(startAt); block.isValid() && found < 0;
             block = block.next()) {
            if (blockModelStart(block) >= to)
                break;
            const int offset = std::max(0, startAt - block.position());
            const qsizetype at = TextMatch::find(block.text(), needle, offset, cs, wholeWord);
            if (at >= 0)
                found = CrLfPositions::toModel(block.position() + at, block.blockNumber());
        }
        if (found + needle.size() > to)
            found = -1;
    } else {
        // A line break in the pattern spans blocks: search the model text itself.
        const QString all = Text();
        found = TextMatch::find(all, needle, from, cs, wholeWord);
        if (found + needle.size() > to)
            found = -1;
    }
    if (found >= 0) {
        setSelStart(found);
        setSelLength(needle.size());
    }
    return found;
}

// ---- lines -----------------------------------------------------------------------------

qint64 RichTextBox::GetLineFromChar(qint64 position) const
{
    return document()->findBlock(toDocument(position)).blockNumber();
}

int RichTextBox::lineCount() const
{
    return document()->blockCount();
}

int RichTextBox::lineFromChar(qint64 position) const
{
    if (position < 0)
        return document()->findBlock(textCursor().selectionStart()).blockNumber();
    return int(GetLineFromChar(position));
}

qint64 RichTextBox::lineIndex(int line) const
{
    if (line < 0)
        line = lineFromChar(-1);
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return -1;
    return blockModelStart(block);
}

void RichTextBox::hideSelection(bool hide)
{
    // Callers hide the selection around a few assignments without returning to the event
    // loop; repainting the palette each time would lay out the whole document twice.
    m_selectionHidden = hide;
    QTimer::singleShot(0, this, [this] { applySelectionVisibility(); });
}

void RichTextBox::applySelectionVisibility()
{
    QPalette p = palette();
    const QPalette defaults;
    const QColor highlight = m_selectionHidden ? p.color(QPalette::Base) : defaults.color(QPalette::Highlight);
    const QColor highlighted = m_selectionHidden ? p.color(QPalette::Text)
                                                 : defaults.color(QPalette::HighlightedText);
    if (p.color(QPalette::Highlight) == highlight && p.color(QPalette::HighlightedText) == highlighted)
        return;
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlighted);
    setPalette(p);
}

// ---- appearance ------------------------------------------------------------------------

QString RichTextBox::fontName() const
{
    return font().family();
}

void RichTextBox::setFontName(const QString &name)
{
    QFont f = font();
    f.setFamily(name);
    setFont(f);
}

double RichTextBox::fontSize() const
{
    return font().pointSizeF();
}

void RichTextBox::setFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void RichTextBox::setSelColor(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor RichTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor &color)
{
    if (!color.isValid())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

// ---- clipboard -------------------------------------------------------------------------

void RichTextBox::copySelection()
{
    services().setClipboardText(SelText());
}

void RichTextBox::cutSelection()
{
    services().setClipboardText(SelText());
    setSelText(QString());
}

void RichTextBox::pasteText()
{
    setSelText(services().clipboardText());
}

// ---- user edits ------------------------------------------------------------------------

void RichTextBox::beginUserEdit()
{
    if (m_userEditDepth++ == 0)
        takeUserSnapshot();
}

void RichTextBox::endUserEdit()
{
    if (m_userEditDepth == 1)
        emitPendingUserChange();
    --m_userEditDepth;
    if (m_userEditDepth == 0)
        onSelectionMaybeChanged();
}

void RichTextBox::takeUserSnapshot()
{
    // Every edit a key can make (typing over the selection, Backspace or Delete at a line
    // edge, deleting a word) stays inside the lines around the selection.
    const QTextCursor c = textCursor();
    QTextDocument *doc = document();
    QTextBlock first = doc->findBlock(c.selectionStart());
    QTextBlock last = doc->findBlock(c.selectionEnd());
    if (first.previous().isValid())
        first = first.previous();
    if (last.next().isValid())
        last = last.next();
    m_snapFrom = first.position();
    m_snapTo = last.position() + last.length(); // may include the closing separator
    m_snapDocLength = doc->characterCount();
    m_snapText = modelText(m_snapFrom, m_snapTo);
    m_userDirty = false;
}

void RichTextBox::emitPendingUserChange()
{
    if (m_userEditDepth == 0 || !m_userDirty)
        return;
    m_userDirty = false;
    const int delta = document()->characterCount() - m_snapDocLength;
    const QString after = modelText(m_snapFrom, m_snapTo + delta);
    const QString &before = m_snapText;
    const CommonEnds ends = commonEnds(before, after);
    const qsizetype prefix = ends.head;
    const qsizetype suffix = ends.tail;
    TextChange change;
    change.position = toModel(m_snapFrom) + prefix;
    change.removed = before.mid(prefix, before.size() - prefix - suffix);
    change.inserted = after.mid(prefix, after.size() - prefix - suffix);
    change.selStart = SelStart();
    change.textLength = textLength();
    takeUserSnapshot();
    if (change.removed.isEmpty() && change.inserted.isEmpty())
        return;
    emit Change(change);
}

void RichTextBox::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(position)
    Q_UNUSED(removed)
    Q_UNUSED(added)
    if (m_programmatic == 0 && m_userEditDepth > 0)
        m_userDirty = true;
}

void RichTextBox::onSelectionMaybeChanged()
{
    if (m_programmatic > 0 || m_userEditDepth > 0 || m_editBlockDepth > 0)
        return;
    const QTextCursor c = textCursor();
    const qint64 anchor = c.anchor();
    const qint64 position = c.position();
    if (anchor == m_lastAnchor && position == m_lastPosition)
        return;
    m_lastAnchor = anchor;
    m_lastPosition = position;
    emit SelChange();
}

// ---- events ----------------------------------------------------------------------------

bool RichTextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Let the window's menu accelerators have the clipboard, undo and select-all keys.
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->matches(QKeySequence::Cut) || ke->matches(QKeySequence::Copy)
            || ke->matches(QKeySequence::Paste) || ke->matches(QKeySequence::Undo)
            || ke->matches(QKeySequence::Redo) || ke->matches(QKeySequence::SelectAll)) {
            e->ignore();
            return false;
        }
    }
    return QTextEdit::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    int keyCode = windowsVirtualKey(e->key(), e->modifiers(), e->nativeScanCode());
    const int shift = windowsShiftBits(e->modifiers());
    if (keyCode != 0) {
        emit KeyDown(&keyCode, shift);
        if (keyCode == 0) {
            e->accept();
            return;
        }
    }
    // Clipboard keys that reach the control go through the program's own commands.
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        cutSelection();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        pasteText();
        return;
    }
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return;
    UserEditScope scope(this);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & Qt::ShiftModifier)) {
        // A soft line break would not be a line of the file: make it a real one.
        QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
        QTextEdit::keyPressEvent(&plain);
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    UserEditScope scope(this);
    QTextEdit::inputMethodEvent(e);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    UserEditScope scope(this); // a middle-button paste edits the text
    QTextEdit::mouseReleaseEvent(e);
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    if (button)
        emit MouseUp(button, windowsShiftBits(e->modifiers()), e->position().toPoint());
}

void RichTextBox::dropEvent(QDropEvent *e)
{
    const QMimeData *data = e->mimeData();
    if (!data || !data->hasText()) {
        e->ignore();
        return;
    }
    const QString text = data->text();
    int dropAt = cursorForPosition(e->position().toPoint()).position();
    const QTextCursor current = textCursor();
    const bool internalMove = e->source() == this && e->proposedAction() == Qt::MoveAction
        && current.hasSelection();
    if (internalMove) {
        if (dropAt >= current.selectionStart() && dropAt <= current.selectionEnd()) {
            e->ignore();
            return;
        }
        const int length = current.selectionEnd() - current.selectionStart();
        replaceDocumentRange(current.selectionStart(), current.selectionEnd(), QString());
        if (dropAt > current.selectionStart())
            dropAt -= length;
    }
    replaceDocumentRange(dropAt, dropAt, text);
    // The moving side must not remove anything itself: we did the whole move here.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void RichTextBox::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    emit GotFocus();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (source && source->hasText())
        setSelText(source->text());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}
