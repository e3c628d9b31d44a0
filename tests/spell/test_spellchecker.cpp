/*
 * Exercises SpellChecker against the system dictionary folders and a personal word list kept in a
 * per-test temporary folder. Each test builds a checker from those folders and the list's path. It
 * then either queries dictionaryFor, isCorrect and suggestions, or changes the word sets through
 * addToPersonal and ignoreAll and reads the file back. Problems hooks the checker's problem
 * signal, so a test can count reports made after it is built. Bad word lists and broken
 * dictionaries are written into the temporary folder before the checker that reads them is built.
 */
#include "spell/spellchecker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every test passes the same folder list that SpellChecker itself reports as the system one.
QStringList dictionaryFolders()
{
    return SpellChecker::systemFolders();
}

struct Problems
{
    // The lambda captures this, so a Problems object must still exist whenever the checker emits
    // problem.
    explicit Problems(SpellChecker &checker)
    {
        QObject::connect(&checker, &SpellChecker::problem, &checker, [this](const QString &t) { texts << t; });
    }
    QStringList texts;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing or unopenable file reads as empty, so a comparison with expected content then
    // fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SpellCheckerTest : public ::testing::Test
{
protected:
    // The list lives inside m_dir, so each test starts with no personal list and leaves none
    // behind.
    QString personal() const { return m_dir.filePath(QStringLiteral("slovnik.txt")); }
    QTemporaryDir m_dir;
};

TEST_F(SpellCheckerTest, CzechAndEnglishFromTheSystemDictionaries)
{
    SpellChecker checker(dictionaryFolders(), personal());
    // An empty language falls back to the default, expected to be Czech; ASSERT stops here because
    // every later check needs that dictionary.
    ASSERT_EQ(checker.dictionaryFor(QString()), QStringLiteral("cs_CZ")) << "hunspell-cs is installed by setup.sh";
    EXPECT_EQ(checker.dictionaryFor(QStringLiteral("cs-CZ")), QStringLiteral("cs_CZ"));
    // A tag maps by its first part to an installed dictionary, so "en" and "en-GB" both reach
    // en_US, while an unknown tag such as "tlh" yields an empty name.
    EXPECT_EQ(checker.dictionaryFor(QStringLiteral("en")), QStringLiteral("en_US"));
    EXPECT_EQ(checker.dictionaryFor(QStringLiteral("en-GB")), QStringLiteral("en_US"));
    EXPECT_EQ(checker.dictionaryFor(QStringLiteral("tlh")), QString());

    EXPECT_TRUE(checker.isCorrect(QStringLiteral("příliš"), QString()));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Dobrý"), QStringLiteral("cs")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("přílyš"), QStringLiteral("cs")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("přílyš"), QStringLiteral("cs")).contains(QStringLiteral("příliš")));
    EXPECT_LE(checker.suggestions(QStringLiteral("přílyš"), QStringLiteral("cs")).size(), 7);
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("mistake"), QStringLiteral("en")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("mistaek"), QStringLiteral("en")));
    // A word is judged only by the dictionary of the language asked for, so an English word is
    // wrong in Czech.
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("mistake"), QStringLiteral("cs")));
    // No dictionary: not checked.
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("qapla"), QStringLiteral("tlh")));
    // A word far too long for any dictionary is left alone, quickly.
    EXPECT_TRUE(checker.isCorrect(QString(100000, u'a'), QStringLiteral("cs")));

    // From here an empty language resolves to English instead of Czech.
    checker.setDefaultLanguage(QStringLiteral("en"));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("mistake"), QString()));
}

TEST_F(SpellCheckerTest, PersonalWordsSurviveARestartAndIgnoredOnesDoNot)
{
    {
        SpellChecker checker(dictionaryFolders(), personal());
        ASSERT_FALSE(checker.isCorrect(QStringLiteral("lantorový"), QStringLiteral("cs")));
        // generation is expected to rise when the accepted words change, so results kept under an
        // older value can be told apart.
        const int before = checker.generation();
        checker.addToPersonal(QStringLiteral("lantorový"));
        checker.ignoreAll(QStringLiteral("xyzzy"));
        EXPECT_GT(checker.generation(), before);
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("lantorový"), QStringLiteral("cs")));
        // A word added in lower case is also accepted with a capital first letter.
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("Lantorový"), QStringLiteral("cs"))); // a sentence's start
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("xyzzy"), QStringLiteral("cs")));
    }
    // By the time the first checker is gone, only the personal word is on disk, as UTF-8 with a
    // line break after it; the ignored word was never written and is gone after the restart below.
    EXPECT_EQ(readAll(personal()), QStringLiteral("lantorový\n").toUtf8());
    SpellChecker restarted(dictionaryFolders(), personal());
    EXPECT_TRUE(restarted.isCorrect(QStringLiteral("lantorový"), QStringLiteral("cs")));
    EXPECT_FALSE(restarted.isCorrect(QStringLiteral("xyzzy"), QStringLiteral("cs")));
}

TEST_F(SpellCheckerTest, AddingToAListWithoutFinalLineBreakKeepsItsLastWord)
{
    QFile f(personal());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The list ends without a line break, so appending must add one first; otherwise the new word
    // would join the last.
    f.write("prvn\xC3\xAD\xC5\xA1" /* prvníš */);
    f.close();
    SpellChecker checker(dictionaryFolders(), personal());
    checker.addToPersonal(QStringLiteral("druhýš"));
    EXPECT_EQ(readAll(personal()), QStringLiteral("prvníš\ndruhýš\n").toUtf8());
}

struct BadList
{
    const char *name;
    QByteArray content;
};

TEST_F(SpellCheckerTest, UnusableWordListIsNeitherUsedNorOverwrittenAndToldOnce)
{
    // Each list must be rejected: one with NUL and control bytes after its first line, one that is
    // not valid UTF-8, and one of 50 MiB.
    const BadList cases[] = {
        {"binary", QByteArray("slovo\n\0\x01\x02", 9)},
        {"notUtf8", QByteArray("slovo\n\xE8\xE1ra\n")},
        {"huge", QByteArray(50 * 1024 * 1024, 'a')},
    };
    for (const BadList &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(personal());
        // Truncate, so each case starts from exactly its own content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        SpellChecker checker(dictionaryFolders(), personal());
        Problems problems(checker);
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("slovoo"), QStringLiteral("cs")));
        checker.addToPersonal(QStringLiteral("slovoo"));
        checker.addToPersonal(QStringLiteral("slovooo"));
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("slovoo"), QStringLiteral("cs"))); // for this run
        // The rejected file is left byte for byte as it was, despite two additions.
        EXPECT_EQ(readAll(personal()), c.content);
        // Two reports per case: one that the list is unusable, and one that added words were not
        // saved; the second add reports nothing more.
        EXPECT_EQ(problems.texts.size(), 2) << problems.texts.join(u'|').toStdString(); // unusable; not saved
    }
}

TEST_F(SpellCheckerTest, UnwritableWordListSaysSoOnceAndTheWordCountsForThisRun)
{
    // The list's folder cannot be made: a file stands where it should be.
    QFile blocker(m_dir.filePath(QStringLiteral("soubor")));
    // An empty file named soubor means the folder in the list's path cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SpellChecker checker(dictionaryFolders(), m_dir.filePath(QStringLiteral("soubor/slovnik.txt")));
    Problems problems(checker);
    checker.addToPersonal(QStringLiteral("slovoo"));
    checker.addToPersonal(QStringLiteral("slovoo"));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("slovoo"), QStringLiteral("cs")));
    // Both adds fail to save, yet only one report is made.
    EXPECT_EQ(problems.texts.size(), 1);
}

TEST_F(SpellCheckerTest, BrokenDictionaryIsNotUsedAndToldOnce)
{
    const QString folder = m_dir.filePath(QStringLiteral("dicts"));
    QDir().mkpath(folder);
    // One dictionary has a word file that is not a word list, and the other has binary content in
    // its affix file.
    const struct
    {
        const char *name;
        QByteArray affix;
        QByteArray words;
    } files[] = {
        {"xx_XX", QByteArray("SET UTF-8\n"), QByteArray("\x89PNG\r\n\x1a\n garbage")},
        {"yy_YY", QByteArray("\0\0\0binary", 9), QByteArray("1\nslovo\n")},
    };
    for (const auto &f : files) {
        QFile a(folder + u'/' + QLatin1String(f.name) + QStringLiteral(".aff"));
        QFile d(folder + u'/' + QLatin1String(f.name) + QStringLiteral(".dic"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly) && d.open(QIODevice::WriteOnly));
        a.write(f.affix);
        d.write(f.words);
    }
    // Only the temporary folder is searched, so exactly these two dictionaries can be found.
    SpellChecker checker({folder}, personal());
    Problems problems(checker);
    ASSERT_EQ(checker.dictionaries().size(), 2);
    for (const char *lang : {"xx", "yy"}) {
        // A dictionary that fails to load checks nothing, so any word passes in its language.
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("cokoli"), QLatin1String(lang)));
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("jakkoli"), QLatin1String(lang)));
    }
    // There is one report per broken dictionary, although each was asked about twice.
    EXPECT_EQ(problems.texts.size(), 2);
}

} // namespace
