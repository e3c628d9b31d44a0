#pragma once

#include "panel/webpanelhost.h"

class frmMDI;

// The side panel acting on the main frame and its active document window.
class FramePanelHost : public WebPanelHost
{
public:
    explicit FramePanelHost(frmMDI &frame) : m_frame(frame) {}

    bool hasActiveDocument() const override;
    QString selectedText() const override;
    void replaceSelection(const QString &text) override;
    void insertTemplate(const QByteArray &content, const QString &fileName) override;
    void openFile(const QString &path) override;
    void narrowPanel() override;
    void widenPanel() override;
    void compareWithSite(const QString &folder) override;

private:
    frmMDI &m_frame;
};
