/*
 * Parses control-word parameters: read takes an optional minus and the decimal digits after it,
 * and hexDigit maps one hex digit. read reports how many characters it consumed, so callers can
 * tell whether the whole parameter was a number and find what follows it.
 */
#include "rtf/rtfnumber.h"

namespace RtfNumber {

Result read(QStringView text)
{
    Result r;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    qint64 value = 0;
    const qsizetype digitsStart = i;
    bool overflow = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        if (!overflow) {
            value = value * 10 + (text[i].unicode() - u'0');
            // Accumulation stops once past 2^31, so the qint64 cannot overflow; the remaining
            // digits are still consumed and counted in length.
            if (value > qint64(2147483648))
                overflow = true;
        }
        ++i;
    }
    // A lone '-' gives NoDigits with length 0.
    if (i == digitsStart)
        return r;
    r.length = i;
    if (negative)
        value = -value;
    // -2147483648 passes: the accumulation bound allows 2^31 before the sign is applied.
    if (overflow || value > 2147483647 || value < -qint64(2147483648)) {
        r.status = Status::Overflow;
        return r;
    }
    r.status = Status::Ok;
    r.value = qint32(value);
    return r;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace RtfNumber
