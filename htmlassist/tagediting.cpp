/*
 * Implements the tag-editing aids on top of TagScanner. closingTagFor and innermostOpen read only
 * a string of text before the caret, while around and RenameTracker scan the QTextDocument through
 * a budgeted Scanner. The Scanner adds three searches: the nearest tag of a given name, and a
 * tag's partner, found by counting the nesting depth of same-named tags while skipping comments.
 * RenameTracker keeps the own and partner name ranges between calls, so that further keystrokes
 * inside the same name only shift offsets instead of rescanning; an edit with non-name characters,
 * a failed lookup or reset drops that state.
 */
#include "htmlassist/tagediting.h"

#include "editor/tagscanner.h"
#include "htmlassist/htmlnames.h"

#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace TagEditing {

namespace {

constexpr int kMaxName = TagScanner::kMaxName;

bool isNameChar(QChar c)
{
    return TagScanner::isNameChar(c);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using Tag = TagScanner::Tag;

// Adds searches for named and matching tags to TagScanner; every loop also stops once the scanner
// reports its budget spent, and then returns nothing as if no tag existed.
class Scanner : public TagScanner
{
public:
    using TagScanner::TagScanner;

    // The start or end tag named `name` nearest to `from` in the direction given.
    std::optional<Tag> namedTag(int from, const QString &name, bool closing, bool forward)
    {
        // Moves one character at a time and parses only at '<'; leaving the document at either end
        // ends the search.
        for (int pos = from; pos >= 0 && pos < length() && !spent(); pos += forward ? 1 : -1) {
            if (at(pos) != u'<')
                continue;
            const std::optional<Tag> tag = tagAt(pos);
            // Kind and name must both match, so a search for an end tag passes over start tags of
            // the same name.
            if (tag && tag->closing == closing && sameName(tag->name, name))
                return tag;
        }
        return std::nullopt;
    }

    // The end tag that closes a start tag named `name` ending at `from`.
    std::optional<Tag> endTag(int from, const QString &name)
    {
        // Nothing nests inside script or style, so the first following end tag of that name closes
        // it.
        if (HtmlNames::isRawText(name))
            return namedTag(from, name, true, true);
        // depth counts the start tag already passed. Example: for "<div>a<div>b</div></div>" depth
        // goes 1, 2, 1, 0, and the second end tag is returned.
        int depth = 1;
        int pos = from;
        while (pos < length() && !spent()) {
            if (at(pos) != u'<') {
                ++pos;
                continue;
            }
            // A comment is skipped whole, so tags written inside it leave depth alone; a comment
            // with no "-->" ends the search with no result.
            if (startsWith(pos, QLatin1String("<!--"))) {
                const int close = findForward(pos + 4, QLatin1String("-->"));
                if (close < 0)
                    return std::nullopt;
                pos = close + 3;
                continue;
            }
            const std::optional<Tag> tag = tagAt(pos);
            if (!tag) {
                ++pos;
                continue;
            }
            if (sameName(tag->name, name)) {
                if (tag->closing && --depth == 0)
                    return tag;
                // A self-closing start tag of the same name opens no level.
                if (!tag->closing && !tag->selfClosing)
                    ++depth;
            } else if (!tag->closing && !tag->selfClosing && HtmlNames::isRawText(tag->name)) {
                // Another element's script or style body is jumped over, because '<' inside it is
                // not markup; if that body has no end tag, the search fails.
                const std::optional<Tag> close = namedTag(tag->end, tag->name, true, true);
                if (!close)
                    return std::nullopt;
                pos = close->end;
                continue;
            }
            // Resumes after the tag's '>' rather than one past its '<'.
            pos = tag->end;
        }
        return std::nullopt;
    }

    // The start tag that an end tag named `name`, whose '<' is at `from` + 1, closes.
    std::optional<Tag> startTag(int from, const QString &name)
    {
        // For raw text, the nearest preceding start tag of that name is the answer.
        if (HtmlNames::isRawText(name))
            return namedTag(from, name, false, false);
        // Mirrors endTag going backward: a same-name end tag met first adds a level, and a
        // same-name start tag that is not self-closing removes one.
        int depth = 1;
        for (int pos = from; pos >= 0 && !spent(); --pos) {
            const QChar c = at(pos);
            // A "-->" met going backward is a comment's end; jumping to its "<!--" skips the
            // commented tags. With no "<!--" before it, the '>' counts as plain text.
            if (c == u'>' && at(pos - 1) == u'-' && at(pos - 2) == u'-') {
                const int open = findBackward(pos - 3, QLatin1String("<!--"));
                if (open >= 0) {
                    // The loop's --pos then steps past the '<' of "<!--".
                    pos = open;
                    continue;
                }
            }
            if (c != u'<')
                continue;
            const std::optional<Tag> tag = tagAt(pos);
            if (!tag || !sameName(tag->name, name))
                continue;
            if (tag->closing)
                ++depth;
            else if (!tag->selfClosing && --depth == 0)
                return tag;
        }
        return std::nullopt;
    }

};

// Where the text before the caret stands: inside a comment or raw text, or in markup.
bool inCommentOrRawText(QStringView before)
{
    // Only the last "<!--" matters: the text is inside a comment when no "-->" follows it.
    const qsizetype comment = before.lastIndexOf(QLatin1String("<!--"));
    if (comment >= 0 && before.indexOf(QLatin1String("-->"), comment + 4) < 0)
        return true;
    // The caret is inside a script or style body when the last start tag comes after the last end
    // tag (close is -1 when there is none) and that start tag's '>' is already written; a
    // "<script" still being typed is markup.
    for (const QLatin1String raw : {QLatin1String("script"), QLatin1String("style")}) {
        const qsizetype open = before.lastIndexOf(QString(QLatin1String("<") + raw), -1, Qt::CaseInsensitive);
        if (open < 0)
            continue;
        const qsizetype close = before.lastIndexOf(QString(QLatin1String("</") + raw), -1, Qt::CaseInsensitive);
        if (close < open)
            return before.indexOf(u'>', open) >= 0; // its start tag has ended
    }
    return false;
}

} // namespace

QString closingTagFor(QStringView before)
{
    const qsizetype lt = before.lastIndexOf(u'<');
    // A letter must follow '<', which rules out end tags, comments and declarations.
    if (lt < 0 || lt + 1 >= before.size() || !before.at(lt + 1).isLetter())
        return QString();
    qsizetype i = lt + 1;
    QString name;
    while (i < before.size() && isNameChar(before.at(i)) && name.size() < kMaxName)
        name += before.at(i++);
    // A name cut off at kMaxName, or one followed by anything but a space or '/', means no plain
    // start tag is being written.
    if (i < before.size() && !before.at(i).isSpace() && before.at(i) != u'/')
        return QString();
    QChar quote;
    // Quotes are tracked, so a '>' inside an attribute value does not count; an unquoted '>' means
    // the tag ended before the caret, and the typed '>' closes nothing.
    for (; i < before.size(); ++i) {
        const QChar c = before.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return QString();
        }
    }
    // An open quote would put the typed '>' inside a value, and a trailing '/' makes it "/>".
    // Example: `<div class="x"` gives "div", `<br` and `<p/` give empty.
    if (!quote.isNull() || before.endsWith(u'/') || HtmlNames::isVoid(name)
        || inCommentOrRawText(before.left(lt)))
        return QString();
    return name;
}

// Replays every tag in `before` from its start on a stack of lowercase names: start tags push, and
// end tags pop back to their name. Example: "<div><p>text</p><span>" leaves div and span, and the
// result is "span".
QString innermostOpen(QStringView before)
{
    std::vector<QString> open;
    qsizetype i = 0;
    while (i < before.size()) {
        const qsizetype lt = before.indexOf(u'<', i);
        if (lt < 0)
            break;
        if (before.mid(lt).startsWith(QLatin1String("<!--"))) {
            const qsizetype close = before.indexOf(QLatin1String("-->"), lt + 4);
            // A comment with no end hides everything after it, so the stack built so far stands.
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        qsizetype k = lt + 1;
        const bool closing = k < before.size() && before.at(k) == u'/';
        if (closing)
            ++k;
        // A '<' not followed by a letter, as in "< " or "<!DOCTYPE", is text, and scanning resumes
        // just after it.
        if (k >= before.size() || !before.at(k).isLetter()) {
            i = lt + 1;
            continue;
        }
        const qsizetype nameStart = k;
        while (k < before.size() && isNameChar(before.at(k)) && k - nameStart < kMaxName)
            ++k;
        const QString name = before.mid(nameStart, k - nameStart).toString().toLower();
        QChar quote;
        qsizetype gt = -1;
        for (; k < before.size(); ++k) {
            const QChar c = before.at(k);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                gt = k;
                break;
            }
        }
        if (gt < 0)
            break; // a tag still being written
        i = gt + 1;
        if (closing) {
            // Closes the nearest open element of that name and whatever was left open inside.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (*it == name) {
                    // std::next(it).base() is the forward iterator to the matched name itself, so
                    // that name and everything pushed after it are removed; an end tag with no
                    // open name of its own changes nothing.
                    open.erase(std::next(it).base(), open.end());
                    break;
                }
            }
        } else if (before.at(gt - 1) != u'/' && !HtmlNames::isVoid(name)) {
            // A script or style body is skipped up to its end tag; with no end tag, the caret lies
            // inside it, and its name is the answer.
            if (HtmlNames::isRawText(name)) {
                const qsizetype close = before.indexOf(QString(QLatin1String("</") + name), i, Qt::CaseInsensitive);
                if (close < 0)
                    return name;
                // Resumes at "</", so the end tag is parsed next; it finds no such name on the
                // stack (raw elements are never pushed) and closes nothing.
                i = close;
                continue;
            }
            open.push_back(name);
        }
    }
    return open.empty() ? QString() : open.back();
}

// Walks backward from the selection start, parsing each tag, and returns the first element that
// holds the selection. End tags passed on the way are kept in `closed`, so that the start tags
// they pair with, met later, are known as siblings ending before the selection and are skipped.
std::optional<Element> around(const QTextDocument *document, int selStart, int selEnd, int budget)
{
    Scanner s(document, budget);
    std::vector<QString> closed; // end tags met on the way back, innermost last
    for (int pos = std::min(selStart, s.length()); pos >= 0 && !s.spent(); --pos) {
        const QChar c = s.at(pos);
        // Only comments whose "-->" lies before the selection start are jumped over.
        if (c == u'>' && s.at(pos - 1) == u'-' && s.at(pos - 2) == u'-' && pos < selStart) {
            const int open = s.findBackward(pos - 3, QLatin1String("<!--"));
            if (open >= 0) {
                pos = open;
                continue;
            }
        }
        if (c != u'<')
            continue;
        const std::optional<Tag> tag = s.tagAt(pos);
        if (!tag)
            continue;
        // The caret lies strictly inside this tag's own text, for example between its '<' and '>';
        // such a tag is taken as the element itself, not as a passed sibling.
        const bool holdsCaret = tag->end > selStart && pos < selStart;
        if (tag->closing && !holdsCaret) {
            if (HtmlNames::isRawText(tag->name)) {
                // A raw-text end tag is jumped back to its start tag, so '<' in the body is not
                // parsed; if no start tag is found, scanning goes on character by character.
                if (const auto open = s.startTag(pos - 1, tag->name))
                    pos = open->start;
                continue;
            }
            closed.push_back(tag->name);
            continue;
        }
        // Void and self-closing tags wholly before the caret are siblings, not containers.
        if (tag->end <= selStart && !tag->closing && (tag->selfClosing || HtmlNames::isVoid(tag->name)))
            continue;
        Element e;
        if (tag->closing) {
            const auto start = s.startTag(pos - 1, tag->name);
            if (!start)
                continue;
            // An end tag that holds the caret gives the element running from its start tag to this
            // end tag.
            e = {start->start, start->end, tag->start, tag->end};
        } else {
            // This start tag pairs with the innermost end tag already passed: a sibling closed
            // before the selection.
            if (!closed.empty() && sameName(closed.back(), tag->name)) {
                closed.pop_back();
                continue;
            }
            if (tag->selfClosing || HtmlNames::isVoid(tag->name)) {
                // A void element has no content, so its end-tag fields all equal the tag's end.
                e = {tag->start, tag->end, tag->end, tag->end};
            } else {
                const auto end = s.endTag(tag->end, tag->name);
                if (!end)
                    continue;
                e = {tag->start, tag->end, end->start, end->end};
            }
        }
        // The element must hold the selection and be larger than it. Example: element [10,40) is
        // rejected for selection [10,40) and accepted for [12,20), so calling again on a result
        // gives the parent.
        if (e.start <= selStart && e.end >= selEnd && (e.start < selStart || e.end > selEnd))
            return e;
    }
    return std::nullopt;
}

// Called after each typed change. With a known pair and the edit inside the own name, it only
// shifts offsets. Otherwise it checks cheaply that the caret follows '<' or "</" and a name, then
// parses the tag and finds its partner by the name as it was before the edit. The result writes
// the own name's current text over the partner's name.
std::optional<NameEdit> RenameTracker::follow(const QTextDocument *document, int position, const QString &removed,
                                              const QString &inserted, int budget)
{
    auto nameOnly = [](const QString &t) {
        for (const QChar c : t) {
            if (!isNameChar(c))
                return false;
        }
        // Empty text passes, so pure insertions and deletions are followed.
        return t.size() <= kMaxName;
    };
    if (!nameOnly(removed) || !nameOnly(inserted)) {
        // Any edit holding non-name characters, such as a space, '>' or a quote, ends tracking.
        m_valid = false;
        return std::nullopt;
    }
    // Short runs read through a cursor: a scanner would copy the caret's whole line.
    auto textOf = [document](int from, int to) {
        QTextCursor c(const_cast<QTextDocument *>(document));
        c.setPosition(std::max(0, from));
        // characterCount() includes the final paragraph separator, so the last valid position is
        // one less.
        c.setPosition(std::min(to, document->characterCount() - 1), QTextCursor::KeepAnchor);
        return c.selectedText();
    };
    const int delta = int(inserted.size() - removed.size());
    // The removed range must lie within the own name. The own end moves by delta, and the partner
    // moves only when it lies after the own name. Example: own [5,8), partner [20,23); typing one
    // letter at 8 gives delta 1, so own becomes [5,9) and partner [21,24).
    if (m_valid && position >= m_ownStart && position + removed.size() <= m_ownEnd) {
        m_ownEnd += delta;
        if (m_partnerStart > m_ownStart) {
            m_partnerStart += delta;
            m_partnerEnd += delta;
        }
    } else {
        m_valid = false;
        // Most typing is not in a tag's name: tell that from the few characters before it.
        const QString lead = textOf(position - kMaxName - 2, position);
        qsizetype k = lead.size();
        while (k > 0 && isNameChar(lead.at(k - 1)))
            --k;
        // If the lead is empty, or holds only name characters, no '<' or "</" is in reach, and the
        // change is not in a tag name.
        if (k == 0 || !(lead.at(k - 1) == u'<' || (lead.at(k - 1) == u'/' && k >= 2 && lead.at(k - 2) == u'<')))
            return std::nullopt;
        Scanner s(document, budget);
        int nameStart = position;
        // The name start is found again in the document, no more than kMaxName back from the
        // caret.
        while (nameStart > 0 && position - nameStart < kMaxName && isNameChar(s.at(nameStart - 1)))
            --nameStart;
        int lt = nameStart - 1;
        if (s.at(lt) == u'/')
            --lt;
        if (lt < 0 || s.at(lt) != u'<')
            return std::nullopt;
        const std::optional<Tag> tag = s.tagAt(lt);
        // The parsed tag's name must begin where the run begins and reach past the inserted text;
        // otherwise the edit is not in this tag's name.
        if (!tag || tag->nameStart != nameStart || tag->nameEnd < position + inserted.size())
            return std::nullopt;
        QString oldName = tag->name;
        // Puts `removed` back in place of `inserted`. Example: with "<di>…</di>", typing 'v' gives
        // name "div", offset 2, inserted "v" and removed "", so the old name is "di", and the end
        // tag is found by that name.
        oldName.replace(position - nameStart, inserted.size(), removed);
        // Void and self-closing tags have no partner.
        if (oldName.isEmpty() || !oldName.at(0).isLetter() || tag->selfClosing || HtmlNames::isVoid(oldName))
            return std::nullopt;
        const std::optional<Tag> partner = tag->closing ? s.startTag(tag->start - 1, oldName)
                                                        : s.endTag(tag->end, oldName);
        if (!partner)
            return std::nullopt;
        m_valid = true;
        m_ownStart = tag->nameStart;
        m_ownEnd = tag->nameEnd;
        m_partnerStart = partner->nameStart;
        m_partnerEnd = partner->nameEnd;
    }
    // position and length cover the partner's current name; the name is read from the document, so
    // it always copies the whole own name as it now stands.
    return NameEdit{m_partnerStart, m_partnerEnd - m_partnerStart, textOf(m_ownStart, m_ownEnd)};
}

// The caller has rewritten the partner's name: the partner end follows the new length, and the own
// range shifts only when the partner lies before it. Example: partner [3,5) receives "div", delta
// 1, and own [20,23) becomes [21,24).
void RenameTracker::applied(const NameEdit &edit)
{
    const int delta = int(edit.name.size()) - edit.length;
    m_partnerEnd = m_partnerStart + int(edit.name.size());
    if (m_partnerStart < m_ownStart) {
        m_ownStart += delta;
        m_ownEnd += delta;
    }
}

} // namespace TagEditing
