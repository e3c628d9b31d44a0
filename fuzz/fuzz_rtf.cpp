// libFuzzer target over the RTF reader (both modes), the HTML converter and the
// rich-text codec. The first byte picks the part; the rest is the RTF.
#include "platform/services.h"
#include "rtf/rtfconversion.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/rtfdocumentwriter.h"
#include "rtf/xsartf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

class QuietServices : public Services
{
public:
    QString openFileName(const FileDialog &) override { return {}; }
    QString saveFileName(const FileDialog &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    Answer message(const QString &, Buttons, Icon, const QString &) override { return Answer::Ok; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void openExternal(const QString &) override {}
    QString clipboardText() override { return {}; }
    QString clipboardRtf() override { return {}; }
    void setClipboardText(const QString &) override {}
    QDateTime now() override { return {}; }
};

QuietServices g_services;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    Services::install(&g_services);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % 4;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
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
    case 3: {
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
    return 0;
}
