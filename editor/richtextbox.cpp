/*
 * Wraps a swappable plain or rich Qt text view behind a text control whose positions count each
 * line break as CR LF, while the underlying document counts a break as one character. Each edit
 * made through the control first reports any pending typed change, raises m_programmatic so the
 * document's contentsChange signal is skipped, edits, then raises one Change built from text read
 * before and after. Typing between beginUserEdit and endUserEdit only marks the control dirty and
 * is reported by diffing a snapshot; changes from neither path are rebuilt from contentsChange.
 * EditBlocks hold the caret aside and defer layout, caret placement and SelChange until the
 * outermost one ends.
 */
#include "editor/richtextbox.h"

#include "editor/crlfpositions.h"
#include "editor/documentlines.h"
#include "editor/documentfile.h"
#include "editor/formatonlychange.h"
#include "editor/linebreaks.h"
#include "editor/textview.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Long texts are read from and put into the document in slices of this many characters,
// with progress between them.
constexpr qsizetype kSlice = qsizetype(1) << 20;

// One pass: QString::replace moves the rest of the text for every run of replacements.
QString rawToModel(const QString &raw)
{
    // Turns the U+2029 paragraph separators that QTextDocument puts at block breaks in raw and
    // selected text into CR LF, so "a", U+2029, "b" becomes "a\r\nb".
    const QChar *p = raw.constData();
    const qsizetype n = raw.size();
    // Text without any break is returned as it is, with no new string built.
    const qsizetype first = raw.indexOf(QChar(QChar::ParagraphSeparator));
    if (first < 0)
        return raw;
    QString text;
    // The extra sixteenth is room for the second character each break gains; a longer result just
    // grows the string.
    text.reserve(n + n / 16);
    qsizetype copied = 0;
    // The scan starts at the first break, found above; each break appends the run before it and
    // then CR LF.
    for (qsizetype i = first; i < n; ++i) {
        if (p[i] != QChar::ParagraphSeparator)
            continue;
        text.append(p + copied, i - copied);
        text.append(u"\r\n");
        copied = i + 1;
    }
    // The run after the last break, which may be empty.
    text.append(p + copied, n - copied);
    return text;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent)
    : QWidget(parent), m_hooks(new TextViewHooks(this)), m_views(new TextViewPair(this, m_hooks))
{
    // The column is filled by the callback below, which appends each view handed to it.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Wires each view it is given: placed in the column, given focus through this control, and
    // hooked to its document's change signal and its own cursor and selection signals.
    // m_knownBlocks restarts from the new document's block count, since reportOutsideChange
    // compares against it.
    m_views->onViewChanged = [this](QAbstractScrollArea *view, QTextDocument *document) {
        this->layout()->addWidget(view);
        setFocusProxy(view);
        connect(document, &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
        m_knownBlocks = document->blockCount();
        // The two view kinds declare their own cursor and selection signals, so each is connected
        // through its concrete type.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(view)) {
            connect(plain, &QPlainTextEdit::cursorPositionChanged, this, &RichTextBox::onSelectionMaybeChanged);
            connect(plain, &QPlainTextEdit::selectionChanged, this, &RichTextBox::onSelectionMaybeChanged);
        } else if (auto *rich = qobject_cast<QTextEdit *>(view)) {
            connect(rich, &QTextEdit::cursorPositionChanged, this, &RichTextBox::onSelectionMaybeChanged);
            connect(rich, &QTextEdit::selectionChanged, this, &RichTextBox::onSelectionMaybeChanged);
        }
        emit ViewChanged();
    };
    m_views->usePlain();
}

RichTextBox::~RichTextBox()
{
    // The views go first, while their hooks and this control's slots are still whole.
    delete m_views;
    delete m_hooks;
}

bool RichTextBox::isRich() const
{
    return m_views->isRich();
}

QTextDocument *RichTextBox::document() const
{
    return m_views->document();
}

QAbstractScrollArea *RichTextBox::view() const
{
    return m_views->view();
}

QWidget *RichTextBox::viewport() const
{
    return m_views->view()->viewport();
}

QTextCursor RichTextBox::textCursor() const
{
    // Inside an EditBlock the caret is the held copy, so each edit in the block starts where the
    // previous one left it, while the view's cursor is not moved until the block ends.
    return m_batchDepth > 0 ? m_batchCursor : m_views->textCursor();
}

void RichTextBox::setTextCursor(const QTextCursor &cursor)
{
    if (m_batchDepth > 0)
        m_batchCursor = cursor;
    else
        m_views->setTextCursor(cursor);
}

QRect RichTextBox::cursorRect() const
{
    return m_views->cursorRect();
}

bool RichTextBox::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        // A key or input-method event the hooks take for an echo is refused rather than delivered
        // to the view again; every other event of these four kinds goes to the view.
        if (m_hooks->isEcho(e)) {
            e->ignore();
            return false;
        }
        return m_views->deliver(e);
    default:
        return QWidget::event(e);
    }
}

// ---- edit blocks -----------------------------------------------------------------------

RichTextBox::EditBlock::EditBlock(RichTextBox &box) : m_box(box)
{
    // Pairs beginBatch with endBatch by scope, so a block ends even when the code inside leaves
    // early.
    m_box.beginBatch();
}

RichTextBox::EditBlock::~EditBlock()
{
    m_box.endBatch();
}

void RichTextBox::beginBatch()
{
    // Only the outermost block does the setup: a pending typed change is reported first, so it is
    // not mixed into the batch, and the caret is copied while the depth is still zero, when
    // textCursor still reads the view.
    if (m_batchDepth == 0) {
        emitPendingUserChange();
        m_batchCursor = textCursor();
        // Layout follows the document's edit blocks: it runs once, when this one closes.
        QTextCursor(document()).beginEditBlock();
    }
    ++m_batchDepth;
}

void RichTextBox::endBatch()
{
    // An end without a matching begin is ignored.
    if (m_batchDepth == 0)
        return;
    if (m_batchDepth > 1) {
        --m_batchDepth;
        return;
    }
    // The one relayout; still counted as inside the block. The document reports the block's
    // changes only now, all of them already raised one by one.
    ++m_programmatic;
    QTextCursor(document()).endEditBlock();
    // The held caret is taken and cleared, and the depth set to zero before it is handed on, so
    // setTextCursor gives it to the view instead of storing it back in m_batchCursor.
    const QTextCursor caret = std::exchange(m_batchCursor, QTextCursor());
    m_batchDepth = 0;
    setTextCursor(caret);
    --m_programmatic;
    // The selection check runs last because it stays silent while any block, user edit or
    // assignment is open.
    emit EditBlockEnded();
    onSelectionMaybeChanged();
}

// ---- position model ------------------------------------------------------------------

qint64 RichTextBox::toModel(int documentPosition) const
{
    return modelPosition(*document(), documentPosition);
}

int RichTextBox::toDocument(qint64 modelPosition, bool roundUp) const
{
    return int(CrLfPositions::toDocument(DocumentLines{document()}, modelPosition, roundUp));
}

qint64 RichTextBox::textLength() const
{
    // characterCount includes the document's closing separator, hence the minus one, and each of
    // the blockCount - 1 breaks is one document character but two in the model. For "ab", break,
    // "cd": 6 - 1 + 1 = 6, the length of "ab\r\ncd".
    const QTextDocument *doc = document();
    return qint64(doc->characterCount() - 1) + (doc->blockCount() - 1);
}

// ---- text and selection ----------------------------------------------------------------

QString RichTextBox::Text() const
{
    return rawToModel(document()->toRawText());
}

std::optional<QString> RichTextBox::Text(const FileProgress &progress) const
{
    // Without a progress callback the whole text is built at once.
    if (!progress)
        return Text();
    const QTextDocument *doc = document();
    const int end = doc->characterCount() - 1;
    QString text;
    // Room for each document character plus the second character of each break.
    text.reserve(qsizetype(end) + doc->blockCount());
    QTextCursor slice(const_cast<QTextDocument *>(doc));
    // Slices are cut by document position, where a break is a single character, so no slice splits
    // a CR LF. Progress is reported in document characters, and a false from it returns nothing
    // instead of the partial text.
    for (int from = 0; from < end;) {
        const int to = int(std::min<qsizetype>(end, from + kSlice));
        slice.setPosition(from);
        slice.setPosition(to, QTextCursor::KeepAnchor);
        text += rawToModel(slice.selectedText());
        from = to;
        if (!progress(from, end))
            return std::nullopt;
    }
    return text;
}

void RichTextBox::setText(const QString &text)
{
    // A pending typed change is reported before the assignment, and the old text is read while it
    // is still there, in model form.
    emitPendingUserChange();
    const QString removed = Text();
    const QString inserted = LineBreaks::toCrLf(text);
    // Stays raised until endWholeTextChange lowers it, so the document's own change signals for
    // this assignment are neither taken as typing nor reported as an outside change.
    ++m_programmatic;
    if (isRich())
        m_views->usePlain(); // plain text assigned: nothing rich is left
    // The document gets LF breaks, which become its blocks; the text kept for the Change has CR
    // LF.
    m_views->setPlainText(LineBreaks::crLfToLf(inserted));
    endWholeTextChange(removed, inserted);
}

void RichTextBox::endWholeTextChange(const QString &removed, const QString &inserted)
{
    // The caret moves to the start while the counter is still raised, so its cursor signals are
    // skipped and the selection is announced once, at the end.
    setTextCursor(QTextCursor(document()));
    --m_programmatic;
    // One Change for the whole text: at position 0, with the caret at 0 and the new model length.
    raiseChange(TextChange{0, removed, inserted, 0, textLength()});
    // During a user edit the snapshot is retaken, so the next diff starts from the assigned text
    // and does not report it again as typing.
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
    // Both ends are mapped into the model, so a selected break counts as two characters.
    return toModel(c.selectionEnd()) - toModel(c.selectionStart());
}

QString RichTextBox::SelText() const
{
    return rawToModel(textCursor().selectedText());
}

bool RichTextBox::setSelStart(qint64 position)
{
    // A negative position is refused and leaves the selection as it was; otherwise setting the
    // position alone collapses any selection.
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
    // The end is capped at the text's length, and the anchor is put at the selection's start, so a
    // selection made backwards becomes a forward one. In a text of 10, start 8 and length 5 select
    // 8 to 10; the end, unlike the start, is mapped with roundUp set.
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
    // Both ends are clamped into the text and a negative length counts as zero: in a text of 10,
    // position 8 and length 5 give 8 to 10, and position -3 with length 0 inserts at 0.
    const qint64 from = std::clamp<qint64>(position, 0, textLength());
    const qint64 to = std::clamp<qint64>(position + std::max<qint64>(length, 0), from, textLength());
    replaceDocumentRange(toDocument(from), toDocument(to, true), text);
}

void RichTextBox::replaceDocumentRange(int from, int to, const QString &text)
{
    // The user's pending typing is reported first, as its own Change, and the removed text is read
    // before the edit, in model form.
    emitPendingUserChange();
    const qint64 modelFrom = toModel(from);
    const QString removed = modelTextOf(*document(), from, to);
    const QString inserted = LineBreaks::toCrLf(text);
    ++m_programmatic;
    QTextCursor c = textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    // One edit block: the removal and the insertion are laid out once, not twice.
    c.beginEditBlock();
    // insertText replaces the selected range and leaves the cursor after the new text, which is
    // where the caret is put.
    c.insertText(LineBreaks::crLfToLf(inserted));
    c.endEditBlock();
    setTextCursor(c); // inside an edit block: placed and shown once, when it ends
    --m_programmatic;
    // The counter is lowered only after the caret is placed, so the signals of both steps are
    // skipped; the Change carries the caret's model position after the edit.
    raiseChange(TextChange{modelFrom, removed, inserted, SelStart(), textLength()});
    if (m_userEditDepth > 0)
        takeUserSnapshot();
    onSelectionMaybeChanged();
}

QByteArray RichTextBox::TextRTF() const
{
    // The writer is given the twips per pixel of the control's logical horizontal DPI.
    return RtfDocumentWriter::write(*document(), Twips::perPixel(logicalDpiX()));
}

bool RichTextBox::setSelRTF(const QByteArray &rtf)
{
    // Bytes the check refuses change nothing and raise no Change.
    if (!looksLikeRtf(rtf))
        return false;
    emitPendingUserChange();
    // The document moves to the rich layout before any cursor or position is taken, since
    // document() and the cursor change with the layout.
    m_views->useRich();
    const QTextCursor current = textCursor();
    const int from = current.selectionStart();
    const qint64 modelFrom = toModel(from);
    const QString removed = modelTextOf(*document(), from, current.selectionEnd());
    ++m_programmatic;
    QTextCursor c = current;
    c.removeSelectedText();
    // The inserted length is measured as the growth of the document's character count; the caret
    // then goes after it. Inserting 12 characters at 4 gives to = 16.
    const int before = document()->characterCount();
    const bool ok = RtfDocumentReader::insert(c, rtf, nullptr, Twips::perPixel(logicalDpiX()));
    const int to = from + (document()->characterCount() - before);
    c.setPosition(to);
    setTextCursor(c);
    --m_programmatic;
    // The Change is raised whatever the reader returned, with the inserted text read back from the
    // document in model form.
    raiseChange(TextChange{modelFrom, removed, modelTextOf(*document(), from, to), SelStart(), textLength()});
    if (m_userEditDepth > 0)
        takeUserSnapshot();
    onSelectionMaybeChanged();
    return ok;
}

bool RichTextBox::insertDocument(const ReadResult &content)
{
    // RTF takes the rich path and returns the reader's result; plain text always gives true.
    if (content.isRtf)
        return setSelRTF(content.rtf);
    setSelText(content.text);
    return true;
}

bool RichTextBox::setDocument(const ReadResult &content, const FileProgress &progress)
{
    // RTF always replaces through setTextRTF; plain text is sliced only with a progress callback
    // on the plain layout, otherwise setText assigns it and moves a rich document back to plain.
    if (content.isRtf)
        return setTextRTF(content.rtf);
    if (progress && !isRich())
        return setTextInSlices(content.text, progress);
    setText(content.text);
    return true;
}

bool RichTextBox::setTextInSlices(const QString &text, const FileProgress &progress)
{
    emitPendingUserChange();
    // A reloaded file: the old text is taken out first, for the change it makes.
    const std::optional<QString> removed = Text(progressPart(progress, 0, 0.1));
    if (!removed)
        return false;
    const FileProgress inserting = progressPart(progress, 0.1, 1);
    const QString inserted = LineBreaks::toCrLf(text);
    const QTextCursor caret = textCursor(); // follows the edits below back to its place
    ++m_programmatic;
    // The new text goes in ahead of the old, so that a cancel only has to take it out again.
    // A slice ends after a line break: the view lays a line out again each time a slice
    // adds to it, which for a minified page of megabytes on one line is seconds a slice. (A
    // document takes a CR LF as one break, so this also keeps the two together.)
    QTextCursor at(document());
    for (qsizetype from = 0; from < inserted.size();) {
        qsizetype to = std::min(inserted.size(), from + kSlice);
        // Every slice but the last is stretched to end just after the first LF at or beyond its
        // nominal end, or takes the rest of the text when no LF is left. When the character just
        // before the nominal end is an LF, the slice keeps its size.
        if (to < inserted.size()) {
            const qsizetype lineEnd = inserted.indexOf(u'\n', to - 1);
            to = lineEnd < 0 ? inserted.size() : lineEnd + 1;
        }
        at.insertText(inserted.sliced(from, to - from));
        from = to;
        // Progress counts model characters of the new text. On a cancel everything inserted so
        // far, from 0 to the insertion cursor, is removed, the saved caret restored and the
        // counter lowered with no Change raised, so the old text stands as before.
        if (!inserting(from, inserted.size())) {
            QTextCursor added(document());
            added.setPosition(at.position(), QTextCursor::KeepAnchor);
            added.removeSelectedText();
            setTextCursor(caret);
            --m_programmatic;
            return false;
        }
    }
    // The insertion cursor sits after the new text, so everything from it to the end is the old
    // text, removed in one step.
    at.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    at.removeSelectedText();
    // Lowers the counter raised above and raises the one Change.
    endWholeTextChange(*removed, inserted);
    return true;
}

bool RichTextBox::setTextRTF(const QByteArray &rtf)
{
    // Everything is selected and replaced as a selection, then the caret is collapsed to the
    // start.
    QTextCursor all = textCursor();
    all.select(QTextCursor::Document);
    setTextCursor(all);
    const bool ok = setSelRTF(rtf);
    setSelStart(0);
    return ok;
}

qint64 RichTextBox::Find(const QString &text, qint64 start, qint64 end, int options)
{
    // An empty needle finds nothing.
    if (text.isEmpty())
        return -1;
    qint64 from = start;
    qint64 to = end;
    // Only when both bounds are negative is the range taken from the selection, or from the whole
    // text when nothing is selected; a single negative bound stands for the start or the end of
    // the text. With start 5 and end -1 the search runs from 5 to the end.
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

    // The needle is put in model form, so a line break in it matches a break in the text and the
    // selection length counts it as two.
    const QString needle = LineBreaks::toCrLf(text);
    const qint64 found = findInDocument(*document(), needle, from, to,
                                        (options & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive,
                                        options & WholeWord);
    // A match is selected; when nothing is found the selection is left as it was.
    if (found >= 0) {
        setSelStart(found);
        setSelLength(needle.size());
    }
    return found;
}

// ---- lines -----------------------------------------------------------------------------

qint64 RichTextBox::GetLineFromChar(qint64 position) const
{
    // The line is the number of the document block holding the mapped position.
    return document()->findBlock(toDocument(position)).blockNumber();
}

bool RichTextBox::isLineEnd(qint64 position) const
{
    const int at = toDocument(position);
    const QTextBlock block = document()->findBlock(at);
    // A block's length includes its break character, so position + length - 1 is the break itself;
    // a position there, or past the end of the text, counts as a line end.
    return !block.isValid() || at >= block.position() + block.length() - 1;
}

int RichTextBox::lineCount() const
{
    return document()->blockCount();
}

int RichTextBox::lineFromChar(qint64 position) const
{
    // Any negative position takes the line of the selection's start.
    if (position < 0)
        return document()->findBlock(textCursor().selectionStart()).blockNumber();
    return int(GetLineFromChar(position));
}

qint64 RichTextBox::lineIndex(int line) const
{
    // A negative line is replaced by the caret's; a line past the last gives -1.
    if (line < 0)
        line = lineFromChar(-1);
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return -1;
    return CrLfPositions::toModel(block.position(), block.blockNumber());
}

void RichTextBox::hideSelection(bool hide)
{
    // Callers hide the selection around a few assignments without returning to the event
    // loop; repainting the palette each time would lay out the whole document twice.
    m_selectionHidden = hide;
    // The timer reads m_selectionHidden when it fires, so several calls before the event loop runs
    // end on the last value.
    QTimer::singleShot(0, this, [this] { applySelectionVisibility(); });
}

void RichTextBox::applySelectionVisibility()
{
    QPalette p = palette();
    const QPalette defaults;
    // Hidden, the selection is painted in the base and text colours, so it looks like unselected
    // text; shown, it takes the highlight colours of a default palette, not any earlier custom
    // ones.
    const QColor highlight = m_selectionHidden ? p.color(QPalette::Base) : defaults.color(QPalette::Highlight);
    const QColor highlighted = m_selectionHidden ? p.color(QPalette::Text)
                                                 : defaults.color(QPalette::HighlightedText);
    // Nothing is set when the palette already has these colours, so later queued calls do no work.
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
    // Zero or negative sizes are ignored.
    if (points <= 0)
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void RichTextBox::setSelColor(const QColor &color)
{
    setPaletteColor(QPalette::Text, color);
}

QColor RichTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor &color)
{
    setPaletteColor(QPalette::Base, color);
}

void RichTextBox::setPaletteColor(QPalette::ColorRole role, const QColor &color)
{
    // An invalid colour leaves the palette as it is.
    if (!color.isValid())
        return;
    QPalette p = palette();
    p.setColor(role, color);
    setPalette(p); // the views take it from here
}

// ---- clipboard -------------------------------------------------------------------------

void RichTextBox::copySelection()
{
    services().setClipboardText(SelText());
}

void RichTextBox::cutSelection()
{
    // Removing the selection through setSelText raises one Change.
    services().setClipboardText(SelText());
    setSelText(QString());
}

void RichTextBox::pasteText()
{
    // The flag makes raiseChange mark the paste's Change as typed, for the length of the
    // setSelText call only.
    m_pasting = true;
    setSelText(services().clipboardText());
    m_pasting = false;
}

void RichTextBox::raiseChange(TextChange change)
{
    // A change already marked typed stays so; continuesStep is set while any SameStep is open.
    change.typed = change.typed || m_pasting;
    change.continuesStep = m_sameStep > 0;
    emit Change(change);
}

// ---- user edits ------------------------------------------------------------------------

void RichTextBox::beginUserEdit()
{
    // Nested calls only count; the snapshot is taken when the outermost edit begins.
    if (m_userEditDepth++ == 0)
        takeUserSnapshot();
}

void RichTextBox::endUserEdit()
{
    // The pending change is reported while the depth is still one, since emitPendingUserChange
    // does nothing at depth zero; the selection is announced after the outermost end.
    if (m_userEditDepth == 1)
        emitPendingUserChange();
    --m_userEditDepth;
    if (m_userEditDepth == 0)
        onSelectionMaybeChanged();
}

void RichTextBox::takeUserSnapshot()
{
    const QTextCursor c = textCursor();
    // The snapshot is taken around the current selection and clears the dirty flag, so later
    // typing is measured from here.
    m_snapshot.take(*document(), c.selectionStart(), c.selectionEnd());
    m_userDirty = false;
}

void RichTextBox::emitPendingUserChange()
{
    // Nothing to report outside a user edit, or when no document change has come since the last
    // snapshot.
    if (m_userEditDepth == 0 || !m_userDirty)
        return;
    std::optional<TextChange> change = m_snapshot.changeSince(*document());
    // The snapshot is retaken before the null check, so even an edit that yields no change resets
    // the base for the next diff.
    takeUserSnapshot();
    if (!change)
        return;
    // The diff gives only what changed; the caret, the length and the typed mark are added here.
    change->selStart = SelStart();
    change->textLength = textLength();
    change->typed = true;
    raiseChange(*change);
}

void RichTextBox::onContentsChange(int position, int removed, int added)
{
    // Changes made while m_programmatic is raised are reported by their callers and skipped here.
    // Inside a user edit a change only marks the state dirty; outside one, anything but a
    // format-only change is rebuilt as an outside change.
    if (m_programmatic == 0 && m_userEditDepth > 0)
        m_userDirty = true;
    else if (m_programmatic == 0 && !FormatOnlyChange::active(document()))
        reportOutsideChange(position, removed, added);
    // The block count is refreshed after every change, skipped ones included, so the next outside
    // change compares with the true previous count.
    m_knownBlocks = document()->blockCount();
}

void RichTextBox::reportOutsideChange(int position, int removed, int added)
{
    // The inserted text is read back from the document over a range clamped to its text.
    const int end = document()->characterCount() - 1;
    const int from = std::clamp(position, 0, end);
    const int to = std::clamp(position + added, from, end);
    TextChange change;
    change.position = toModel(from);
    change.inserted = modelTextOf(*document(), from, to);
    if (removed > 0) {
        // The text that went is gone from the document; its size and its breaks are known.
        const int insertedBreaks = document()->findBlock(to).blockNumber()
                                   - document()->findBlock(from).blockNumber();
        // Old blocks minus new ones gives the breaks lost overall; adding the breaks inserted
        // gives those removed. With 5 blocks before, 4 now and one inserted, 2 breaks went. The
        // result is kept between 0 and the removed count.
        const int removedBreaks = std::clamp(m_knownBlocks - document()->blockCount() + insertedBreaks,
                                             0, removed);
        // The removed text gets its model length: a CR LF for each removed break, first, then one
        // U+FFFD for each other removed character. Removing 3 characters with one break gives CR
        // LF and two U+FFFD, and the change is marked untracked.
        change.removed = QString(removedBreaks * 2, QChar());
        for (int i = 0; i < removedBreaks; ++i) {
            change.removed[2 * i] = u'\r';
            change.removed[2 * i + 1] = u'\n';
        }
        change.removed += QString(removed - removedBreaks, QChar(QChar::ReplacementCharacter));
        change.untracked = true;
    }
    change.selStart = SelStart();
    change.textLength = textLength();
    raiseChange(change);
}

void RichTextBox::onSelectionMaybeChanged()
{
    // No selection event while an assignment, user edit or EditBlock is open; the code that ends
    // each of them calls this check again.
    if (m_programmatic > 0 || m_userEditDepth > 0 || m_batchDepth > 0)
        return;
    const QTextCursor c = textCursor();
    const qint64 anchor = c.anchor();
    const qint64 position = c.position();
    // Anchor and position are document positions; SelChange goes out only when either differs from
    // the last one announced, so repeated cursor signals for one move raise it once.
    if (anchor == m_lastAnchor && position == m_lastPosition)
        return;
    m_lastAnchor = anchor;
    m_lastPosition = position;
    emit SelChange();
}
