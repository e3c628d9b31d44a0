#pragma once

#include <QStringView>

#include <optional>

// Reads the signed decimal number at the start of a control word's parameter.
namespace RtfNumber {

enum class Status { Ok, NoDigits, Overflow };

struct Result
{
    Status status = Status::NoDigits;
    qint32 value = 0;
    qsizetype length = 0; // characters used, sign included
};

// Digits run to the first non-digit; a value outside 32 bits is an overflow.
Result read(QStringView text);

// Value of one hexadecimal digit, or -1.
int hexDigit(QChar c);

} // namespace RtfNumber
