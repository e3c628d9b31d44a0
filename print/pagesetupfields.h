#pragma once

#include "print/documentpagination.h"

#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The four margin boxes of the page setup window as the user left them.
struct PageSetupFields
{
    QString left;
    QString right;
    QString top;
    QString bottom;
};

// The margins the boxes ask for, or the reason they cannot be used.
struct PageSetupResult
{
    std::optional<PageMarginsInches> margins;
    QString error;
};

namespace PageSetup {

constexpr int kEntries = 81;
constexpr double kStep = 0.05;
constexpr double kMaximum = 4.0;

// "0,00", "0,05", ... "4,00" in the given number format.
QStringList marginEntries(const QLocale &locale);
// The list entry nearest to a margin, 0..80.
int entryIndex(double inches);
QString marginText(double inches, const QLocale &locale);
// Fields shown for the current margins.
PageSetupFields fieldsFor(const PageMarginsInches &margins, const QLocale &locale);

// Reads the boxes in the user's number format (a decimal point is accepted too) and checks
// that each margin lies between 0 and 4 inches and that they leave room on a printable area
// of the given size in inches.
PageSetupResult read(const PageSetupFields &fields, const QSizeF &printableInches,
                     const QLocale &locale);

} // namespace PageSetup
