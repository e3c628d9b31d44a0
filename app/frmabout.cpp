/*
 * Builds the About dialog: the product name, a description and the version, then a contact form
 * beside a computer icon, with links that open through services(), and a Close button.
 */
#include "app/frmabout.h"
#include "settings/programversion.h"

#include "settings/webaddress.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The text is HTML-escaped so that characters such as & or < show as written. The href is only a
// placeholder: a click runs the lambda, which hands the real target to
// services().openExternalOrTell.
QLabel *linkLabel(const QString &text, QWidget *parent, const QString &target)
{
    auto *label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAccessibleName(text);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [target] { services().openExternalOrTell(target); });
    return label;
}

} // namespace

// Builds a mailto link to the program's mailbox, with a subject that ends in the current version
// text.
QString frmAbout::mailtoAddress()
{
    return QStringLiteral("mailto:") + WebAddress::mailbox()
        + QStringLiteral("?subject=CZ - Lantora Web v") + ProgramVersion::text();
}

// A tool window with the fixed-size hint, so it cannot be resized on Windows.
frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("  O Lantora Web(u)..."));
    auto *layout = new QVBoxLayout(this);
    auto *product = new QLabel(QStringLiteral("Lantora Web"), this);
    QFont big = product->font();
    big.setPointSize(20);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(new QLabel(
        QStringLiteral("HTML editor pro tvorbu vašich Internetových stránek, lehce a rychle."), this));
    auto *version = new QLabel(QStringLiteral("Verze: ") + ProgramVersion::text(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(version);
    auto *contact = new QFormLayout;
    contact->addRow(QStringLiteral("Autor:"), new QLabel(QStringLiteral("Tým Lantora Web"), this));
    contact->addRow(QStringLiteral("Adresa:"), new QLabel(QStringLiteral("lantora-web.example"), this));
    contact->addRow(QStringLiteral("Země:"), new QLabel(QStringLiteral("Česká republika"), this));
    contact->addRow(QStringLiteral("E-mail:"), linkLabel(WebAddress::mailbox(), this, mailtoAddress()));
    contact->addRow(QStringLiteral("WWW:"), linkLabel(WebAddress::site(), this, WebAddress::site()));
    // The icon stays at the top next to the contact form; the form takes the rest of the row's
    // width.
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto *row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(contact, 1);
    layout->addLayout(row);
    auto *close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    // Close is the default button and rejects the dialog, so Enter and Escape both close it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
}
