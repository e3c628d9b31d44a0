// The write functions of the element dialogs, row by row with the cases that matter.
#include "fakedocument.h"

#include "tags/bodytags.h"
#include "tags/formtags.h"
#include "tags/frametags.h"
#include "tags/headtags.h"
#include "tags/objecttags.h"
#include "editor/savedselection.h"
#include "tags/tabletag.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Build = std::function<TagWrite(const QString &)>;

// One case for insertTag: the starting document, the write to run with the selected text, the
// expected text with the caret, and how many pieces the document should receive.
struct Row
{
    const char *name;
    const char *document; // "[..]" the selection, "|" the caret
    Build build;
    const char *expected; // the text after the write, "|" the caret
    // Each separate string the document receives counts once. For example, a link write sends
    // three: "<A", the HREF attribute and ">Home</A>".
    int assignments;      // -1: not checked
};

// Every literal here is UTF-8, including the non-ASCII labels, so all conversions go through this
// one helper.
QString q(const char *s) { return QString::fromUtf8(s); }

class WriteRows : public ::testing::TestWithParam<Row>
{
};

TEST_P(WriteRows, WritesTheTextAndLeavesTheCaretAfterIt)
{
    const Row &row = GetParam();
    FakeDocument doc(q(row.document));
    // insertTag passes the selected text to build and writes what comes back. The checks then read
    // the text and the pieces the FakeDocument recorded.
    insertTag(doc, row.build);
    EXPECT_EQ(doc.withCaret(), q(row.expected)) << row.name;
    // Rows set assignments to -1 to skip the count check.
    if (row.assignments >= 0)
        EXPECT_EQ(doc.assignments.size(), row.assignments) << row.name << ": " << doc.assignments.join(QLatin1String(" + ")).toStdString();
}

template <class F, class W>
Build with(F fields, W write)
{
    // fields and write are captured by value, so each row keeps its own copy of its field struct
    // after the helper returns.
    return [fields, write](const QString &s) { return write(fields, s); };
}

AFields aFields(const char *prefix, const char *address, const char *name = "")
{
    AFields f;
    f.prefix = q(prefix);
    f.address = q(address);
    f.name = q(name);
    return f;
}

// The default usemap "#" is expected to write no USEMAP attribute. The rows below show that only a
// value that starts with '#' and holds no quote is written.
ImgFields img(const char *address, const char *usemap = "#")
{
    ImgFields f;
    f.address = q(address);
    f.usemap = q(usemap);
    return f;
}

// When a dialog writes nothing, the document keeps its text and the caret goes to where the
// selection started, as in "a[b]c" to "a|bc". Body, base, link and meta writes go before the end
// tag they look for and arrive as one assignment. Values are written as typed, with no escaping.
const Row kRows[] = {
    // Link and anchor.
    {"link_with_address_wraps_the_selection", "x[Home]y", with(aFields("", "docs/index.htm"), writeA),
     "x<A HREF=\"docs/index.htm\">Home</A>|y", 3},
    {"link_prefix_and_address", "[a]", with(aFields("mailto:", "info@x.cz"), writeA),
     "<A HREF=\"mailto:info@x.cz\">a</A>|", 3},
    {"named_anchor", "[Intro]", with(aFields("http://", "", "top"), writeA), "<A NAME=\"top\">Intro</A>|", 3},
    {"link_with_nothing_filled_writes_nothing", "a[b]c", with(aFields("http://", ""), writeA), "a|bc", 0},
    {"link_values_are_not_escaped", "|", with(aFields("", "a\"b&<c>"), writeA), "<A HREF=\"a\"b&<c>\"></A>|", 3},
    // Image.
    {"image_follows_the_selection", "[x]", with(img("a.gif"), writeImg), "x<IMG SRC=\"a.gif\">|", 3},
    {"image_usemap_before_src", "|", with(img("a.gif", "#map"), writeImg), "<IMG USEMAP=\"#map\" SRC=\"a.gif\">|", 4},
    {"image_usemap_below_hash_is_not_written", "|", with(img("a.gif", " x"), writeImg), "<IMG SRC=\"a.gif\">|", 3},
    {"image_usemap_quote_is_not_written", "|", with(img("a.gif", "\"x"), writeImg), "<IMG SRC=\"a.gif\">|", 3},
    {"image_without_address_writes_nothing", "[x]", with(img(""), writeImg), "|x", 0},
    {"image_attribute_order", "|",
     [](const QString &s) {
         // Every field is filled, to fix the attribute order. There are 12 pieces: the opening,
         // ten attributes including the bare ISMAP, and the closing ">".
         ImgFields f = img("a.gif", "#m");
         f.prefix = q("http://");
         f.align = q("left"); f.alt = q("A"); f.border = q("0"); f.height = q("1"); f.width = q("2");
         f.hspace = q("3"); f.vspace = q("4"); f.ismap = true;
         return writeImg(f, s);
     },
     "<IMG ALIGN=\"left\" ALT=\"A\" BORDER=\"0\" HEIGHT=\"1\" WIDTH=\"2\" ISMAP USEMAP=\"#m\" SRC=\"http://a.gif\" HSPACE=\"3\" VSPACE=\"4\">|",
     12},
    // Font, rule, lists.
    {"font_needs_a_field", "[x]", with(FontFields{}, writeFont), "|x", 0},
    {"font_face_written_unchanged", "[x]", with(FontFields{q(""), q("Arial, Arial, "), q("")}, writeFont),
     "<FONT FACE=\"Arial, Arial, \">x</FONT>|", 3},
    {"rule_with_nothing_filled", "[x]", with(HrFields{}, writeHr), "x<HR>|", 2},
    {"rule_all_fields", "|", with(HrFields{q("center"), q("#FF0000"), q("3"), q("50%"), true}, writeHr),
     "<HR ALIGN=\"center\" COLOR=\"#FF0000\" NOSHADE SIZE=\"3\" WIDTH=\"50%\">|", 7},
    {"ordered_list", "[li]", with(OlFields{q("a"), q("3"), true}, writeOl),
     "<OL COMPACT START=\"3\" TYPE=\"a\">li</OL>|", 5},
    {"unordered_list", "|", with(UlFields{q("square"), false}, writeUl), "<UL TYPE=\"square\"></UL>|", 3},
    // Body, anchored before </HTML>.
    {"body_before_lower_case_end_tag", "<html><head></head>\r\n</html>|", with(BodyFields{}, writeBody),
     "<html><head></head>\r\n<BODY></BODY>\r\n</HTML>|", 1},
    {"body_without_end_tag_replaces_the_selection", "a[b]c", with(BodyFields{q(""), q("#FFFFFF")}, writeBody),
     "a<BODY BGCOLOR=\"#FFFFFF\">b</BODY>\r\n|c", 1},
    {"body_attribute_order", "</HTML>",
     with(BodyFields{q("a.gif"), q("#1"), q("#2"), q("#3"), q("#4"), q("#5")}, writeBody),
     "<BODY BACKGROUND=\"a.gif\" BGCOLOR=\"#1\" ALINK=\"#2\" LINK=\"#3\" VLINK=\"#4\" TEXT=\"#5\"></BODY>\r\n</HTML>|", 1},
    {"body_end_tag_inside_a_word_is_not_an_anchor", "x</HTML>y|", with(BodyFields{}, writeBody),
     "x</HTML>y<BODY></BODY>\r\n|", 1},
    // Head dialogs.
    {"html_skeleton", "|", with(HtmlFields{8, q("Test")}, [](const HtmlFields &f, const QString &s) { return writeHtml(f, s, q("1.00.0021")); }),
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
     "<HTML>\r\n<HEAD>\r\n   <TITLE>Test</TITLE>\r\n   <META NAME=\"GENERATOR\" CONTENT=\"Lantora Web 1.0.21\">\r\n"
     "</HEAD>\r\n</HTML>|", 1},
    {"html_with_selection_after_head", "[abc]", with(HtmlFields{0, q("")}, [](const HtmlFields &f, const QString &s) { return writeHtml(f, s, q("1.0.0")); }),
     "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\r\n<HTML>\r\n<HEAD>\r\n   <TITLE></TITLE>\r\n"
     "   <META NAME=\"GENERATOR\" CONTENT=\"Lantora Web 1.0.0\">\r\n</HEAD>abc\r\n</HTML>|", 1},
    {"base_target_only_before_head", "<HEAD>\r\n</head>\r\n|", with(BaseFields{q(""), q(""), q("_blank")}, writeBase),
     "<HEAD>\r\n   <BASE TARGET=\"_blank\">\r\n</HEAD>|\r\n", 1},
    {"base_needs_address_or_target", "</HEAD>", with(BaseFields{q("http://"), q(""), q("")}, writeBase), "|</HEAD>", 0},
    {"base_selection_without_head_end", "</HEAD>[abc]", with(BaseFields{q("http://"), q("x.cz"), q("")}, writeBase),
     "</HEAD>abc   <BASE HREF=\"http://x.cz\">\r\n|", 1},
    {"link_defaults", "</HEAD>", with(LinkFields{q(""), q("style.css")}, writeLink),
     "   <LINK HREF=\"style.css\" REL=\"stylesheet\" TYPE=\"text/css\">\r\n</HEAD>|", 1},
    {"link_needs_address", "</HEAD>", with(LinkFields{q("http://"), q("")}, writeLink), "|</HEAD>", 0},
    {"meta_name", "<HEAD></HEAD>", with(MetaFields{q(""), q("Robots"), q("NOINDEX,FOLLOW")}, writeMeta),
     "<HEAD>   <META CONTENT=\"NOINDEX,FOLLOW\" NAME=\"Robots\">\r\n</HEAD>|", 1},
    {"meta_http_equiv_with_empty_content", "</HEAD>", with(MetaFields{q("Expires"), q(""), q("")}, writeMeta),
     "   <META CONTENT=\"\" HTTP-EQUIV=\"Expires\">\r\n</HEAD>|", 1},
    {"meta_both_filled_uses_name", "</HEAD>", with(MetaFields{q("Expires"), q("Author"), q("x")}, writeMeta),
     "   <META CONTENT=\"x\" NAME=\"Author\">\r\n</HEAD>|", 1},
    {"meta_nothing_filled_adds_an_empty_line", "</HEAD>", with(MetaFields{}, writeMeta), "\r\n</HEAD>|", 1},
    // Frames.
    {"frameset_columns", "[x]", with(FramesetFields{q("50%,*")}, writeFrameset),
     "<FRAMESET COLS=\"50%,*\">x\r\n  <NOFRAMES>Your web browser support not FRAMES.<BR>You click "
     "<A HREF=\".htm\">here</A>.</NOFRAMES>\r\n</FRAMESET>|", 3},
    {"frameset_needs_columns_or_rows", "[x]", with(FramesetFields{q(""), q(""), q("1"), q("#000000")}, writeFrameset), "|x", 0},
    {"frame_with_nothing_filled", "[x]", with(FrameFields{}, writeFrame), "x<FRAME SRC=\"\">|", 2},
    {"frame_order", "|",
     with(FrameFields{q("http://"), q("a.htm"), q("n"), q("0"), q("1"), q("2"), q("no"), true}, writeFrame),
     "<FRAME FRAMEBORDER=\"0\" NAME=\"n\" MARGINHEIGHT=\"1\" MARGINWIDTH=\"2\" NORESIZE SCROLLING=\"no\" SRC=\"http://a.htm\">|", 8},
    {"iframe_fallback_points_to_the_address", "|", with(IframeFields{q(""), q("news.htm")}, writeIframe),
     "<IFRAME SRC=\"news.htm\"> Your web browser support not IFRAMES.<BR>You click <A HREF=\"news.htm\">here</A> </IFRAME>|", 2},
    // Forms.
    {"form_defaults", "|", with(FormFields{}, writeForm), "<FORM METHOD=\"get\"></FORM>|", 3},
    {"form_mailto_post", "[a]", with(FormFields{q("mailto:"), q("x@y.cz"), q(""), true}, writeForm),
     "<FORM ACTION=\"mailto:x@y.cz\" METHOD=\"post\">a</FORM>|", 4},
    {"select_multiple", "[o]", with(SelectFields{q("a"), q(""), true}, writeSelect),
     "<SELECT MULTIPLE NAME=\"a\">o</SELECT>|", 4},
    // Embedded objects.
    {"applet_with_nothing_filled", "[x]", with(AppletFields{}, writeApplet), "<APPLET CODE=\"\">x</APPLET>|", 3},
    {"object_data_only", "[x]", with(ObjectFields{q(""), q(""), q(""), q("movie.mpg")}, writeObject),
     "<OBJECT DATA=\"movie.mpg\">x</OBJECT>|", 3},
    {"object_needs_an_address", "[x]", with(ObjectFields{}, writeObject), "|x", 0},
    {"script_defaults", "[alert(1);]", with(ScriptFields{}, writeScript),
     "<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\"><!-- alert(1); --></SCRIPT>|", 4},
    {"embed_noembed_on_its_own_line", "|", with(EmbedFields{q(""), q("a.swf")}, writeEmbed),
     "<EMBED SRC=\"a.swf\">\r\n   <NOEMBED>Your web browser support not HTML element EMBED. You install new browser."
     "</NOEMBED>\r\n</EMBED>|", 2},
    {"area_with_nothing_filled", "[x]", with(AreaFields{}, writeArea),
     "x   <AREA COORDS=\"\" SHAPE=\"rect\" HREF=\"\">|", 3},
    {"area_all", "|",
     with(AreaFields{q("http://"), q("a.htm"), q("alt"), q("1,2"), q("circle"), true, q("_top")}, writeArea),
     "   <AREA ALT=\"alt\" COORDS=\"1,2\" SHAPE=\"circle\" HREF=\"http://a.htm\" NOHREF TARGET=\"_top\">|", 6},
};

// The row's name becomes the test name, so each row needs a unique name made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, WriteRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

TEST(TagWrite, EachPieceIsOneAssignmentInOrder)
{
    FakeDocument doc(q("[Home]"));
    insertTag(doc, with(aFields("", "docs/index.htm"), writeA));
    // The pieces must arrive separately and in writing order. Comparing the whole list checks both
    // the split and the order.
    EXPECT_EQ(doc.assignments, (QStringList{q("<A"), q(" HREF=\"docs/index.htm\""), q(">Home</A>")}));
}

// A write that produces nothing leaves savedSelection as it was. A write that produces text stores
// the selected text.
TEST(TagWrite, SavedSelectionHoldsTheSelectionOnlyWhenSomethingIsWritten)
{
    savedSelection() = q("old");
    FakeDocument empty(q("[abc]"));
    insertTag(empty, with(aFields("", ""), writeA));
    EXPECT_EQ(savedSelection(), q("old"));
    FakeDocument doc(q("[abc]"));
    insertTag(doc, with(aFields("", "x"), writeA));
    EXPECT_EQ(savedSelection(), q("abc"));
}

TEST(HeadTags, GeneratorVersionDropsLeadingZeros)
{
    // Each dot-separated part loses its leading zeros, so "0021" becomes "21" and "00" becomes
    // "0". A missing part is filled with zeros, so "2" becomes "2.0.0".
    EXPECT_EQ(generatorVersion(q("1.00.0021")), q("1.0.21"));
    EXPECT_EQ(generatorVersion(q("2")), q("2.0.0"));
}

TEST(HeadTags, DocTypes)
{
    // The list is index-based and has exactly ten entries. The checks on entries 3 and 4 pin down
    // its order.
    const QStringList types = htmlDocTypes();
    ASSERT_EQ(types.size(), 10);
    EXPECT_EQ(types.at(3), q("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Draft//EN\">"));
    EXPECT_EQ(types.at(4), q("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"));
}

TEST(HeadTags, MetaChoices)
{
    MetaSources sources;
    sources.authors = QStringList(5, q("no name"));
    sources.copyright = q("©");
    sources.replyTo = {q("a@b.cz"), q("")};
    EXPECT_EQ(metaNameContent(q("Robots"), sources).text, q("NOINDEX,FOLLOW"));
    EXPECT_EQ(metaNameContent(q("Author"), sources).text, q("no name"));
    EXPECT_EQ(metaNameContent(q("Author"), sources).list, QStringList(5, q("no name")));
    EXPECT_EQ(metaNameContent(q("Copyright"), sources).text, QString());
    EXPECT_EQ(metaNameContent(q("Copyright"), sources).list, QStringList{q("©")});
    EXPECT_EQ(metaNameContent(q("Keywords"), sources).list, QStringList{QString()});
    const MetaContent expires = metaHttpEquivContent(q("Expires"), sources);
    EXPECT_EQ(expires.text, q("Tue, 20 Aug 2005 14:25:27 GMT"));
    ASSERT_EQ(expires.list.size(), 9);
    EXPECT_EQ(expires.list.first(), q("Tue, 20 Aug 2010 14:25:27 GMT"));
    EXPECT_EQ(expires.list.last(), q("Tue, 20 Aug 2050 14:25:27 GMT"));
    const MetaContent language = metaHttpEquivContent(q("Content-Language"), sources);
    EXPECT_EQ(language.text, q("en"));
    // For Content-Language, the default text is not repeated in the list of choices.
    EXPECT_FALSE(language.list.contains(q("en")));
    EXPECT_EQ(language.list.size(), 21);
    const MetaContent type = metaHttpEquivContent(q("Content-Type"), sources);
    EXPECT_EQ(type.text, q("text/html; charset=iso-8859-1"));
    EXPECT_EQ(type.list.size(), 24);
    // For Reply-To, the text is a bare "@" and the list is the replyTo addresses as given, empty
    // ones included.
    EXPECT_EQ(metaHttpEquivContent(q("Reply-To"), sources).text, q("@"));
    EXPECT_EQ(metaHttpEquivContent(q("Reply-To"), sources).list, sources.replyTo);
    EXPECT_EQ(metaHttpEquivContent(q("Refresh"), sources).list.last(), q("10;URL=https://lantora-web.example/index.php"));
}

TEST(HeadTags, MetaLinesStayBeforeTheHeadEndInTurn)
{
    // Each meta line goes just before </HEAD>, so two writes in a row keep their order. The text
    // after the head and the caret's place do not change where they land.
    FakeDocument doc(q("<HEAD>\r\n</HEAD>\r\n<BODY>|"));
    insertTag(doc, with(MetaFields{q(""), q("Robots"), q("NOINDEX,FOLLOW")}, writeMeta));
    insertTag(doc, with(MetaFields{q(""), q("Keywords"), q("a, b")}, writeMeta));
    EXPECT_EQ(doc.text(), q("<HEAD>\r\n   <META CONTENT=\"NOINDEX,FOLLOW\" NAME=\"Robots\">\r\n"
                             "   <META CONTENT=\"a, b\" NAME=\"Keywords\">\r\n</HEAD>\r\n<BODY>"));
}

TEST(BodyTags, PreviewValues)
{
    // The shade offset rises in steps of 10 from 20, and sizes 14 and 15 both give 70. Size 0
    // gives 0.
    EXPECT_EQ(hrShadeOffset(q("1")), 20);
    EXPECT_EQ(hrShadeOffset(q("3")), 30);
    EXPECT_EQ(hrShadeOffset(q("7")), 40);
    EXPECT_EQ(hrShadeOffset(q("8")), 50);
    EXPECT_EQ(hrShadeOffset(q("13")), 60);
    EXPECT_EQ(hrShadeOffset(q("14")), 70);
    EXPECT_EQ(hrShadeOffset(q("15")), 70);
    EXPECT_EQ(hrShadeOffset(q("0")), 0);
    EXPECT_EQ(fontPreviewPoints(q("7")), 72);
    // A relative size such as "+2" gives a different point size from an absolute "7".
    EXPECT_EQ(fontPreviewPoints(q("+2")), 8);
    int caret = 0;
    // addFontFace inserts the face and ", " at the caret and moves the caret past them, so adding
    // "Arial" twice gives "Arial, Arial, ". An empty face leaves the text unchanged.
    QString face = addFontFace(QString(), 0, q("Arial"), &caret);
    face = addFontFace(face, caret, q("Arial"), &caret);
    EXPECT_EQ(face, q("Arial, Arial, "));
    EXPECT_EQ(addFontFace(face, 3, QString(), &caret), face);
}

// Table skeletons: "H" a header cell, "D" a data cell, "d" a short data cell, rows by "/".
QString shape(const QString &rows)
{
    QString s = rows;
    // The row tags become brackets. Header cells, data cells, and data cells indented by two
    // spaces instead of three become H, D and d. The two data-cell patterns differ in indentation,
    // so one never matches inside the other.
    s.replace(q("\r\n <TR>"), q("[")).replace(q("\r\n </TR>"), q("]"));
    s.replace(q("\r\n   <TH></TH>"), q("H")).replace(q("\r\n   <TD></TD>"), q("D")).replace(q("\r\n  <TD></TD>"), q("d"));
    return s;
}

struct TableRow
{
    const char *rows;
    const char *columns;
    bool headerRow;
    bool headerColumn;
    const char *expected;
};

class TableRows : public ::testing::TestWithParam<TableRow>
{
};

TEST_P(TableRows, Skeleton)
{
    const TableRow &r = GetParam();
    TableFields f;
    f.rows = q(r.rows);
    f.columns = q(r.columns);
    f.headerRow = r.headerRow;
    f.headerColumn = r.headerColumn;
    // The counts must be accepted before the skeleton is compared. Otherwise a refused count would
    // fail here and not in the shape check.
    ASSERT_TRUE(tableCountProblem(f).isEmpty());
    EXPECT_EQ(shape(tableRows(f)), q(r.expected)) << r.rows << " x " << r.columns;
}

// A blank count is taken as 1. Zero or negative rows give no rows at all, and zero columns give
// empty rows. Padded or comma-decimal counts are parsed, and fractions round half to even. With
// blank columns and no header column, each row has a single short cell "d".
const TableRow kTables[] = {
    {"2", "3", false, false, "[DDD][DDD]"},
    {"3", "3", true, true, "[HHH][HDD][HDD]"},
    {"3", "3", true, false, "[HHH][DDD][DDD]"},
    {"2", "3", false, true, "[HDD][HDD]"},
    {"", "", false, false, "[D]"},
    {"", "", false, true, "[H]"},
    {"", "", true, false, "[H]"},
    {"", "4", true, false, "[HHHH]"},
    {"", "3", false, true, "[HDD]"},
    {"", "3", false, false, "[DDD]"},
    {"2", "", false, false, "[d][d]"},
    {"2", "", false, true, "[H][H]"},
    {"3", "", true, false, "[H][D][D]"},
    {"3", "", true, true, "[H][H][H]"},
    {"1", "5", true, false, "[HHHHH]"},
    {"1", "", true, false, "[H]"},
    {"0", "3", false, false, ""},
    {"-4", "3", false, false, ""},
    {"2", "0", false, false, "[][]"},
    {"2.5", "1", false, false, "[D][D]"},   // halves to the even neighbour
    {"3.5", "1", false, false, "[D][D][D][D]"},
    {"1", "2.5", false, true, "[HDD]"},     // C - 1 = 1.5 rounds to 2
    {" 2 ", "1", false, false, "[D][D]"},
    {"2,0", "1", false, false, "[D][D]"},
};

INSTANTIATE_TEST_SUITE_P(Counts, TableRows, ::testing::ValuesIn(kTables));

TEST(TableTag, WholeWriteFollowsTheSelection)
{
    TableFields f;
    f.rows = q("2");
    f.columns = q("3");
    f.border = q("1");
    f.caption = q("Cap");
    FakeDocument doc(q("[x]"));
    insertTag(doc, [&f](const QString &s) { return writeTable(f, s); });
    // The table write arrives as three pieces. The selected "x" stays in front of the table.
    EXPECT_EQ(doc.assignments.size(), 3);
    EXPECT_EQ(doc.withCaret(),
              q("x<TABLE BORDER=\"1\">\r\n   <CAPTION>Cap</CAPTION>"
                "\r\n <TR>\r\n   <TD></TD>\r\n   <TD></TD>\r\n   <TD></TD>\r\n </TR>"
                "\r\n <TR>\r\n   <TD></TD>\r\n   <TD></TD>\r\n   <TD></TD>\r\n </TR>\r\n</TABLE>|"));
}

TEST(TableTag, AbsurdOrNonNumericCountsAreRefusedWithAReason)
{
    const struct
    {
        const char *rows;
        const char *columns;
    } bad[] = {{"100000", "100000"}, {"abc", "2"}, {"2", "x"}, {"40000", "1"}, {"1", "-40000"},
               {"1e30", "1"}, {"nan", "1"}, {"inf", ""}, {"32767", "32767"}, {" ", "1"}};
    for (const auto &b : bad) {
        TableFields f;
        f.rows = q(b.rows);
        f.columns = q(b.columns);
        EXPECT_FALSE(tableCountProblem(f).isEmpty()) << b.rows << " x " << b.columns;
        FakeDocument doc(q("[x]"));
        EXPECT_FALSE(insertTag(doc, [&f](const QString &s) { return writeTable(f, s); }));
        EXPECT_EQ(doc.text(), q("x"));
    }
    // 32767 rows by 1 column is accepted, and so is -32768 rows by 32767 columns, even though
    // 32767 by 32767 is refused above.
    TableFields many;
    many.rows = q("32767");
    many.columns = q("1");
    EXPECT_TRUE(tableCountProblem(many).isEmpty());
    many.rows = q("-32768");
    many.columns = q("32767");
    EXPECT_TRUE(tableCountProblem(many).isEmpty());
}

} // namespace
