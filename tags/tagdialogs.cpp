/*
 * Maps each fill-in dialog name to a factory in one static table, and answers lookups, openings
 * and listings from that table. create scans the rows for an exact name and builds the dialog
 * through the row's make<Dialog> instantiation. open wraps create with modality and show. entries
 * and names walk the same rows in the same order, so the command list, the name list and the
 * factories all come from a single source, and adding a dialog means adding one row.
 */
#include "tags/tagdialogs.h"

#include "tags/frmha.h"
#include "tags/frmhapplet.h"
#include "tags/frmharea.h"
#include "tags/frmhbase.h"
#include "tags/frmhbody.h"
#include "tags/frmhembed.h"
#include "tags/frmhfont.h"
#include "tags/frmhform.h"
#include "tags/frmhframe.h"
#include "tags/frmhframeset.h"
#include "tags/frmhhr.h"
#include "tags/frmhhtml.h"
#include "tags/frmhiframe.h"
#include "tags/frmhimg.h"
#include "tags/frmhlink.h"
#include "tags/frmhmeta.h"
#include "tags/frmhobject.h"
#include "tags/frmhol.h"
#include "tags/frmhscript.h"
#include "tags/frmhselect.h"
#include "tags/frmhstyle.h"
#include "tags/frmhtable.h"
#include "tags/frmhtmlcolor.h"
#include "tags/frmhtmlsymbols.h"
#include "tags/frmhul.h"

namespace {

using Factory = QDialog *(*)(const TagDialog::DocumentProvider &, QWidget *);

// One instantiation per dialog class gives a plain function pointer of type Factory, so one table
// can hold constructors of unrelated classes; each Dialog must be constructible from (document,
// parent).
template <class Dialog>
QDialog *make(const TagDialog::DocumentProvider &document, QWidget *parent)
{
    return new Dialog(document, parent);
}

// One row a dialog: its name in the tag tables, its command's action and caption.
const struct
{
    // Compared exactly and case-sensitively with the requested name in create.
    const char *name;
    const char *actionName;
    const char *caption; // UTF-8
    Factory create;
} kDialogs[] = {
    {"frmHhtml", "dlgHhtml", "<HTML>", make<frmHhtml>},
    {"frmHbase", "dlgHbase", "<BASE>", make<frmHbase>},
    {"frmHlink", "dlgHlink", "<LINK>", make<frmHlink>},
    {"frmHmeta", "dlgHmeta", "<META>", make<frmHmeta>},
    {"frmHbody", "dlgHbody", "<BODY>", make<frmHbody>},
    {"frmHa", "dlgHa", "<A>", make<frmHa>},
    {"frmHimg", "dlgHimg", "<IMG>", make<frmHimg>},
    {"frmHfont", "dlgHfont", "<FONT>", make<frmHfont>},
    {"frmHhr", "dlgHhr", "<HR>", make<frmHhr>},
    {"frmHol", "dlgHol", "<OL>", make<frmHol>},
    {"frmHul", "dlgHul", "<UL>", make<frmHul>},
    {"frmHtable", "dlgHtable", "<TABLE>", make<frmHtable>},
    {"frmHframeset", "dlgHframeset", "<FRAMESET>", make<frmHframeset>},
    {"frmHframe", "dlgHframe", "<FRAME>", make<frmHframe>},
    {"frmHiframe", "dlgHiframe", "<IFRAME>", make<frmHiframe>},
    {"frmHform", "dlgHform", "<FORM>", make<frmHform>},
    {"frmHselect", "dlgHselect", "<SELECT>", make<frmHselect>},
    {"frmHapplet", "dlgHapplet", "<APPLET>", make<frmHapplet>},
    {"frmHobject", "dlgHobject", "<OBJECT>", make<frmHobject>},
    {"frmHembed", "dlgHembed", "<EMBED>", make<frmHembed>},
    {"frmHscript", "dlgHscript", "<SCRIPT>", make<frmHscript>},
    {"frmHarea", "dlgHarea", "<AREA>", make<frmHarea>},
    {"frmHstyle", "dlgHstyle", "<STYLE>", make<frmHstyle>},
    {"frmHtmlColor", "dlgHtmlColor", "HTML barvy", make<frmHtmlColor>},
    {"frmHtmlSymbols", "dlgHtmlSymbols", "Speciální HTML symboly", make<frmHtmlSymbols>},
};

} // namespace

namespace TagDialogs {

QDialog *create(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent)
{
    // Linear scan in table order: the first row with the name wins, so a later row with the same
    // name would never be reached.
    for (const auto &d : kDialogs) {
        if (name == QLatin1String(d.name))
            return d.create(document, parent);
    }
    // Unknown names give nullptr rather than some default dialog, so callers must check the
    // result.
    return nullptr;
}

QDialog *open(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent, bool modal)
{
    QDialog *dialog = create(name, document, parent);
    if (!dialog)
        return nullptr;
    // Modality has to be set before show(); show() returns at once, unlike exec(), so even an
    // application-modal dialog does not block the caller here.
    dialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    dialog->show();
    return dialog;
}

QList<Entry> entries()
{
    QList<Entry> list;
    // The three pointers refer to string literals with static storage, so the entries stay valid
    // for the whole run.
    for (const auto &d : kDialogs)
        list.append({d.name, d.actionName, d.caption});
    return list;
}

QStringList names()
{
    QStringList list;
    // Same order as kDialogs and as entries().
    for (const auto &d : kDialogs)
        list << QLatin1String(d.name);
    return list;
}

} // namespace TagDialogs
