/*
 * Tests the options dialog and the About box. For each OptionsTest, ProgramFolder points at a new
 * temporary folder, so every setting, data list and help file read or written lands there.
 * ScopedFakeServices records messages and opened files and supplies colour and input answers. The
 * dialog is built on first use with the Start values given then, and is found again by widget
 * object names. Tests set widgets, press buttons, and then read settings or file bytes back.
 */
#include "app/frmabout.h"
#include "settings/programversion.h"
#include "app/frmmdi.h"
#include "settings/programfolder.h"
#include "settings/settingskeys.h"
#include "check/htmlchecksettings.h"
#include "app/documentfiles.h"
#include "editor/frmdoc.h"
#include "editor/richtextbox.h"
#include "options/frmoptions.h"
#include "support/fakeservices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    // TearDown clears the root before m_folder, a member, removes the folder.
    void SetUp() override { ProgramFolder::setRoot(m_folder.path()); }
    void TearDown() override { ProgramFolder::setRoot(QString()); }

    // start applies only when the window is first built; later calls ignore it. After
    // m_window.reset() the next call builds a new one from the stored values.
    frmOptions &window(const frmOptions::Start &start = {})
    {
        if (!m_window) {
            m_window = std::make_unique<frmOptions>(start);
            m_window->show();
        }
        return *m_window;
    }
    template <typename T>
    T *child(const char *name)
    {
        // A missing widget is recorded by EXPECT, but the null pointer is still returned.
        T *w = window().findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void choose(const char *box, const QString &text)
    {
        auto *b = child<QComboBox>(box);
        const int i = b->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // choice would.
        b->setCurrentIndex(i);
        emit b->activated(i);
    }
    QString path(const QString &relative) const { return QDir(m_folder.path()).filePath(relative); }
    QByteArray bytes(const QString &relative) const
    {
        QFile f(path(relative));
        // An unreadable or missing file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeBytes(const QString &relative, const QByteArray &data)
    {
        // Parent folders are created first, so paths such as "data/HTML.TXT" can be written.
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Members are destroyed in reverse order: the window first, then the folder, then the fakes.
    ScopedFakeServices m_fake;
    QTemporaryDir m_folder;
    std::unique_ptr<frmOptions> m_window;
};

} // namespace

TEST_F(OptionsTest, OpensWithTheDocumentsFontAndAnUntickedSplashBox)
{
    // Start gives the font name, size and colour of the active document. The colour button stays
    // hidden, and the size box holds 16 entries.
    window({QStringLiteral("Courier New"), 12, QColor(Qt::white)});
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Možnosti..."));
    EXPECT_EQ(child<QComboBox>("cboDfname")->currentText(), QStringLiteral("Courier New"));
    EXPECT_EQ(child<QComboBox>("cboDfsize")->currentText(), QStringLiteral("12"));
    EXPECT_FALSE(child<QCheckBox>("chbIntro")->isChecked());
    EXPECT_FALSE(child<QPushButton>("cmdDfcolor")->isVisible());
    EXPECT_EQ(child<QComboBox>("cboDfsize")->count(), 16);
}

TEST_F(OptionsTest, OkWritesAndStaysOpenAndTheNextDocumentUsesTheFont)
{
    frmMDI frame;
    frame.Load();
    // This document exists before the options change, so it must keep its old font.
    frmDoc *before = frame.files().NewDocument();
    const QString oldFont = before->rtbText()->fontName();

    window({QStringLiteral("Arial"), 10, QColor(Qt::white)});
    child<QComboBox>("cboDfname")->setEditText(QStringLiteral("DejaVu Sans Mono"));
    choose("cboDfsize", QStringLiteral("14"));
    // The colour picker opened by cmdDdocbg takes this queued answer. It is stored as 0x302010:
    // red 0x10 in the low byte, blue 0x30 in the high byte.
    m_fake->colorAnswers.enqueue(QColor(0x10, 0x20, 0x30));
    click("cmdDdocbg");
    child<QCheckBox>("chbIntro")->setChecked(true);
    child<QLineEdit>("txtMname1")->setText(QStringLiteral("Jana Nová"));
    click("cbOK");
    // OK writes the settings but leaves the dialog open.
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontName), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontSize), QStringLiteral("14"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::BGcolor), QString::number(0x302010));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("1"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Name1), QStringLiteral("Jana Nová"));

    // The open document keeps its font; the next one takes the new one.
    EXPECT_EQ(before->rtbText()->fontName(), oldFont);
    frmDoc *after = frame.files().NewDocument();
    EXPECT_EQ(after->rtbText()->fontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(after->rtbText()->fontSize(), 14);

    // Unticking and OK again brings the splash back; Zrušit closes without writing.
    child<QCheckBox>("chbIntro")->setChecked(false);
    click("cbOK");
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("0"));
    child<QCheckBox>("chbIntro")->setChecked(true);
    // Cancel hides the dialog and does not store the ticked box.
    click("cbCancel");
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("0"));
}

// Every tab opens with what is stored, so OK on any tab writes back what the user sees
// instead of turning the splash on again.
TEST_F(OptionsTest, OpensWithTheStoredValuesOnEveryTab)
{
    // Stored before the first child() call, because that call builds the window from these values.
    SettingsKeys::write(SettingsKeys::Intro, QStringLiteral("1"));
    SettingsKeys::write(SettingsKeys::Name1, QStringLiteral("Jana Nová"));
    SettingsKeys::write(SettingsKeys::Name3, QStringLiteral("Petr Malý"));
    SettingsKeys::write(SettingsKeys::Copyright, QStringLiteral("© 2026 Nová"));
    SettingsKeys::write(SettingsKeys::RestoreSession, QStringLiteral("False"));
    EXPECT_TRUE(child<QCheckBox>("chbIntro")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chbSession")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtMname1")->text(), QStringLiteral("Jana Nová"));
    // What the META dialog offers for a name never stored.
    EXPECT_EQ(child<QLineEdit>("txtMname2")->text(), QStringLiteral("no name"));
    EXPECT_EQ(child<QLineEdit>("txtMname3")->text(), QStringLiteral("Petr Malý"));
    EXPECT_EQ(child<QLineEdit>("txtMcopy")->text(), QStringLiteral("© 2026 Nová"));

    // OK from the Meta tab keeps the splash off and the names as they are.
    child<QTabWidget>("SSTab1")->setCurrentIndex(3);
    click("cbOK");
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Intro), QStringLiteral("1"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::RestoreSession), QStringLiteral("False"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Name1), QStringLiteral("Jana Nová"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::Copyright), QStringLiteral("© 2026 Nová"));

    // Opened again, the window shows the same.
    m_window.reset();
    EXPECT_TRUE(child<QCheckBox>("chbIntro")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtMname1")->text(), QStringLiteral("Jana Nová"));
}

// Without a document window the Program tab shows the stored font of new documents.
TEST_F(OptionsTest, WithoutADocumentShowsTheStoredFont)
{
    SettingsKeys::write(SettingsKeys::FontName, QStringLiteral("DejaVu Sans Mono"));
    SettingsKeys::write(SettingsKeys::FontSize, QStringLiteral("14"));
    QWidget parent;
    // showOptionsWindow blocks in a modal loop, so the checks run from a zero-delay timer inside
    // it. OK stores the shown font; reject then ends the loop. A failed ASSERT here returns only
    // from the lambda.
    QTimer::singleShot(0, [] {
        auto *shown = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->findChild<QComboBox *>(QStringLiteral("cboDfname"))->currentText(),
                  QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(shown->findChild<QComboBox *>(QStringLiteral("cboDfsize"))->currentText(), QStringLiteral("14"));
        QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("cbOK")), Qt::LeftButton);
        shown->reject();
    });
    // nullptr passes no document, so the dialog falls back to the stored font.
    showOptionsWindow(&parent, nullptr);
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontName), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(SettingsKeys::read(SettingsKeys::FontSize), QStringLiteral("14"));
}

TEST_F(OptionsTest, CheckerPageShowsAndWritesItsSection)
{
    // Fields in order: XHTML output, indent spaces, accessibility level, wrap column, as read back
    // below.
    HtmlCheckSettings::write(HtmlCheckOptions{true, 4, 2, 80});
    auto *tabs = child<QTabWidget>("SSTab1");
    tabs->setCurrentWidget(child<QWidget>("pgHtmlCheck"));
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Kontrola HTML"));
    EXPECT_EQ(child<QComboBox>("cboCheckOutput")->currentText(), QStringLiteral("XHTML"));
    EXPECT_EQ(child<QSpinBox>("spnCheckIndent")->value(), 4);
    EXPECT_EQ(child<QComboBox>("cboCheckAccess")->currentIndex(), 2);
    EXPECT_EQ(child<QSpinBox>("spnCheckWrap")->value(), 80);

    // Reached from the keyboard through the labels' accelerators.
    window().activateWindow();
    // Alt accelerators need an active window. Alt+S moves focus through a label to the wrap box,
    // and Ctrl+A then 0 replaces its value with 0.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), child<QSpinBox>("spnCheckWrap"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    EXPECT_EQ(child<QSpinBox>("spnCheckWrap")->value(), 0);
    child<QComboBox>("cboCheckOutput")->setCurrentIndex(0);
    child<QSpinBox>("spnCheckIndent")->setValue(0);
    child<QComboBox>("cboCheckAccess")->setCurrentIndex(3);
    click("cbOK");

    const HtmlCheckOptions stored = HtmlCheckSettings::read();
    EXPECT_FALSE(stored.xhtml);
    EXPECT_EQ(stored.indentSpaces, 0);
    EXPECT_EQ(stored.accessibility, 3);
    EXPECT_EQ(stored.wrapColumn, 0);
    // The accessibility level is also readable under its own settings key.
    EXPECT_EQ(SettingsKeys::read(HtmlCheckSettings::Accessibility), QStringLiteral("3"));
}

TEST_F(OptionsTest, InstallationDefaults)
{
    window({QStringLiteral("Courier New"), 12, QColor(Qt::black)});
    child<QCheckBox>("chbIntro")->setChecked(true);
    // cmdOld refills the fields with installation defaults: Arial 10 and an unticked splash box.
    // It writes no settings file.
    click("cmdOld");
    EXPECT_EQ(child<QComboBox>("cboDfname")->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(child<QComboBox>("cboDfsize")->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(child<QCheckBox>("chbIntro")->isChecked());
    // fields() reports what the dialog holds without storing it.
    const OptionsFields f = window().fields();
    EXPECT_EQ(f.bgColor, qint32(0x80000005));
    EXPECT_EQ(f.fontColor, qint32(0x80000012));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Lantix.ini"))));
}

TEST_F(OptionsTest, EditsAReferenceList)
{
    // A list whose data file is missing gives exactly one message.
    choose("cboWebS", QStringLiteral("JAVASCRIPT"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages.last().text,
              QStringLiteral("Standard nelze upravovat, soubor neexistuje!: \\data\\JAVASCRIPT.txt"));

    // The file holds bytes in the Windows-1250 code page, one entry per CRLF line; the list shows
    // them decoded.
    writeBytes(QStringLiteral("data/HTML.TXT"), "A\x95Odkaz\r\nIMG\x95Obr\xE1zek\r\n");
    choose("cboWebS", QStringLiteral("HTML"));
    auto *list = child<QListWidget>("lbWin");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("IMG•Obrázek"));

    // An empty element name is refused. A named one goes first, with a single space as its
    // description.
    click("cbAddE");
    EXPECT_EQ(m_fake->messages.last().text, QStringLiteral("Vy jste zapomenul zadat element!"));
    child<QLineEdit>("txtAddE")->setText(QStringLiteral("TABLE"));
    click("cbAddE");
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("TABLE• "));

    // An attribute goes after the chosen row, prefixed with " - ".
    list->setCurrentRow(2);
    child<QLineEdit>("txtAddA")->setText(QStringLiteral("WIDTH"));
    child<QLineEdit>("txtDescA")->setText(QStringLiteral("Šířka"));
    click("cbAddA");
    EXPECT_EQ(list->item(3)->text(), QStringLiteral(" - WIDTH•Šířka"));

    list->setCurrentRow(1);
    // Row 1 is the "A" entry. Saving writes the remaining rows back as Windows-1250 with CRLF
    // ends.
    click("cbDelete");
    click("cbSave");
    EXPECT_EQ(bytes(QStringLiteral("data/HTML.TXT")), QByteArray("TABLE\x95 \r\nIMG\x95Obr\xE1zek\r\n - WIDTH\x95\x8A\xED\xF8ka\r\n"));
}

TEST_F(OptionsTest, RefusesToSaveALineWindows1250CannotHold)
{
    writeBytes(QStringLiteral("http.txt"), "http://a.example/\r\n");
    choose("cboData", QStringLiteral("http"));
    auto *list = child<QListWidget>("lbData");
    ASSERT_EQ(list->count(), 1);
    click("cmdAddData");
    EXPECT_EQ(m_fake->messages.last().text, QStringLiteral("Vy jste zapomenul zadat URL adresu!"));
    child<QLineEdit>("txtData")->setText(QStringLiteral("http://例え.jp/"));
    // The list accepts text the code page cannot hold; only saving refuses it, naming the code
    // page and leaving the file as it was.
    click("cmdAddData");
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("http://例え.jp/"));
    click("cmdDsave");
    EXPECT_TRUE(m_fake->messages.last().text.contains(QStringLiteral("Windows-1250")));
    EXPECT_EQ(bytes(QStringLiteral("http.txt")), QByteArray("http://a.example/\r\n"));

    delete list->takeItem(0);
    child<QLineEdit>("txtData")->setText(QStringLiteral("ftp://b.example/"));
    list->setCurrentRow(0);
    // With row 0 chosen, the new address goes after it, where the earlier one, added with no row
    // chosen, went first.
    click("cmdAddData");
    click("cmdDsave");
    EXPECT_EQ(bytes(QStringLiteral("http.txt")), QByteArray("http://a.example/\r\nftp://b.example/\r\n"));

    choose("cboData", QStringLiteral("mailto"));
    EXPECT_EQ(m_fake->messages.last().text, QStringLiteral("Data nelze upravovat, soubor neexistuje!: \\mailto.txt"));
}

TEST(About, ShowsTheVersionOfTheBuild)
{
    // The About box needs the fakes too. The version must be three dotted numbers, shown in the
    // label and appended to the mail link.
    ScopedFakeServices fake;
    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("  O Lantora Web(u)..."));
    const QString version = ProgramVersion::text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Verze: ") + version);
    EXPECT_EQ(frmAbout::mailtoAddress(),
              QStringLiteral("mailto:info@lantora-web.example?subject=CZ - Lantora Web v") + version);
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(OptionsTest, ToolsMenuOpensItOverTheActiveDocument)
{
    frmMDI frame;
    frame.Load();
    frame.show();
    frmDoc *doc = frame.files().NewDocument();
    doc->rtbText()->setFontSize(12);
    QString shownName;
    QString shownSize;
    bool modal = false;
    // The options dialog opened by the menu runs modally; the timer reads its font fields from
    // inside the loop, then rejects it.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        modal = w->isModal();
        shownName = w->findChild<QComboBox *>(QStringLiteral("cboDfname"))->currentText();
        shownSize = w->findChild<QComboBox *>(QStringLiteral("cboDfsize"))->currentText();
        w->reject();
    });
    // The shown font must come from the active document, including the size of 12 set just above.
    frame.findChild<QAction *>(QStringLiteral("mToptions"))->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(shownName, doc->rtbText()->fontName());
    EXPECT_EQ(shownSize, QStringLiteral("12"));
}

TEST_F(OptionsTest, F1OpensTheOwnManualWhenTheCompiledHelpIsMissing)
{
    frmMDI frame;
    frame.Load();
    // With no help files, there is one message. With napoveda/index.htm, that page opens silently.
    // Once Lantix.chm exists, it is opened instead.
    frame.ShowProgramHelp();
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages.last().text.startsWith(QStringLiteral("Bohužel soubor z nápovědou")));
    writeBytes(QStringLiteral("napoveda/index.htm"), "<!DOCTYPE html><title>x</title>");
    frame.ShowProgramHelp();
    EXPECT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->opened, QStringList{path(QStringLiteral("napoveda/index.htm"))});
    writeBytes(QStringLiteral("Lantix.chm"), "chm");
    frame.ShowProgramHelp();
    EXPECT_EQ(m_fake->opened.last(), path(QStringLiteral("Lantix.chm")));
}
