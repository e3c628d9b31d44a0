// libFuzzer target over the RTF reader (both modes), the HTML converter and the
// rich-text codec. The first byte picks the part; the rest is the RTF.
#include "platform/silentservices.h"
#include "tests/rtf/rtfexercise.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

SilentServices g_services;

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
