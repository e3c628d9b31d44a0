#pragma once

#include <QString>

// The "mailto:" address that hands a document's text to the desktop's mail program as the
// body of a new message without recipient and subject. The body is percent-encoded as
// RFC 6068 asks, so "&", "?", "#", "%", "+" and non-ASCII characters arrive intact and every
// line break is "%0D%0A". Mail programs and desktops refuse or cut very long addresses, so
// a body that would make the address longer than maxLength is cut at a character boundary.
struct MailtoLink
{
    static constexpr int kMaxLength = 2000;
    static constexpr const char *kPrefix = "mailto:?subject=&body=";

    QString address;
    bool shortened = false;
    // Characters of the text that made it into the body.
    qsizetype charactersUsed = 0;

    static MailtoLink forBody(const QString &text, int maxLength = kMaxLength);
    static QString encode(const QString &text);
};
