/*
 * Declares the PreviewHost for the main frame; it holds only a reference to the frame.
 */
#pragma once

#include "editor/previewhost.h"

class frmMDI;

// The document previews acting on the main frame.
class FramePreviewHost : public PreviewHost
{
public:
    explicit FramePreviewHost(frmMDI &frame) : m_frame(frame) {}

    frmDoc *activeDocument() const override;
    void activate(frmDoc *doc) override;
    void onActivation(QObject *context, std::function<void()> callback) override;
    void runCommand(const QString &id) override;
    void setCommandChecked(const QString &id, bool checked) override;
    void refreshCommands(frmDoc *doc) override;
    bool saveActiveDocument() override;
    bool isBarVisible(Bar bar) const override;
    void setBarVisible(Bar bar, bool visible) override;
    void relayout() override;
    void showStatusMessage(const QString &text, int milliseconds) override;

private:
    // A reference, so the frame must outlive this host.
    frmMDI &m_frame;
};
