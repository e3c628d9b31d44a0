/*
 * Gives one document window its HTML typing aids by filtering key presses on the text view and
 * following the box's Change signal. A key press goes first to the completion list; then
 * Ctrl+Space opens the list, '>' may close a start tag and '/' after '<' may write the end tag,
 * and any key not taken goes on to the view. Each typed change refreshes the list and is fed to a
 * RenameTracker. The partner-tag edit it proposes is applied with m_applying set, so the Change
 * that edit raises is ignored. watchView must run again whenever the box's view is replaced, which
 * the ViewChanged connection does.
 */
#include "htmlassist/documentassist.h"

#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "htmlassist/assistcommands.h"
#include "htmlassist/completionpopup.h"
#include "settings/settingskeys.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPointer>
#include <QTextCursor>

namespace {

// How far back the start tag being closed is looked for.
constexpr int kTagReach = 16384;
// How far back the elements still open are looked for.
constexpr int kOpenReach = 65536;

} // namespace

// True when the partner already carries the new name, checked by reading the text the edit would
// replace; a length unequal to the name's cannot match, so no text is read.
bool DocumentAssist::partnerNamed(const TagEditing::NameEdit &edit) const
{
    if (edit.length != edit.name.size())
        return false;
    QTextCursor c(m_box->document());
    c.setPosition(edit.position);
    c.setPosition(edit.position + edit.length, QTextCursor::KeepAnchor);
    return c.selectedText() == edit.name;
}

DocumentAssist::DocumentAssist(frmDoc *doc) : QObject(doc), m_box(doc->rtbText())
{
    const QPointer<frmDoc> window(doc);
    // The callback holds only a QPointer, so it gives an empty path once the window is gone;
    // otherwise the caption is passed as the document's path.
    m_completion = new CompletionPopup(m_box, [window] {
        // A never-saved document has no folder.
        return window && !window->caption().startsWith(QLatin1String("Dokument")) ? window->caption() : QString();
    });
    // of() finds the assist among the window's direct children by type.
    setObjectName(QStringLiteral("documentAssist"));
    connect(m_box, &RichTextBox::ViewChanged, this, &DocumentAssist::watchView);
    connect(m_box, &RichTextBox::Change, this, &DocumentAssist::onChange);
    watchView();
}

DocumentAssist *DocumentAssist::of(frmDoc *doc)
{
    return doc ? doc->findChild<DocumentAssist *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CompletionPopup *DocumentAssist::completion() const
{
    return m_completion.data();
}

void DocumentAssist::watchView()
{
    // A tag rename being followed is dropped along with the old view.
    m_rename.reset();
    m_box->view()->installEventFilter(this);
}

bool DocumentAssist::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_box->view()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!m_completion)
            return QObject::eventFilter(watched, event);
        if (m_completion->handleKey(key))
            return true;
        // Only Ctrl alone counts, so Ctrl+Shift+Space goes on to the view.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            m_completion->update(true);
            return true;
        }
        const bool plainKey = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // When no start tag is to be closed, '>' goes on to be typed as usual.
        if (plainKey && key->text() == QLatin1String(">") && closeStartTag())
            return true;
        if (plainKey && key->text() == QLatin1String("/") && writeEndTag())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DocumentAssist::closeStartTag()
{
    if (m_box->isRich() || !SettingsKeys::readBool(SettingsKeys::AutoCloseTags))
        return false;
    const int caret = m_box->textCursor().selectionStart();
    const QString name = TagEditing::closingTagFor(AssistCommands::textBefore(m_box->document(), caret, kTagReach));
    if (name.isEmpty())
        return false;
    const QString end = QLatin1String("</") + name + u'>';
    // One assignment: the '>' and the end tag are one undo step.
    m_box->setSelText(u'>' + end);
    // Example: for "div" seven characters are written, ">" and "</div>"; moving back six leaves
    // the caret right after '>'.
    m_box->setSelStart(m_box->SelStart() - end.size());
    return true;
}

bool DocumentAssist::writeEndTag()
{
    if (m_box->isRich() || !SettingsKeys::readBool(SettingsKeys::WriteEndTags))
        return false;
    const QTextCursor cursor = m_box->textCursor();
    const int caret = cursor.selectionStart();
    const QString before = AssistCommands::textBefore(m_box->document(), caret, kOpenReach);
    // Only a '/' typed straight after '<', with nothing selected, writes the end tag.
    if (!before.endsWith(u'<') || cursor.hasSelection())
        return false;
    // The '<' is cut off, so the search sees only the text before the new tag.
    const QString name = TagEditing::innermostOpen(QStringView(before).chopped(1));
    if (name.isEmpty())
        return false;
    m_box->setSelText(QLatin1Char('/') + name + u'>');
    return true;
}

void DocumentAssist::onChange(const TextChange &change)
{
    if (m_applying || !m_completion)
        return;
    // A change not marked typed, an untracked one, or any change in a rich box ends the rename
    // being followed and closes the list.
    if (!change.typed || change.untracked || m_box->isRich()) {
        m_rename.reset();
        m_completion->hide();
        return;
    }
    // A typed character opens the list where something fits; any typing refreshes it.
    if (m_completion->isVisible() || (change.inserted.size() == 1 && change.removed.isEmpty()))
        m_completion->update(false);
    // Change positions are turned into document positions for the tracker; replaceRange below
    // takes the model position again.
    const int position = m_box->toDocument(change.position);
    const std::optional<TagEditing::NameEdit> edit = m_rename.follow(m_box->document(), position, change.removed,
                                                                     change.inserted);
    if (!edit || partnerNamed(*edit))
        return;
    m_applying = true;
    const QTextCursor before = m_box->textCursor();
    // Example: a partner before the caret renamed from "div" (3) to "span" (4) gives delta 1, so
    // anchor and caret move one right and stay beside the same characters.
    const int delta = int(edit->name.size()) - edit->length;
    int anchor = before.anchor();
    int caret = before.position();
    if (edit->position < caret) {
        anchor += delta;
        caret += delta;
    }
    {
        const RichTextBox::SameStep step(*m_box);
        m_box->replaceRange(m_box->toModel(edit->position), edit->length, edit->name);
    }
    m_rename.applied(*edit);
    QTextCursor after(m_box->document());
    after.setPosition(anchor);
    after.setPosition(caret, QTextCursor::KeepAnchor);
    // The selection saved before the replacement, shifted by delta where needed, is set back.
    m_box->setTextCursor(after);
    m_applying = false;
}
