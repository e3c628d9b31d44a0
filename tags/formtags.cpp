/*
 * Builds the FORM and SELECT elements around the selection from their dialogs' fields.
 */
#include "tags/formtags.h"

using namespace TagText;

TagWrite writeForm(const FormFields &f, const QString &selection)
{
    // ACTION appears only with an address, but METHOD is always written: "post" when f.post is set
    // and "get" otherwise.
    return wrapping("FORM",
                    {f.address.isEmpty() ? QString() : attribute("ACTION", f.prefix + f.address),
                     attributeIfFilled("ENCTYPE", f.enctype),
                     attribute("METHOD", f.post ? QStringLiteral("post") : QStringLiteral("get")),
                     attributeIfFilled("NAME", f.name), attributeIfFilled("TARGET", f.target)},
                    QLatin1Char('>') + selection + QStringLiteral("</FORM>"));
}

TagWrite writeSelect(const SelectFields &f, const QString &selection)
{
    return wrapping("SELECT",
                    {flag("MULTIPLE", f.multiple), attributeIfFilled("NAME", f.name),
                     attributeIfFilled("SIZE", f.size)},
                    QLatin1Char('>') + selection + QStringLiteral("</SELECT>"));
}
