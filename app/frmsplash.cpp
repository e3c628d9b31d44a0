/*
 * Builds a small always-on-top tool window with only a title bar, painted in the palette's
 * highlight colour, showing a large 24-point bold name above a bold line of text, both centred.
 */
#include "app/frmsplash.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("  Úvodní okno..."));
    setAutoFillBackground(true);
    // With auto-fill on, the Highlight role paints the background; each label also takes
    // HighlightedText so its text stays readable on it.
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("Lantora Web"), this);
    QFont big = name->font();
    big.setPointSize(24);
    big.setBold(true);
    name->setFont(big);
    name->setForegroundRole(QPalette::HighlightedText);
    auto *line = new QLabel(QStringLiteral("Win 95/98/2000/Me/XP"), this);
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    line->setForegroundRole(QPalette::HighlightedText);
    layout->addWidget(name, 0, Qt::AlignCenter);
    layout->addWidget(line, 0, Qt::AlignCenter);
}
