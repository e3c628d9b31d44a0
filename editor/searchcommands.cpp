/*
 * Menu and toolbar commands for find and replace, kept in the program-wide SearchState. Each
 * search wraps the box in a RichTextSearchTarget and passes it to DocumentSearch with the find or
 * replace slot. The windows run modally through exec(). While one is open, its signals call back
 * into FindText, FindReplaceText or ReplaceAll, which close it through the QPointer globals when
 * the search succeeds. Every search first checks that a regular expression compiles, so a bad
 * pattern is reported once and nothing is searched.
 */
#include "editor/searchcommands.h"

#include "editor/documentsearch.h"
#include "editor/frmfind.h"
#include "editor/frmreplace.h"
#include "editor/richtextbox.h"
#include "editor/richtextsearchtarget.h"
#include "editor/searchstate.h"
#include "platform/services.h"

#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QPointer>

namespace SearchCommands {

namespace {

// The windows while they are open, so that a successful search can close them.
QPointer<frmFind> g_findWindow;
// QPointers clear themselves when the stack-allocated window is destroyed at the end of
// Show*Window, so a later F3 or F8 with no window open skips accept().
QPointer<frmReplace> g_replaceWindow;

QString selectionOr(RichTextBox &box, const QString &fallback)
{
    // With no selection, the field is prefilled with the last text searched for that side.
    const QString selected = box.SelText();
    return selected.isEmpty() ? fallback : selected;
}

// A regular expression that does not compile is said before anything is searched.
bool regexUsable(const SearchSlot &slot)
{
    // Plain-text searches have nothing to compile.
    if (slot.Regex == 0)
        return true;
    QString error;
    // Compiles with an empty replacement only to learn whether the pattern is valid; the matcher
    // itself is discarded.
    if (DocumentSearch::regexFor(slot.String, slot.MatchCase != 0, {}, &error))
        return true;
    services().message(error);
    return false;
}

// The matcher for a regex replace, carrying ReplaceWith so matches can be substituted; nullopt
// makes callers take the literal-text path.
std::optional<LineMatcher> replaceRegex()
{
    const SearchState &state = searchState();
    if (state.ReplaceRegex == 0)
        return std::nullopt;
    return DocumentSearch::regexFor(state.ReplaceString, state.ReplaceMatchCase != 0, state.ReplaceWith, nullptr);
}

} // namespace

void ShowFindWindow(RichTextBox &box)
{
    SearchState &state = searchState();
    frmFind window(box.window());
    g_findWindow = &window;
    window.txtFind()->setText(selectionOr(box, state.FindString));
    // A freshly opened window starts a new search rather than continuing from FindLastStart.
    state.FindRestart = true;
    // The box is only ticked here, never cleared.
    if (state.FindMatchCase != 0)
        window.chbCase()->setChecked(true);
    window.chbRegex()->setChecked(state.FindRegex != 0);
    // The guard lets the handler skip the search if the box is destroyed while the modal window is
    // still open.
    QPointer<RichTextBox> target(&box);
    QObject::connect(&window, &frmFind::findRequested, &window, [target] {
        if (target)
            FindText(*target);
    });
    // Blocks until the window closes; g_findWindow points at it for that whole time.
    window.exec();
}

void FindText(RichTextBox &box)
{
    if (!regexUsable(searchState().find()))
        return;
    RichTextSearchTarget target(box);
    // On success the window, if open, is accepted, which ends exec() in ShowFindWindow.
    if (DocumentSearch(target).search(searchState().find())) {
        if (g_findWindow)
            g_findWindow->accept();
        return;
    }
    services().message(SearchState::findFailedText(searchState().FindString));
    // After the failure message, focus goes back to the text control.
    box.setFocus();
}

void FindNextWord(RichTextBox &box)
{
    // An empty find text means nothing was searched yet, so the window is opened instead.
    if (searchState().FindString.isEmpty())
        ShowFindWindow(box);
    else
        FindText(box);
}

void ShowReplaceWindow(RichTextBox &box)
{
    SearchState &state = searchState();
    frmReplace window(box.window());
    g_replaceWindow = &window;
    window.txtFind()->setText(selectionOr(box, state.ReplaceString));
    // Same contract as ShowFindWindow, for the replace slot; two handlers are connected because
    // the window offers both a find and a replace-all.
    state.ReplaceRestart = true;
    if (state.ReplaceMatchCase != 0)
        window.chbCase()->setChecked(true);
    window.chbRegex()->setChecked(state.ReplaceRegex != 0);
    QPointer<RichTextBox> target(&box);
    QObject::connect(&window, &frmReplace::findRequested, &window, [target] {
        if (target)
            FindReplaceText(*target);
    });
    QObject::connect(&window, &frmReplace::replaceAllRequested, &window, [target] {
        if (target)
            ReplaceAll(*target);
    });
    window.exec();
}

void FindReplaceText(RichTextBox &box)
{
    // Identical to FindText, but with the replace slot, the replace window and its own failure
    // message.
    if (!regexUsable(searchState().replace()))
        return;
    RichTextSearchTarget target(box);
    if (DocumentSearch(target).search(searchState().replace())) {
        if (g_replaceWindow)
            g_replaceWindow->accept();
        return;
    }
    services().message(SearchState::replaceFailedText(searchState().ReplaceString));
    box.setFocus();
}

void ReplaceSelection(RichTextBox &box)
{
    if (!regexUsable(searchState().replace()))
        return;
    {
        const auto regex = replaceRegex();
        RichTextSearchTarget target(box);
        // Without a regex, nullptr makes DocumentSearch insert ReplaceWith literally.
        DocumentSearch(target).replaceSelection(searchState().ReplaceWith, searchState().ReplaceDirection,
                                                regex ? &*regex : nullptr);
    }
    // After the replacement, the next occurrence is selected, ready for the next F8.
    FindReplaceText(box);
}

void ReplaceNextWord(RichTextBox &box)
{
    if (searchState().ReplaceString.isEmpty())
        ShowReplaceWindow(box);
    else
        ReplaceSelection(box);
}

void ReplaceAll(RichTextBox &box)
{
    const SearchState &state = searchState();
    // An empty replace text returns silently, with no cursor change and no message.
    if (state.ReplaceString.isEmpty() || !regexUsable(searchState().replace()))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        RichTextSearchTarget target(box);
        if (const auto regex = replaceRegex())
            DocumentSearch(target).replaceAll(*regex);
        else
            DocumentSearch(target).replaceAll(state.ReplaceString, state.ReplaceWith, state.ReplaceMatchCase == 1);
    }
    QApplication::restoreOverrideCursor();
    // The closing message is shown whether or not anything was replaced.
    services().message(SearchState::replaceAllDoneText(state.ReplaceString));
}

void GoToDocumentStart(RichTextBox &box)
{
    box.setSelStart(0);
}

void GoToDocumentEnd(RichTextBox &box)
{
    // Moves the caret past the last character, position textLength().
    box.setSelStart(box.textLength());
}

} // namespace SearchCommands
