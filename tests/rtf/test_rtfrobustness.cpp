/*
 * Feeds malformed, oversized and random RTF to the parsing entry points and checks only that
 * nothing crashes. It then checks that overflowing numbers, deep nesting and unbalanced braces
 * make convertRtfToHtml fail with one message and leave its output untouched, and finally replays
 * every file of an on-disk corpus. ScopedFakeServices collects the message boxes the code raises,
 * so a test can count them instead of showing them.
 */
#include "rtf/rtfconversion.h"
#include "rtf/rtfdocumentreader.h"
#include "rtf/xsartf.h"
#include "rtfexercise.h"

#include "support/fakeservices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Runs the same RTF four times through exerciseRtf, each time behind a different leading byte from
// 0 to 3.
void exerciseAllParts(const QByteArray &rtf)
{
    for (char mode = 0; mode < 4; ++mode) {
        const QByteArray input = QByteArray(1, mode) + rtf;
        exerciseRtf(input.constData(), input.size());
    }
}

// Builds a document with depth opening braces around one letter; for example depth 2 with closed
// true gives {\rtf1{\fonttbl}\pard {{x}}\par}, while closed false leaves those braces open.
QByteArray nested(int depth, bool closed)
{
    return "{\\rtf1{\\fonttbl}\\pard " + QByteArray(depth, '{') + "x" + (closed ? QByteArray(depth, '}') : QByteArray())
           + "\\par}";
}

TEST(RtfRobustness, HostileInputsNeverCrash)
{
    ScopedFakeServices fake;
    // A fixed seed makes the 64 KiB of random bytes the same on every run, so a crash can be
    // reproduced.
    QRandomGenerator random(20240601);
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    for (char &c : garbage)
        c = char(random.bounded(256));
    const QByteArray inputs[] = {
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\fs99999999999999 x\\par}",
        "{\\rtf1{\\fonttbl}{\\pict\\picwgoal-2147483649\\pichgoal99999999999 00}\\pard x\\par}",
        nested(100000, true),
        nested(100000, false),
        QByteArray(100000, '}'),
        "}}}{\\rtf1{{{\\pard x\\par",
        "{\\rtf1\\pard a\\'e",
        "{\\rtf1\\pard a\\'",
        "{\\rtf1\\pard a\\",
        "{\\rtf1\\pard\\u-99999999999\\uc2147483647\\u65\\u-1 x\\bin2147483647 }",
        "{\\rtf1{\\colortbl\\red-5\\green999999\\blue;}\\pard\\cf1 x\\cf-7\\f-1\\fs-3\\par}",
        "{\\rtf1\\ansicpg932\\pard \\'82\\'a0\\par}",
        "{\\rtf1{\\*\\shppict{\\pict\\pngblip 89504e470d0a1a0affff}}\\pard\\par}",
        "{\\rtf1" + garbage + "}",
        garbage,
    };
    for (const QByteArray &rtf : inputs)
        exerciseAllParts(rtf);
    SUCCEED();
}

TEST(RtfRobustness, OverflowAndDeepNestingEndInTheFailurePath)
{
    const QByteArray failing[] = {
        "{\\rtf1{\\fonttbl}\\pard\\fs99999999999999 x\\par}",
        nested(100000, true),
        "{\\rtf1{\\fonttbl}\\pard x\\par}}",
        "{\\rtf1{\\fonttbl}\\pard x\\par",
    };
    for (const QByteArray &rtf : failing) {
        // A fresh fake for each input keeps the message count from adding up across iterations.
        ScopedFakeServices fake;
        QString html = QStringLiteral("unchanged");
        EXPECT_FALSE(convertRtfToHtml(QString::fromLatin1(rtf), &html)) << rtf.left(40).toStdString();
        EXPECT_EQ(fake->messages.size(), 1);
        EXPECT_EQ(html, QStringLiteral("unchanged"));
    }
}

TEST(RtfRobustness, CorpusReplays)
{
    ScopedFakeServices fake;
    const QDir dir(qEnvironmentVariable("LANTORA_TEST_DATA") + QStringLiteral("/rtf/corpus"));
    const QStringList files = dir.entryList(QDir::Files);
    // An empty or missing corpus directory fails here instead of passing with nothing replayed.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        exerciseRtf(data.constData(), data.size());
    }
}

} // namespace
