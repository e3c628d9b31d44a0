/*
 * Builds the shared frame of the fill-in dialogs: a tool window in the highlight colour, a picture
 * column, a grid of labelled rows, and a side column with Insert and Cancel. Subclasses fill the
 * grid through the add builders, each of which places its widget at the row counter m_row and then
 * advances it, so rows appear in call order. Pressing Insert asks acceptInsert, passes the
 * subclass's build to insertTag for the document the provider returns at that moment, and then
 * closes unless closesAfterInsert says otherwise. On the first show only, showEvent puts the focus
 * in the first usable field.
 */
#include "tags/tagdialog.h"

#include "settings/colornumber.h"
#include "editor/documentdialogfilter.h"
#include "editor/richtextbox.h"
#include "tags/richtexttarget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The same small picture in the corner of every element dialog.
QPixmap hellPicture()
{
    // The lambda runs once, on the first call; every later call returns the same stored picture.
    static const QPixmap picture = [] {
        QPixmap p(32, 32);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.setPen(QPen(QColor(40, 40, 40), 1.5));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(QColor(160, 30, 30));
        painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("</>"));
        return p;
    }();
    return picture;
}

// Turns a label into an accessible name by dropping every mnemonic ampersand and one trailing
// colon, so "&URL:" becomes "URL".
QString accessibleText(const char *label)
{
    QString text = QString::fromUtf8(label);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

} // namespace

TagDialog::TagDialog(const char *objectName, const QString &title, DocumentProvider document, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_document(std::move(document))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    // With WA_DeleteOnClose the object is destroyed once it closes, so callers must not keep a
    // plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The dialogs stand in the highlight colour with their labels in the window colour.
    QPalette pal = palette();
    // The old window colour is read before Window is overwritten, because it becomes the label
    // colour; doing these in the other order would paint the labels in the background colour.
    const QColor window = pal.color(QPalette::Window);
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, window);
    setPalette(pal);
    // Without auto-fill the changed Window colour would not be painted behind the widgets.
    setAutoFillBackground(true);

    auto *outer = new QHBoxLayout(this);
    // SetFixedSize locks the dialog to its layout's size hint, so it grows as rows are added but
    // cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgHell"));
    picture->setPixmap(hellPicture());
    picture->setAlignment(Qt::AlignTop);
    outer->addWidget(picture, 0, Qt::AlignTop);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
    outer->addLayout(m_grid);

    m_side = new QVBoxLayout;
    m_insert = new QPushButton(QStringLiteral("&Vložit"), this);
    m_insert->setObjectName(QStringLiteral("cbInsert"));
    // Insert is the default button, so Enter in any field triggers insert; Cancel is kept from
    // becoming the default when it has focus.
    m_insert->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    m_cancel->setObjectName(QStringLiteral("cbCancel"));
    m_cancel->setAutoDefault(false);
    m_side->addWidget(m_insert);
    m_side->addWidget(m_cancel);
    // The stretch keeps the buttons at the top, and addSide inserts widgets just above it.
    m_side->addStretch(1);
    outer->addLayout(m_side);

    connect(m_insert, &QPushButton::clicked, this, &TagDialog::insert);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Services::FileDialog TagDialog::documentFileRequest(const QString &title, const QString &filterName)
{
    Services::FileDialog request;
    request.title = title;
    request.filter = DocumentDialogFilter::filter();
    // The starting filter is whatever filterIndexOf finds for filterName in the shared document
    // filter.
    request.filterIndex = filterIndexOf(request.filter, filterName);
    return request;
}

Services::FileDialog TagDialog::imageFileRequest(const QString &title)
{
    Services::FileDialog request;
    request.title = title;
    request.filter = QStringLiteral("Web Images (*.gif; *.jpg; *.png)|*.gif; *.jpg; *.png|All Files (*.*)|*.*");
    request.filterIndex = 1;
    return request;
}

QPointer<RichTextBox> TagDialog::activeDocument() const
{
    // An empty provider yields nullptr instead of being called, and the QPointer turns null if the
    // box is destroyed later.
    return m_document ? m_document() : nullptr;
}

void TagDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag keeps a later re-show from pulling the focus back from wherever the user left it.
    if (m_focusPlaced)
        return;
    m_focusPlaced = true;
    // Start in the first field so that typing goes there at once; Enter still presses the
    // default button. The buttons, made before the fields, follow the last field in the
    // (circular) Tab order.
    if (QWidget *first = firstField())
        first->setFocus(Qt::OtherFocusReason);
}

// Scans the cells row by row, left to right. A label stands for its enabled buddy; a label whose
// buddy is missing or disabled is skipped. Any other widget counts if it is enabled and takes Tab
// focus, as a check box from addCheck does. If the top row yields nothing, later rows are tried,
// and nullptr means no field qualifies.
QWidget *TagDialog::firstField() const
{
    // The top row of the grid: its label's field, or the widget itself.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            const QLayoutItem *item = m_grid->itemAtPosition(row, column);
            QWidget *w = item ? item->widget() : nullptr;
            if (!w)
                continue;
            if (auto *label = qobject_cast<QLabel *>(w)) {
                if (label->buddy() && label->buddy()->isEnabled())
                    return label->buddy();
                continue;
            }
            if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return w;
        }
    }
    return nullptr;
}

void TagDialog::insert()
{
    // When acceptInsert refuses, nothing is written and the dialog stays open.
    if (!acceptInsert())
        return;
    // With no document window there is nowhere to write: the dialog just closes.
    if (const QPointer<RichTextBox> box = activeDocument()) {
        RichTextTarget target(*box);
        // build is passed as a callback, so insertTag decides which selection text the dialog
        // wraps or follows.
        insertTag(target, [this](const QString &selection) { return build(selection); });
    }
    if (closesAfterInsert())
        accept();
}

QLabel *TagDialog::labelFor(QWidget *field, const char *text, const char *toolTip)
{
    auto *label = new QLabel(QString::fromUtf8(text), this);
    label->setBuddy(field);
    label->setToolTip(QString::fromUtf8(toolTip));
    field->setToolTip(QString::fromUtf8(toolTip));
    field->setAccessibleName(accessibleText(text));
    return label;
}

QLineEdit *TagDialog::addText(const char *name, const char *label, const char *toolTip, const QString &text)
{
    auto *edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    // Room for a usual value such as "text/html; charset=iso-8859-1".
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 34);
    m_grid->addWidget(labelFor(edit, label, toolTip), m_row, 0);
    m_grid->addWidget(edit, m_row, 1, 1, 2);
    ++m_row;
    return edit;
}

QComboBox *TagDialog::addCombo(const char *name, const char *label, const char *toolTip, const QStringList &items,
                               const QString &text, bool editable)
{
    QComboBox *box = newDialogCombo(this, items, editable);
    box->setObjectName(QString::fromLatin1(name));
    if (editable)
        box->setEditText(text);
    else
        box->setCurrentIndex(qMax(0, int(items.indexOf(text))));
    m_grid->addWidget(labelFor(box, label, toolTip), m_row, 0);
    m_grid->addWidget(box, m_row, 1, 1, 2);
    ++m_row;
    return box;
}

QCheckBox *TagDialog::addCheck(const char *name, const char *caption, const char *toolTip)
{
    auto *check = new QCheckBox(QString::fromUtf8(caption), this);
    check->setObjectName(QString::fromLatin1(name));
    check->setToolTip(QString::fromUtf8(toolTip));
    m_grid->addWidget(check, m_row, 1, 1, 2);
    ++m_row;
    return check;
}

UrlField *TagDialog::addUrl(const char *label, const char *toolTip, const QStringList &prefixes,
                            const Services::FileDialog &request, const UrlField::Names &names)
{
    auto *field = new UrlField(this, prefixes, request, names);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(field->prefixBox());
    row->addWidget(field->addressBox(), 1);
    row->addWidget(field->fileButton());
    // The label's buddy is the address box, so the mnemonic and the accessible name go to that box
    // and not to the prefix box.
    m_grid->addWidget(labelFor(field->addressBox(), label, toolTip), m_row, 0);
    m_grid->addLayout(row, m_row, 1, 1, 2);
    ++m_row;
    return field;
}

QPushButton *TagDialog::addColorButton(QLineEdit *field, const char *name, std::function<void(const QColor &)> preview)
{
    auto *button = new QPushButton(QStringLiteral("..."), this);
    button->setObjectName(QString::fromLatin1(name));
    // Without this, focus on the button would make it the default and take Enter away from Insert.
    button->setAutoDefault(false);
    button->setToolTip(QStringLiteral("Vybrat barvu"));
    button->setAccessibleName(QStringLiteral("Vybrat barvu: ") + field->accessibleName());
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // The button goes beside its field, which then gives up its second column.
    const int index = m_grid->indexOf(field);
    // A field found in the grid is placed again at its own row, now alone in column 1, with the
    // button in column 2. A field that is not in the grid leaves the button unplaced.
    if (index >= 0) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        m_grid->removeWidget(field);
        m_grid->addWidget(field, row, 1);
        m_grid->addWidget(button, row, 2);
    }
    // A cancelled colour dialog returns nothing and leaves both the field and the preview as they
    // were. Otherwise the preview sees the colour before the field gets its #RRGGBB text.
    connect(button, &QPushButton::clicked, this, [field, preview = std::move(preview)] {
        const std::optional<QColor> color = services().chooseColor(QColor(Qt::white));
        if (!color)
            return;
        if (preview)
            preview(*color);
        field->setText(ColorNumber::ColorToHtml(ColorNumber::fromColor(*color)));
    });
    return button;
}

void TagDialog::addWideRow(QWidget *widget)
{
    // The widget spans all three columns, under both the labels and the fields.
    m_grid->addWidget(widget, m_row, 0, 1, 3);
    ++m_row;
}

void TagDialog::addSide(QWidget *widget)
{
    m_side->insertWidget(m_side->count() - 1, widget);
}

void TagDialog::makeExclusive(QLineEdit *a, QLineEdit *b)
{
    // Clearing b emits b's textChanged with empty text, which the isEmpty check ignores, so the
    // two connections do not loop.
    QObject::connect(a, &QLineEdit::textChanged, b, [b](const QString &text) {
        if (!text.isEmpty())
            b->clear();
    });
    QObject::connect(b, &QLineEdit::textChanged, a, [a](const QString &text) {
        if (!text.isEmpty())
            a->clear();
    });
}
