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
    m_edit.selection = m_rtbText->SelLength() != 0;
    m_edit.clipboardText = !services().clipboardText().isEmpty();
    m_edit.clipboardRtf = !services().clipboardRtf().isEmpty();
    m_edit.text = m_rtbText->textLength() != 0;
    emit editStateChanged();
}

void frmDoc::onChange(const TextChange &change)
{
    m_rtbText->setTag(QStringLiteral("*"));
    emit modifiedChanged(true);
    if (!m_trapUndo)
        return;
    m_history.record(change);
    // Inside an edit block (replace all) the states are refreshed once, when it ends.
    if (!m_rtbText->inEditBlock())
        EnableUndoRedo();
}

void frmDoc::EnableUndoRedo()
{
    m_edit.undo = m_history.canUndo();
    m_edit.redo = m_history.canRedo();
    if (!m_closed)
        emit editStateChanged();
    onSelChange();
}

void frmDoc::applyUndoEdit(const UndoEdit &edit)
{
    RichTextBox *box = m_rtbText;
    if (edit.changesText())
        box->replaceRange(edit.position, edit.removeLength, edit.insert);
    box->setSelStart(edit.selStart);
    if (edit.selLength > 0)
        box->setSelLength(edit.selLength);
}

void frmDoc::Undo()
{
    if (m_trapUndo && m_history.canUndo()) {
        m_trapUndo = false;
        m_rtbText->hideSelection(true);
        if (const auto edit = m_history.undo())
            applyUndoEdit(*edit);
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
        if (const auto edit = m_history.redo())
            applyUndoEdit(*edit);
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
    if (!m_rtbText->setDocument(content, progress))
        return false;
    setFormat(content.isRtf ? DocumentFormat{} : content.format);
    return true;
}

void frmDoc::setFormat(const DocumentFormat &format)
{
    m_format = format;
    emit formatChanged();
}

WriteResult frmDoc::writeContent(const QString &path, const FileProgress &progress)
{
    if (isRtfPath(path))
        return writeDocumentBytes(path, m_rtbText->TextRTF(), progress);
    // Taking the text out of the control is about a fifth of the work.
    const std::optional<QString> text = m_rtbText->Text(progressPart(progress, 0, 0.2));
    if (!text)
        return WriteResult::cancelled();
    WriteResult result = writeDocumentFile(path, *text, m_format, progressPart(progress, 0.2, 1));
    if (result.ok)
        setFormat(result.written);
    return result;
}
