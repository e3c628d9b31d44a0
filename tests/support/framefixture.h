#pragma once

#include "support/fakeservices.h"
#include "support/hangguard.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QAction;
class frmDoc;
class frmMDI;

// The main frame on a temporary program folder with scripted dialogs, as every test of the
// real windows starts from. The frame is made, loaded and shown on first use.
class FrameFixture : public ::testing::Test
{
protected:
    FrameFixture();
    ~FrameFixture() override;

    frmMDI &frame();
    // Menu shortcuts only reach an active window.
    void activateFrame();
    // The frame made again, as at the next start (settings and files stay).
    void restartFrame();
    QAction *action(const char *objectName);

    QString filePath(const QString &name) const;
    QString writeFile(const QString &name, const QByteArray &content) const;
    // Writes the file and opens it in the frame; the window it went into.
    frmDoc *openFile(const QString &name, const QByteArray &content);

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    // Set in a fixture's constructor when its tests press menu shortcuts from the start.
    bool m_activateOnShow = false;

private:
    std::unique_ptr<frmMDI> m_frame;
};
