#pragma once

#include <QStringList>

// Converts a filter list written as "Name (*.a)|*.a|Other (*.b)|*.b" into the
// name filters of a file dialog ("Name (*.a)", ...), keeping the order.
QStringList fileDialogNameFilters(const QString &pipeFilter);
