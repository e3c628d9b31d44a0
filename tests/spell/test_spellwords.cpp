/*
 * Checks the word finder spellWords line by line. Each table case is split at line breaks, and the
 * lines are fed through it one at a time, carrying each line's lexer state and language context on
 * to the next. The words found are compared with the case's expected list, each written as its
 * text, followed by @ and its language when one is set. Separate tests cover a line too long to
 * check, the end context that tells when later lines change, and the offsets that proseWords
 * gives.
 */
#include "spell/spellwords.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct WordsCase
{
    const char *name;
    SourceKind kind;
    const char *text; // lines separated by \n
    const char *words; // "word" or "word@lang", separated by spaces; lang empty for the default
};

// Each name becomes a gtest test name, so names must be unique and use only letters, digits and
// underscores.
const WordsCase kCases[] = {
    {"TextBetweenTagsOnly", SourceKind::Html, "<p class=\"navbar\">Dobrý den, <b>chyba</b></p>", "Dobrý den chyba"},
    {"CheckedAttributes", SourceKind::Html,
     "<img alt=\"obrásek\" title='nadpis' src=\"obrasek.htm\"><input placeholder=\"jméno\"><option label=\"volba\">",
     "obrásek nadpis jméno volba"},
    {"OtherAttributeValuesNever", SourceKind::Html, "<a href=\"obrasek.htm\" class=\"navbar\" id=\"hlava\" style=\"colour: red\">x</a>", ""},
    {"MetaDescriptionContentOnly", SourceKind::Html,
     "<meta name=\"description\" content=\"Stránky o vaření\"><meta name=\"keywords\" content=\"recept\">",
     "Stránky vaření"},
    {"MetaContentBeforeName", SourceKind::Html, "<meta content=\"popis stránky\" name=\"Description\">", "popis stránky"},
    {"EntitiesNeverAndTheyEndWords", SourceKind::Html, "velmi&nbsp;dobře &amp; rychle &copy;", "velmi dobře rychle"},
    {"LetterEntityInsideWordSkipsTheWord", SourceKind::Html, "p&iacute;smeno a&#x161;koli slovo", "slovo"},
    {"NumericSpaceEntitySeparates", SourceKind::Html, "jedna&#160;dva", "jedna dva"},
    {"CommentsNever", SourceKind::Html, "před <!-- poznámka\nještě poznámka --> po", "před po"},
    {"UrlsAndEmailsNever", SourceKind::Html,
     "viz https://example.com/cesta a www.priklad.cz nebo info@priklad.cz či soubor.htm konec",
     "viz nebo či konec"},
    {"WordsWithDigitsOrUnderscoreNever", SourceKind::Html, "verze 2 abc123 x86 moje_promenna jinak", "verze jinak"},
    {"CamelCaseNever", SourceKind::Html, "getElementById Praha", "Praha"},
    {"MixedScriptsNever", SourceKind::Html, "pr\xD0\xB0vda pravda", "pravda"},
    {"ScriptAndStyleNever", SourceKind::Html,
     "<script>var zprava = \"ahoj\"; // komentář\n</script>text<style>p { colour: red } /* pozn */</style>konec",
     "text konec"},
    {"PhpNever", SourceKind::Php, "<p>Ahoj <?php echo \"svete\"; $promenna ?> lidi</p>", "Ahoj lidi"},
    {"PhpAcrossLines", SourceKind::Php, "<?php\n$a = 'slovo';\n?>\nvěta", "věta"},
    {"LangNesting", SourceKind::Html,
     "<html lang=\"cs\"><p>česky <span lang=\"en-GB\">English words</span> zase</p><div lang=en>\nhello\n</div>konec</html>po",
     "česky@cs English@en-GB words@en-GB zase@cs hello@en konec@cs po"},
    {"LangOfTagAppliesToItsOwnAttributes", SourceKind::Html, "<img alt=\"picture\" lang=\"en\"><p>text",
     "picture@en text"},
    {"VoidElementLangEndsWithIt", SourceKind::Html, "<br lang=\"en\">text", "text"},
    {"TagSpanningLines", SourceKind::Html, "<img\n  alt=\"dlouhý\n popis\"\n  src=x.png>za", "dlouhý popis za"},
    {"UnclosedInnerScopeClosedByOuter", SourceKind::Html, "<div lang=en><p lang=de>x y</div>ahoj", "ahoj"},
    {"ApostropheInsideWord", SourceKind::Html, "<p lang=en>don't 'quoted'</p>", "don't@en quoted@en"},
    {"PlainTextWhole", SourceKind::None, "<p>text</p> &amp; slovo", "text amp slovo"},
    {"StyleSheetNever", SourceKind::Css, "p { font-family: Arial }", ""},
    {"ScriptFileNever", SourceKind::JavaScript, "var slovo = 'text';", ""},
    {"XmlTextIsText", SourceKind::Xml, "<r a=\"b\">obsah</r>", "obsah"},
    {"SingleLettersNot", SourceKind::Html, "a v s dům", "dům"},
    {"TooLongWordNot", SourceKind::Html, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa krátké", "krátké"},
};

QStringList wordsOf(const WordsCase &c)
{
    QStringList found;
    // Fresh state and context for each case, so nothing carries over from one case to another.
    SourceState lex;
    SpellContext context;
    const QStringList lines = QString::fromUtf8(c.text).split(u'\n');
    for (const QString &line : lines) {
        const SpellLine result = spellWords(c.kind, line, lex, context);
        for (const SpellWord &w : result.words) {
            // start and length index into the current line, not the whole text.
            const QString word = line.mid(w.start, w.length);
            found << (w.lang.isEmpty() ? word : word + u'@' + w.lang);
        }
        // Carrying both ends forward is what lets comments, PHP blocks, tags and lang scopes run
        // across lines.
        lex = result.lexEnd;
        context = result.end;
    }
    return found;
}

class SpellWordsTable : public ::testing::TestWithParam<WordsCase>
{
};

TEST_P(SpellWordsTable, FindsExactlyTheHumanWords)
{
    const WordsCase &c = GetParam();
    // SkipEmptyParts makes an empty expectation mean that no words are found.
    const QStringList expected = QString::fromUtf8(c.words).split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(wordsOf(c).join(u' ').toStdString(), expected.join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpellWordsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

TEST(SpellWords, LongLineIsSkippedButKeepsTheStateRight)
{
    // A minified page on one line that opens a script: the next line is script, not text.
    const QString longLine = QString(30000, u'x') + QStringLiteral(" <script>var a;");
    ASSERT_TRUE(isLongUncheckedLine(longLine));
    const SpellLine first = spellWords(SourceKind::Html, longLine, SourceState{}, SpellContext{});
    // A long line yields no words, but its lexer end still records that a script was opened.
    EXPECT_TRUE(first.words.isEmpty());
    const SpellLine second = spellWords(SourceKind::Html, u"slovo = 1;</script>věta", first.lexEnd, first.end);
    ASSERT_EQ(second.words.size(), 1);
    // "slovo = 1;" is 10 characters and "</script>" is 9, so "věta" starts at 19; "slovo" inside
    // the script is not reported.
    EXPECT_EQ(second.words[0].start, 19);
}

TEST(SpellWords, EndContextTellsWhenFollowingLinesChange)
{
    SpellContext plain;
    const SpellLine opened = spellWords(SourceKind::Html, u"<div lang=\"en\">", SourceState{}, plain);
    // Opening a lang scope changes the end context, which shows that the lines after it need
    // checking again.
    EXPECT_NE(opened.end, plain);
    const SpellLine text = spellWords(SourceKind::Html, u"words", opened.lexEnd, opened.end);
    // A line of plain words leaves the context as it found it.
    EXPECT_EQ(text.end, opened.end);
}

TEST(SpellWords, ProseWordsAreOffset)
{
    // Each start is shifted by 10, so "světe", at 5 in the string, comes out at 15 with length 5
    // and the given language.
    const QVector<SpellWord> words = proseWords(u"ahoj světe", 10, QStringLiteral("cs"));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[1], (SpellWord{15, 5, QStringLiteral("cs")}));
}

} // namespace
