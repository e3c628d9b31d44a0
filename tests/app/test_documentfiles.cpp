/*
 * Tests DocumentFiles' opening and saving against SmallHost, a DocumentHost made of a bare
 * QMdiArea, a StatusPanels and a SourceColouring, so no frmMDI is needed. Each test gets a fresh
 * temporary folder as the program root for its whole life, and fake services answer the dialogs.
 * The put helper writes raw bytes into that folder and disk reads them back, so the expectations
 * compare exact bytes on disk. The tests cover two cases: a Windows-1250 file that is edited and
 * saved in its own form, and a new document saved under a name taken from a queued save-dialog
 * answer.
 */
#include "app/documentfiles.h"
#include "app/documenthost.h"
#include "app/statuspanels.h"
#include "colour/sourcecolouring.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "settings/programfolder.h"
#include "support/fakeservices.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The document commands' needs met by an area, a status line and the colouring: no frame.
class SmallHost : public DocumentHost
{
public:
    SmallHost() { m_area.show(); }

    frmDoc::Look editorLook() const override { return {}; }
    // The new window becomes active at once. The connection then keeps m_active following later
    // activations; a null sub-window, which means nothing is active, leaves it as it was. Because
    // doc is the connection's context, the connection ends when doc is destroyed.
    QMdiSubWindow *addDocument(frmDoc *doc) override
    {
        QMdiSubWindow *sub = m_area.addSubWindow(doc);
        sub->show();
        m_area.setActiveSubWindow(sub);
        m_active = doc;
        QObject::connect(&m_area, &QMdiArea::subWindowActivated, doc, [this](QMdiSubWindow *s) {
            if (s)
                m_active = qobject_cast<frmDoc *>(s->widget());
        });
        return sub;
    }
    frmDoc *ActiveForm() const override { return m_active; }
    QList<frmDoc *> documents() const override
    {
        QList<frmDoc *> list;
        for (QMdiSubWindow *sub : m_area.subWindowList())
            list << qobject_cast<frmDoc *>(sub->widget());
        return list;
    }
    QMdiArea *mdiArea() const override { return const_cast<QMdiArea *>(&m_area); }
    StatusPanels *statusPanels() const override { return const_cast<StatusPanels *>(&m_status); }
    SourceColouring &colouring() override { return m_colouring; }
    QWidget *dialogParent() override { return &m_area; }

private:
    QMdiArea m_area;
    StatusPanels m_status;
    SourceColouring m_colouring;
    // A QPointer, so ActiveForm gives null rather than a dangling pointer once the document window
    // is deleted.
    QPointer<frmDoc> m_active;
};

class DocumentFilesTest : public ::testing::Test
{
protected:
    // The constructor body runs after m_folder is built, so its path is valid here.
    DocumentFilesTest() { ProgramFolder::setRoot(m_folder.path()); }
    // m_folder is destroyed only after this body, so the root is cleared while the folder still
    // exists.
    ~DocumentFilesTest() override { ProgramFolder::setRoot(QString()); }

    QString put(const char *name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray disk(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    SmallHost m_host;
    // This is declared last so that it is built after the m_host it refers to, and destroyed
    // before it.
    DocumentFiles m_files{m_host};
};

} // namespace

TEST_F(DocumentFilesTest, OpenEditAndSaveKeepTheFilesFormWithoutAFrame)
{
    const QString path = put("stara.htm", "<p>\x9Akoda</p>\r\n<p>konec</p>\r\n"); // "škoda" in Windows-1250
    ASSERT_TRUE(m_files.openPath(path));
    frmDoc *doc = m_host.ActiveForm();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->rtbText()->Text(), QStringLiteral("<p>škoda</p>\r\n<p>konec</p>\r\n"));

    doc->rtbText()->setSelStart(0);
    doc->rtbText()->setSelText(QStringLiteral("<h1>č</h1>"));
    EXPECT_TRUE(doc->isModified());
    ASSERT_TRUE(m_files.SaveDocument());
    // The file keeps its encoding and its CR LF. "č" is written as 0xE8 and "š" stays 0x9A, with
    // the new heading placed before the untouched bytes.
    EXPECT_EQ(disk(path), QByteArray("<h1>\xE8</h1><p>\x9Akoda</p>\r\n<p>konec</p>\r\n"));
    EXPECT_FALSE(doc->isModified());
    EXPECT_FALSE(m_host.statusPanels()->panelText(StatusPanels::Panel::FileSize).isEmpty());

    // The same file again brings its window forward instead of a second one.
    ASSERT_TRUE(m_files.openPath(path));
    EXPECT_EQ(m_host.documents().size(), 1);
}

TEST_F(DocumentFilesTest, ANewDocumentIsSavedUnderTheChosenName)
{
    frmDoc *doc = m_files.NewDocument();
    ASSERT_EQ(m_host.ActiveForm(), doc);
    doc->rtbText()->setSelText(QStringLiteral("řádek\r\n"));
    const QString path = m_folder.filePath(QStringLiteral("nova.htm"));
    // An untitled document asks for a name, and this queued answer supplies it.
    m_fake->saveAnswers.enqueue(path);
    ASSERT_TRUE(m_files.SaveDocument());
    // "ř" is C5 99 and "á" is C3 A1 in UTF-8, and the typed CR LF is written as a single LF.
    EXPECT_EQ(disk(path), QByteArray("\xC5\x99\xC3\xA1" "dek\n")) << "a new document is UTF-8 with LF";
    EXPECT_EQ(doc->caption(), path);
}
