#include "tags/plaintooltip.h"
#include "tags/savedselection.h"
#include "tags/tagtoolbars.h"

#include <QAction>
#include <QHelpEvent>
#include <QToolTip>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// A text with a selection, changed the way the document window applies a tag command.
struct Doc
{
    QString text;
    qint64 selStart = 0;
    qint64 selLength = 0;
    int assignments = 0;
    QString lastDialog;

    void run(const TagCommand &command)
    {
        if (command.isDialog()) {
            lastDialog = QString::fromUtf8(command.a);
            return;
        }
        const QString inserted = tagCommandText(command, text.mid(selStart, selLength));
        text.replace(selStart, selLength, inserted);
        selStart += inserted.size();
        selLength = 0;
        ++assignments;
    }
};

// The tag area, the attribute bar and the HTML menu, all driving one Doc.
struct Fixture
{
    Doc doc;
    QWidget window;
    QTabWidget *tags = nullptr;
    QToolBar *attributes = nullptr;
    QMenu *menu = nullptr;

    Fixture()
    {
        const TagCommandHandler handler = [this](const TagCommand &c) { doc.run(c); };
        tags = buildTagToolbars(&window, handler);
        attributes = buildAttributeToolbar(&window, handler);
        menu = buildHtmlMenu(&window, handler);
    }

    QAction *action(const char *objectName)
    {
        return window.findChild<QAction *>(QString::fromLatin1(objectName));
    }

    // Triggers the action over "xabcy" with abc selected, or over "xy" with the caret at 1.
    QString runOver(const char *objectName, bool selected)
    {
        doc.text = selected ? QStringLiteral("xabcy") : QStringLiteral("xy");
        doc.selStart = 1;
        doc.selLength = selected ? 3 : 0;
        doc.assignments = 0;
        action(objectName)->trigger();
        return doc.text;
    }
};

struct TagRow
{
    const char *objectName;
    const char *label;     // tool tip of a button, caption of a menu item
    const char *withAbc;   // the text that replaces a selected "abc"
    const char *withNothing;
    const char *dialog;    // a dialog command: its window, and nothing is inserted
};

const TagRow kTagRows[] = {
    {"tbHhtml_html", "<HTML>", nullptr, nullptr, "frmHhtml"},
    {"tbHhtml_base", "<BASE>", nullptr, nullptr, "frmHbase"},
    {"tbHhtml_link", "<LINK>", nullptr, nullptr, "frmHlink"},
    {"tbHhtml_meta", "<META>", nullptr, nullptr, "frmHmeta"},
    {"tbHhtml_body", "<BODY>", nullptr, nullptr, "frmHbody"},
    {"tbHhtml_a", "<A>", nullptr, nullptr, "frmHa"},
    {"tbHhtml_img", "<IMG>", nullptr, nullptr, "frmHimg"},
    {"tbHhtml_table", "<TABLE>", nullptr, nullptr, "frmHtable"},
    {"tbHhtml_hr", "<HR>", nullptr, nullptr, "frmHhr"},
    {"tbHhtml_comment", "<!-- komentář -->", "<!-- abc -->", "<!--  -->", nullptr},
    {"tbHhtml_char", "Speciální HTML symboly", nullptr, nullptr, "frmHtmlSymbols"},
    {"tbHhtml_color", "HTML barvy", nullptr, nullptr, "frmHtmlColor"},
    {"tbHtext_br", "<BR>", "abc<BR>", "<BR>", nullptr},
    {"tbHtext_p", "<P>", "<P>abc</P>", "<P></P>", nullptr},
    {"tbHtext_div", "<DIV>", "<DIV>abc</DIV>", "<DIV></DIV>", nullptr},
    {"tbHtext_blockquote", "<BLOCKQUOTE>", "<BLOCKQUOTE>abc</BLOCKQUOTE>", "<BLOCKQUOTE></BLOCKQUOTE>", nullptr},
    {"tbHtext_font", "<FONT>", nullptr, nullptr, "frmHfont"},
    {"tbHtext_h", "<H>", "<H1>abc</H1>", "<H1></H1>", nullptr},
    {"tbHtext_h1", "<H1>", "<H1>abc</H1>", "<H1></H1>", nullptr},
    {"tbHtext_h2", "<H2>", "<H2>abc</H2>", "<H2></H2>", nullptr},
    {"tbHtext_h3", "<H3>", "<H3>abc</H3>", "<H3></H3>", nullptr},
    {"tbHtext_h4", "<H4>", "<H4>abc</H4>", "<H4></H4>", nullptr},
    {"tbHtext_h5", "<H5>", "<H5>abc</H5>", "<H5></H5>", nullptr},
    {"tbHtext_h6", "<H6>", "<H6>abc</H6>", "<H6></H6>", nullptr},
    {"tbHtext_b", "<B>", "<B>abc</B>", "<B></B>", nullptr},
    {"tbHtext_i", "<I>", "<I>abc</I>", "<I></I>", nullptr},
    {"tbHtext_u", "<U>", "<U>abc</U>", "<U></U>", nullptr},
    {"tbHtext_strike", "<STRIKE>", "<STRIKE>abc</STRIKE>", "<STRIKE></STRIKE>", nullptr},
    {"tbHtext_big", "<BIG>", "<BIG>abc</BIG>", "<BIG></BIG>", nullptr},
    {"tbHtext_small", "<SMALL>", "<SMALL>abc</SMALL>", "<SMALL></SMALL>", nullptr},
    {"tbHtext_sub", "<SUB>", "<SUB>abc</SUB>", "<SUB></SUB>", nullptr},
    {"tbHtext_sup", "<SUP>", "<SUP>abc</SUP>", "<SUP></SUP>", nullptr},
    {"tbHtext_acronym", "<ACRONYM>", "<ACRONYM TITLE=\"\">abc</ACRONYM>", "<ACRONYM TITLE=\"\"></ACRONYM>", nullptr},
    {"tbHtext_address", "<ADDRESS>", "<ADDRESS>abc</ADDRESS>", "<ADDRESS></ADDRESS>", nullptr},
    {"tbHtext_pre", "<PRE>", "<PRE>abc</PRE>", "<PRE></PRE>", nullptr},
    {"tbHtext_tt", "<TT>", "<TT>abc</TT>", "<TT></TT>", nullptr},
    {"tbHlist_dl", "<DL>", "<DL>abc</DL>", "<DL></DL>", nullptr},
    {"tbHlist_dt", "<DT>", " <DT>abc</DT>", " <DT></DT>", nullptr},
    {"tbHlist_dd", "<DD>", "   <DD>abc</DD>", "   <DD></DD>", nullptr},
    {"tbHlist_ul", "<UL>", nullptr, nullptr, "frmHul"},
    {"tbHlist_ol", "<OL>", nullptr, nullptr, "frmHol"},
    {"tbHlist_li", "<LI>", "   <LI>abc</LI>", "   <LI></LI>", nullptr},
    {"tbHform_form", "<FORM>", nullptr, nullptr, "frmHform"},
    {"tbHform_text", "<INPUT TYPE=\"text\">", "abc<INPUT TYPE=\"text\" NAME=\"\">", "<INPUT TYPE=\"text\" NAME=\"\">", nullptr},
    {"tbHform_password", "<INPUT TYPE=\"password\">", "abc<INPUT TYPE=\"password\" NAME=\"\">", "<INPUT TYPE=\"password\" NAME=\"\">", nullptr},
    {"tbHform_checkbox", "<INPUT TYPE=\"checkbox\">", "abc<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", nullptr},
    {"tbHform_radio", "<INPUT TYPE=\"radio\">", "abc<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", nullptr},
    {"tbHform_button", "<INPUT TYPE=\"button\">", "abc<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", nullptr},
    {"tbHform_submit", "<INPUT TYPE=\"submit\">", "abc<INPUT TYPE=\"submit\" VALUE=\" Submit \">", "<INPUT TYPE=\"submit\" VALUE=\" Submit \">", nullptr},
    {"tbHform_reset", "<INPUT TYPE=\"reset\">", "abc<INPUT TYPE=\"reset\" VALUE=\" Reset \">", "<INPUT TYPE=\"reset\" VALUE=\" Reset \">", nullptr},
    {"tbHform_image", "<INPUT TYPE=\"image\">", "abc<INPUT TYPE=\"image\" NAME=\"\" SRC=\"\">", "<INPUT TYPE=\"image\" NAME=\"\" SRC=\"\">", nullptr},
    {"tbHform_file", "<INPUT TYPE=\"file\">", "abc<INPUT TYPE=\"file\" NAME=\"\">", "<INPUT TYPE=\"file\" NAME=\"\">", nullptr},
    {"tbHform_hidden", "<INPUT TYPE=\"hidden\">", "abc<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", nullptr},
    {"tbHform_select", "<SELECT>", nullptr, nullptr, "frmHselect"},
    {"tbHform_option", "<OPTION>", "   <OPTION VALUE=\"\">abc</OPTION>", "   <OPTION VALUE=\"\"></OPTION>", nullptr},
    {"tbHform_textarea", "<TEXTAREA>", "abc<TEXTAREA COLS=\"\" NAME=\"\" ROWS=\"\"></TEXTAREA>", "<TEXTAREA COLS=\"\" NAME=\"\" ROWS=\"\"></TEXTAREA>", nullptr},
    {"tbHform_fieldset", "<FIELDSET>", "<FIELDSET>\r\n  <LEGEND></LEGEND>abc</FIELDSET>", "<FIELDSET>\r\n  <LEGEND></LEGEND></FIELDSET>", nullptr},
    {"tbHform_label", "<LABEL>", "<LABEL ACCESSKEY=\"\" FOR=\"\">abc</LABEL>", "<LABEL ACCESSKEY=\"\" FOR=\"\"></LABEL>", nullptr},
    {"tbHtable_table", "<TABLE>", nullptr, nullptr, "frmHtable"},
    {"tbHtable_tr", "<TR>", " <TR>abc</TR>", " <TR></TR>", nullptr},
    {"tbHtable_td", "<TD>", "   <TD>abc</TD>", "   <TD></TD>", nullptr},
    {"tbHtable_th", "<TH>", "   <TH>abc</TH>", "   <TH></TH>", nullptr},
    {"tbHtable_tbody", "<TBODY>", "<TBODY>abc</TBODY>", "<TBODY></TBODY>", nullptr},
    {"tbHtable_tfoot", "<TFOOT>", "<TFOOT>abc</TFOOT>", "<TFOOT></TFOOT>", nullptr},
    {"tbHtable_thead", "<THEAD>", "<THEAD>abc</THEAD>", "<THEAD></THEAD>", nullptr},
    {"tbHtable_colgroup", "<COLGROUP>", "<COLGROUP SPAN=\"\" WIDTH=\"\">abc</COLGROUP>", "<COLGROUP SPAN=\"\" WIDTH=\"\"></COLGROUP>", nullptr},
    {"tbHtable_col", "<COL>", "abc<COL WIDTH=\"\">", "<COL WIDTH=\"\">", nullptr},
    {"tbHtable_caption", "<CAPTION>", "<CAPTION>abc</CAPTION>", "<CAPTION></CAPTION>", nullptr},
    {"tbHframe_frameset", "<FRAMESET>", nullptr, nullptr, "frmHframeset"},
    {"tbHframe_frame", "<FRAME>", nullptr, nullptr, "frmHframe"},
    {"tbHframe_iframe", "<IFRAME>", nullptr, nullptr, "frmHiframe"},
    {"tbHother_applet", "<APPLET>", nullptr, nullptr, "frmHapplet"},
    {"tbHother_object", "<OBJECT>", nullptr, nullptr, "frmHobject"},
    {"tbHother_param", "<PARAM>", "abc   <PARAM NAME=\"\" VALUE=\"\">", "   <PARAM NAME=\"\" VALUE=\"\">", nullptr},
    {"tbHother_script", "<SCRIPT>", nullptr, nullptr, "frmHscript"},
    {"tbHother_style", "<STYLE>", nullptr, nullptr, "frmHstyle"},
    {"tbAtribut_justify", "ALIGN=\"justify\"", " ALIGN=\"justify\"", " ALIGN=\"justify\"", nullptr},
    {"tbAtribut_left", "ALIGN=\"left\"", " ALIGN=\"left\"", " ALIGN=\"left\"", nullptr},
    {"tbAtribut_center", "ALIGN=\"center\"", " ALIGN=\"center\"", " ALIGN=\"center\"", nullptr},
    {"tbAtribut_right", "ALIGN=\"right\"", " ALIGN=\"right\"", " ALIGN=\"right\"", nullptr},
    {"tbAtribut_top", "VALIGN=\"top\"", " VALIGN=\"top\"", " VALIGN=\"top\"", nullptr},
    {"tbAtribut_middle", "VALIGN=\"middle\"", " VALIGN=\"middle\"", " VALIGN=\"middle\"", nullptr},
    {"tbAtribut_bottom", "VALIGN=\"bottom\"", " VALIGN=\"bottom\"", " VALIGN=\"bottom\"", nullptr},
    {"tbAtribut_color", "COLOR=\"\"", " COLOR=\"\"", " COLOR=\"\"", nullptr},
    {"tbAtribut_bgcolor", "BGCOLOR=\"\"", " BGCOLOR=\"\"", " BGCOLOR=\"\"", nullptr},
    {"tbAtribut_width", "WIDTH=\"\"", " WIDTH=\"\"", " WIDTH=\"\"", nullptr},
    {"tbAtribut_height", "HEIGHT=\"\"", " HEIGHT=\"\"", " HEIGHT=\"\"", nullptr},
    {"tbAtribut_border", "BORDER=\"\"", " BORDER=\"\"", " BORDER=\"\"", nullptr},
    {"tbAtribut_class", "CLASS=\"\"", " CLASS=\"\"", " CLASS=\"\"", nullptr},
    {"tbAtribut_style", "STYLE=\"\"", " STYLE=\"\"", " STYLE=\"\"", nullptr},
    {"tbAtribut_id", "ID=\"\"", " ID=\"\"", " ID=\"\"", nullptr},
    {"tbAtribut_name", "NAME=\"\"", " NAME=\"\"", " NAME=\"\"", nullptr},
    {"tbAtribut_title", "TITLE=\"\"", " TITLE=\"\"", " TITLE=\"\"", nullptr},
    {"tbAtribut_lt", "&&lt;", "&lt;", "&lt;", nullptr},
    {"tbAtribut_gt", "&&gt;", "&gt;", "&gt;", nullptr},
    {"tbAtribut_ltgt", "&&lt; .. &&gt;", "&lt;abc&gt;", "&lt;&gt;", nullptr},
    {"tbAtribut_nbsp", "&&nbsp;", "&nbsp;", "&nbsp;", nullptr},
    {"tbAtribut_amp", "&&amp;", "&amp;", "&amp;", nullptr},
    {"tbAtribut_copy", "&&copy;", "&copy;", "&copy;", nullptr},
    {"tbAtribut_reg", "&&reg;", "&reg;", "&reg;", nullptr},
    {"tbAtribut_quot", "&&quot;", "&quot;", "&quot;", nullptr},
    {"mHsymbols", "HTML symboly...", nullptr, nullptr, "frmHtmlSymbolsModeless"},
    {"mHcolor", "HTML barvy...", nullptr, nullptr, "frmHtmlColor"},
    {"mHbutton", "Button", "<BUTTON NAME=\"\" VALUE=\"\" TYPE=\"\">abc</BUTTON>", "<BUTTON NAME=\"\" VALUE=\"\" TYPE=\"\"></BUTTON>", nullptr},
    {"mHfieldset", "Fieldset", "<FIELDSET>\r\n<LEGEND></LEGEND>abc</FIELDSET>", "<FIELDSET>\r\n<LEGEND></LEGEND></FIELDSET>", nullptr},
    {"mHform", "Form", nullptr, nullptr, "frmHform"},
    {"mHinputButton", "Input type=button", "<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputCheckbox", "Input type=checkbox", "<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputFile", "Input type=file", "<INPUT TYPE=\"file\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"file\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputHidden", "Input type=hidden", "<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputImage", "Input type=image", "<INPUT TYPE=\"image\" ALT=\"\" NAME=\"\" SRC=\"\" VALUE=\"\">", "<INPUT TYPE=\"image\" ALT=\"\" NAME=\"\" SRC=\"\" VALUE=\"\">", nullptr},
    {"mHinputPassword", "Input type=password", "<INPUT TYPE=\"password\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"password\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputRadio", "Input type=radio", "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputReset", "Input type=reset", "<INPUT TYPE=\"reset\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"reset\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputSubmit", "Input type=submit", "<INPUT TYPE=\"submit\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"submit\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHinputText", "Input type=text", "<INPUT TYPE=\"text\" NAME=\"\" VALUE=\"\">", "<INPUT TYPE=\"text\" NAME=\"\" VALUE=\"\">", nullptr},
    {"mHlabel", "Label", "<LABEL ACCESSKEY=\"\" FOR=\"\">abc</LABEL>", "<LABEL ACCESSKEY=\"\" FOR=\"\"></LABEL>", nullptr},
    {"mHoptgroup", "Optgroup", "<OPTGROUP LABEL=\"\">abc</OPTGROUP>", "<OPTGROUP LABEL=\"\"></OPTGROUP>", nullptr},
    {"mHoption", "Option", "   <OPTION VALUE=\"\">abc</OPTION>", "   <OPTION VALUE=\"\"></OPTION>", nullptr},
    {"mHselect", "Select", nullptr, nullptr, "frmHselect"},
    {"mHtextarea", "Textarea", "<TEXTAREA COLS=\"\" ROWS=\"\" NAME=\"\">abc</TEXTAREA>", "<TEXTAREA COLS=\"\" ROWS=\"\" NAME=\"\"></TEXTAREA>", nullptr},
    {"mHframe", "Frame", nullptr, nullptr, "frmHframe"},
    {"mHframeset", "Frameset", nullptr, nullptr, "frmHframeset"},
    {"mHiframe", "Iframe", nullptr, nullptr, "frmHiframe"},
    {"mHbase", "Base", nullptr, nullptr, "frmHbase"},
    {"mHbody", "Body", nullptr, nullptr, "frmHbody"},
    {"mHhtml", "HTML", nullptr, nullptr, "frmHhtml"},
    {"mHlink", "Link", nullptr, nullptr, "frmHlink"},
    {"mHmeta", "Meta", nullptr, nullptr, "frmHmeta"},
    {"mHahref", "A href=", "<A HREF=\"\" TITLE=\"\">abc</A>", "<A HREF=\"\" TITLE=\"\"></A>", nullptr},
    {"mHaname", "A name=", "<A NAME=\"\">abc</A>", "<A NAME=\"\"></A>", nullptr},
    {"mHarea", "Area", nullptr, nullptr, "frmHarea"},
    {"mHmap", "Map", "<MAP NAME=\"\">abc</MAP>", "<MAP NAME=\"\"></MAP>", nullptr},
    {"mHdd", "DD", "   <DD>abc</DD>", "   <DD></DD>", nullptr},
    {"mHdl", "DL", "<DL>abc</DL>", "<DL></DL>", nullptr},
    {"mHdt", "DT", "<DT>abc</DT>", "<DT></DT>", nullptr},
    {"mHli", "LI", "   <LI>abc</LI>", "   <LI></LI>", nullptr},
    {"mHol", "OL", nullptr, nullptr, "frmHol"},
    {"mHul", "UL", nullptr, nullptr, "frmHul"},
    {"mHapplet", "Applet", nullptr, nullptr, "frmHapplet"},
    {"mHembed", "Embed", nullptr, nullptr, "frmHembed"},
    {"mHhr", "Hr", nullptr, nullptr, "frmHhr"},
    {"mHimg", "Img", nullptr, nullptr, "frmHimg"},
    {"mHobject", "Object", nullptr, nullptr, "frmHobject"},
    {"mHparam", "Param", "<PARAM NAME=\"\" VALUE=\"\">", "<PARAM NAME=\"\" VALUE=\"\">", nullptr},
    {"mHscript", "Script", nullptr, nullptr, "frmHscript"},
    {"mHspan", "Span", "<SPAN CLASS=\"\">abc</SPAN>", "<SPAN CLASS=\"\"></SPAN>", nullptr},
    {"mHstyle", "Style", nullptr, nullptr, "frmHstyle"},
    {"mHcaption", "Caption", "<CAPTION>abc</CAPTION>", "<CAPTION></CAPTION>", nullptr},
    {"mHcol", "Col", "<COL ALIGN=\"\" WIDTH=\"\">", "<COL ALIGN=\"\" WIDTH=\"\">", nullptr},
    {"mHcolgroup", "Colgroup", "<COLGROUP ALIGN=\"\" SPAN=\"\" WIDTH=\"\">abc</COLGROUP>", "<COLGROUP ALIGN=\"\" SPAN=\"\" WIDTH=\"\"></COLGROUP>", nullptr},
    {"mHtable", "Table", nullptr, nullptr, "frmHtable"},
    {"mHtbody", "Tbody", "<TBODY>abc</TBODY>", "<TBODY></TBODY>", nullptr},
    {"mHtd", "TD", "   <TD>abc</TD>", "   <TD></TD>", nullptr},
    {"mHtfoot", "Tfoot", "<TFOOT>abc</TFOOT>", "<TFOOT></TFOOT>", nullptr},
    {"mHth", "TH", "   <TH>abc</TH>", "   <TH></TH>", nullptr},
    {"mHthead", "Thead", "<THEAD>abc</THEAD>", "<THEAD></THEAD>", nullptr},
    {"mHtr", "TR", "<TR>abc</TR>", "<TR></TR>", nullptr},
    {"mHblockquote", "Blockquote", "<BLOCKQUOTE>abc</BLOCKQUOTE>", "<BLOCKQUOTE></BLOCKQUOTE>", nullptr},
    {"mHbr", "Br", "abc<BR>", "<BR>", nullptr},
    {"mHdiv", "Div", "<DIV>abc</DIV>", "<DIV></DIV>", nullptr},
    {"mHp", "P", "<P>abc</P>", "<P></P>", nullptr},
    {"mHacronym", "Acronym", "<ACRONYM>abc</ACRONYM>", "<ACRONYM></ACRONYM>", nullptr},
    {"mHaddress", "Address", "<ADDRESS>abc</ADDRESS>", "<ADDRESS></ADDRESS>", nullptr},
    {"mHb", "B", "<B>abc</B>", "<B></B>", nullptr},
    {"mHbig", "Big", "<BIG>abc</BIG>", "<BIG></BIG>", nullptr},
    {"mHcite", "Cite", "<CITE>abc</CITE>", "<CITE></CITE>", nullptr},
    {"mHcode", "Code", "<CODE>abc</CODE>", "<CODE></CODE>", nullptr},
    {"mHdel", "Del", "<DEL>abc</DEL>", "<DEL></DEL>", nullptr},
    {"mHem", "EM", "<EM>abc</EM>", "<EM></EM>", nullptr},
    {"mHfont", "Font", nullptr, nullptr, "frmHfont"},
    {"mHh1", "H1", "<H1>abc</H1>", "<H1></H1>", nullptr},
    {"mHh2", "H2", "<H2>abc</H2>", "<H2></H2>", nullptr},
    {"mHh3", "H3", "<H3>abc</H3>", "<H3></H3>", nullptr},
    {"mHh4", "H4", "<H4>abc</H4>", "<H4></H4>", nullptr},
    {"mHh5", "H5", "<H5>abc</H5>", "<H5></H5>", nullptr},
    {"mHh6", "H6", "<H6>abc</H6>", "<H6></H6>", nullptr},
    {"mHi", "I", "<I>abc</I>", "<I></I>", nullptr},
    {"mHins", "Ins", "<INS>abc</INS>", "<INS></INS>", nullptr},
    {"mHpre", "Pre", "<PRE>abc</PRE>", "<PRE></PRE>", nullptr},
    {"mHsamp", "Samp", "<SAMP>abc</SAMP>", "<SAMP></SAMP>", nullptr},
    {"mHsmall", "Small", "<SMALL>abc</SMALL>", "<SMALL></SMALL>", nullptr},
    {"mHstrike", "Strike", "<STRIKE>abc</STRIKE>", "<STRIKE></STRIKE>", nullptr},
    {"mHstrong", "Strong", "<STRONG>abc</STRONG>", "<STRONG></STRONG>", nullptr},
    {"mHsub", "Sub", "<SUB>abc</SUB>", "<SUB></SUB>", nullptr},
    {"mHsup", "Sup", "<SUP>abc</SUP>", "<SUP></SUP>", nullptr},
    {"mHtt", "TT", "<TT>abc</TT>", "<TT></TT>", nullptr},
    {"mHcomment", "<!-- komentář -->", "<!-- abc -->", "<!--  -->", nullptr},
};

bool isMenuItem(const TagRow &row)
{
    return QString::fromLatin1(row.objectName).startsWith(QLatin1String("mH"));
}

TEST(TagCommands, EveryRowWritesItsTextAndLeavesTheCaretAfterIt)
{
    Fixture f;
    for (const TagRow &row : kTagRows) {
        SCOPED_TRACE(row.objectName);
        QAction *action = f.action(row.objectName);
        ASSERT_NE(action, nullptr);
        const QString label = QString::fromUtf8(row.label);
        EXPECT_EQ(isMenuItem(row) ? action->text() : action->toolTip(), label);
        if (row.dialog) {
            EXPECT_FALSE(action->isEnabled());
            EXPECT_EQ(action->property("dialog").toString(), QString::fromUtf8(row.dialog));
            EXPECT_EQ(f.runOver(row.objectName, true), QStringLiteral("xabcy"));
            EXPECT_EQ(f.doc.assignments, 0);
            continue;
        }
        ASSERT_TRUE(action->isEnabled());
        const QString withAbc = QString::fromUtf8(row.withAbc);
        EXPECT_EQ(f.runOver(row.objectName, true), QLatin1Char('x') + withAbc + QLatin1Char('y'));
        EXPECT_EQ(f.doc.selStart, 1 + withAbc.size());
        EXPECT_EQ(f.doc.selLength, 0);
        EXPECT_EQ(f.doc.assignments, 1);
        const QString withNothing = QString::fromUtf8(row.withNothing);
        EXPECT_EQ(f.runOver(row.objectName, false), QLatin1Char('x') + withNothing + QLatin1Char('y'));
        EXPECT_EQ(f.doc.selStart, 1 + withNothing.size());
        EXPECT_EQ(f.doc.assignments, 1);
    }
}

TEST(TagCommands, NoActionBeyondTheRows)
{
    Fixture f;
    std::set<QString> expected;
    for (const TagRow &row : kTagRows)
        expected.insert(QString::fromLatin1(row.objectName));
    std::set<QString> built;
    for (QAction *a : f.window.findChildren<QAction *>()) {
        if (a->property("tagCommand").toBool())
            EXPECT_TRUE(built.insert(a->objectName()).second) << a->objectName().toStdString();
    }
    EXPECT_EQ(built, expected);
}

TEST(TagCommands, CasesOfTheInsertionRule)
{
    struct Case { const char *objectName; bool selected; const char *result; };
    const Case cases[] = {
        {"tbHtext_b", true, "x<B>abc</B>y"},
        {"tbHtext_b", false, "x<B></B>y"},
        {"tbHtext_br", true, "xabc<BR>y"},
        {"mHbr", true, "xabc<BR>y"},
        {"tbAtribut_width", true, "x WIDTH=\"\"y"},
        {"tbAtribut_ltgt", true, "x&lt;abc&gt;y"},
        {"tbHform_text", true, "xabc<INPUT TYPE=\"text\" NAME=\"\">y"},
        {"mHinputText", true, "x<INPUT TYPE=\"text\" NAME=\"\" VALUE=\"\">y"},
        {"tbHtext_h", true, "x<H1>abc</H1>y"},
        {"tbHtext_h4", true, "x<H4>abc</H4>y"},
        {"tbHform_fieldset", false, "x<FIELDSET>\r\n  <LEGEND></LEGEND></FIELDSET>y"},
        {"mHfieldset", false, "x<FIELDSET>\r\n<LEGEND></LEGEND></FIELDSET>y"},
        {"tbHlist_dt", true, "x <DT>abc</DT>y"},
        {"mHdt", true, "x<DT>abc</DT>y"},
        {"tbHother_param", false, "x   <PARAM NAME=\"\" VALUE=\"\">y"},
        {"mHparam", false, "x<PARAM NAME=\"\" VALUE=\"\">y"},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.objectName);
        ASSERT_NE(f.action(c.objectName), nullptr);
        EXPECT_EQ(f.runOver(c.objectName, c.selected), QString::fromUtf8(c.result));
    }
}

TEST(TagCommands, WrapAndAfterKeepTheSelectionPutDoesNot)
{
    Fixture f;
    savedSelection() = QStringLiteral("old");
    f.runOver("tbHtext_b", true);
    EXPECT_EQ(savedSelection(), QStringLiteral("abc"));
    f.runOver("tbHtext_br", false);
    EXPECT_EQ(savedSelection(), QString());
    savedSelection() = QStringLiteral("old");
    f.runOver("tbAtribut_width", true);
    EXPECT_EQ(savedSelection(), QStringLiteral("old"));
}

TEST(TagToolbars, TabsBarsAndTheHeadingButton)
{
    Fixture f;
    EXPECT_EQ(f.tags->objectName(), QStringLiteral("sstWeb"));
    const char *names[] = {"tbHhtml", "tbHtext", "tbHlist", "tbHform", "tbHtable", "tbHframe", "tbHother"};
    const char *captions[] = {"HTML", "Text", "Seznam", "Formulář", "Tabulka", "Rámce", "Jiné"};
    ASSERT_EQ(f.tags->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f.tags->widget(i)->objectName(), QString::fromLatin1(names[i]));
        EXPECT_EQ(f.tags->tabText(i), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(f.attributes->objectName(), QStringLiteral("tbAtribut"));

    // The h button itself, clicked, inserts H1.
    f.tags->show();
    f.tags->setCurrentIndex(1);
    QToolButton *h = nullptr;
    for (QToolButton *b : f.tags->findChildren<QToolButton *>()) {
        if (b->defaultAction() == f.action("tbHtext_h"))
            h = b;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->popupMode(), QToolButton::MenuButtonPopup);
    ASSERT_NE(h->menu(), nullptr);
    EXPECT_EQ(h->menu()->actions().size(), 6);
    f.doc.text = QStringLiteral("abc");
    f.doc.selStart = 0;
    f.doc.selLength = 3;
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(4, h->height() / 2));
    EXPECT_EQ(f.doc.text, QStringLiteral("<H1>abc</H1>"));
}

TEST(TagToolbars, ToolTipsShowEveryCharacter)
{
    Fixture f;
    f.tags->show();
    f.tags->setCurrentIndex(1);
    auto *bar = f.tags->findChild<QToolBar *>(QStringLiteral("tbHtext"));
    QWidget *b = bar->widgetForAction(f.action("tbHtext_b"));
    ASSERT_NE(b, nullptr);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), b->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(b, &help);
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("&lt;B&gt;")))
        << QToolTip::text().toStdString();
    QToolTip::hideText();

    EXPECT_EQ(PlainToolTip::displayText(QStringLiteral("&&lt; .. &&gt;")), QStringLiteral("&lt; .. &gt;"));
    EXPECT_EQ(PlainToolTip::displayText(QStringLiteral("<B>")), QStringLiteral("<B>"));
}

TEST(HtmlMenu, SubmenusAndSeparatorsInOrder)
{
    Fixture f;
    EXPECT_EQ(f.menu->title(), QStringLiteral("HT&ML"));
    auto outline = [](QMenu *m) {
        QStringList items;
        for (QAction *a : m->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items.join(QLatin1Char('|'));
    };
    EXPECT_EQ(outline(f.menu),
              QString::fromUtf8("HTML symboly...|HTML barvy...|-|Formulář|Rámec|HTML|Odkaz|Seznam|"
                                "Jiné|Tabulka|Text|-|<!-- komentář -->"));
    auto *form = f.menu->findChild<QMenu *>(QStringLiteral("mHformMenu"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(outline(form),
              QStringLiteral("Button|Fieldset|Form|-|Input type=button|Input type=checkbox|"
                             "Input type=file|Input type=hidden|Input type=image|"
                             "Input type=password|Input type=radio|Input type=reset|"
                             "Input type=submit|Input type=text|-|Label|Optgroup|Option|Select|"
                             "Textarea"));
    auto *text = f.menu->findChild<QMenu *>(QStringLiteral("mHtextMenu"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(outline(text),
              QStringLiteral("Blockquote|Br|Div|P|-|Acronym|Address|B|Big|Cite|Code|Del|EM|Font|H|"
                             "I|Ins|Pre|Samp|Small|Strike|Strong|Sub|Sup|TT"));
    auto *h = f.menu->findChild<QMenu *>(QStringLiteral("mHhMenu"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(outline(h), QStringLiteral("H1|H2|H3|H4|H5|H6"));
}

TEST(TagToolbars, EnablingLeavesDialogCommandsDisabled)
{
    Fixture f;
    setTagCommandsEnabled(f.tags, false);
    setTagCommandsEnabled(f.attributes, false);
    EXPECT_FALSE(f.action("tbHtext_b")->isEnabled());
    EXPECT_FALSE(f.action("tbAtribut_width")->isEnabled());
    EXPECT_FALSE(f.action("tbHtext_h4")->isEnabled());
    setTagCommandsEnabled(f.tags, true);
    setTagCommandsEnabled(f.attributes, true);
    EXPECT_TRUE(f.action("tbHtext_b")->isEnabled());
    EXPECT_TRUE(f.action("tbHtext_h4")->isEnabled());
    EXPECT_TRUE(f.action("tbAtribut_width")->isEnabled());
    EXPECT_FALSE(f.action("tbHhtml_a")->isEnabled());
    EXPECT_FALSE(f.action("tbHframe_iframe")->isEnabled());
}

} // namespace
