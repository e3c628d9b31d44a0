#pragma once

#include "platform/services.h"

#include <functional>

// The seam for programs without a person at the screen (benchmarks, fuzzing): every
// dialog is cancelled, nothing leaves the program, messages go to an optional sink.
class SilentServices : public Services
{
public:
    std::function<void(const QString &)> onMessage;

    QString openFileName(const FileDialog &) override { return {}; }
    QString saveFileName(const FileDialog &) override { return {}; }
    std::optional<QColor> chooseColor(const QColor &) override { return std::nullopt; }
    Answer message(const QString &text, Buttons, Icon, const QString &) override
    {
        if (onMessage)
            onMessage(text);
        return Answer::Ok;
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    bool openExternal(const QString &) override { return true; }
    QString clipboardText() override { return {}; }
    QString clipboardRtf() override { return {}; }
    void setClipboardText(const QString &) override {}
    QDateTime now() override { return {}; }
};
