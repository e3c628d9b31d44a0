// libFuzzer target over the RTF reader (both modes), the HTML converter and the
// rich-text codec. The first byte picks the part; the rest is the RTF.
#include "platform/services.h"
#include "tests/rtf/rtfexercise.h"

#include <QGuiApplication>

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
    exerciseRtf(reinterpret_cast<const char *>(data), qsizetype(size));
    return 0;
}
