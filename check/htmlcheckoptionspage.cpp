/*
 * Builds the HTML checker's options page as four labelled fields and moves HtmlCheckOptions into
 * and out of them. The constructor creates the widgets and their form rows. load() sets the fields
 * from a value and options() reads them back, so a caller loads before the page is shown and reads
 * after the user confirms.
 */
#include "check/htmlcheckoptionspage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// Gives a field the object name by which it can be found and the name read out by assistive tools,
// and returns it so that it can be stored in the same expression.
template <typename W>
W *named(W *widget, const char *objectName, const QString &accessible)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessible);
    return widget;
}

// The label carries the accelerator, so it needs its field as buddy.
void addRow(QFormLayout *form, const QString &text, QWidget *field)
{
    // The form was made on this page, so the label's parent is the page.
    auto *label = new QLabel(text, form->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

HtmlCheckOptionsPage::HtmlCheckOptionsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgHtmlCheck"));
    auto *form = new QFormLayout(this);

    m_output = named(new QComboBox(this), "cboCheckOutput", QStringLiteral("Výstup"));
    m_output->addItems({QStringLiteral("HTML5"), QStringLiteral("XHTML")});
    addRow(form, QStringLiteral("&Výstup:"), m_output);

    m_indent = named(new QSpinBox(this), "spnCheckIndent", QStringLiteral("Odsazení (mezer)"));
    m_indent->setRange(0, 16);
    addRow(form, QStringLiteral("Ods&azení (mezer):"), m_indent);

    m_accessibility = named(new QComboBox(this), "cboCheckAccess", QStringLiteral("Přístupnost"));
    m_accessibility->addItems({QStringLiteral("0 – nekontrolovat"), QStringLiteral("1 – priorita 1"),
                               QStringLiteral("2 – priority 1 a 2"), QStringLiteral("3 – priority 1 až 3")});
    addRow(form, QStringLiteral("&Přístupnost:"), m_accessibility);

    m_wrap = named(new QSpinBox(this), "spnCheckWrap", QStringLiteral("Zalamovat ve sloupci"));
    m_wrap->setRange(0, 100000);
    // At the minimum, 0, the box shows this text instead of the number, which matches wrapColumn's
    // 0 meaning no wrapping.
    m_wrap->setSpecialValueText(QStringLiteral("nezalamovat"));
    addRow(form, QStringLiteral("Zalamovat ve &sloupci:"), m_wrap);
}

void HtmlCheckOptionsPage::load(const HtmlCheckOptions &options)
{
    // Index 0 is HTML5 and 1 is XHTML, the order in which addItems added them.
    m_output->setCurrentIndex(options.xhtml ? 1 : 0);
    // The spin box keeps the value within 0-16, so a stored 20 shows as 16 and options() then
    // returns 16.
    m_indent->setValue(options.indentSpaces);
    // A stored level outside 0-3 has no item, so it is bounded first: 5 selects the item for level
    // 3, and -1 selects the item for level 0.
    m_accessibility->setCurrentIndex(qBound(0, options.accessibility, 3));
    m_wrap->setValue(options.wrapColumn);
}

HtmlCheckOptions HtmlCheckOptionsPage::options() const
{
    HtmlCheckOptions o;
    o.xhtml = m_output->currentIndex() == 1;
    o.indentSpaces = m_indent->value();
    // The items were added in level order, so the index is the level.
    o.accessibility = m_accessibility->currentIndex();
    o.wrapColumn = m_wrap->value();
    return o;
}
