/*
 * Builds the real main frame on a temporary program folder and creates it lazily. The constructor
 * points ProgramFolder at the fixture's QTemporaryDir, and frame() makes, loads and shows frmMDI
 * on first use, then waits until the window is exposed. The destructor destroys the frame before
 * clearing the root. The file helpers write under the same folder, and openFile passes a written
 * file to the frame's document list.
 */
#include "support/framefixture.h"

#include "app/documentfiles.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

FrameFixture::FrameFixture()
{
    ProgramFolder::setRoot(m_folder.path());
}

FrameFixture::~FrameFixture()
{
    // The frame goes first, while ProgramFolder still points at the temporary folder that its
    // settings and files live in.
    m_frame.reset();
    ProgramFolder::setRoot(QString());
}

frmMDI &FrameFixture::frame()
{
    if (!m_frame) {
        m_frame = std::make_unique<frmMDI>();
        m_frame->Load();
        m_frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_frame.get(), kHangGuardMs));
        if (m_activateOnShow)
            activateFrame();
    }
    return *m_frame;
}

void FrameFixture::activateFrame()
{
    frame().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame(), kHangGuardMs));
}

void FrameFixture::restartFrame()
{
    m_frame.reset();
    frame();
}

QAction *FrameFixture::action(const char *objectName)
{
    return frame().findChild<QAction *>(QLatin1String(objectName));
}

QString FrameFixture::filePath(const QString &name) const
{
    return m_folder.filePath(name);
}

QString FrameFixture::writeFile(const QString &name, const QByteArray &content) const
{
    const QString path = filePath(name);
    // Creates any folders named in a relative name first; for example, "a/b.txt" makes "a" before
    // the file is written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(content);
    return path;
}

frmDoc *FrameFixture::openFile(const QString &name, const QByteArray &content)
{
    EXPECT_TRUE(frame().files().openPath(writeFile(name, content)));
    return frame().ActiveForm();
}
