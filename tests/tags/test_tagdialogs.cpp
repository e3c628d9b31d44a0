// The element dialogs driven through their controls, writing into a real document window.
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "app/documentfiles.h"
#include "editor/documentdialogfilter.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "support/framefixture.h"
#include "tags/tagdialogs.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString q(const char *s) { return QString::fromUtf8(s); }

// Opens element dialogs against a fresh document in the real frame. m_open is a QPointer, so a
// dialog that deletes itself reads as closed.
class TagDialogTest : public FrameFixture
{
protected:
    // SetUp runs after the fixture's constructor, so the document is created in a frame built on
    // the temporary folder.
    void SetUp() override { m_doc = frame().files().NewDocument(); }

    RichTextBox *box() { return m_doc->rtbText(); }
    // "[..]" marks the selection.
    void setDocument(QString marked)
    {
        // "[" is removed before "]" is looked up, so the close index is already the end in the
        // cleaned text. For "x [Home] y", open is 2, close is 6 and length is 4.
        const qsizetype open = marked.indexOf(QLatin1Char('['));
        qsizetype length = 0;
        if (open >= 0) {
            marked.remove(open, 1);
            const qsizetype close = marked.indexOf(QLatin1Char(']'));
            marked.remove(close, 1);
            length = close - open;
        }
        box()->setText(marked);
        // Without "[", open is −1, and qMax puts an empty selection at the start.
        box()->setSelStart(qMax<qsizetype>(open, 0));
        box()->setSelLength(length);
    }
    QDialog *open(const char *name, bool withDocument = true, bool modal = true)
    {
        // The dialog fetches its target box through the provider. The second provider returns
        // null, which stands for no document.
        TagDialog::DocumentProvider provider;
        if (withDocument)
            provider = [this] { return box(); };
        else
            provider = [] { return static_cast<RichTextBox *>(nullptr); };
        QDialog *dialog = TagDialogs::open(q(name), provider, &frame(), modal);
        // EXPECT_NE lets a missing dialog fail the test without stopping it, so callers that need
        // the dialog ASSERT themselves.
        EXPECT_NE(dialog, nullptr) << name;
        m_open = dialog;
        return dialog;
    }
    template <class T>
    T *child(const char *name)
    {
        // Looks only inside the dialog last opened. A failure names the control that was not
        // found.
        T *w = m_open ? m_open->findChild<T *>(q(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void type(const char *name, const QString &text) { child<QLineEdit>(name)->setText(text); }
    void typeCombo(const char *name, const QString &text) { child<QComboBox>(name)->setEditText(text); }
    // A choice from the list, as a click on the entry does it.
    void choose(const char *name, const QString &entry)
    {
        QComboBox *box = child<QComboBox>(name);
        const int index = box->findText(entry);
        // ASSERT in a void helper only leaves the helper; the calling test goes on.
        ASSERT_GE(index, 0) << name << " " << entry.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    bool closed() const { return !m_open || !m_open->isVisible(); }
    void insert() { QTest::mouseClick(child<QPushButton>("cbInsert"), Qt::LeftButton); }
    void writeFile(const char *name, const QByteArray &bytes)
    {
        // Writes straight into the program folder root. Unlike FrameFixture::writeFile, it makes
        // no subfolders.
        QFile f(QDir(m_folder.path()).filePath(q(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    frmDoc *m_doc = nullptr;
    QPointer<QDialog> m_open;
};

TEST_F(TagDialogTest, EveryDialogOpensWithItsTitleAndButtons)
{
    const struct
    {
        const char *name;
        const char *title;
    } dialogs[] = {
        {"frmHhtml", "  HTML - Vymezení HTML dokumentu"}, {"frmHbase", "  Base - Bázová adresa"},
        {"frmHlink", "  Link - Spojení k dokumentu"},     {"frmHmeta", "  META - Metainformace"},
        {"frmHbody", "  Body - Tělo dokumentu"},          {"frmHa", "  Hypertextový odkaz"},
        {"frmHimg", "  Image - Vložení obrázku"},         {"frmHfont", "   Font - Zadání písma"},
        {"frmHhr", "  HR - Vodorovná linka"},             {"frmHol", "  OL - Číslovaný seznam"},
        {"frmHul", "  UL - Odrážkový seznam"},            {"frmHtable", "  Table - Vložení tabulky"},
        {"frmHframeset", "  Frameset - Hlavní rám"},      {"frmHframe", "  Frame - Rámec"},
        {"frmHiframe", "  Iframe - Plovoucí rámec"},      {"frmHform", "   Form - Vložení formuláře"},
        {"frmHselect", "  Select - Roletka"},             {"frmHapplet", "  Java Applet"},
        {"frmHobject", "  Object - Vložit objekt"},       {"frmHembed", "  Embed - Vložení aplikace"},
        {"frmHscript", "  Script - Vložení Scriptu"},     {"frmHarea", "  AREA - Oblast obrazové mapy"},
    };
    // names() has 25 entries. The 22 listed here are the element dialogs, and the builder, the
    // colours and the symbols are tested separately.
    ASSERT_EQ(TagDialogs::names().size(), 25);
    for (const auto &d : dialogs) {
        QDialog *dialog = open(d.name);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), q(d.name));
        EXPECT_EQ(dialog->windowTitle(), q(d.title));
        EXPECT_TRUE(dialog->isModal()) << d.name;
        EXPECT_NE(dialog->findChild<QLabel *>(q("imgHell")), nullptr) << d.name;
        QPushButton *ok = child<QPushButton>("cbInsert");
        EXPECT_EQ(ok->text(), q("&Vložit"));
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(child<QPushButton>("cbCancel")->text(), q("&Zrušit"));
        // Every field has an accessible name.
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            // The line edit inside an editable combo box is skipped, because the combo box's own
            // name covers it.
            if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
                continue; // the edit inside a combo box
            if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
                EXPECT_FALSE(w->accessibleName().isEmpty()) << d.name << " " << w->objectName().toStdString();
        }
        // Escape must close every dialog; it is checked through visibility.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << d.name;
    }
}

// Every window, the builder, the colour picker and the chart included: a label with an
// accelerator leads to its field, and every working control takes Tab focus and has a name a
// screen reader can say.
TEST_F(TagDialogTest, EveryControlIsReachableByKeyboardAndNamed)
{
    // "&" followed by anything but "&" marks an accelerator. "&&" shows a literal ampersand and
    // needs no buddy.
    const QRegularExpression mnemonic(q("&[^&]"));
    for (const QString &name : TagDialogs::names()) {
        QDialog *dialog = open(qPrintable(name));
        ASSERT_NE(dialog, nullptr);
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text().contains(mnemonic))
                EXPECT_NE(label->buddy(), nullptr) << name.toStdString() << " " << label->text().toStdString();
        }
        for (QWidget *w : dialog->findChildren<QWidget *>()) {
            bool inner = false;  // parts of a combo box or a tab bar
            // Checks every ancestor up to the dialog, so any widget nested inside a combo box or
            // tab bar is skipped, not only direct children.
            for (QWidget *p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
                inner = inner || qobject_cast<QComboBox *>(p) || qobject_cast<QTabBar *>(p);
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                                 || qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
                                 || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QListWidget *>(w);
            // Disabled controls and widgets that are not working controls are left out of both
            // checks.
            if (inner || !control || !w->isEnabled())
                continue;
            const std::string where = name.toStdString() + " " + w->objectName().toStdString();
            EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << where;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(a, nullptr) << where;
            EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << where;
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
}

// Every element dialog starts in its first field, so typing goes there at once; Tab reaches
// the fields before the buttons, and Enter in that field still presses "Vložit".
TEST_F(TagDialogTest, EveryElementDialogStartsInItsFirstField)
{
    // Makes the frame active once, so the dialogs it opens can become active and take focus.
    activateFrame();
    int checked = 0;
    for (const QString &name : TagDialogs::names()) {
        // Each round starts from the same text with "abc" selected.
        setDocument(q("[abc]"));
        QDialog *dialog = open(qPrintable(name));
        ASSERT_NE(dialog, nullptr);
        auto *insertButton = dialog->findChild<QPushButton *>(q("cbInsert"));
        auto *cancelButton = dialog->findChild<QPushButton *>(q("cbCancel"));
        // Only TagDialog windows are checked. The others are closed and not counted, which leaves
        // 22 of the 25.
        if (!qobject_cast<TagDialog *>(dialog)) {
            QTest::keyClick(dialog, Qt::Key_Escape); // the builder, colours and symbols have their own layout
            continue;
        }
        ++checked;
        const std::string where = name.toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog, kHangGuardMs)) << where;
        // Retries until focus lands inside the dialog, or fails after kHangGuardMs.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isAncestorOf(QApplication::focusWidget()), kHangGuardMs);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << where;
        EXPECT_NE(focused, insertButton) << where;
        EXPECT_NE(focused, cancelButton) << where;
        const bool field = qobject_cast<QLineEdit *>(focused) || qobject_cast<QComboBox *>(focused)
                           || qobject_cast<QAbstractSpinBox *>(focused);
        EXPECT_TRUE(field) << where << " " << focused->metaObject()->className();
        // Tab from there goes over the fields before it reaches the buttons, Zrušit last; only a
        // box left of the first field on its row (an address's prefix) is reached after them.
        QList<QWidget *> order;
        // Walks the focus chain from the first field. It keeps visible, enabled widgets of the
        // dialog that take Tab focus, and stops when the chain comes back round or after 64
        // entries.
        for (QWidget *w = focused; order.size() < 64; w = w->nextInFocusChain()) {
            // Only a widget whose direct parent is a combo box, its line edit, is dropped.
            const bool inner = qobject_cast<QComboBox *>(w->parentWidget());
            if (!inner && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(dialog) && w->isEnabled()
                && dialog->isAncestorOf(w))
                order << w;
            if (w->nextInFocusChain() == focused)
                break;
        }
        const qsizetype atInsert = order.indexOf(insertButton);
        ASSERT_GE(atInsert, 0) << where;
        // Zrušit must come right after Vložit in the Tab order.
        EXPECT_EQ(order.indexOf(cancelButton), atInsert + 1) << where;
        const QRect first(focused->mapTo(dialog, QPoint(0, 0)), focused->size());
        // Anything after the two buttons must be a box left of the first field on the same row.
        // Its right edge lies left of the field, and its centre lies between the field's top and
        // bottom.
        for (qsizetype i = atInsert + 2; i < order.size(); ++i) {
            QWidget *w = order.at(i);
            if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w))
                continue;
            const QRect at(w->mapTo(dialog, QPoint(0, 0)), w->size());
            EXPECT_TRUE(at.right() < first.left() && at.center().y() > first.top() && at.center().y() < first.bottom())
                << where << ": " << w->objectName().toStdString() << " after the buttons";
        }
        // Enter in the first field writes, as "Vložit" does.
        QSignalSpy pressed(insertButton, &QPushButton::clicked);
        QWidget *target = focused;
        // For an editable combo box, Return goes to its line edit, where typing happens.
        if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit())
            target = combo->lineEdit();
        QTest::keyClick(target, Qt::Key_Return);
        // Return must press Vložit exactly once.
        EXPECT_EQ(pressed.size(), 1) << where;
        // A dialog that stays open after writing, such as META, is closed with Escape before the
        // next round.
        if (m_open)
            QTest::keyClick(m_open, Qt::Key_Escape);
    }
    // The count guards against the loop skipping every dialog.
    EXPECT_EQ(checked, 22);
}

// Fields are wide enough for their usual content.
TEST_F(TagDialogTest, FieldsShowTheirUsualContentWhole)
{
    open("frmHmeta");
    QLineEdit *content = child<QLineEdit>("cboContent");
    const QString value = q("text/html; charset=iso-8859-1");
    content->setText(value);
    // Allows 8 pixels beyond the text's advance for the field's frame and margins.
    EXPECT_GE(content->width(), content->fontMetrics().horizontalAdvance(value) + 8);
    QTest::keyClick(m_open, Qt::Key_Escape);

    open("frmHhtml");
    QComboBox *type = child<QComboBox>("cboType");
    for (int i = 0; i < type->count(); ++i)
        EXPECT_GE(type->width(), type->fontMetrics().horizontalAdvance(type->itemText(i))) << i;
    QTest::keyClick(m_open, Qt::Key_Escape);
}

// The chart's collection scrolls rather than being cut off.
TEST_F(TagDialogTest, SymbolsChartCollectionScrollsWhenLong)
{
    open("frmHtmlSymbols");
    const int width = m_open->width();
    // Each double click adds the seven-character reference "&#0269;", so 40 clicks give 280
    // characters.
    QPushButton *c = child<QPushButton>("obZnak(232)");
    for (int i = 0; i < 40; ++i)
        QTest::mouseDClick(c, Qt::LeftButton);
    QApplication::processEvents();
    QLabel *collected = child<QLabel>("lblInsert");
    EXPECT_EQ(collected->text().size(), 40 * 7);
    auto *scroll = child<QScrollArea>("scrInsert");
    // The collection grows inside the scroll area, not by widening the window.
    EXPECT_EQ(m_open->width(), width) << "the window keeps its size";
    // Every character can be brought into view: the label is never narrower than its text
    // needs, the scroll area reaches its far end.
    EXPECT_GE(collected->width(), collected->minimumSizeHint().width());
    // Scroll maximum plus viewport width covering the label's width means scrolling to the end
    // shows its last characters.
    EXPECT_GE(scroll->horizontalScrollBar()->maximum() + scroll->viewport()->width(), collected->width());
    EXPECT_GE(scroll->verticalScrollBar()->maximum() + scroll->viewport()->height(), collected->height());
    // The scroll area lies wholly inside the dialog, so it is not clipped.
    EXPECT_TRUE(m_open->rect().contains(scroll->geometry()));
}

TEST_F(TagDialogTest, LinkWrapsTheSelectionAndUndoesPieceByPiece)
{
    setDocument(q("x [Home] y"));
    open("frmHa");
    // keyClicks types into the combo box's line edit as a user would, so the typing handlers run.
    QTest::keyClicks(child<QComboBox>("cboUrl")->lineEdit(), q("docs/index.htm"));
    insert();
    EXPECT_EQ(box()->Text(), q("x <A HREF=\"docs/index.htm\">Home</A> y"));
    // The caret lands after the closing tag. "<A HREF="docs/index.htm">" is 25 characters, plus
    // "Home" and "</A>" gives 33, after the 2 characters of "x ".
    EXPECT_EQ(box()->SelStart(), 2 + 33);
    EXPECT_TRUE(closed());
    // Each undo takes back one piece in reverse order: first ">Home</A>", then the HREF attribute,
    // then "<A" with the selection restored.
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("x <A HREF=\"docs/index.htm\" y"));
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("x <A y"));
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("x Home y"));
}

TEST_F(TagDialogTest, RequiredFieldsEmptyWritesNothingAndCloses)
{
    setDocument(q("[abc]"));
    open("frmHa");
    // With no address, Insert writes nothing but still closes the dialog.
    insert();
    EXPECT_TRUE(closed());
    EXPECT_EQ(box()->Text(), q("abc"));
}

TEST_F(TagDialogTest, EnterInsertsEscapeWritesNothing)
{
    setDocument(q("[abc]"));
    open("frmHselect");
    type("txtName", q("a"));
    // Escape in a field closes without writing. Return in the same field writes and closes.
    QTest::keyClick(child<QLineEdit>("txtName"), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(box()->Text(), q("abc"));
    open("frmHselect");
    type("txtName", q("a"));
    QTest::keyClick(child<QLineEdit>("txtName"), Qt::Key_Return);
    EXPECT_TRUE(closed());
    // The selection ends up between the opening and closing tags.
    EXPECT_EQ(box()->Text(), q("<SELECT NAME=\"a\">abc</SELECT>"));
}

TEST_F(TagDialogTest, BodyGoesBeforeALowerCaseHtmlEnd)
{
    // The lower-case "</html>" is found, and the BODY goes before it. That end tag is rewritten as
    // "</HTML>", and a single undo restores both.
    setDocument(q("<html>\r\n<head></head>\r\n</html>"));
    open("frmHbody");
    insert();
    EXPECT_EQ(box()->Text(), q("<html>\r\n<head></head>\r\n<BODY></BODY>\r\n</HTML>"));
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("<html>\r\n<head></head>\r\n</html>"));
}

TEST_F(TagDialogTest, BodyBackgroundAndColourExcludeEachOther)
{
    open("frmHbody");
    type("txtBackground", q("bg.gif"));
    // The fake colour dialog answers from this queue; (255, 128, 0) shows as "#FF8000".
    m_fake->colorAnswers.enqueue(QColor(255, 128, 0));
    QTest::mouseClick(child<QPushButton>("cmdBG"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtBgcolor")->text(), q("#FF8000"));
    // Choosing a colour empties the background image, and typing an image empties the colour.
    EXPECT_EQ(child<QLineEdit>("txtBackground")->text(), QString());
    type("txtBackground", q("x.png"));
    EXPECT_EQ(child<QLineEdit>("txtBgcolor")->text(), QString());
    // A cancelled colour dialog changes nothing.
    m_fake->colorAnswers.enqueue(std::nullopt);
    QTest::mouseClick(child<QPushButton>("cmdBG"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtBackground")->text(), q("x.png"));
}

TEST_F(TagDialogTest, TableWritesTheSkeleton)
{
    setDocument(q("[x]"));
    open("frmHtable");
    type("txtTr", q("2"));
    type("txtTd", q("3"));
    // With chbRows checked, the first row is written with TH cells.
    child<QCheckBox>("chbRows")->setChecked(true);
    insert();
    // The table goes after the selected "x", which stays. Two undos take it back.
    EXPECT_EQ(box()->Text(), q("x<TABLE>"
                               "\r\n <TR>\r\n   <TH></TH>\r\n   <TH></TH>\r\n   <TH></TH>\r\n </TR>"
                               "\r\n <TR>\r\n   <TD></TD>\r\n   <TD></TD>\r\n   <TD></TD>\r\n </TR>\r\n</TABLE>"));
    m_doc->Undo();
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("x"));
}

TEST_F(TagDialogTest, TableRefusesAbsurdCountsAndStaysOpen)
{
    setDocument(q("[x]"));
    open("frmHtable");
    // Counts of 100000 are refused with a message that names 32767. The dialog stays open, and the
    // text is untouched.
    type("txtTr", q("100000"));
    type("txtTd", q("100000"));
    insert();
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages.first().text.contains(q("32767")));
    EXPECT_FALSE(closed());
    EXPECT_EQ(box()->Text(), q("x"));
    // 1000 × 1000 passes the per-count limit but is refused by a second, different message.
    type("txtTr", q("1000"));
    type("txtTd", q("1000"));
    insert();
    ASSERT_EQ(m_fake->messages.size(), 2);
    EXPECT_TRUE(m_fake->messages.last().text.contains(q("příliš velká")));
    // A count that is not a number also gives a message and keeps the dialog open.
    type("txtTr", q("abc"));
    insert();
    EXPECT_EQ(m_fake->messages.size(), 3);
    EXPECT_FALSE(closed());
}

TEST_F(TagDialogTest, TableOfAHundredRowsIsWritten)
{
    open("frmHtable");
    type("txtTr", q("100"));
    type("txtTd", q("20"));
    insert();
    // 100 rows of 20 cells give 2000 TD pairs.
    EXPECT_EQ(box()->Text().count(q("<TD></TD>")), 2000);
}

TEST_F(TagDialogTest, MetaStaysOpenForASecondLine)
{
    setDocument(q("<HEAD>\r\n</HEAD>"));
    open("frmHmeta");
    // Choosing Robots fills the content with the first of its four entries.
    choose("cboName", q("Robots"));
    EXPECT_EQ(child<QLineEdit>("cboContent")->text(), q("NOINDEX,FOLLOW"));
    EXPECT_EQ(child<QListWidget>("cboContentList")->count(), 4);
    insert();
    // The META dialog stays open after each insert, so several lines can be added. Each line is
    // indented three spaces before </HEAD>, with CONTENT ahead of NAME.
    EXPECT_FALSE(closed());
    choose("cboName", q("Keywords"));
    type("cboContent", q("a, b"));
    insert();
    EXPECT_FALSE(closed());
    EXPECT_EQ(box()->Text(), q("<HEAD>\r\n   <META CONTENT=\"NOINDEX,FOLLOW\" NAME=\"Robots\">\r\n"
                               "   <META CONTENT=\"a, b\" NAME=\"Keywords\">\r\n</HEAD>"));
    choose("cboHttp", q("Expires"));
    // Choosing an http-equiv entry empties the name field.
    EXPECT_EQ(child<QComboBox>("cboName")->currentText(), QString());
    QTest::mouseClick(child<QPushButton>("cbCancel"), Qt::LeftButton);
    EXPECT_TRUE(closed());
}

TEST_F(TagDialogTest, MetaAuthorsComeFromTheSettingsFile)
{
    // The name bytes are not UTF-8, yet the first name comes back with its accented letter in the
    // content field.
    writeFile("Lantix.ini", "[User]\r\nName1=Jan Nov\xe1k\r\nName2=Eva\r\n");
    open("frmHmeta");
    choose("cboName", q("Author"));
    EXPECT_EQ(child<QLineEdit>("cboContent")->text(), q("Jan Novák"));
    QListWidget *list = child<QListWidget>("cboContentList");
    // The two names from the file lead the list, and "no name" is the last of five entries.
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(1)->text(), q("Eva"));
    EXPECT_EQ(list->item(4)->text(), q("no name"));
}

TEST_F(TagDialogTest, PrefixFillsTheListAndTypingCompletesWithTheLastMatch)
{
    // Both "\r\n" and a lone "\r" end a line, so the file gives three entries: ab, abc and abd.
    writeFile("http.txt", "ab\r\nabc\rabd\r\n");
    open("frmHa");
    QComboBox *url = child<QComboBox>("cboUrl");
    choose("cbHref", q("http://"));
    ASSERT_EQ(url->count(), 3);
    QTest::keyClicks(url->lineEdit(), q("ab"));
    // Typing "ab" completes to the last match, "abd". Only the completed tail "d" is selected, and
    // the cursor stays after the two typed characters.
    EXPECT_EQ(url->currentText(), q("abd"));
    EXPECT_EQ(url->lineEdit()->selectedText(), q("d"));
    EXPECT_EQ(url->lineEdit()->cursorPosition(), 2);
    // Ctrl+Backspace with the completion selected empties the field.
    QTest::keyClick(url->lineEdit(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(url->currentText(), QString());
    // The file is read again at each choice; a missing file gives one empty entry.
    QFile::remove(QDir(m_folder.path()).filePath(q("http.txt")));
    // The file is gone, so the list holds just one empty entry.
    choose("cbHref", q("http://"));
    ASSERT_EQ(url->count(), 1);
    EXPECT_EQ(url->itemText(0), QString());
    // mailto: also yields a single entry in the empty temporary folder.
    choose("cbHref", q("mailto:"));
    EXPECT_EQ(url->count(), 1);
}

TEST_F(TagDialogTest, DamagedHistoryFilesStillOpen)
{
    // One 1 MB line of "a", then a NUL and bytes that are not text, then short lines up to 10 MB.
    QByteArray junk(1024 * 1024, 'a');
    junk += QByteArray("\0\xff\x81\r\n", 5);
    while (junk.size() < 10 * 1024 * 1024)
        junk += "www.example.cz/\r\n";
    writeFile("http.txt", junk);
    // "ftp.txt" is made a folder, so it cannot be read as a file.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(q("ftp.txt")));
    open("frmHa");
    choose("cbHref", q("http://"));
    // However long the file, the list holds at most 10000 entries.
    EXPECT_LE(child<QComboBox>("cboUrl")->count(), 10000);
    choose("cbHref", q("ftp://"));
    EXPECT_EQ(child<QComboBox>("cboUrl")->count(), 1);
}

TEST_F(TagDialogTest, FileButtonGivesTheAddressWithForwardSlashes)
{
    setDocument(q("[x]"));
    open("frmHa");
    choose("cbHref", q("http://"));
    // The fake file dialog returns a Windows path, which is written with forward slashes.
    m_fake->openAnswers.enqueue(q("C:\\web\\img\\a.gif"));
    QTest::mouseClick(child<QPushButton>("cmdFile"), Qt::LeftButton);
    ASSERT_EQ(m_fake->openRequests.size(), 1);
    EXPECT_EQ(m_fake->openRequests.first().title, q("A href=url"));
    EXPECT_EQ(m_fake->openRequests.first().filterIndex, DocumentDialogFilter::kDefaultIndex);
    EXPECT_EQ(child<QComboBox>("cboUrl")->currentText(), q("C:/web/img/a.gif"));
    // A cancelled dialog changes nothing.
    QTest::mouseClick(child<QPushButton>("cmdFile"), Qt::LeftButton);
    EXPECT_EQ(child<QComboBox>("cboUrl")->currentText(), q("C:/web/img/a.gif"));
    insert();
    EXPECT_EQ(box()->Text(), q("<A HREF=\"http://C:/web/img/a.gif\">x</A>"));
}

TEST_F(TagDialogTest, ImageFileGivesItsSizeOrNothing)
{
    const QString png = QDir(m_folder.path()).filePath(q("a.png"));
    QImage(7, 5, QImage::Format_RGB32).save(png);
    writeFile("broken.png", "not a picture");
    setDocument(q("[x]"));
    open("frmHimg");
    // A file that is not a picture leaves both the address and the size empty.
    m_fake->openAnswers.enqueue(QDir(m_folder.path()).filePath(q("broken.png")));
    QTest::mouseClick(child<QPushButton>("cmdFile"), Qt::LeftButton);
    EXPECT_EQ(child<QComboBox>("cboUrl")->currentText(), QString());
    EXPECT_EQ(child<QLineEdit>("txtWidth")->text(), QString());
    m_fake->openAnswers.enqueue(png);
    QTest::mouseClick(child<QPushButton>("cmdFile"), Qt::LeftButton);
    EXPECT_EQ(m_fake->openRequests.last().filter,
              q("Web Images (*.gif; *.jpg; *.png)|*.gif; *.jpg; *.png|All Files (*.*)|*.*"));
    EXPECT_EQ(child<QLineEdit>("txtHeight")->text(), q("5"));
    EXPECT_EQ(child<QLineEdit>("txtWidth")->text(), q("7"));
    insert();
    // The attributes are written HEIGHT, WIDTH, SRC, and the path appears exactly as the dialog
    // gave it.
    EXPECT_EQ(box()->Text(), q("x<IMG HEIGHT=\"5\" WIDTH=\"7\" SRC=\"") + png + q("\">"));
}

TEST_F(TagDialogTest, InsertWithoutADocumentWritesNothing)
{
    setDocument(q("[abc]"));
    // No document: Insert closes the dialog and leaves the text as it was.
    open("frmHa", false);
    typeCombo("cboUrl", q("x.htm"));
    insert();
    EXPECT_TRUE(closed());
    EXPECT_EQ(box()->Text(), q("abc"));
}

TEST_F(TagDialogTest, FontFacesAddUp)
{
    setDocument(q("[x]"));
    open("frmHfont");
    typeCombo("cboFont", q("Arial"));
    QTest::mouseClick(child<QPushButton>("cmdFo"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("cmdFo"), Qt::LeftButton);
    insert();
    // Each press of cmdFo appends the face followed by ", ", so two presses give "Arial, Arial, ".
    EXPECT_EQ(box()->Text(), q("<FONT FACE=\"Arial, Arial, \">x</FONT>"));
}

TEST_F(TagDialogTest, RulePreviewFollowsTheSize)
{
    open("frmHhr");
    QWidget *line1 = child<QWidget>("Line1");
    QWidget *line2 = child<QWidget>("Line2");
    // Choosing size 3 sets the preview line's height to 3 pixels.
    choose("cboSize", q("3"));
    EXPECT_EQ(line1->height(), 3);
    EXPECT_EQ(line2->y(), (240 + 30) / 15);
    child<QCheckBox>("chbNoshade")->setChecked(true);
    // No-shade hides the second preview line.
    EXPECT_TRUE(line2->isHidden());
}

} // namespace

namespace {

TEST_F(TagDialogTest, SymbolsChartCollectsReferences)
{
    setDocument(q("[sel]"));
    open("frmHtmlSymbols");
    EXPECT_EQ(m_open->windowTitle(), q("ASCII - HTML symboly..."));
    // One button per code from 33 to 255, 255 − 33 + 1 = 223 in all. Undefined codes keep a
    // button, disabled and blank.
    EXPECT_EQ(m_open->findChildren<QPushButton *>(QRegularExpression(q("^obZnak"))).size(), 223);
    QPushButton *a = child<QPushButton>("obZnak(65)");
    QPushButton *c = child<QPushButton>("obZnak(232)");
    // "&&" makes the button show a literal "&", not an accelerator.
    EXPECT_EQ(child<QPushButton>("obZnak(38)")->text(), q("&&"));
    EXPECT_FALSE(child<QPushButton>("obZnak(129)")->isEnabled());
    EXPECT_EQ(child<QPushButton>("obZnak(129)")->text(), QString());
    // The chart is made the active window so the buttons can take focus before they are clicked.
    QApplication::setActiveWindow(m_open);
    a->setFocus();
    QTest::mouseDClick(a, Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("lblView")->text(), q("A"));
    QTest::mouseClick(child<QLabel>("lblView"), Qt::LeftButton);
    c->setFocus();
    QTest::mouseDClick(c, Qt::LeftButton);
    // After the double click on A, the click on the preview and the double click on č, the
    // collection holds two A references, a space and the č reference.
    EXPECT_EQ(child<QLabel>("lblInsert")->text(), q("&#065;&#065; &#0269;"));
    insert();
    EXPECT_TRUE(closed());
    // The collection replaces the selected "sel".
    EXPECT_EQ(box()->Text(), q("&#065;&#065; &#0269;"));
}

TEST_F(TagDialogTest, SymbolsChartModelessWritesIntoTheDocumentActiveAtInsert)
{
    setDocument(q("[abc]"));
    // The third argument false opens the chart without modality.
    open("frmHtmlSymbols", true, false);
    EXPECT_FALSE(m_open->isModal());
    insert();
    EXPECT_EQ(box()->Text(), QString()); // nothing collected: the selection is replaced by nothing
    open("frmHtmlSymbols", false, false);
    QTest::mouseDClick(child<QPushButton>("obZnak(65)"), Qt::LeftButton);
    insert();
    EXPECT_FALSE(closed()); // no document: the collection is kept
}

TEST_F(TagDialogTest, ColourPicker)
{
    setDocument(q("[x]"));
    open("frmHtmlColor");
    EXPECT_EQ(m_open->windowTitle(), q("HTML barvy..."));
    // White is the starting colour, and it replaces the selected "x".
    insert();
    EXPECT_EQ(box()->Text(), q("#FFFFFF"));

    open("frmHtmlColor");
    choose("cboR", q("255"));
    choose("cboG", q("128"));
    choose("cboB", q("0"));
    // The three RGB lists combine into the hex field: 255, 128, 0 give "#FF8000".
    EXPECT_EQ(child<QLineEdit>("txtHex")->text(), q("#FF8000"));
    // A palette cell (row 2, column 7); the RGB lists keep their values.
    QTest::mouseRelease(child<QLabel>("picPal"), Qt::LeftButton, {}, QPoint(7 * 16 + 8, 2 * 16 + 8));
    EXPECT_EQ(child<QLineEdit>("txtHex")->text(), q("#00FFCC"));
    EXPECT_EQ(child<QComboBox>("cboG")->currentText(), q("128"));
    // Column 4, row 1 of the 14-pixel standard cells is red, as in the standard-image test.
    QTest::mouseRelease(child<QLabel>("pStan"), Qt::LeftButton, {}, QPoint(4 * 14 + 3, 14 + 3));
    EXPECT_EQ(child<QLineEdit>("txtHex")->text(), q("#FF0000"));
    m_fake->colorAnswers.enqueue(QColor(1, 2, 3));
    QTest::mouseClick(child<QPushButton>("cmdRGB"), Qt::LeftButton);
    // cmdRGB fills the hex field from the queued colour dialog answer.
    EXPECT_EQ(child<QLineEdit>("txtHex")->text(), q("#010203"));
    QTest::mouseClick(child<QPushButton>("cbCopy"), Qt::LeftButton);
    // Copy puts the hex text on the clipboard and closes the picker without writing.
    EXPECT_EQ(m_fake->clipText, q("#010203"));
    EXPECT_TRUE(closed());

    open("frmHtmlColor");
    type("txtHex", q("red"));
    insert();
    // The hex field is written as typed. With nothing selected it goes at the caret after
    // "#FFFFFF", and one undo removes it.
    EXPECT_EQ(box()->Text(), q("#FFFFFFred"));
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("#FFFFFF"));
}

} // namespace

namespace {

TEST_F(TagDialogTest, StyleBuilderDirectStyle)
{
    // "x" is selected inside the tag, where the STYLE attribute goes.
    setDocument(q("<P[x]>"));
    open("frmHstyle");
    EXPECT_EQ(m_open->windowTitle(), q("   Style - Editor Kaskádových Stylů"));
    m_fake->colorAnswers.enqueue(QColor(255, 128, 0));
    QTest::mouseClick(child<QPushButton>("cmdBG"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtBGcolor")->text(), q("#FF8000"));
    // Each section's OK button adds that section's declarations to the rule. The builder stays
    // open until a way out is taken.
    QTest::mouseClick(child<QPushButton>("cmdBGok"), Qt::LeftButton);
    choose("cboFfamily", q("serif"));
    QTest::mouseClick(child<QPushButton>("cmdFOok"), Qt::LeftButton);
    EXPECT_FALSE(closed());
    // cmgTtag writes the rule as a STYLE attribute over the selection and closes. Its line breaks
    // become spaces.
    QTest::mouseClick(child<QPushButton>("cmgTtag"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(box()->Text(), q("<P STYLE=\"background-color: #FF8000;  font-family: serif;  \">"));
    m_doc->Undo();
    EXPECT_EQ(box()->Text(), q("<Px>"));
}

TEST_F(TagDialogTest, StyleBuilderBackgroundColourAndImageExcludeEachOther)
{
    open("frmHstyle");
    type("txtBGcolor", q("#000000"));
    // A background image empties the colour and a colour empties the image. The same holds for the
    // size keyword and the size number.
    typeCombo("cboBGUrl", q("a.gif"));
    EXPECT_EQ(child<QLineEdit>("txtBGcolor")->text(), QString());
    type("txtBGcolor", q("#000000"));
    EXPECT_EQ(child<QComboBox>("cboBGUrl")->currentText(), QString());
    typeCombo("cboFsize", q("large"));
    type("txtFsize", q("12"));
    EXPECT_EQ(child<QComboBox>("cboFsize")->currentText(), QString());
}

TEST_F(TagDialogTest, StyleBuilderClassGoesIntoTheStyleBlock)
{
    // "[]" gives an empty selection right after "<P", where CLASS goes.
    setDocument(q("<HTML><HEAD></HEAD><P[]>"));
    open("frmHstyle");
    type("txtClass", q("c"));
    choose("cboTalign", q("center"));
    QTest::mouseClick(child<QPushButton>("cmbTEok"), Qt::LeftButton);
    // cmdTdoc adds the class rule to a new style block before </HEAD> and writes CLASS at the
    // caret.
    QTest::mouseClick(child<QPushButton>("cmdTdoc"), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(box()->Text(), q("<HTML><HEAD><STYLE TYPE=\"text/css\"><!--\r\n.c { \r\ntext-align: center; \r\n } \r\n\r\n"
                               "--></STYLE>\r\n</HEAD><P CLASS=\"c\">"));
}

TEST_F(TagDialogTest, StyleSheetSavedReopensWithTheSameText)
{
    const QString path = QDir(m_folder.path()).filePath(q("a.css"));
    open("frmHstyle");
    type("txtSelector", q("p"));
    choose("cboTdecoration", q("underline"));
    QTest::mouseClick(child<QPushButton>("cmbTEok"), Qt::LeftButton);
    // cmdToFile moves the rule into the sheet and empties the selector and the rule text. The
    // sheet shows "\n" where the rule had "\r\n".
    QTest::mouseClick(child<QPushButton>("cmdToFile"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("txtSelector")->text(), QString());
    EXPECT_EQ(child<QPlainTextEdit>("txtCss")->toPlainText(), QString());
    const QString sheet = child<QPlainTextEdit>("txtFile")->toPlainText();
    EXPECT_EQ(sheet, q("p { \ntext-decoration: underline; \n }\n"));
    // A failed save says why and keeps the builder with its text.
    m_fake->saveAnswers.enqueue(QDir(m_folder.path()).filePath(q("missing/b.css")));
    QTest::mouseClick(child<QPushButton>("cmdFileSave"), Qt::LeftButton);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_FALSE(closed());
    EXPECT_EQ(child<QPlainTextEdit>("txtFile")->toPlainText(), sheet);
    m_fake->saveAnswers.enqueue(path);
    QTest::mouseClick(child<QPushButton>("cmdFileSave"), Qt::LeftButton);
    // The save dialog is asked to confirm overwriting and carries the shown title.
    EXPECT_TRUE(m_fake->saveRequests.last().promptOverwrite);
    EXPECT_EQ(m_fake->saveRequests.last().title, q("Save Css File"));
    EXPECT_TRUE(closed());
    open("frmHstyle");
    m_fake->openAnswers.enqueue(path);
    // Reopening the saved file in a new builder gives the same sheet text.
    QTest::mouseClick(child<QPushButton>("cmdOpen"), Qt::LeftButton);
    EXPECT_EQ(child<QPlainTextEdit>("txtFile")->toPlainText(), sheet);
}

TEST_F(TagDialogTest, StyleSheetHugeOrBinaryOpensWithoutStalling)
{
    QByteArray binary;
    // Each chunk is 25 bytes, a CSS line with a NUL and other non-text bytes after its break. 2000
    // chunks give 2001 blocks.
    for (int i = 0; i < 2000; ++i)
        binary += QByteArray("p { color: red; }\r\n\0\x01\xff\xfe\x81", 25);
    writeFile("binary.css", binary);
    QByteArray huge;
    while (huge.size() < 10 * 1024 * 1024)
        huge += "p.c { color: #FF8000; margin: 0; }\r\n";
    writeFile("big.css", huge);
    writeFile("oneline.css", QByteArray(10 * 1024 * 1024, 'a'));
    open("frmHstyle");
    auto *sheet = child<QPlainTextEdit>("txtFile");
    auto *save = child<QPushButton>("cmdFileSave");
    // The sheet is read-only while a file is still loading, so being writable means the load has
    // finished.
    auto loaded = [&sheet] { return !sheet->isReadOnly(); };

    m_fake->openAnswers.enqueue(QDir(m_folder.path()).filePath(q("binary.css")));
    QTest::mouseClick(child<QPushButton>("cmdOpen"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), kHangGuardMs);
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(sheet->blockCount(), 2001);

    // The first part shows at once; nothing writes into or saves the sheet until the rest is in.
    m_fake->openAnswers.enqueue(QDir(m_folder.path()).filePath(q("big.css")));
    QTest::mouseClick(child<QPushButton>("cmdOpen"), Qt::LeftButton);
    // The first part is already shown; saving and writing into the sheet stay off until the rest
    // arrives.
    EXPECT_GT(sheet->blockCount(), 1);
    EXPECT_TRUE(sheet->isReadOnly());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdToFile")->isEnabled());
    // Twice the usual hang guard for 10 MB.
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 120000);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(m_fake->messages.isEmpty());
    // All of the text arrives, with "\r\n" shown as "\n".
    EXPECT_EQ(sheet->toPlainText(), QString::fromLatin1(huge).replace(q("\r\n"), q("\n")));
    const QString copy = QDir(m_folder.path()).filePath(q("copy.css"));
    m_fake->saveAnswers.enqueue(copy);
    QTest::mouseClick(save, Qt::LeftButton);
    QFile saved(copy);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes equal the file read, so "\r\n" comes back on save.
    EXPECT_TRUE(saved.readAll() == huge);

    // One line of megabytes would stall any text box: refused with the reason, the text kept.
    open("frmHstyle");
    // Points at the new builder's sheet.
    sheet = child<QPlainTextEdit>("txtFile");
    sheet->setPlainText(q("p { }"));
    m_fake->openAnswers.enqueue(QDir(m_folder.path()).filePath(q("oneline.css")));
    QTest::mouseClick(child<QPushButton>("cmdOpen"), Qt::LeftButton);
    ASSERT_EQ(m_fake->messages.size(), 1);
    // A 10 MB single line is refused with a message. The earlier text stays, and the sheet stays
    // writable.
    EXPECT_TRUE(m_fake->messages.first().text.contains(q("řádek delší")));
    EXPECT_EQ(sheet->toPlainText(), q("p { }"));
    EXPECT_FALSE(sheet->isReadOnly());
    EXPECT_FALSE(closed());
}

} // namespace
