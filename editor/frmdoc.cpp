#include "editor/frmdoc.h"

#include "editor/documenttexts.h"
#include "editor/keytables.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

frmDoc::frmDoc(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDoc"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tbDoc = new QToolBar(this);
    m_tbDoc->setObjectName(QStringLiteral("tbDoc"));
    m_tbDoc->setIconSize(QSize(16, 16));
    layout->addWidget(m_tbDoc);
    m_rtbText = new RichTextBox(this);
    m_rtbText->setObjectName(QStringLiteral("rtbText"));
    layout->addWidget(m_rtbText, 1);
    // Document windows are told apart by this colour.
    setBackgroundRole(QPalette::Button);

    connect(m_rtbText, &RichTextBox::Change, this, &frmDoc::onChange);
    connect(m_rtbText, &RichTextBox::SelChange, this, &frmDoc::onSelChange);
    connect(m_rtbText, &RichTextBox::EditBlockEnded, this, [this] {
        if (m_trapUndo)
            EnableUndoRedo();
    });
    connect(m_rtbText, &RichTextBox::GotFocus, this, &frmDoc::onSelChange);
    connect(m_rtbText, &RichTextBox::KeyDown, this, &frmDoc::onKeyDown);
    connect(m_rtbText, &RichTextBox::MouseUp, this, &frmDoc::onMouseUp);
}

frmDoc::~frmDoc()
{
    // The control outlives this class's part of the object by a moment; its last signals
    // must not reach the slots here.
    disconnect(m_rtbText, nullptr, this, nullptr);
}

void frmDoc::setCaption(const QString &caption)
{
    setWindowTitle(caption);
    emit captionChanged(caption);
}

bool frmDoc::isModified() const
{
    return m_rtbText->Tag() == QLatin1String("*");
}

void frmDoc::setModified(bool modified)
{
    if (modified)
        m_history.forgetClean();
    else
        m_history.markClean();
    showModified(modified);
}

void frmDoc::showModified(bool modified)
{
    m_rtbText->setTag(modified ? QStringLiteral("*") : QString());
    emit modifiedChanged(modified);
}

void frmDoc::Load(const Look &look)
{
    if (look.windowState)
        applyWindowState(*look.windowState);
    if (!look.fontName.isEmpty())
        m_rtbText->setFontName(look.fontName);
    if (look.fontSize)
        m_rtbText->setFontSize(*look.fontSize);
    if (look.textColor)
        m_rtbText->setSelColor(*look.textColor);
    if (look.backColor)
        m_rtbText->setBackColor(*look.backColor);

    m_trapUndo = true;
    m_history.start(m_rtbText->SelStart(), m_rtbText->textLength());
    setModified(true);
    EnableUndoRedo();
}

void frmDoc::applyWindowState(int state)
{
    m_pendingState = state;
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return;
    if (state == 2)
        sub->showMaximized();
    else if (state == 1)
        sub->showMinimized();
    else
        sub->showNormal();
}

int frmDoc::windowState() const
{
    const QWidget *w = parentWidget() ? parentWidget() : this;
    if (w->isMinimized())
        return 1;
    if (w->isMaximized())
        return 2;
    return 0;
}

int frmDoc::GetCurrentLine() const
{
    return m_rtbText->lineFromChar(-1) + 1;
}

int frmDoc::GetColumnIndex() const
{
    return int(m_rtbText->SelStart() - m_rtbText->lineIndex(GetCurrentLine() - 1) + 1);
}

int frmDoc::GetTotalLines() const
{
    return m_rtbText->lineCount();
}

void frmDoc::onSelChange()
{
    if (m_closed)
        return;
    emit positionChanged();
    if (!m_trapUndo)
        return;
    const EditState before = m_edit;
    m_edit.selection = m_rtbText->SelLength() != 0;
    m_edit.clipboardText = !services().clipboardText().isEmpty();
    m_edit.clipboardRtf = !services().clipboardRtf().isEmpty();
    m_edit.text = m_rtbText->textLength() != 0;
    // Every key moves the caret; the frame's hundreds of commands follow only real changes.
    if (m_edit != before)
        emit editStateChanged();
}

void frmDoc::onChange(const TextChange &change)
{
    LineEnds::Change ends;
    LineEnds &table = m_origin.format.lineEnds;
    // Undo and redo give back the exact forms their step took or made, where the table still
    // holds what the step left (a save in another line-end form changes them all). The text's
    // edit may be narrower than the step's record; the breaks it adds or takes are the same.
    const LineEnds::Change *back = m_undoing ? &m_undoing->ends : nullptr;
    const bool restored = back && back->recorded
                          && LineEnds::countBreaks(change.inserted) - LineEnds::countBreaks(change.removed)
                                 == back->after.size() - back->before.size()
                          && table.undoChange(back->at, back->before, back->after);
    if (!restored && !m_loading && !table.isEmpty()) {
        const qint64 line = m_rtbText->GetLineFromChar(change.position);
        ends = table.edit(line, change.removed, change.inserted, m_newBreak,
                          m_rtbText->isLineEnd(change.position + change.inserted.size()));
    }
    const bool recorded = m_history.undoCount() > 0; // Load() started the history
    if (m_trapUndo) {
        if (change.untracked)
            m_history.start(change.selStart, change.textLength); // what went cannot come back
        else
            m_history.record(change, std::move(ends));
    }
    // Undo and redo have moved through the history before their change arrives here.
    showModified(!recorded || !m_history.isClean());
    if (!m_trapUndo)
        return;
    // Inside an edit block (replace all) the states are refreshed once, when it ends.
    if (!m_rtbText->inEditBlock())
        EnableUndoRedo();
}

void frmDoc::EnableUndoRedo()
{
    const EditState before = m_edit;
    m_edit.undo = m_history.canUndo();
    m_edit.redo = m_history.canRedo();
    if (!m_closed && m_edit != before)
        emit editStateChanged();
    onSelChange();
}

void frmDoc::applyUndoEdit(const UndoEdit &edit)
{
    RichTextBox *box = m_rtbText;
    m_undoing = &edit;
    if (edit.changesText())
        box->replaceRange(edit.position, edit.removeLength, edit.insert);
    m_undoing = nullptr;
    box->setSelStart(edit.selStart);
    if (edit.selLength > 0)
        box->setSelLength(edit.selLength);
}

void frmDoc::Undo()
{
    if (m_trapUndo && m_history.canUndo()) {
        m_trapUndo = false;
        m_rtbText->hideSelection(true);
        do {
            if (const auto edit = m_history.undo())
                applyUndoEdit(*edit);
        } while (m_history.undoContinues());
        showModified(!m_history.isClean()); // also when the step changed no character
        m_rtbText->hideSelection(false);
    }
    EnableUndoRedo();
    m_trapUndo = true;
    m_rtbText->setFocus();
    onSelChange(); // what getting the focus does, also when the text already has it
}

void frmDoc::Redo()
{
    if (m_trapUndo && m_history.canRedo()) {
        m_trapUndo = false;
        std::optional<UndoEdit> first;
        do {
            if (const auto edit = m_history.redo()) {
                applyUndoEdit(*edit);
                if (!first)
                    first = edit;
            }
        } while (m_history.redoContinues());
        // A step made in two places leaves the caret where its first change put it.
        if (first) {
            m_rtbText->setSelStart(first->selStart);
            if (first->selLength > 0)
                m_rtbText->setSelLength(first->selLength);
        }
        showModified(!m_history.isClean()); // also when the step changed no character
    }
    EnableUndoRedo();
    m_trapUndo = true;
    m_rtbText->setFocus();
    onSelChange(); // what getting the focus does, also when the text already has it
}

void frmDoc::onKeyDown(int *keyCode, int shift)
{
    const KeyBinding *binding = findKeyBinding(*keyCode, shift);
    if (!binding)
        return;
    *keyCode = 0; // the control's own handling of these keys never runs
    if (binding->action == KeyAction::Command)
        emit commandKey(QString::fromLatin1(binding->a));
    else
        m_rtbText->setSelText(keyBindingText(*binding, m_rtbText->SelText()));
}

void frmDoc::onMouseUp(int button, int, const QPoint &position)
{
    if (button == 2)
        emit contextMenuRequested(m_rtbText->viewport()->mapToGlobal(position));
}

bool frmDoc::QueryUnload()
{
    if (!isModified())
        return true;
    const Services::Answer answer = services().message(DocumentTexts::closeQuestion(caption()),
                                                       Services::Buttons::YesNoCancel,
                                                       Services::Icon::Question);
    if (answer == Services::Answer::Cancel)
        return false;
    if (answer != Services::Answer::Yes)
        return true;
    // Keep the window when its text did not reach a file.
    return m_save ? m_save(*this) : false;
}

void frmDoc::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    emit closed();
    m_closed = true;
    event->accept();
}

bool frmDoc::loadContent(const ReadResult &content, const FileProgress &progress)
{
    m_loading = true;
    const bool taken = m_rtbText->setDocument(content, progress);
    m_loading = false;
    if (!taken)
        return false;
    setOrigin(DocumentOrigin::ofRead(content));
    return true;
}

void frmDoc::setFormat(const DocumentFormat &format)
{
    DocumentOrigin origin = m_origin;
    origin.format = format;
    setOrigin(origin);
}

void frmDoc::setOrigin(const DocumentOrigin &origin)
{
    m_origin = origin;
    m_newBreak = m_origin.format.newBreakForm();
    emit formatChanged();
    emit originChanged();
}

WriteResult frmDoc::writeContent(const QString &path, const FileProgress &progress)
{
    const bool rtf = savesAsRtf(path);
    WriteResult result;
    if (rtf) {
        result = writeDocumentBytes(path, m_rtbText->TextRTF(), progress);
    } else {
        // Taking the text out of the control is about a fifth of the work.
        const std::optional<QString> text = m_rtbText->Text(progressPart(progress, 0, 0.2));
        if (!text)
            return WriteResult::cancelled();
        result = writeDocumentFile(path, *text, m_origin.format, progressPart(progress, 0.2, 1));
    }
    if (!result.ok)
        return result;
    DocumentOrigin written;
    written.format = rtf ? DocumentFormat{} : result.written;
    written.rtf = rtf;
    written.binary = m_origin.binary; // the same bytes as before: still worth a question
    written.stamp = result.stamp;
    setOrigin(written);
    return result;
}
