/*
 * Expands abbreviation text into indented HTML. A recursive-descent Parser turns the text into a
 * tree of Node values. Selected lines are then attached, either to every bare-repeat node or to
 * the innermost last node. countElements checks the size of the tree before anything is written.
 * Writer then turns each copy of each node into a Piece and joins the pieces into lines. before()
 * finds the abbreviation that ends at a caret by scanning backwards, and expand() runs these steps
 * in that order and places the caret at the first empty attribute value or empty content.
 */
#include "htmlassist/abbreviation.h"

#include "htmlassist/htmlnames.h"

#include <algorithm>
#include <vector>

namespace Abbreviation {

namespace {

struct Attribute
{
    QString name;
    QString value;
};

// One element or group of the parsed tree. A group writes no tag of its own, only its children,
// and passes its copy number down to them.
struct Node
{
    bool group = false;
    QString name;
    QString id;
    QStringList classes;
    std::vector<Attribute> attributes;
    QString text;
    bool hasText = false;
    // The number of copies written. It is 1 unless "*N" set it; repeat() refuses counts above
    // kMaxElements, and "*0" is accepted and writes nothing.
    int repeat = 1;
    bool bareRepeat = false; // "*" without a number: once per selected line
    std::vector<Node> children;
    QStringList wrapped;     // selected lines put inside this element
    QStringList lines;       // a bare repeat: one selected line per copy
};

// Refusal texts for Expansion::message. fail() keeps only the first one it is given, so the
// earliest error is the one reported.
const QString kTooLong = QStringLiteral("Zkratku nelze rozvinout: je příliš dlouhá.");
const QString kTooMany = QStringLiteral("Zkratku nelze rozvinout: vytvořila by příliš mnoho prvků.");
const QString kInvalid = QStringLiteral("Zkratku nelze rozvinout: není zapsána správně.");
const QString kTooDeep = QStringLiteral("Zkratku nelze rozvinout: je příliš hluboko vnořená.");

bool isNameChar(QChar c)
{
    // Only ASCII letters and digits count, plus '-', ':', '_' and '$'. '$' is allowed so numbering
    // can sit inside a name: "h$" with index 2 is written as "h2".
    return (c.unicode() < 128 && c.isLetterOrNumber()) || c == u'-' || c == u':' || c == u'_' || c == u'$';
}

// Characters that end an id or a class name.
bool isOperator(QChar c)
{
    return QStringView(u".#[{>+^*()").contains(c);
}

// Recursive descent over m_text with a single cursor m_pos. Each method consumes what it
// recognises, or records an error through fail() and returns false.
class Parser
{
public:
    // Only a reference to text is kept, so the string must outlive the parser; expand() keeps abbr
    // alive for the whole parse.
    explicit Parser(const QString &text) : m_text(text) {}

    QString error() const { return m_error; }

    bool parse(std::vector<Node> &out)
    {
        // Parsing succeeds only if the top-level sequence consumes everything. A stray ')' at the
        // top level stops sequence() early, and that is reported as invalid here.
        if (!sequence(out, 0))
            return false;
        if (m_pos != m_text.size())
            return fail(kInvalid);
        return true;
    }

private:
    // At the end of the text this returns a null QChar, which no operator check matches.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    // Siblings, children and climbs up to the end or to a closing ")".
    bool sequence(std::vector<Node> &out, int depth)
    {
        // depth counts nested groups. A chain of '>' children is limited separately, by the size
        // of the stack.
        if (depth > kMaxDepth)
            return fail(kTooDeep);
        Node root;
        // root is a placeholder parent. stack holds the chain of open parents, and back() receives
        // the next item.
        std::vector<Node *> stack{&root};
        for (;;) {
            Node item;
            if (peek() == u'(') {
                ++m_pos;
                item.group = true;
                if (!sequence(item.children, depth + 1))
                    return false;
                if (peek() != u')')
                    return fail(kInvalid);
                ++m_pos;
                if (!repeat(item))
                    return false;
            } else if (!element(item)) {
                return false;
            }
            stack.back()->children.push_back(std::move(item));
            const QChar op = peek();
            if (op == u'>') {
                if (int(stack.size()) > kMaxDepth)
                    return fail(kTooDeep);
                // The item just added becomes the new parent. The pointers stay valid because
                // items are only pushed into the children of the last stacked node, and no stacked
                // pointer points into that vector.
                stack.push_back(&stack.back()->children.back());
                ++m_pos;
            } else if (op == u'+') {
                ++m_pos;
            } else if (op == u'^') {
                // Each '^' climbs one level, and climbs past the root are ignored, so "a^^^b"
                // makes b a sibling of a.
                while (peek() == u'^') {
                    if (stack.size() > 1)
                        stack.pop_back();
                    ++m_pos;
                }
            } else if (op.isNull() || op == u')') {
                break;
            } else {
                return fail(kInvalid);
            }
            // An operator must be followed by another item, so "ul>" and "(a+)" are refused.
            if (atEnd() || peek() == u')')
                return fail(kInvalid);
        }
        // Only the top-level items are handed out; deeper items live in their parents' children.
        out = std::move(root.children);
        return true;
    }

    bool element(Node &node)
    {
        // Reads an optional name, then #id, .class, [attributes] and {text} in any order. A later
        // #id replaces an earlier one, while classes and text accumulate. If nothing was consumed,
        // the item is invalid, for example a '+' where an element should be.
        const int begin = m_pos;
        while (!atEnd() && isNameChar(peek()))
            node.name += m_text.at(m_pos++);
        for (;;) {
            const QChar c = peek();
            if (c == u'#') {
                ++m_pos;
                node.id = word();
                if (node.id.isEmpty())
                    return fail(kInvalid);
            } else if (c == u'.') {
                ++m_pos;
                const QString name = word();
                if (name.isEmpty())
                    return fail(kInvalid);
                node.classes << name;
            } else if (c == u'[') {
                ++m_pos;
                if (!attributes(node))
                    return false;
            } else if (c == u'{') {
                // The text runs to the first '}', so braces do not nest: "{a{b}" gives the text
                // "a{b".
                const int close = int(m_text.indexOf(u'}', m_pos + 1));
                if (close < 0)
                    return fail(kInvalid);
                node.text += m_text.mid(m_pos + 1, close - m_pos - 1);
                node.hasText = true;
                m_pos = close + 1;
            } else {
                break;
            }
        }
        if (m_pos == begin)
            return fail(kInvalid);
        return repeat(node);
    }

    QString word()
    {
        QString w;
        // Stops at an operator or whitespace, so "#main.box" gives the id "main" and leaves ".box"
        // for the next round of the loop.
        while (!atEnd() && !isOperator(peek()) && !peek().isSpace())
            w += m_text.at(m_pos++);
        return w;
    }

    bool repeat(Node &node)
    {
        if (peek() != u'*')
            return true;
        ++m_pos;
        // A '*' with no digits after it marks a bare repeat, whose copy count is decided later by
        // the selected lines.
        if (!peek().isDigit()) {
            node.bareRepeat = true;
            return true;
        }
        qint64 count = 0;
        while (peek().isDigit()) {
            // Any count past the limit is refused as such; the digits only need reading.
            count = std::min<qint64>(count * 10 + peek().digitValue(), qint64(kMaxElements) + 1);
            ++m_pos;
        }
        // For example "*99999999999" stays at 10001 while it is read, then is refused here with
        // the too-many message.
        if (count > kMaxElements)
            return fail(kTooMany);
        node.repeat = int(count);
        return true;
    }

    bool attributes(Node &node)
    {
        // Entered after '['. Reads name[=value] entries separated by spaces, up to ']'. If the
        // text ends before ']', the name comes out empty and the parse fails.
        for (;;) {
            while (peek().isSpace())
                ++m_pos;
            if (peek() == u']') {
                ++m_pos;
                return true;
            }
            Attribute a;
            while (!atEnd() && !peek().isSpace() && peek() != u'=' && peek() != u']' && peek() != u'"'
                   && peek() != u'\'')
                a.name += m_text.at(m_pos++);
            if (a.name.isEmpty())
                return fail(kInvalid);
            if (peek() == u'=') {
                ++m_pos;
                const QChar quote = peek();
                // A quoted value has no escapes; the first matching quote ends it, so "a" may hold
                // ' and the other way round.
                if (quote == u'"' || quote == u'\'') {
                    const int close = int(m_text.indexOf(quote, m_pos + 1));
                    if (close < 0)
                        return fail(kInvalid);
                    a.value = m_text.mid(m_pos + 1, close - m_pos - 1);
                    m_pos = close + 1;
                } else {
                    // An unquoted value runs to whitespace or ']', so it may contain quote
                    // characters.
                    while (!atEnd() && !peek().isSpace() && peek() != u']')
                        a.value += m_text.at(m_pos++);
                }
            }
            // A name without '=' is stored with an empty value.
            node.attributes.push_back(a);
        }
    }

    const QString &m_text;
    int m_pos = 0;
    QString m_error;
};

// Elements the nodes write, saturating just past the limit.
qint64 countElements(const std::vector<Node> &nodes)
{
    // Groups add only their children, and a bare repeat counts one copy per placed line (at least
    // one), so this must run after placeLines. For example, "ul>li*3" gives 1 × (3 × 1 + 1) = 4.
    qint64 total = 0;
    for (const Node &n : nodes) {
        const qint64 inner = countElements(n.children) + (n.group ? 0 : 1);
        const qint64 copies = n.bareRepeat ? std::max<qint64>(1, n.lines.size()) : n.repeat;
        // Capping at kMaxElements + 1 keeps every product near 10000 × 10001 at most, well inside
        // qint64, however deep the nesting.
        total = std::min<qint64>(total + copies * inner, qint64(kMaxElements) + 1);
    }
    return total;
}

// Where selected text goes: the innermost last element, or every bare repeat.
bool placeLines(std::vector<Node> &nodes, const QStringList &lines)
{
    // Every bare-repeat node at any depth, nested ones included, receives the whole list. A false
    // result means there are none, and expand() then falls back to wrapInLast.
    bool placed = false;
    for (Node &n : nodes) {
        if (n.bareRepeat) {
            n.lines = lines;
            placed = true;
        }
        if (placeLines(n.children, lines))
            placed = true;
    }
    return placed;
}

void wrapInLast(std::vector<Node> &nodes, const QStringList &lines)
{
    // Follows the last child down from the top level to a node with no children. For "ul>li+p"
    // that is p; for "div>(a+b)" it is b, because groups are followed too.
    Node *last = nullptr;
    for (std::vector<Node> *level = &nodes; !level->empty(); level = &last->children)
        last = &level->back();
    if (last)
        last->wrapped = lines;
}

QString numbered(const QString &text, int index)
{
    // Each run of '$' becomes index, zero-padded to the length of the run: "item$$" with 3 gives
    // "item03". A wider index is not cut, so "$" with 12 gives "12".
    if (!text.contains(u'$'))
        return text;
    QString out;
    for (int i = 0; i < text.size();) {
        if (text.at(i) != u'$') {
            out += text.at(i++);
            continue;
        }
        int width = 0;
        while (i < text.size() && text.at(i) == u'$') {
            ++width;
            ++i;
        }
        out += QStringLiteral("%1").arg(index, width, 10, QLatin1Char('0'));
    }
    return out;
}

QString escaped(QString value)
{
    // Only double quotes are escaped, because every value is written inside double quotes.
    return value.replace(u'"', QLatin1String("&quot;"));
}

QString implicitName(const QString &parent)
{
    // The name for an element written without one depends on its parent: "ul>.x" gives li, and
    // inside p or an inline element it is span. At the top level the parent is empty, so the
    // result is div.
    const QString p = parent.toLower();
    if (p == u"ul" || p == u"ol")
        return QStringLiteral("li");
    if (p == u"table" || p == u"tbody" || p == u"thead" || p == u"tfoot")
        return QStringLiteral("tr");
    if (p == u"tr")
        return QStringLiteral("td");
    if (p == u"select" || p == u"optgroup" || p == u"datalist")
        return QStringLiteral("option");
    if (p == u"p" || HtmlNames::isInline(p))
        return QStringLiteral("span");
    return QStringLiteral("div");
}

// Attributes an element gets without being asked, so the caret has somewhere to go.
QList<Attribute> defaultAttributes(const QString &name)
{
    // Matched case-insensitively. Values from the abbreviation later overwrite these through set()
    // in element(), and their position is kept.
    const QString n = name.toLower();
    if (n == u"a")
        return {{QStringLiteral("href"), QString()}};
    if (n == u"img")
        return {{QStringLiteral("src"), QString()}, {QStringLiteral("alt"), QString()}};
    if (n == u"link")
        return {{QStringLiteral("rel"), QStringLiteral("stylesheet")}, {QStringLiteral("href"), QString()}};
    if (n == u"input")
        return {{QStringLiteral("type"), QStringLiteral("text")}};
    if (n == u"form")
        return {{QStringLiteral("action"), QString()}};
    if (n == u"label")
        return {{QStringLiteral("for"), QString()}};
    if (n == u"script")
        return {{QStringLiteral("src"), QString()}};
    return {};
}

struct Piece
{
    QString text;
    bool inlineLevel = false; // may stand on one line with its neighbours
};

// Turns the node tree into text. m_size adds the length of every joined string and every element
// string, so nested text is counted more than once and overflow() trips early rather than late.
class Writer
{
public:
    bool overflow() const { return m_size > kMaxOutput; }

    // The nodes at one level as pieces: each copy of a repeated node is one.
    std::vector<Piece> pieces(const std::vector<Node> &nodes, const QString &parent, int level, int index)
    {
        std::vector<Piece> out;
        for (const Node &n : nodes) {
            const int copies = n.bareRepeat ? std::max(1, int(n.lines.size())) : n.repeat;
            // Copies stop once the size limit is passed; expand() then throws the partial text
            // away.
            for (int i = 0; i < copies && !overflow(); ++i) {
                // The index for '$': copies of a repeated node number themselves from 1, and a
                // single node inherits its parent's index. So in "ul>li*2>a$" each a gets the
                // number of its li.
                const int own = (n.repeat > 1 || n.bareRepeat) ? i + 1 : index;
                // The nth copy of a bare repeat takes the nth selected line.
                const QString line = n.bareRepeat && i < n.lines.size() ? n.lines.at(i) : QString();
                if (n.group) {
                    // A group's children are written at the same level and with the same parent
                    // name, so implicit names inside a group follow the enclosing element.
                    std::vector<Piece> inner = pieces(n.children, parent, level, own);
                    out.insert(out.end(), inner.begin(), inner.end());
                } else {
                    out.push_back(element(n, parent, level, own, line));
                }
            }
        }
        return out;
    }

    // Pieces joined: all inline on one line, otherwise one a line at `level`.
    QString join(const std::vector<Piece> &pieces, int level, bool *multiline)
    {
        // An empty list counts as all inline, so an element with no content is written on one
        // line, as "<p></p>".
        const bool oneLine = std::all_of(pieces.begin(), pieces.end(), [](const Piece &p) {
            return p.inlineLevel && !p.text.contains(u'\n');
        });
        *multiline = !oneLine;
        QString out;
        for (const Piece &p : pieces) {
            if (!oneLine && !out.isEmpty())
                out += u'\n';
            if (!oneLine)
                out += QString(level, u'\t');
            out += p.text;
        }
        m_size += out.size();
        return out;
    }

private:
    Piece element(const Node &n, const QString &parent, int level, int index, const QString &line)
    {
        // Implicit names take no '$' numbering; written names do.
        const QString name = n.name.isEmpty() ? implicitName(parent) : numbered(n.name, index);
        QList<Attribute> attributes = defaultAttributes(name);
        // Replaces the value of an attribute with the same name (case-insensitively) in place, or
        // else appends a new one. So "a[href=x]" fills the default href rather than adding a
        // second href.
        auto set = [&attributes](const QString &key, const QString &value) {
            for (Attribute &a : attributes) {
                if (a.name.compare(key, Qt::CaseInsensitive) == 0) {
                    a.value = value;
                    return;
                }
            }
            attributes.append({key, value});
        };
        if (!n.id.isEmpty())
            set(QStringLiteral("id"), numbered(n.id, index));
        if (!n.classes.isEmpty())
            set(QStringLiteral("class"), numbered(n.classes.join(u' '), index));
        for (const Attribute &a : n.attributes)
            set(numbered(a.name, index), numbered(a.value, index));

        QString start = u'<' + name;
        for (const Attribute &a : std::as_const(attributes))
            start += u' ' + a.name + QLatin1String("=\"") + escaped(a.value) + u'"';
        start += u'>';
        Piece piece;
        piece.inlineLevel = HtmlNames::isInline(name);
        // A void element gets only its start tag; its text, wrapped lines and children are
        // dropped.
        if (HtmlNames::isVoid(name)) {
            piece.text = start;
            return piece;
        }
        const QString end = QLatin1String("</") + name + u'>';

        std::vector<Piece> inner;
        // The element's own text followed by its bare-repeat line form one inline piece.
        QString text = numbered(n.text, index) + line;
        if (!text.isEmpty())
            inner.push_back({text, true});
        for (const QString &w : n.wrapped)
            inner.push_back({w, n.wrapped.size() == 1});
        std::vector<Piece> children = pieces(n.children, name, level + 1, index);
        inner.insert(inner.end(), children.begin(), children.end());

        bool multiline = false;
        // Content is indented one level deeper than the element, and on the multiline path the end
        // tag goes back to the element's own level.
        const QString content = join(inner, level + 1, &multiline);
        if (multiline)
            piece.text = start + u'\n' + content + u'\n' + QString(level, u'\t') + end;
        else
            piece.text = start + content + end;
        m_size += piece.text.size();
        return piece;
    }

    qint64 m_size = 0;
};

QString page()
{
    return QStringLiteral(
        "<!DOCTYPE html>\n"
        "<html lang=\"cs\">\n"
        "<head>\n"
        "\t<meta charset=\"UTF-8\">\n"
        "\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
        "\t<title>Dokument</title>\n"
        "</head>\n"
        "<body>\n"
        "\t\n"
        "</body>\n"
        "</html>");
}

// The first empty attribute value, empty element or empty line.
int firstStop(const QString &text)
{
    // For example, in '<a href=""></a>' the empty value is found at 7 and 7 + 2 = 9 lies between
    // the quotes. In "<p></p>" the result is 3, between the tags. Without either, the caret goes
    // to the end of the text.
    int best = int(text.size());
    const int value = int(text.indexOf(QLatin1String("=\"\"")));
    if (value >= 0)
        best = std::min(best, value + 2);
    const int content = int(text.indexOf(QLatin1String("></")));
    if (content >= 0)
        best = std::min(best, content + 1);
    return best;
}

} // namespace

QString before(QStringView line, int caret)
{
    // Scans back at most kMaxLength + 1 characters. Text inside [...] or {...} is taken whole,
    // spaces included. If the scan ends still inside brackets, the result is empty.
    caret = std::clamp(caret, 0, int(line.size()));
    int start = caret;
    QChar closer; // inside [...] or {...} when scanning backwards
    for (int i = caret - 1; i >= 0 && caret - i <= kMaxLength + 1; --i) {
        const QChar c = line.at(i);
        if (!closer.isNull()) {
            if ((closer == u']' && c == u'[') || (closer == u'}' && c == u'{'))
                closer = QChar();
            start = i;
            continue;
        }
        if (c == u']' || c == u'}') {
            closer = c;
            start = i;
            continue;
        }
        // In "<p>ul>li", the '>' after p has a '<' before it with no '>' in between, so the scan
        // stops there. The '>' between ul and li has the earlier '>' after its '<', so it is kept.
        if (c == u'>') {
            // The end of a start tag before the abbreviation ("<p>ul>li"), not a child.
            const qsizetype open = line.lastIndexOf(u'<', i);
            const qsizetype previous = i > 0 ? line.lastIndexOf(u'>', i - 1) : -1;
            if (open >= 0 && open > previous)
                break;
        }
        // '!' is accepted so that the page abbreviation can be found; a space ends the
        // abbreviation.
        if (!(isNameChar(c) || isOperator(c) || c == u'!'))
            break;
        start = i;
    }
    if (!closer.isNull())
        return QString();
    // Operators cannot begin an abbreviation.
    while (start < caret && QStringView(u">+^*)").contains(line.at(start)))
        ++start;
    return line.mid(start, caret - start).toString();
}

Expansion expand(const QString &abbreviation, const QStringList &selection)
{
    Expansion result;
    // The length limit applies to the trimmed text.
    const QString abbr = abbreviation.trimmed();
    if (abbr.size() > kMaxLength) {
        result.message = kTooLong;
        return result;
    }
    if (abbr.isEmpty()) {
        result.message = QStringLiteral("Před kurzorem není žádná zkratka.");
        return result;
    }
    if (abbr == u"!") {
        result.ok = true;
        result.text = page();
        // The offset of the blank body line, plus 8 to skip "<body>\n\t", puts the caret on the
        // indented empty line inside body.
        result.caret = int(result.text.indexOf(QLatin1String("<body>\n\t"))) + 8;
        return result;
    }
    std::vector<Node> nodes;
    Parser parser(abbr);
    if (!parser.parse(nodes)) {
        result.message = parser.error();
        return result;
    }
    // Bare repeats take the selection first; only without any does it go into the innermost last
    // element.
    if (!selection.isEmpty() && !placeLines(nodes, selection))
        wrapInLast(nodes, selection);
    // Counting before writing means an oversized tree is refused without building any text.
    if (countElements(nodes) > kMaxElements) {
        result.message = kTooMany;
        return result;
    }
    Writer writer;
    bool multiline = false;
    // The top level starts at index 1 with an empty parent, so an unnamed top element becomes div.
    const QString text = writer.join(writer.pieces(nodes, QString(), 0, 1), 0, &multiline);
    if (writer.overflow()) {
        result.message = kTooMany;
        return result;
    }
    result.ok = true;
    result.text = text;
    result.caret = firstStop(text);
    return result;
}

} // namespace Abbreviation
