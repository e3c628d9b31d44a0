/*
 * Holds the static command tables for the tag toolbars, the attribute toolbar and the HTML menu,
 * and turns a chosen command into text. Each entry carries a command of a kind plus up to two
 * UTF-8 strings. Wrap entries pair a start text in the first string with an end text in the
 * second. After and Put entries fill only the first. Dialog entries hold a dialog name, the same
 * object name a dialog class passes to TagDialog, as frmHul does. tagCommandText passes the kind,
 * both strings and the saved selection on to insertionText.
 */
#include "tags/tagcommands.h"

#include "editor/savedselection.h"

#include <iterator>

namespace {

// The heading choices of the "h" button in kTbHtext, which points here. The 6 beside that pointer
// is written by hand, not taken from std::size, so adding or removing a row here means changing it
// too.
const TagButton kHeadingMenu[] = {
    {"h1", "<H1>", nullptr, {InsertKind::Wrap, "<H1>", "</H1>"}, nullptr, 0},
    {"h2", "<H2>", nullptr, {InsertKind::Wrap, "<H2>", "</H2>"}, nullptr, 0},
    {"h3", "<H3>", nullptr, {InsertKind::Wrap, "<H3>", "</H3>"}, nullptr, 0},
    {"h4", "<H4>", nullptr, {InsertKind::Wrap, "<H4>", "</H4>"}, nullptr, 0},
    {"h5", "<H5>", nullptr, {InsertKind::Wrap, "<H5>", "</H5>"}, nullptr, 0},
    {"h6", "<H6>", nullptr, {InsertKind::Wrap, "<H6>", "</H6>"}, nullptr, 0},
};

// Each row here and in the toolbar arrays below is a TagButton: a name, a display text, an
// optional short text, the command, and a submenu pointer with its row count. The short text is
// null except for the comment, symbols and colour buttons. The submenu fields are null and 0
// everywhere except "h". The "table" row repeats kTbHtable's name and dialog. No name repeats
// within one array, but "table", "color" and "style" each occur in two arrays, so a name is unique
// only together with its toolbar.
const TagButton kTbHhtml[] = {
    {"html", "<HTML>", nullptr, {InsertKind::Dialog, "frmHhtml", nullptr}, nullptr, 0},
    {"base", "<BASE>", nullptr, {InsertKind::Dialog, "frmHbase", nullptr}, nullptr, 0},
    {"link", "<LINK>", nullptr, {InsertKind::Dialog, "frmHlink", nullptr}, nullptr, 0},
    {"meta", "<META>", nullptr, {InsertKind::Dialog, "frmHmeta", nullptr}, nullptr, 0},
    {"body", "<BODY>", nullptr, {InsertKind::Dialog, "frmHbody", nullptr}, nullptr, 0},
    {"a", "<A>", nullptr, {InsertKind::Dialog, "frmHa", nullptr}, nullptr, 0},
    {"img", "<IMG>", nullptr, {InsertKind::Dialog, "frmHimg", nullptr}, nullptr, 0},
    {"table", "<TABLE>", nullptr, {InsertKind::Dialog, "frmHtable", nullptr}, nullptr, 0},
    {"hr", "<HR>", nullptr, {InsertKind::Dialog, "frmHhr", nullptr}, nullptr, 0},
    {"comment", "<!-- komentář -->", "<!-- -->", {InsertKind::Wrap, "<!-- ", " -->"}, nullptr, 0},
    {"char", "Speciální HTML symboly", "&#", {InsertKind::Dialog, "frmHtmlSymbols", nullptr}, nullptr, 0},
    {"color", "HTML barvy", "#RGB", {InsertKind::Dialog, "frmHtmlColor", nullptr}, nullptr, 0},
};

// The "h" button's own command wraps in H1, the first row of its heading menu, so a plain click
// and the first menu row insert the same text. "br" is the only After entry here and has no end
// text. "font" opens a dialog. All other rows are Wrap with matching end tags, and "acronym"
// brings an empty TITLE attribute to fill in.
const TagButton kTbHtext[] = {
    {"br", "<BR>", nullptr, {InsertKind::After, "<BR>", nullptr}, nullptr, 0},
    {"p", "<P>", nullptr, {InsertKind::Wrap, "<P>", "</P>"}, nullptr, 0},
    {"div", "<DIV>", nullptr, {InsertKind::Wrap, "<DIV>", "</DIV>"}, nullptr, 0},
    {"blockquote", "<BLOCKQUOTE>", nullptr, {InsertKind::Wrap, "<BLOCKQUOTE>", "</BLOCKQUOTE>"}, nullptr, 0},
    {"font", "<FONT>", nullptr, {InsertKind::Dialog, "frmHfont", nullptr}, nullptr, 0},
    {"h", "<H>", nullptr, {InsertKind::Wrap, "<H1>", "</H1>"}, kHeadingMenu, 6},
    {"b", "<B>", nullptr, {InsertKind::Wrap, "<B>", "</B>"}, nullptr, 0},
    {"i", "<I>", nullptr, {InsertKind::Wrap, "<I>", "</I>"}, nullptr, 0},
    {"u", "<U>", nullptr, {InsertKind::Wrap, "<U>", "</U>"}, nullptr, 0},
    {"strike", "<STRIKE>", nullptr, {InsertKind::Wrap, "<STRIKE>", "</STRIKE>"}, nullptr, 0},
    {"big", "<BIG>", nullptr, {InsertKind::Wrap, "<BIG>", "</BIG>"}, nullptr, 0},
    {"small", "<SMALL>", nullptr, {InsertKind::Wrap, "<SMALL>", "</SMALL>"}, nullptr, 0},
    {"sub", "<SUB>", nullptr, {InsertKind::Wrap, "<SUB>", "</SUB>"}, nullptr, 0},
    {"sup", "<SUP>", nullptr, {InsertKind::Wrap, "<SUP>", "</SUP>"}, nullptr, 0},
    {"acronym", "<ACRONYM>", nullptr, {InsertKind::Wrap, "<ACRONYM TITLE=\"\">", "</ACRONYM>"}, nullptr, 0},
    {"address", "<ADDRESS>", nullptr, {InsertKind::Wrap, "<ADDRESS>", "</ADDRESS>"}, nullptr, 0},
    {"pre", "<PRE>", nullptr, {InsertKind::Wrap, "<PRE>", "</PRE>"}, nullptr, 0},
    {"tt", "<TT>", nullptr, {InsertKind::Wrap, "<TT>", "</TT>"}, nullptr, 0},
};

// The DT, DD and LI start texts carry leading spaces, one for DT and three for DD and LI, while DL
// has none. UL and OL open the frmHul and frmHol dialogs instead of inserting text.
const TagButton kTbHlist[] = {
    {"dl", "<DL>", nullptr, {InsertKind::Wrap, "<DL>", "</DL>"}, nullptr, 0},
    {"dt", "<DT>", nullptr, {InsertKind::Wrap, " <DT>", "</DT>"}, nullptr, 0},
    {"dd", "<DD>", nullptr, {InsertKind::Wrap, "   <DD>", "</DD>"}, nullptr, 0},
    {"ul", "<UL>", nullptr, {InsertKind::Dialog, "frmHul", nullptr}, nullptr, 0},
    {"ol", "<OL>", nullptr, {InsertKind::Dialog, "frmHol", nullptr}, nullptr, 0},
    {"li", "<LI>", nullptr, {InsertKind::Wrap, "   <LI>", "</LI>"}, nullptr, 0},
};

// The INPUT buttons use After with a complete tag that has empty attributes. The matching items in
// kHtmlMenu use Put and add VALUE even where these rows have none, so the two sets have to be
// edited separately. "fieldset" adds a LEGEND line after CR LF indented two spaces; the menu's
// Fieldset has no indent. "form" and "select" open dialogs.
const TagButton kTbHform[] = {
    {"form", "<FORM>", nullptr, {InsertKind::Dialog, "frmHform", nullptr}, nullptr, 0},
    {"text", "<INPUT TYPE=\"text\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"text\" NAME=\"\">", nullptr}, nullptr, 0},
    {"password", "<INPUT TYPE=\"password\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"password\" NAME=\"\">", nullptr}, nullptr, 0},
    {"checkbox", "<INPUT TYPE=\"checkbox\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", nullptr}, nullptr, 0},
    {"radio", "<INPUT TYPE=\"radio\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", nullptr}, nullptr, 0},
    {"button", "<INPUT TYPE=\"button\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", nullptr}, nullptr, 0},
    {"submit", "<INPUT TYPE=\"submit\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"submit\" VALUE=\" Submit \">", nullptr}, nullptr, 0},
    {"reset", "<INPUT TYPE=\"reset\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"reset\" VALUE=\" Reset \">", nullptr}, nullptr, 0},
    {"image", "<INPUT TYPE=\"image\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"image\" NAME=\"\" SRC=\"\">", nullptr}, nullptr, 0},
    {"file", "<INPUT TYPE=\"file\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"file\" NAME=\"\">", nullptr}, nullptr, 0},
    {"hidden", "<INPUT TYPE=\"hidden\">", nullptr, {InsertKind::After, "<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", nullptr}, nullptr, 0},
    {"select", "<SELECT>", nullptr, {InsertKind::Dialog, "frmHselect", nullptr}, nullptr, 0},
    {"option", "<OPTION>", nullptr, {InsertKind::Wrap, "   <OPTION VALUE=\"\">", "</OPTION>"}, nullptr, 0},
    {"textarea", "<TEXTAREA>", nullptr, {InsertKind::After, "<TEXTAREA COLS=\"\" NAME=\"\" ROWS=\"\"></TEXTAREA>", nullptr}, nullptr, 0},
    {"fieldset", "<FIELDSET>", nullptr, {InsertKind::Wrap, "<FIELDSET>\r\n  <LEGEND></LEGEND>", "</FIELDSET>"}, nullptr, 0},
    {"label", "<LABEL>", nullptr, {InsertKind::Wrap, "<LABEL ACCESSKEY=\"\" FOR=\"\">", "</LABEL>"}, nullptr, 0},
};

// TR is indented one space and TD and TH three, the same indents as kRowStart, kHead and kData in
// tabletag.cpp. Only "col" is an After entry; the rest wrap apart from the table dialog.
const TagButton kTbHtable[] = {
    {"table", "<TABLE>", nullptr, {InsertKind::Dialog, "frmHtable", nullptr}, nullptr, 0},
    {"tr", "<TR>", nullptr, {InsertKind::Wrap, " <TR>", "</TR>"}, nullptr, 0},
    {"td", "<TD>", nullptr, {InsertKind::Wrap, "   <TD>", "</TD>"}, nullptr, 0},
    {"th", "<TH>", nullptr, {InsertKind::Wrap, "   <TH>", "</TH>"}, nullptr, 0},
    {"tbody", "<TBODY>", nullptr, {InsertKind::Wrap, "<TBODY>", "</TBODY>"}, nullptr, 0},
    {"tfoot", "<TFOOT>", nullptr, {InsertKind::Wrap, "<TFOOT>", "</TFOOT>"}, nullptr, 0},
    {"thead", "<THEAD>", nullptr, {InsertKind::Wrap, "<THEAD>", "</THEAD>"}, nullptr, 0},
    {"colgroup", "<COLGROUP>", nullptr, {InsertKind::Wrap, "<COLGROUP SPAN=\"\" WIDTH=\"\">", "</COLGROUP>"}, nullptr, 0},
    {"col", "<COL>", nullptr, {InsertKind::After, "<COL WIDTH=\"\">", nullptr}, nullptr, 0},
    {"caption", "<CAPTION>", nullptr, {InsertKind::Wrap, "<CAPTION>", "</CAPTION>"}, nullptr, 0},
};

// Each frame button opens a dialog; none inserts text directly.
const TagButton kTbHframe[] = {
    {"frameset", "<FRAMESET>", nullptr, {InsertKind::Dialog, "frmHframeset", nullptr}, nullptr, 0},
    {"frame", "<FRAME>", nullptr, {InsertKind::Dialog, "frmHframe", nullptr}, nullptr, 0},
    {"iframe", "<IFRAME>", nullptr, {InsertKind::Dialog, "frmHiframe", nullptr}, nullptr, 0},
};

// PARAM is the only direct insertion here, indented three spaces like the other inner-line texts.
const TagButton kTbHother[] = {
    {"applet", "<APPLET>", nullptr, {InsertKind::Dialog, "frmHapplet", nullptr}, nullptr, 0},
    {"object", "<OBJECT>", nullptr, {InsertKind::Dialog, "frmHobject", nullptr}, nullptr, 0},
    {"param", "<PARAM>", nullptr, {InsertKind::After, "   <PARAM NAME=\"\" VALUE=\"\">", nullptr}, nullptr, 0},
    {"script", "<SCRIPT>", nullptr, {InsertKind::Dialog, "frmHscript", nullptr}, nullptr, 0},
    {"style", "<STYLE>", nullptr, {InsertKind::Dialog, "frmHstyle", nullptr}, nullptr, 0},
};

// Put entries insert one text. The attribute texts start with a space so that they can follow a
// tag name or another attribute directly. The entity rows show "&&" in their display text, which
// PlainToolTip::displayText turns back into one "&", while the inserted text has a single "&".
// "ltgt" is the only Wrap row and surrounds the selection with the two entities.
const TagButton kTbAtribut[] = {
    {"justify", "ALIGN=\"justify\"", nullptr, {InsertKind::Put, " ALIGN=\"justify\"", nullptr}, nullptr, 0},
    {"left", "ALIGN=\"left\"", nullptr, {InsertKind::Put, " ALIGN=\"left\"", nullptr}, nullptr, 0},
    {"center", "ALIGN=\"center\"", nullptr, {InsertKind::Put, " ALIGN=\"center\"", nullptr}, nullptr, 0},
    {"right", "ALIGN=\"right\"", nullptr, {InsertKind::Put, " ALIGN=\"right\"", nullptr}, nullptr, 0},
    {"top", "VALIGN=\"top\"", nullptr, {InsertKind::Put, " VALIGN=\"top\"", nullptr}, nullptr, 0},
    {"middle", "VALIGN=\"middle\"", nullptr, {InsertKind::Put, " VALIGN=\"middle\"", nullptr}, nullptr, 0},
    {"bottom", "VALIGN=\"bottom\"", nullptr, {InsertKind::Put, " VALIGN=\"bottom\"", nullptr}, nullptr, 0},
    {"color", "COLOR=\"\"", nullptr, {InsertKind::Put, " COLOR=\"\"", nullptr}, nullptr, 0},
    {"bgcolor", "BGCOLOR=\"\"", nullptr, {InsertKind::Put, " BGCOLOR=\"\"", nullptr}, nullptr, 0},
    {"width", "WIDTH=\"\"", nullptr, {InsertKind::Put, " WIDTH=\"\"", nullptr}, nullptr, 0},
    {"height", "HEIGHT=\"\"", nullptr, {InsertKind::Put, " HEIGHT=\"\"", nullptr}, nullptr, 0},
    {"border", "BORDER=\"\"", nullptr, {InsertKind::Put, " BORDER=\"\"", nullptr}, nullptr, 0},
    {"class", "CLASS=\"\"", nullptr, {InsertKind::Put, " CLASS=\"\"", nullptr}, nullptr, 0},
    {"style", "STYLE=\"\"", nullptr, {InsertKind::Put, " STYLE=\"\"", nullptr}, nullptr, 0},
    {"id", "ID=\"\"", nullptr, {InsertKind::Put, " ID=\"\"", nullptr}, nullptr, 0},
    {"name", "NAME=\"\"", nullptr, {InsertKind::Put, " NAME=\"\"", nullptr}, nullptr, 0},
    {"title", "TITLE=\"\"", nullptr, {InsertKind::Put, " TITLE=\"\"", nullptr}, nullptr, 0},
    {"lt", "&&lt;", nullptr, {InsertKind::Put, "&lt;", nullptr}, nullptr, 0},
    {"gt", "&&gt;", nullptr, {InsertKind::Put, "&gt;", nullptr}, nullptr, 0},
    {"ltgt", "&&lt; .. &&gt;", nullptr, {InsertKind::Wrap, "&lt;", "&gt;"}, nullptr, 0},
    {"nbsp", "&&nbsp;", nullptr, {InsertKind::Put, "&nbsp;", nullptr}, nullptr, 0},
    {"amp", "&&amp;", nullptr, {InsertKind::Put, "&amp;", nullptr}, nullptr, 0},
    {"copy", "&&copy;", nullptr, {InsertKind::Put, "&copy;", nullptr}, nullptr, 0},
    {"reg", "&&reg;", nullptr, {InsertKind::Put, "&reg;", nullptr}, nullptr, 0},
    {"quot", "&&quot;", nullptr, {InsertKind::Put, "&quot;", nullptr}, nullptr, 0},
};

// Submenu and EndSubmenu rows come in pairs that enclose the items of each submenu, and the "H"
// pair sits inside the "Text" pair, so the order of rows decides which menu an item belongs to.
// Separator, Submenu and EndSubmenu rows carry an empty command, and Separator and EndSubmenu rows
// have no name. Several texts differ from their toolbar counterparts, for example "mHdt" and
// "mHtr" have no leading space and "mHacronym" has no TITLE, so the menu and the toolbars do not
// share entries.
const HtmlMenuRow kHtmlMenu[] = {
    // The menu's chart does not block the documents; the toolbar's does.
    {MenuRow::Item, "mHsymbols", "HTML symboly...", {InsertKind::Dialog, "frmHtmlSymbolsModeless", nullptr}},
    {MenuRow::Item, "mHcolor", "HTML barvy...", {InsertKind::Dialog, "frmHtmlColor", nullptr}},
    {MenuRow::Separator, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHformMenu", "Formulář", {}},
    {MenuRow::Item, "mHbutton", "Button", {InsertKind::Wrap, "<BUTTON NAME=\"\" VALUE=\"\" TYPE=\"\">", "</BUTTON>"}},
    {MenuRow::Item, "mHfieldset", "Fieldset", {InsertKind::Wrap, "<FIELDSET>\r\n<LEGEND></LEGEND>", "</FIELDSET>"}},
    {MenuRow::Item, "mHform", "Form", {InsertKind::Dialog, "frmHform", nullptr}},
    {MenuRow::Separator, nullptr, nullptr, {}},
    {MenuRow::Item, "mHinputButton", "Input type=button", {InsertKind::Put, "<INPUT TYPE=\"button\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputCheckbox", "Input type=checkbox", {InsertKind::Put, "<INPUT TYPE=\"checkbox\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputFile", "Input type=file", {InsertKind::Put, "<INPUT TYPE=\"file\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputHidden", "Input type=hidden", {InsertKind::Put, "<INPUT TYPE=\"hidden\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputImage", "Input type=image", {InsertKind::Put, "<INPUT TYPE=\"image\" ALT=\"\" NAME=\"\" SRC=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputPassword", "Input type=password", {InsertKind::Put, "<INPUT TYPE=\"password\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputRadio", "Input type=radio", {InsertKind::Put, "<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputReset", "Input type=reset", {InsertKind::Put, "<INPUT TYPE=\"reset\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputSubmit", "Input type=submit", {InsertKind::Put, "<INPUT TYPE=\"submit\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHinputText", "Input type=text", {InsertKind::Put, "<INPUT TYPE=\"text\" NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Separator, nullptr, nullptr, {}},
    {MenuRow::Item, "mHlabel", "Label", {InsertKind::Wrap, "<LABEL ACCESSKEY=\"\" FOR=\"\">", "</LABEL>"}},
    {MenuRow::Item, "mHoptgroup", "Optgroup", {InsertKind::Wrap, "<OPTGROUP LABEL=\"\">", "</OPTGROUP>"}},
    {MenuRow::Item, "mHoption", "Option", {InsertKind::Wrap, "   <OPTION VALUE=\"\">", "</OPTION>"}},
    {MenuRow::Item, "mHselect", "Select", {InsertKind::Dialog, "frmHselect", nullptr}},
    {MenuRow::Item, "mHtextarea", "Textarea", {InsertKind::Wrap, "<TEXTAREA COLS=\"\" ROWS=\"\" NAME=\"\">", "</TEXTAREA>"}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHframeMenu", "Rámec", {}},
    {MenuRow::Item, "mHframe", "Frame", {InsertKind::Dialog, "frmHframe", nullptr}},
    {MenuRow::Item, "mHframeset", "Frameset", {InsertKind::Dialog, "frmHframeset", nullptr}},
    {MenuRow::Item, "mHiframe", "Iframe", {InsertKind::Dialog, "frmHiframe", nullptr}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHhtmlMenu", "HTML", {}},
    {MenuRow::Item, "mHbase", "Base", {InsertKind::Dialog, "frmHbase", nullptr}},
    {MenuRow::Item, "mHbody", "Body", {InsertKind::Dialog, "frmHbody", nullptr}},
    {MenuRow::Item, "mHhtml", "HTML", {InsertKind::Dialog, "frmHhtml", nullptr}},
    {MenuRow::Item, "mHlink", "Link", {InsertKind::Dialog, "frmHlink", nullptr}},
    {MenuRow::Item, "mHmeta", "Meta", {InsertKind::Dialog, "frmHmeta", nullptr}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHlinkMenu", "Odkaz", {}},
    {MenuRow::Item, "mHahref", "A href=", {InsertKind::Wrap, "<A HREF=\"\" TITLE=\"\">", "</A>"}},
    {MenuRow::Item, "mHaname", "A name=", {InsertKind::Wrap, "<A NAME=\"\">", "</A>"}},
    {MenuRow::Item, "mHarea", "Area", {InsertKind::Dialog, "frmHarea", nullptr}},
    {MenuRow::Item, "mHmap", "Map", {InsertKind::Wrap, "<MAP NAME=\"\">", "</MAP>"}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHlistMenu", "Seznam", {}},
    {MenuRow::Item, "mHdd", "DD", {InsertKind::Wrap, "   <DD>", "</DD>"}},
    {MenuRow::Item, "mHdl", "DL", {InsertKind::Wrap, "<DL>", "</DL>"}},
    {MenuRow::Item, "mHdt", "DT", {InsertKind::Wrap, "<DT>", "</DT>"}},
    {MenuRow::Item, "mHli", "LI", {InsertKind::Wrap, "   <LI>", "</LI>"}},
    {MenuRow::Item, "mHol", "OL", {InsertKind::Dialog, "frmHol", nullptr}},
    {MenuRow::Item, "mHul", "UL", {InsertKind::Dialog, "frmHul", nullptr}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHotherMenu", "Jiné", {}},
    {MenuRow::Item, "mHapplet", "Applet", {InsertKind::Dialog, "frmHapplet", nullptr}},
    {MenuRow::Item, "mHembed", "Embed", {InsertKind::Dialog, "frmHembed", nullptr}},
    {MenuRow::Item, "mHhr", "Hr", {InsertKind::Dialog, "frmHhr", nullptr}},
    {MenuRow::Item, "mHimg", "Img", {InsertKind::Dialog, "frmHimg", nullptr}},
    {MenuRow::Item, "mHobject", "Object", {InsertKind::Dialog, "frmHobject", nullptr}},
    {MenuRow::Item, "mHparam", "Param", {InsertKind::Put, "<PARAM NAME=\"\" VALUE=\"\">", nullptr}},
    {MenuRow::Item, "mHscript", "Script", {InsertKind::Dialog, "frmHscript", nullptr}},
    {MenuRow::Item, "mHspan", "Span", {InsertKind::Wrap, "<SPAN CLASS=\"\">", "</SPAN>"}},
    {MenuRow::Item, "mHstyle", "Style", {InsertKind::Dialog, "frmHstyle", nullptr}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHtableMenu", "Tabulka", {}},
    {MenuRow::Item, "mHcaption", "Caption", {InsertKind::Wrap, "<CAPTION>", "</CAPTION>"}},
    {MenuRow::Item, "mHcol", "Col", {InsertKind::Put, "<COL ALIGN=\"\" WIDTH=\"\">", nullptr}},
    {MenuRow::Item, "mHcolgroup", "Colgroup", {InsertKind::Wrap, "<COLGROUP ALIGN=\"\" SPAN=\"\" WIDTH=\"\">", "</COLGROUP>"}},
    {MenuRow::Item, "mHtable", "Table", {InsertKind::Dialog, "frmHtable", nullptr}},
    {MenuRow::Item, "mHtbody", "Tbody", {InsertKind::Wrap, "<TBODY>", "</TBODY>"}},
    {MenuRow::Item, "mHtd", "TD", {InsertKind::Wrap, "   <TD>", "</TD>"}},
    {MenuRow::Item, "mHtfoot", "Tfoot", {InsertKind::Wrap, "<TFOOT>", "</TFOOT>"}},
    {MenuRow::Item, "mHth", "TH", {InsertKind::Wrap, "   <TH>", "</TH>"}},
    {MenuRow::Item, "mHthead", "Thead", {InsertKind::Wrap, "<THEAD>", "</THEAD>"}},
    {MenuRow::Item, "mHtr", "TR", {InsertKind::Wrap, "<TR>", "</TR>"}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Submenu, "mHtextMenu", "Text", {}},
    {MenuRow::Item, "mHblockquote", "Blockquote", {InsertKind::Wrap, "<BLOCKQUOTE>", "</BLOCKQUOTE>"}},
    {MenuRow::Item, "mHbr", "Br", {InsertKind::After, "<BR>", nullptr}},
    {MenuRow::Item, "mHdiv", "Div", {InsertKind::Wrap, "<DIV>", "</DIV>"}},
    {MenuRow::Item, "mHp", "P", {InsertKind::Wrap, "<P>", "</P>"}},
    {MenuRow::Separator, nullptr, nullptr, {}},
    {MenuRow::Item, "mHacronym", "Acronym", {InsertKind::Wrap, "<ACRONYM>", "</ACRONYM>"}},
    {MenuRow::Item, "mHaddress", "Address", {InsertKind::Wrap, "<ADDRESS>", "</ADDRESS>"}},
    {MenuRow::Item, "mHb", "B", {InsertKind::Wrap, "<B>", "</B>"}},
    {MenuRow::Item, "mHbig", "Big", {InsertKind::Wrap, "<BIG>", "</BIG>"}},
    {MenuRow::Item, "mHcite", "Cite", {InsertKind::Wrap, "<CITE>", "</CITE>"}},
    {MenuRow::Item, "mHcode", "Code", {InsertKind::Wrap, "<CODE>", "</CODE>"}},
    {MenuRow::Item, "mHdel", "Del", {InsertKind::Wrap, "<DEL>", "</DEL>"}},
    {MenuRow::Item, "mHem", "EM", {InsertKind::Wrap, "<EM>", "</EM>"}},
    {MenuRow::Item, "mHfont", "Font", {InsertKind::Dialog, "frmHfont", nullptr}},
    {MenuRow::Submenu, "mHhMenu", "H", {}},
    {MenuRow::Item, "mHh1", "H1", {InsertKind::Wrap, "<H1>", "</H1>"}},
    {MenuRow::Item, "mHh2", "H2", {InsertKind::Wrap, "<H2>", "</H2>"}},
    {MenuRow::Item, "mHh3", "H3", {InsertKind::Wrap, "<H3>", "</H3>"}},
    {MenuRow::Item, "mHh4", "H4", {InsertKind::Wrap, "<H4>", "</H4>"}},
    {MenuRow::Item, "mHh5", "H5", {InsertKind::Wrap, "<H5>", "</H5>"}},
    {MenuRow::Item, "mHh6", "H6", {InsertKind::Wrap, "<H6>", "</H6>"}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Item, "mHi", "I", {InsertKind::Wrap, "<I>", "</I>"}},
    {MenuRow::Item, "mHins", "Ins", {InsertKind::Wrap, "<INS>", "</INS>"}},
    {MenuRow::Item, "mHpre", "Pre", {InsertKind::Wrap, "<PRE>", "</PRE>"}},
    {MenuRow::Item, "mHsamp", "Samp", {InsertKind::Wrap, "<SAMP>", "</SAMP>"}},
    {MenuRow::Item, "mHsmall", "Small", {InsertKind::Wrap, "<SMALL>", "</SMALL>"}},
    {MenuRow::Item, "mHstrike", "Strike", {InsertKind::Wrap, "<STRIKE>", "</STRIKE>"}},
    {MenuRow::Item, "mHstrong", "Strong", {InsertKind::Wrap, "<STRONG>", "</STRONG>"}},
    {MenuRow::Item, "mHsub", "Sub", {InsertKind::Wrap, "<SUB>", "</SUB>"}},
    {MenuRow::Item, "mHsup", "Sup", {InsertKind::Wrap, "<SUP>", "</SUP>"}},
    {MenuRow::Item, "mHtt", "TT", {InsertKind::Wrap, "<TT>", "</TT>"}},
    {MenuRow::EndSubmenu, nullptr, nullptr, {}},
    {MenuRow::Separator, nullptr, nullptr, {}},
    {MenuRow::Item, "mHcomment", "<!-- komentář -->", {InsertKind::Wrap, "<!-- ", " -->"}},
};

// The order here is the order tagToolbars() reports. Each count comes from std::size, so it
// follows its array. Each row gives a name, a title, the button array and its length.
const TagToolbar kTagToolbars[] = {
    {"tbHhtml", "HTML", kTbHhtml, int(std::size(kTbHhtml))},
    {"tbHtext", "Text", kTbHtext, int(std::size(kTbHtext))},
    {"tbHlist", "Seznam", kTbHlist, int(std::size(kTbHlist))},
    {"tbHform", "Formulář", kTbHform, int(std::size(kTbHform))},
    {"tbHtable", "Tabulka", kTbHtable, int(std::size(kTbHtable))},
    {"tbHframe", "Rámce", kTbHframe, int(std::size(kTbHframe))},
    {"tbHother", "Jiné", kTbHother, int(std::size(kTbHother))},
};

// Kept out of kTagToolbars, so tagToolbars() never includes it. Its title is empty.
const TagToolbar kAttributeToolbar = {"tbAtribut", "", kTbAtribut, int(std::size(kTbAtribut))};

} // namespace

// count is dereferenced without a check and receives 7, the number of entries in kTagToolbars.
const TagToolbar *tagToolbars(int *count)
{
    *count = int(std::size(kTagToolbars));
    // The array is static, so the pointer stays valid for as long as the program runs.
    return kTagToolbars;
}

const TagToolbar &attributeToolbar()
{
    // A reference to the static attribute toolbar, valid for the whole run.
    return kAttributeToolbar;
}

// count receives every row, separators and submenu markers included, so callers walk all of them
// in order.
const HtmlMenuRow *htmlMenuRows(int *count)
{
    *count = int(std::size(kHtmlMenu));
    return kHtmlMenu;
}

QString tagCommandText(const TagCommand &command, const QString &selection)
{
    // The two strings are decoded as UTF-8, and a null second string becomes an empty QString. The
    // selection text and savedSelection() are both passed along.
    return insertionText(command.kind, QString::fromUtf8(command.a), QString::fromUtf8(command.b),
                         selection, &savedSelection());
}
