// The real message boxes of the service seam, answered by keys as a person does.
#include "platform/qtservices.h"
#include "platform/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class QtServicesTest : public ::testing::Test
{
protected:
    // Translations are installed once for the whole suite on the running application; a false
    // result fails with the message that the Qt translations package is missing.
    static void SetUpTestSuite() { ASSERT_TRUE(installQtTranslations(*qApp)) << "qt6-translations-l10n missing"; }
};

} // namespace

// Qt's own buttons and dialogs speak Czech once its translations are installed.
TEST_F(QtServicesTest, StandardButtonsAreCzech)
{
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel
                             | QDialogButtonBox::Ok);
    // The '&' mnemonic markers are removed before comparing, since they are not part of the
    // visible word.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ano"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Ne"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Zrušit"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
}

// The closing question offers Yes, No and Cancel; Esc is Cancel, Enter Yes.
TEST_F(QtServicesTest, YesNoCancelQuestionAnswersByKeys)
{
    QtServices qt;
    Services &services = qt;
    const struct
    {
        Qt::Key key;
        Services::Answer answer;
    } rows[] = {
        {Qt::Key_Escape, Services::Answer::Cancel},
        {Qt::Key_Return, Services::Answer::Yes},
    };
    for (const auto &row : rows) {
        QStringList texts;
        // message() blocks in the box's own event loop, so the key is sent from a zero-delay timer
        // that runs once that loop has started and the box is the active modal widget.
        QTimer::singleShot(0, [&texts, key = row.key] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton *b : box->buttons())
                texts << b->text().remove(QLatin1Char('&'));
            QTest::keyClick(box, key);
        });
        // Called through the Services interface, so the real Qt implementation is what answers.
        EXPECT_EQ(services.message(QStringLiteral("Chcete uložit poslední změnu v dokumentu?"),
                                   Services::Buttons::YesNoCancel, Services::Icon::Question),
                  row.answer);
        // Sorted because the order of buttons in a message box can follow the platform's button
        // layout rather than the call.
        texts.sort();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("Zrušit")}));
    }
}
