/*
 * Drives UndoHistory as a text control and its window would. Doc keeps text, caret and selection,
 * reports each assignment through record, and applies the UndoEdit that undo or redo returns.
 * start leaves one record in the undo stack, so canUndo is true only above one. Table cases run Op
 * scripts and check text, selection and both stack sizes after each step. Other tests cover undo
 * and redo cancelling out, 400 random edits round-tripping, the size of a record, Change, the
 * clean point and steps marked as continuing.
 */
#include "editor/undohistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// A text with a caret and a selection that raises one TextChange per assignment, the way
// the document window's text control does, and applies undo edits the way the window does.
struct Doc
{
    QString text;
    qint64 selStart = 0;
    qint64 selLength = 0;
    UndoHistory history;

    void open(const QString &t)
    {
        text = t;
        selStart = selLength = 0;
        // The history starts with caret 0 and the text length, matching the selection reset above;
        // each test opens a Doc before editing.
        history.start(0, t.size());
    }

    // Replaces [start, start + length) with t; the caret ends after t unless given. A wide
    // change is reported over the whole text, as a control that compares lines may do.
    void put(qint64 start, qint64 length, const QString &t, qint64 caret = -1, bool wide = false)
    {
        TextChange c;
        c.position = wide ? 0 : start;
        // removed is taken before the replacement overwrites it. In the wide form, the whole old
        // and new texts are reported from position 0, so UndoHistory must find the edited run
        // itself: typing "l" at 3 in "hello" arrives as "hello" becoming "helllo".
        c.removed = wide ? text : text.mid(start, length);
        text.replace(start, length, t);
        c.inserted = wide ? text : t;
        // A caret of -1 puts the caret after the inserted text. selStart and textLength describe
        // the state after the change, which is what record receives.
        selStart = caret < 0 ? start + t.size() : caret;
        selLength = 0;
        c.selStart = selStart;
        c.textLength = text.size();
        history.record(c);
    }

    // Assigns the whole text, as a load or a command rewriting the document does.
    void assign(const QString &t, qint64 caret) { put(0, text.size(), t, caret); }

    void apply(const std::optional<UndoEdit> &e)
    {
        // nullopt means there was nothing to undo or redo, so text and selection stay as they are.
        if (!e)
            return;
        // position and removeLength index the current text, so edits must be applied in the order
        // undo and redo return them.
        text.replace(e->position, e->removeLength, e->insert);
        selStart = e->selStart;
        selLength = e->selLength;
    }
};

struct Op
{
    char kind;         // 'p' put text over [a, a + b), 'w' the same reported over the whole
                       // text, 'l' assign the whole text with caret a, 'u' undo, 'r' redo
    qint64 a;
    qint64 b;
    const char *text;  // text to put or assign; for u and r the text expected after it
    qint64 expSel;     // caret and selection expected after u and r
    qint64 expLen;
    int undoCount;     // records in each stack afterwards
    int redoCount;
};

struct UndoCase
{
    const char *name;
    const char *initial;
    std::vector<Op> ops;
};

// Counts include the record left by start, so one put gives an undo count of 2. The load case's
// redo selects all 32 characters of the loaded page. In the compression case, the shared "<P>" and
// "</P>" leave a changed run of 10 characters before and 4 after, hence the selections 3,10 and
// 3,4.
const UndoCase kUndoCases[] = {
    {"typing abc, three undos, a fourth does nothing, redo a single character",
     "",
     {{'p', 0, 0, "a", 0, 0, 2, 0},
      {'p', 1, 0, "b", 0, 0, 3, 0},
      {'p', 2, 0, "c", 0, 0, 4, 0},
      {'u', 0, 0, "ab", 2, 0, 3, 1},
      {'u', 0, 0, "a", 1, 0, 2, 2},
      {'u', 0, 0, "", 0, 0, 1, 3},
      {'u', 0, 0, "", 0, 0, 1, 3},
      {'r', 0, 0, "a", 1, 0, 2, 2}}},
    {"paste hello at 4, undo deletes it, redo selects it",
     "1234567890",
     {{'p', 4, 0, "hello", 0, 0, 2, 0},
      {'u', 0, 0, "1234567890", 4, 0, 1, 1},
      {'r', 0, 0, "1234hello567890", 4, 5, 2, 0}}},
    {"deleting a selected word comes back selected",
     "one two three",
     {{'p', 4, 3, "", 0, 0, 2, 0},
      {'u', 0, 0, "one two three", 4, 3, 1, 1},
      {'r', 0, 0, "one  three", 4, 0, 2, 0}}},
    {"backspace comes back with the caret after the character",
     "abc",
     {{'p', 2, 1, "", 0, 0, 2, 0},
      {'u', 0, 0, "abc", 3, 0, 1, 1},
      {'r', 0, 0, "ab", 2, 0, 2, 0}}},
    {"Enter is removed and re-inserted with the caret after it",
     "ab",
     {{'p', 1, 0, "\r\n", 0, 0, 2, 0},
      {'u', 0, 0, "ab", 1, 0, 1, 1},
      {'r', 0, 0, "a\r\nb", 3, 0, 2, 0}}},
    {"undo of a load with the caret at 0 removes the whole text",
     "",
     {{'l', 0, 0, "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>", 0, 0, 2, 0},
      {'u', 0, 0, "", 0, 0, 1, 1},
      {'r', 0, 0, "<HTML>\r\n<BODY>\r\n</BODY>\r\n</HTML>", 0, 32, 2, 0}}},
    {"a change that left the text as it was moves to redo without a change",
     "abc",
     {{'l', 1, 0, "abc", 0, 0, 2, 0},
      {'u', 0, 0, "abc", 1, 0, 1, 1},
      {'r', 0, 0, "abc", 1, 0, 2, 0}}},
    {"equal-length change comes back exactly",
     "abc",
     {{'p', 1, 1, "x", 0, 0, 2, 0},
      {'u', 0, 0, "abc", 2, 0, 1, 1},
      {'r', 0, 0, "axc", 2, 0, 2, 0}}},
    {"a new change empties the redo history",
     "abc",
     {{'p', 3, 0, "d", 0, 0, 2, 0},
      {'p', 4, 0, "e", 0, 0, 3, 0},
      {'u', 0, 0, "abcd", 4, 0, 2, 1},
      {'p', 4, 0, "x", 0, 0, 3, 0},
      {'r', 0, 0, "abcdx", 5, 0, 3, 0},
      {'u', 0, 0, "abcd", 4, 0, 2, 1}}},
    {"typing over a selection brings the selected word back selected",
     "hello world",
     {{'p', 6, 5, "x", 0, 0, 2, 0},
      {'u', 0, 0, "hello world", 6, 5, 1, 1},
      {'r', 0, 0, "hello x", 7, 0, 2, 0}}},
    {"pasting a longer run over one character",
     "ab",
     {{'p', 0, 1, "xyz", 0, 0, 2, 0},
      {'u', 0, 0, "ab", 1, 0, 1, 1},
      {'r', 0, 0, "xyzb", 0, 3, 2, 0}}},
    {"typing into a run of equal letters, reported over the whole line",
     "hello",
     {{'w', 3, 0, "l", 0, 0, 2, 0},
      {'u', 0, 0, "hello", 3, 0, 1, 1},
      {'r', 0, 0, "helllo", 4, 0, 2, 0}}},
    {"backspace in a run of equal letters, reported over the whole line",
     "hello",
     {{'w', 2, 1, "", 0, 0, 2, 0},
      {'u', 0, 0, "hello", 3, 0, 1, 1},
      {'r', 0, 0, "helo", 2, 0, 2, 0}}},
    {"a whole-text replacement like compression comes back exactly",
     "<P>\r\n  text\r\n</P>",
     {{'l', 0, 0, "<P>text</P>", 0, 0, 2, 0},
      {'u', 0, 0, "<P>\r\n  text\r\n</P>", 3, 10, 1, 1},
      {'r', 0, 0, "<P>text</P>", 3, 4, 2, 0},
      {'u', 0, 0, "<P>\r\n  text\r\n</P>", 3, 10, 1, 1}}},
    {"a load over a text comes back exactly",
     "old text",
     {{'l', 0, 0, "new", 0, 0, 2, 0},
      {'u', 0, 0, "old text", 0, 8, 1, 1},
      {'r', 0, 0, "new", 0, 3, 2, 0}}},
};

TEST(UndoHistory, CasesRestoreTextCaretAndStacks)
{
    for (const UndoCase &c : kUndoCases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        doc.open(QString::fromUtf8(c.initial));
        EXPECT_EQ(doc.history.undoCount(), 1);
        EXPECT_FALSE(doc.history.canUndo());
        EXPECT_FALSE(doc.history.canRedo());
        int step = 0;
        for (const Op &op : c.ops) {
            SCOPED_TRACE(step++);
            const QString text = QString::fromUtf8(op.text);
            switch (op.kind) {
            case 'p': doc.put(op.a, op.b, text); break;
            case 'w': doc.put(op.a, op.b, text, -1, true); break;
            case 'l': doc.assign(text, op.a); break;
            case 'u':
            case 'r':
                doc.apply(op.kind == 'u' ? doc.history.undo() : doc.history.redo());
                EXPECT_EQ(doc.text, text);
                EXPECT_EQ(doc.selStart, op.expSel);
                EXPECT_EQ(doc.selLength, op.expLen);
                break;
            }
            EXPECT_EQ(doc.history.undoCount(), op.undoCount);
            EXPECT_EQ(doc.history.redoCount(), op.redoCount);
            // canUndo and canRedo must follow the counts, and an undo with nothing left, as in the
            // first case, leaves them unchanged.
            EXPECT_EQ(doc.history.canUndo(), op.undoCount > 1);
            EXPECT_EQ(doc.history.canRedo(), op.redoCount > 0);
        }
    }
}

TEST(UndoHistory, UndoThenRedoLeavesBothStacksAsTheyWere)
{
    Doc doc;
    doc.open(QStringLiteral("abc def"));
    doc.put(3, 0, QStringLiteral("X"));
    doc.put(0, 3, QStringLiteral(""));
    doc.assign(QStringLiteral("something else"), 0);
    doc.apply(doc.history.undo());
    // The stacks are compared by value after an undo and redo and after a redo and undo, so moving
    // an entry between stacks must not alter it.
    const auto undoBefore = doc.history.undoStack();
    const auto redoBefore = doc.history.redoStack();
    const QString textBefore = doc.text;

    doc.apply(doc.history.undo());
    doc.apply(doc.history.redo());
    EXPECT_EQ(doc.history.undoStack(), undoBefore);
    EXPECT_EQ(doc.history.redoStack(), redoBefore);
    EXPECT_EQ(doc.text, textBefore);

    doc.apply(doc.history.redo());
    doc.apply(doc.history.undo());
    EXPECT_EQ(doc.history.undoStack(), undoBefore);
    EXPECT_EQ(doc.history.redoStack(), redoBefore);
    EXPECT_EQ(doc.text, textBefore);
}

TEST(UndoHistory, RandomEditsComeBackExactlyBothWays)
{
    // A fixed seed makes every run replay the same 400 edits.
    std::mt19937 rng(20030101);
    // CR, LF and a Czech letter are in the alphabet, so random edits can break up CR LF pairs and
    // touch non-ASCII text.
    const QString alphabet = QStringLiteral("ab \r\nčx");
    auto randomText = [&](int maxLen) {
        QString s;
        const int n = int(rng() % (maxLen + 1));
        for (int i = 0; i < n; ++i)
            s += alphabet.at(int(rng() % alphabet.size()));
        return s;
    };

    Doc doc;
    doc.open(randomText(40));
    std::vector<QString> states{doc.text};
    // Caret and selection the undo of an insertion or deletion at the caret must leave.
    std::vector<std::optional<std::pair<qint64, qint64>>> undoSelection{std::nullopt};
    for (int i = 0; i < 400; ++i) {
        const qint64 start = rng() % (doc.text.size() + 1);
        // start lies in [0, size], and length keeps the run inside the text.
        const qint64 length = rng() % (doc.text.size() - start + 1);
        const bool wide = rng() % 2;
        std::optional<std::pair<qint64, qint64>> expected;
        // The kinds are an insertion, a deletion, a replacement with the caret after it or at 0
        // one time in three, and a whole-text assignment; only the first two set an expected
        // selection.
        switch (rng() % 4) {
        case 0: {
            const QString t = randomText(3);
            doc.put(start, 0, t, -1, wide);
            expected = std::make_pair(start, qint64(0));
            break;
        }
        case 1: {
            const QString run = doc.text.mid(start, length);
            doc.put(start, length, QString(), -1, wide);
            // Undoing the deletion of a longer run selects it again, while a single character or
            // one CR LF comes back with the caret after it, as a backspace leaves it.
            if (run.size() > 1 && run != QLatin1String("\r\n"))
                expected = std::make_pair(start, length);
            else
                expected = std::make_pair(start + length, qint64(0));
            break;
        }
        case 2: doc.put(start, length, randomText(6), rng() % 3 == 0 ? 0 : -1, wide); break;
        default: {
            QString t = doc.text;
            t.replace(start, length, randomText(10));
            doc.assign(t, 0);
        }
        }
        states.push_back(doc.text);
        undoSelection.push_back(expected);
    }
    // 401 is the record from open plus one per edit.
    ASSERT_EQ(doc.history.undoCount(), 401);
    for (int i = 399; i >= 0; --i) {
        doc.apply(doc.history.undo());
        ASSERT_EQ(doc.text, states[i]) << "undo to state " << i;
        ASSERT_LE(doc.selStart + doc.selLength, doc.text.size());
        // The selection is checked only where an expectation exists and the edit actually changed
        // the text.
        if (const auto &sel = undoSelection[i + 1]; sel && states[i] != states[i + 1]) {
            EXPECT_EQ(doc.selStart, sel->first) << "undo to state " << i;
            EXPECT_EQ(doc.selLength, sel->second) << "undo to state " << i;
        }
    }
    // After 400 undos, only the start record remains.
    EXPECT_FALSE(doc.history.undo().has_value());
    for (int i = 1; i <= 400; ++i) {
        doc.apply(doc.history.redo());
        ASSERT_EQ(doc.text, states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(doc.history.redo().has_value());
}

TEST(UndoHistory, RecordsHoldOnlyTheChangedRun)
{
    UndoHistory h;
    h.start(0, 0);
    // After a 100000-character load, one typed character must produce a record holding just that
    // character across Removed and Inserted, while TextLen and SelStart give the state after it.
    TextChange load;
    load.inserted = QString(100000, QLatin1Char('x'));
    load.textLength = 100000;
    h.record(load);
    TextChange typed;
    typed.position = 500;
    typed.inserted = QStringLiteral("y");
    typed.selStart = 501;
    typed.textLength = 100001;
    h.record(typed);
    const UndoElement &e = h.undoStack().back();
    EXPECT_EQ(e.Removed.size() + e.Inserted.size(), 1);
    EXPECT_EQ(e.TextLen, 100001);
    EXPECT_EQ(e.SelStart, 501);
}

struct ChangeCase
{
    const char *first;
    const char *second;
    qint64 startSearch;
    const char *expected;
};

TEST(UndoHistory, ChangeReturnsTheRunEndingBeforeStartSearch)
{
    // The run is as long as the length difference and ends at exclusive index startSearch - 1 in
    // the longer text. For "abcdef" and "abef" with 5, the difference 2 gives indexes 2 and 3,
    // "cd". Equal lengths, a run starting before 0, or one past the end give an empty string.
    const ChangeCase cases[] = {
        {"abcdef", "abef", 5, "cd"},    // the longer first: run ending before position 5
        {"ab", "axyb", 4, "xy"},        // the longer second
        {"abc", "xyz", 2, ""},          // equally long: nothing
        {"abc", "abcde", 2, ""},        // would begin before the text
        {"", "hello", 6, "hello"},
        {"a", "abc", 9, ""},            // beyond the end
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Change(QString::fromUtf8(c.first), QString::fromUtf8(c.second), c.startSearch),
                  QString::fromUtf8(c.expected));
    }
}

// The saved state is a point in the history: undoing or redoing to it is unmodified again,
// and it is lost once a new change replaces the redo history it was in.
TEST(UndoHistory, CleanPointFollowsUndoAndRedo)
{
    struct Step
    {
        char op;    // 't' type a letter, 's' save (clean here), 'm' marked modified, 'u' undo, 'r' redo
        bool clean; // afterwards
    };
    // markClean pins the current point, and isClean holds only there. forgetClean removes it. A
    // new change after undoing past the save discards it together with the redo entries.
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } rows[] = {
        {"saved, typed, undone", {{'s', true}, {'t', false}, {'t', false}, {'u', false}, {'u', true}, {'r', false}}},
        {"undone past the save, redone to it", {{'t', false}, {'t', false}, {'s', true}, {'u', false}, {'u', false}, {'r', false}, {'r', true}}},
        {"a new change after undoing past the save loses it", {{'t', false}, {'s', true}, {'u', false}, {'t', false}, {'u', false}, {'r', false}}},
        {"marked modified has no clean point", {{'t', false}, {'s', true}, {'m', false}, {'t', false}, {'u', false}}},
        {"never saved", {{'t', false}, {'u', false}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Doc d;
        d.open(QStringLiteral("abc"));
        for (const Step &step : row.steps) {
            switch (step.op) {
            case 't': d.put(d.selStart, 0, QStringLiteral("x")); break;
            case 's': d.history.markClean(); break;
            case 'm': d.history.forgetClean(); break;
            case 'u': d.apply(d.history.undo()); break;
            case 'r': d.apply(d.history.redo()); break;
            }
            EXPECT_EQ(d.history.isClean(), step.clean) << "after " << step.op;
        }
    }
}

} // namespace

TEST(UndoHistory, AChangeThatContinuesAStepGoesBackAndComesAgainWithIt)
{
    UndoHistory history;
    QString text = QStringLiteral("<div>a</div>");
    history.start(0, text.size());
    // continuesStep joins a record to the one before it; the first record sets it but has nothing
    // to join.
    auto record = [&](qint64 at, qint64 length, const QString &with, bool continues) {
        TextChange c;
        c.position = at;
        c.removed = text.mid(at, length);
        text.replace(at, length, with);
        c.inserted = with;
        c.selStart = at + with.size();
        c.textLength = text.size();
        c.continuesStep = continues;
        history.record(c);
    };
    auto apply = [&](const std::optional<UndoEdit> &e) {
        ASSERT_TRUE(e);
        text.replace(e->position, e->removeLength, e->insert);
    };
    record(1, 3, QStringLiteral("p"), true); // the first change of a history joins nothing
    record(6, 3, QStringLiteral("p"), true);
    record(3, 1, QStringLiteral("b"), false);
    ASSERT_EQ(text, QStringLiteral("<p>b</p>"));

    // After undoing record 3, undoContinues is false. After undoing record 2, which continues
    // record 1, it is true, so one more undo finishes the step. Redoing record 1 makes
    // redoContinues true because record 2 continues it, and redoing record 2 makes it false.
    apply(history.undo());
    EXPECT_FALSE(history.undoContinues());
    EXPECT_EQ(text, QStringLiteral("<p>a</p>"));
    apply(history.undo());
    EXPECT_TRUE(history.undoContinues());
    apply(history.undo());
    EXPECT_FALSE(history.undoContinues());
    EXPECT_EQ(text, QStringLiteral("<div>a</div>"));
    EXPECT_FALSE(history.canUndo());

    apply(history.redo());
    EXPECT_TRUE(history.redoContinues());
    apply(history.redo());
    EXPECT_FALSE(history.redoContinues());
    EXPECT_EQ(text, QStringLiteral("<p>a</p>"));
}
