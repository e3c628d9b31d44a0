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

template <class Dialog>
QDialog *make(const TagDialog::DocumentProvider &document, QWidget *parent)
{
    return new Dialog(document, parent);
}

const struct
{
    const char *name;
    Factory create;
} kDialogs[] = {
    {"frmHhtml", make<frmHhtml>},         {"frmHbase", make<frmHbase>},     {"frmHlink", make<frmHlink>},
    {"frmHmeta", make<frmHmeta>},         {"frmHbody", make<frmHbody>},     {"frmHa", make<frmHa>},
    {"frmHimg", make<frmHimg>},           {"frmHfont", make<frmHfont>},     {"frmHhr", make<frmHhr>},
    {"frmHol", make<frmHol>},             {"frmHul", make<frmHul>},         {"frmHtable", make<frmHtable>},
    {"frmHframeset", make<frmHframeset>}, {"frmHframe", make<frmHframe>},   {"frmHiframe", make<frmHiframe>},
    {"frmHform", make<frmHform>},         {"frmHselect", make<frmHselect>}, {"frmHapplet", make<frmHapplet>},
    {"frmHobject", make<frmHobject>},     {"frmHembed", make<frmHembed>},   {"frmHscript", make<frmHscript>},
    {"frmHarea", make<frmHarea>},
    {"frmHtmlColor", make<frmHtmlColor>}, {"frmHtmlSymbols", make<frmHtmlSymbols>},
    {"frmHstyle", make<frmHstyle>},
};

} // namespace

namespace TagDialogs {

QDialog *create(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent)
{
    for (const auto &d : kDialogs) {
        if (name == QLatin1String(d.name))
            return d.create(document, parent);
    }
    return nullptr;
}

QDialog *open(const QString &name, const TagDialog::DocumentProvider &document, QWidget *parent, bool modal)
{
    QDialog *dialog = create(name, document, parent);
    if (!dialog)
        return nullptr;
    dialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    dialog->show();
    return dialog;
}

QStringList names()
{
    QStringList list;
    for (const auto &d : kDialogs)
        list << QLatin1String(d.name);
    return list;
}

} // namespace TagDialogs
