#pragma once

#include "editor/textencoding.h"

#include <QByteArrayView>
#include <QString>

// Which encoding a file is in, for bytes that are not valid UTF-8 (UTF-16 with its BOM is
// told apart before). In this order: a UTF-8 BOM, or bytes mostly UTF-8, stay UTF-8 with the
// bad bytes kept; then the page's own declaration when it names an encoding we can read;
// then the statistical detector, limited to the encodings we offer; then Windows-1250.
struct EncodingGuess
{
    TextEncoding encoding = TextEncoding::Windows1250;
    bool keepsBadBytes = false; // UTF-8 holding bytes that are not UTF-8
    qsizetype badBytes = 0;     // of those, in the part looked at
    QString note;               // for the status bar where the choice was a guess
};

// The detector looks at no more than this many bytes from the start.
constexpr qsizetype kDetectorSample = qsizetype(2) << 20;

EncodingGuess guessEncoding(QByteArrayView bytes, bool utf8Bom);

// The detector alone; nothing when it names no encoding we offer.
std::optional<TextEncoding> detectStatistically(QByteArrayView bytes);
