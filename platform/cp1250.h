#pragma once

#include <QByteArray>
#include <QString>

// Windows-1250, the code page of the program's own data files and settings.
// Written out here so the program does not depend on ICU's converters.
namespace Cp1250 {

QString decode(const QByteArray &bytes);
// Characters the code page cannot hold become '?' and set *lossy when given.
QByteArray encode(const QString &text, bool *lossy = nullptr);
// -1 when the character has no byte in the code page.
int byteFor(QChar ch);
QChar charFor(unsigned char byte);

} // namespace Cp1250
