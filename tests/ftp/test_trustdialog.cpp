/*
 * Drives the real trust question from QtServices::askTrust and checks which Trust value each
 * button or key yields and which text and captions it shows. askTrust blocks in a modal loop, so
 * answer() first starts a 10 ms timer. The timer finds the visible box by object name, waits until
 * it is the active window, then hands it to a scripted person. Two guards of kHangGuardMs turn a
 * hang into a failure: one if the box never appears, one if it stays open after the person acted.
 */
#include "platform/qtservices.h"

#include "support/hangguard.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using Trust = Services::Trust;

namespace {

// Returns null when no visible top-level widget has this object name, or when qobject_cast finds
// that widget is not a QMessageBox.
QMessageBox *shownBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("dlgTrust"))
            return qobject_cast<QMessageBox *>(widget);
    }
    return nullptr;
}

// Answers the trust question the way a person would, once it is on the screen.
Trust answer(const std::function<void(QMessageBox *)> &person, QString *shownText = nullptr)
{
    QtServices services;
    QTimer watch;
    QElapsedTimer clock;
    clock.start();
    watch.setInterval(10);
    // This handler runs inside askTrust's modal event loop, which is the only way to reach the box
    // while the call is blocked.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox *box = shownBox();
        // Keys reach the question's mnemonics only once it is the active window, which a
        // loaded machine can take a while to make it.
        if (box && QApplication::activeWindow() != box)
            box = nullptr;
        if (!box) {
            if (clock.elapsed() > kHangGuardMs) {
                ADD_FAILURE() << "the question never showed";
                watch.stop();
            }
            return;
        }
        // The timer stops before the person acts, so it cannot fire again on a box that is already
        // being answered.
        watch.stop();
        if (shownText)
            *shownText = box->text();
        person(box);
        // A person whose answer did not close the question: the test must not hang.
        QTimer::singleShot(kHangGuardMs, box, [box] {
            ADD_FAILURE() << "the question stayed open";
            box->done(0);
        });
    });
    watch.start();
    // The text passed here is what the caption test expects back from box->text().
    return services.askTrust(QStringLiteral("Otisk SHA-256: AB:CD"), QStringLiteral("Lantora Web"));
}

void click(QMessageBox *box, const char *name)
{
    // ASSERT_NE inside a void helper returns only from click. The test continues, and the
    // open-question guard then closes the box.
    auto *button = box->findChild<QPushButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void key(QMessageBox *box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(box, key, modifiers);
}

TEST(TrustDialog, ButtonsAndKeysGiveTheirAnswers)
{
    struct Row
    {
        const char *name;
        std::function<void(QMessageBox *)> person;
        Trust expected;
    };
    // Alt plus a letter triggers a button's mnemonic. Enter refuses as well as Esc, so Refuse
    // answers both the default and the escape key.
    const Row rows[] = {
        {"once", [](QMessageBox *box) { click(box, "cmdTrustOnce"); }, Trust::Once},
        {"always", [](QMessageBox *box) { click(box, "cmdTrustAlways"); }, Trust::Always},
        {"refuse", [](QMessageBox *box) { click(box, "cmdTrustRefuse"); }, Trust::Refuse},
        {"Alt+V", [](QMessageBox *box) { key(box, Qt::Key_V, Qt::AltModifier); }, Trust::Always},
        {"Alt+J", [](QMessageBox *box) { key(box, Qt::Key_J, Qt::AltModifier); }, Trust::Once},
        {"Esc refuses", [](QMessageBox *box) { key(box, Qt::Key_Escape); }, Trust::Refuse},
        {"Enter refuses", [](QMessageBox *box) { key(box, Qt::Key_Return); }, Trust::Refuse},
    };
    for (const Row &row : rows)
        EXPECT_EQ(answer(row.person), row.expected) << row.name;
}

TEST(TrustDialog, ShowsTheTextInCzechButtons)
{
    QString shown;
    QStringList captions;
    answer([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        click(box, "cmdTrustRefuse");
    }, &shown);
    EXPECT_EQ(shown, QStringLiteral("Otisk SHA-256: AB:CD"));
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    // The & marks each mnemonic letter.
    captions.sort();
    EXPECT_EQ(captions, QStringList({QStringLiteral("&Odmítnout"), QStringLiteral("Důvěřovat &jednou"),
                                     QStringLiteral("Důvěřovat &vždy")}));
}

} // namespace
