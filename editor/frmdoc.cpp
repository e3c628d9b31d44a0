#include "editor/frmdoc.h"

#include "app/colornumber.h"
#include "app/frmmdi.h"
#include "app/settingskeys.h"
#include "app/statuspanels.h"
#include "editor/documentfiles.h"
#include "editor/documentmenus.h"
#include "editor/documenttexts.h"
#include "editor/keytables.h"
#include "editor/richtextbox.h"
#include "platform/services.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

frmDoc::frmDoc(frmMDI *frame) : QWidget(nullptr), m_frame(frame)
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

    buildMenus();
    connect(m_rtbText, &RichTextBox::Change, this, &frmDoc::onChange);
    connect(m_rtbText, &RichTextBox::SelChange, this, &frmDoc::onSelChange);
    connect(m_rtbText, &RichTextBox::GotFocus, this, &frmDoc::onSelChange);
    connect(m_rtbText, &RichTextBox::KeyDown, this, &frmDoc::onKeyDown);
    connect(m_rtbText, &RichTextBox::MouseUp, this, &frmDoc::onMouseUp);
}

frmDoc::~frmDoc() = default;

void frmDoc::buildMenus()
{
    buildDocumentMenus(*this, m_menus, m_actions);
    for (QMenu *menu : std::as_const(m_menus)) {
        if (menu->objectName() == QLatin1String("mnuEdit"))
            m_editMenu = menu;
    }
}

QAction *frmDoc::action(const QString &objectName) const
{
    return m_actions.value(objectName, nullptr);
}

void frmDoc::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

bool frmDoc::isModified() const
{
    return m_rtbText->Tag() == QLatin1String("*");
}

void frmDoc::setModified(bool modified)
{
    m_rtbText->setTag(modified ? QStringLiteral("*") : QString());
    if (m_frame->ActiveForm() == this || !m_frame->ActiveForm())
        m_frame->statusPanels()->setPanelEnabled(5, modified);
}

void frmDoc::Load()
{
    // Each value that does not convert leaves its designed state.
    bool ok = false;
    const int state = SettingsKeys::read(SettingsKeys::EditorWindowState).trimmed().toInt(&ok);
    if (ok)
        applyWindowState(state);
    const QString fontName = SettingsKeys::read(SettingsKeys::FontName);
    if (!fontName.isEmpty())
        m_rtbText->setFontName(fontName);
    const double fontSize = SettingsKeys::read(SettingsKeys::FontSize).trimmed().toDouble(&ok);
    if (ok)
        m_rtbText->setFontSize(fontSize);
    if (const auto color = ColorNumber::parse(SettingsKeys::read(SettingsKeys::FontColor)))
        m_rtbText->setSelColor(ColorNumber::toColor(*color, palette()));
    if (const auto color = ColorNumber::parse(SettingsKeys::read(SettingsKeys::BGcolor)))
        m_rtbText->setBackColor(ColorNumber::toColor(*color, palette()));

    m_trapUndo = true;
    m_history.start(m_rtbText->SelStart(), m_rtbText->textLength());
    setModified(true);
    EnableUndoRedo();
    onSelChange();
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

void frmDoc::Activate()
{
    static const char *const checks[] = {"mTmain", "mThtml", "mTattribute", "mTweb", "mTstatus"};
    static const frmMDI::Bar bars[] = {frmMDI::Bar::Main, frmMDI::Bar::Html, frmMDI::Bar::Attribute,
                                       frmMDI::Bar::Web, frmMDI::Bar::Status};
    for (int i = 0; i < 5; ++i) {
        const bool visible = m_frame->isBarVisible(bars[i]);
        if (QAction *a = action(QString::fromLatin1(checks[i])))
            a->setChecked(visible);
        m_rememberedBars[i] = visible;
    }
    StatusPanels *sb = m_frame->statusPanels();
    sb->setPanelText(6, DocumentTexts::isNeverSaved(caption()) ? QStringLiteral(" 0 kB")
                                                             : fileSizeTextForPath(caption()));
    m_frame->setDocumentCommandsEnabled(true);
    sb->setPanelEnabled(5, isModified());
    EnableUndoRedo();
}

void frmDoc::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_frame->setDocumentCommandsEnabled(false);
    StatusPanels *sb = m_frame->statusPanels();
    sb->setPanelText(3, QStringLiteral(" Řádek: 0 / Znak: 0 / Výběr: 0 "));
    sb->setPanelText(4, QStringLiteral(" 0 řádků"));
    sb->setPanelText(6, QStringLiteral(" 0 kB"));
    sb->setPanelEnabled(5, false);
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
    if (m_terminated)
        return;
    const bool active = m_frame->ActiveForm() == this;
    StatusPanels *sb = m_frame->statusPanels();
    if (active) {
        sb->setPanelText(3, DocumentTexts::positionPanel(GetCurrentLine(), GetColumnIndex(),
                                                         m_rtbText->SelLength()));
        sb->setPanelText(4, DocumentTexts::linesPanel(GetTotalLines()));
    }
    if (!m_trapUndo)
        return;
    const bool hasSelection = m_rtbText->SelLength() != 0;
    action(QStringLiteral("mEcut"))->setEnabled(hasSelection);
    action(QStringLiteral("mEcopy"))->setEnabled(hasSelection);
    action(QStringLiteral("mEpaste"))->setEnabled(!services().clipboardText().isEmpty());
    action(QStringLiteral("mEpasteSpecial"))->setEnabled(!services().clipboardRtf().isEmpty());
    action(QStringLiteral("mEselectAll"))->setEnabled(m_rtbText->textLength() != 0);
    if (active) {
        m_frame->setToolbarButtonEnabled(QStringLiteral("cut"), action(QStringLiteral("mEcut"))->isEnabled());
        m_frame->setToolbarButtonEnabled(QStringLiteral("copy"), action(QStringLiteral("mEcopy"))->isEnabled());
        m_frame->setToolbarButtonEnabled(QStringLiteral("paste"), action(QStringLiteral("mEpaste"))->isEnabled());
    }
}

void frmDoc::onChange(const TextChange &change)
{
    m_rtbText->setTag(QStringLiteral("*"));
    if (m_frame->ActiveForm() == this)
        m_frame->statusPanels()->setPanelEnabled(5, true);
    if (!m_trapUndo)
        return;
    m_history.record(change);
    EnableUndoRedo();
}

void frmDoc::EnableUndoRedo()
{
    QAction *undo = action(QStringLiteral("mEundo"));
    QAction *redo = action(QStringLiteral("mEredo"));
    undo->setEnabled(m_history.canUndo());
    redo->setEnabled(m_history.canRedo());
    if (m_frame->ActiveForm() == this) {
        m_frame->setToolbarButtonEnabled(QStringLiteral("undo"), undo->isEnabled());
        m_frame->setToolbarButtonEnabled(QStringLiteral("redo"), redo->isEnabled());
    }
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
    const auto runIfEnabled = [this](const char *name) {
        QAction *a = action(QString::fromLatin1(name));
        if (a && a->isEnabled())
            a->trigger();
    };
    switch (binding->action) {
    case KeyAction::SelectAll: runIfEnabled("mEselectAll"); break;
    case KeyAction::Paste: runIfEnabled("mEpaste"); break;
    case KeyAction::Undo: runIfEnabled("mEundo"); break;
    case KeyAction::Redo: runIfEnabled("mEredo"); break;
    case KeyAction::Put:
    case KeyAction::Wrap:
        m_rtbText->setSelText(keyBindingText(*binding, m_rtbText->SelText()));
        break;
    }
}

void frmDoc::onMouseUp(int button, int, const QPoint &position)
{
    if (button == 2 && m_editMenu)
        m_editMenu->popup(m_rtbText->viewport()->mapToGlobal(position));
}

bool frmDoc::QueryUnload()
{
    if (!isModified())
        return true;
    const Services::Answer answer = services().message(DocumentTexts::closeQuestion(caption()),
                                                       Services::Buttons::YesNo,
                                                       Services::Icon::Question);
    if (answer != Services::Answer::Yes)
        return true;
    // Keep the window when its text did not reach a file.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        m_frame->mdiArea()->setActiveSubWindow(sub);
    return m_frame->files().SaveDocument();
}

void frmDoc::Unload()
{
    SettingsKeys::write(SettingsKeys::EditorWindowState, QString::number(windowState()));
}

void frmDoc::closeEvent(QCloseEvent *event)
{
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    Terminate();
    event->accept();
}

bool frmDoc::loadContent(const ReadResult &content)
{
    m_format = content.isRtf ? DocumentFormat{} : content.format;
    return m_rtbText->setDocument(content);
}

WriteResult frmDoc::writeContent(const QString &path)
{
    if (isRtfPath(path))
        return writeDocumentBytes(path, m_rtbText->TextRTF());
    WriteResult result = writeDocumentFile(path, m_rtbText->Text(), m_format);
    if (result.ok)
        m_format = result.written;
    return result;
}
