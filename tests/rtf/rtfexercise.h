#pragma once

// Runs one input through the RTF reader (both modes), the HTML converter and the
// rich-text codec, as the fuzz target does; the corpus replay test uses the same.
// The first byte picks the part, the rest is the RTF.

#include "rtf/rtfconversion.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"
#include "rtf/xsartf.h"

#include <QByteArray>
#include <QTextCursor>
#include <QTextDocument>

inline void exerciseRtf(const char *data, qsizetype size)
{
    if (size < 1)
        return;
    const int mode = (unsigned char)data[0] % 4;
    const QByteArray bytes(data + 1, size - 1);
    const QString text = QString::fromLatin1(bytes);
    switch (mode) {
    case 0:
    case 1: {
        XSARTF reader;
        reader.setSection(mode == 1);
        qsizetype total = 0;
        reader.OnNextToken = [&](const QString &t, qint32) { total += t.size(); };
        reader.OnNextSection = [&](const QString &s) { total += s.size(); };
        reader.OpenRTF(text);
        reader.Start();
        break;
    }
    case 2: {
        QString html;
        convertRtfToHtml(text, &html);
        break;
    }
    default: {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        if (RtfDocumentReader::insert(cursor, bytes, nullptr)) {
            const QByteArray written = RtfDocumentWriter::write(doc);
            QTextDocument again;
            QTextCursor c2(&again);
            RtfDocumentReader::insert(c2, written, nullptr);
            QString html;
            convertRtfToHtml(QString::fromLatin1(written), &html);
        }
        break;
    }
    }
}
