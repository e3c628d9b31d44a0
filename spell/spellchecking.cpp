/*
 * Connects a SpellChecker to the document windows. m_switch holds the on/off setting and is given
 * apply as its callback for a window. apply attaches a SpellingOverlay to the window's view or
 * removes it. contextMenu asks that overlay for the misspelt word under the mouse and builds a
 * menu whose actions either call back into the checker or replace text in the window. Problems the
 * checker tells are passed on as message.
 */
#include "spell/spellchecking.h"

#include "colour/sourcecolouring.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "settings/settingskeys.h"
#include "spell/spellchecker.h"
#include "spell/spellingoverlay.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr int kMostSuggestions = 7;

int positionAt(QAbstractScrollArea *view, const QPoint &globalPosition)
{
    // Viewport coordinates are needed because cursorForPosition works in them. A view that is
    // neither text class gives -1, which means no word.
    const QPoint local = view->viewport()->mapFromGlobal(globalPosition);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(view))
        return plain->cursorForPosition(local).position();
    if (auto *rich = qobject_cast<QTextEdit *>(view))
        return rich->cursorForPosition(local).position();
    return -1;
}

} // namespace

SpellChecking::SpellChecking(SpellChecker *checker, QObject *parent)
    : QObject(parent), m_checker(checker),
      m_switch(this, SettingsKeys::SpellingEnabled, [this](frmDoc *doc) { apply(doc); })
{
    connect(checker, &SpellChecker::problem, this, &SpellChecking::message);
}

void SpellChecking::apply(frmDoc *doc)
{
    if (!doc)
        return;
    QAbstractScrollArea *view = doc->rtbText()->view();
    SpellingOverlay *overlay = SpellingOverlay::of(view);
    // When spelling is off, the overlay is deleted (nothing happens if there is none), the
    // property is cleared and the viewport is repainted so old marks vanish.
    if (!m_switch.isEnabled()) {
        delete overlay;
        view->setProperty("lantoraSpelling", QVariant());
        view->viewport()->update();
        return;
    }
    // An existing overlay is reused, so applying again only updates its kind.
    if (!overlay)
        overlay = new SpellingOverlay(view, doc->rtbText()->document(), m_checker);
    // A rich document is checked as the text it shows.
    overlay->setKind(doc->rtbText()->isRich() ? SourceKind::None : SourceColouring::kindOf(doc));
    view->viewport()->update();
}

QMenu *SpellChecking::contextMenu(frmDoc *doc, const QPoint &globalPosition, QMenu *editMenu)
{
    QAbstractScrollArea *view = doc->rtbText()->view();
    SpellingOverlay *overlay = m_switch.isEnabled() ? SpellingOverlay::of(view) : nullptr;
    // With spelling off or no overlay, the position stays -1 and the ordinary edit menu is shown
    // unchanged.
    const int position = overlay ? positionAt(view, globalPosition) : -1;
    const auto misspelt = position >= 0 ? overlay->misspeltAt(position) : std::nullopt;
    if (!misspelt) {
        editMenu->popup(globalPosition);
        return editMenu;
    }
    auto *menu = new QMenu(doc);
    menu->setObjectName(QStringLiteral("mnuSpelling"));
    // The spelling menu is built anew for each right click and frees itself on close.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    RichTextBox *box = doc->rtbText();
    const SpellingOverlay::Misspelt word = *misspelt;
    const QStringList suggestions = m_checker->suggestions(word.word, word.lang, kMostSuggestions);
    for (int i = 0; i < suggestions.size(); ++i) {
        QAction *a = menu->addAction(suggestions[i]);
        a->setObjectName(QStringLiteral("mSpellSuggestion%1").arg(i + 1));
        const QString replacement = suggestions[i];
        // The word is captured by value, so the replacement uses the position and length it had
        // when the menu opened.
        connect(a, &QAction::triggered, box, [box, word, replacement] {
            // Only the word's own letters: entities and tags around it stay as they are.
            const qint64 from = box->toModel(word.position);
            const qint64 to = box->toModel(word.position + word.length);
            box->replaceRange(from, to - from, replacement);
        });
    }
    if (!suggestions.isEmpty())
        menu->addSeparator();
    QAction *add = menu->addAction(QStringLiteral("Přidat do slovníku"));
    add->setObjectName(QStringLiteral("mSpellAdd"));
    // The checker is the context object, so these connections end if the checker is destroyed.
    connect(add, &QAction::triggered, m_checker, [checker = m_checker, w = word.word] { checker->addToPersonal(w); });
    QAction *ignore = menu->addAction(QStringLiteral("Ignorovat vše"));
    ignore->setObjectName(QStringLiteral("mSpellIgnore"));
    connect(ignore, &QAction::triggered, m_checker, [checker = m_checker, w = word.word] { checker->ignoreAll(w); });
    menu->addSeparator();
    // The edit menu's own QAction objects are added, so they keep their state and shortcuts here.
    menu->addActions(editMenu->actions());
    menu->popup(globalPosition);
    return menu;
}
