/*
 * Checks spelling against Hunspell dictionaries found as .dic/.aff pairs in a list of folders. The
 * constructor only lists the pairs and reads the personal word list. A dictionary is built the
 * first time a language asks for it and kept in m_loaded; an unusable one is kept as null, so it
 * is neither retried nor reported twice. Each HunspellDictionary pairs a Hunspell object with a
 * Codec, because Hunspell works in the dictionary's own byte encoding, and it remembers its
 * answers per word. Changes that can turn a wrong word right raise m_generation and emit changed,
 * and problems reach listeners once each through tell.
 */
#include "spell/spellchecker.h"

#include "settings/programfolder.h"
#include "settings/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <hunspell.hxx>
#include <iconv.h>

#include <string>
#include <utility>

namespace {

// A word list bigger than this is not a list of words someone typed in.
constexpr qint64 kLargestPersonalFile = 4 * 1024 * 1024;
// Once a dictionary's answer cache grows past this many words, it is emptied whole rather than
// trimmed.
constexpr int kCachedWords = 200000;
// Hunspell looks at no more than about a hundred bytes of a word.
constexpr int kLongestWord = 100;

// Makes language tags comparable: for example " en-GB" becomes "en_gb".
QString normalisedLanguage(const QString &lang)
{
    QString l = lang.trimmed().toLower();
    l.replace(u'-', u'_');
    return l;
}

// Converts between Qt's text and a dictionary's 8-bit encoding.
class Codec
{
public:
    // An empty encoding name counts as UTF-8 and needs no conversion. Otherwise one iconv handle
    // is opened in each direction; a failed iconv_open leaves iconv_t(-1), which isUsable reports.
    explicit Codec(const std::string &encoding)
    {
        const QByteArray name = QByteArray::fromStdString(encoding).trimmed().toUpper();
        m_utf8 = name.isEmpty() || name == "UTF-8" || name == "UTF8";
        if (!m_utf8) {
            m_to = iconv_open(name.constData(), "UTF-8");
            m_from = iconv_open("UTF-8", name.constData());
        }
    }
    ~Codec()
    {
        if (m_to != iconv_t(-1))
            iconv_close(m_to);
        if (m_from != iconv_t(-1))
            iconv_close(m_from);
    }
    Codec(const Codec &) = delete;
    Codec &operator=(const Codec &) = delete;

    bool isUsable() const { return m_utf8 || (m_to != iconv_t(-1) && m_from != iconv_t(-1)); }

    // False when the dictionary's encoding cannot hold the word.
    bool encode(const QString &word, std::string *out) const
    {
        const QByteArray utf8 = word.toUtf8();
        if (m_utf8) {
            *out = utf8.toStdString();
            return true;
        }
        return convert(m_to, utf8.toStdString(), out);
    }

    QString decode(const std::string &text) const
    {
        if (m_utf8)
            return QString::fromStdString(text);
        std::string utf8;
        return convert(m_from, text, &utf8) ? QString::fromStdString(utf8) : QString();
    }

private:
    static bool convert(iconv_t cd, const std::string &in, std::string *out)
    {
        // The call with null buffers returns the handle to its initial state, so one conversion
        // carries no state into the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // This leaves room for each input byte to become a four-byte UTF-8 sequence, plus a
        // margin, so one iconv call can take the whole text.
        std::string buffer(in.size() * 4 + 16, '\0');
        char *src = const_cast<char *>(in.data());
        size_t srcLeft = in.size();
        char *dst = buffer.data();
        size_t dstLeft = buffer.size();
        // iconv fails on a character the target encoding lacks or on invalid input, and the text
        // then counts as not convertible.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1))
            return false;
        // dstLeft is the unused tail of the buffer, which is cut off.
        buffer.resize(buffer.size() - dstLeft);
        *out = std::move(buffer);
        return true;
    }

    bool m_utf8 = true;
    iconv_t m_to = iconv_t(-1);
    iconv_t m_from = iconv_t(-1);
};

// Hunspell reads whatever it is given; a file that is not a dictionary at all is refused
// before it gets there.
bool looksLikeDictionary(const SpellChecker::Dictionary &d)
{
    QFile words(d.words);
    QFile affix(d.affix);
    if (!words.open(QIODevice::ReadOnly) || !affix.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    // A word list begins with its word count; for example "  52000" trims to 52000. readLine(64)
    // reads at most 63 bytes of that line.
    const QByteArray first = words.readLine(64).trimmed();
    const int count = first.toInt(&ok);
    if (!ok || count < 0)
        return false;
    // The affix file is text: no NUL among its first bytes.
    return !affix.read(65536).contains('\0') && affix.size() > 0;
}

} // namespace

class HunspellDictionary
{
public:
    // m_hunspell is declared before m_codec, so it is built first and its encoding is known when
    // the Codec is made. Hunspell takes the affix path before the word list path.
    HunspellDictionary(const SpellChecker::Dictionary &d)
        : m_hunspell(QFile::encodeName(d.affix).constData(), QFile::encodeName(d.words).constData()),
          m_codec(m_hunspell.get_dict_encoding())
    {
    }

    bool isUsable() const { return m_codec.isUsable(); }

    bool isCorrect(const QString &word)
    {
        // Right and wrong answers are both cached, keyed by the word as given, so "Praha" and
        // "praha" are separate entries.
        const auto cached = m_cache.constFind(word);
        if (cached != m_cache.constEnd())
            return *cached;
        std::string encoded;
        // A word the dictionary's letters cannot spell is not in it.
        const bool right = m_codec.encode(word, &encoded) && m_hunspell.spell(encoded);
        if (m_cache.size() > kCachedWords)
            m_cache.clear();
        m_cache.insert(word, right);
        return right;
    }

    QStringList suggestions(const QString &word, int most)
    {
        std::string encoded;
        QStringList out;
        if (!m_codec.encode(word, &encoded))
            return out;
        // Each suggestion is decoded. Empty results from a failed decode and duplicates are
        // dropped, and the loop stops once `most` are collected.
        for (const std::string &s : m_hunspell.suggest(encoded)) {
            const QString text = m_codec.decode(s);
            if (!text.isEmpty() && !out.contains(text))
                out.append(text);
            if (out.size() >= most)
                break;
        }
        return out;
    }

private:
    Hunspell m_hunspell;
    Codec m_codec;
    QHash<QString, bool> m_cache;
};

SpellChecker::SpellChecker(const QStringList &folders, const QString &personalFile, QObject *parent)
    : QObject(parent), m_personalFile(personalFile)
{
    // seen keeps the first dictionary of each name: when folders A and B both hold cs_CZ.dic, the
    // one in A is used.
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &file : files) {
            // completeBaseName of "cs_CZ.dic" is "cs_CZ", and the affix file must sit beside it as
            // "cs_CZ.aff".
            const QString name = QFileInfo(file).completeBaseName();
            const QString affix = dir.filePath(name + QStringLiteral(".aff"));
            // hyph_*.dic and the like are not spelling dictionaries: they have no affix file.
            if (seen.contains(name) || !QFileInfo::exists(affix))
                continue;
            seen.insert(name);
            m_dictionaries.append(Dictionary{name, affix, dir.filePath(file)});
        }
    }
    // A problem found in the personal file is only stored at this point, to be told later.
    readPersonal();
}

SpellChecker::~SpellChecker() = default;

SpellChecker &SpellChecker::shared()
{
    // The checker is built once on first use and never deleted; the stored language is applied
    // after construction.
    static SpellChecker *checker = [] {
        auto *c = new SpellChecker(systemFolders(), personalFileName());
        c->setDefaultLanguage(SettingsKeys::read(SettingsKeys::SpellingLanguage));
        return c;
    }();
    return *checker;
}

QStringList SpellChecker::systemFolders()
{
    // When set, the variable replaces the system folders entirely. It is split at ':' with empty
    // parts skipped, so "a::b" gives "a" and "b".
    const QByteArray own = qgetenv("LANTORA_DICTIONARIES");
    if (!own.isEmpty())
        return QString::fromLocal8Bit(own).split(u':', Qt::SkipEmptyParts);
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

QString SpellChecker::personalFileName()
{
    return ProgramFolder::settingsFile(QStringLiteral("slovnik.txt"));
}

QString SpellChecker::dictionaryFor(const QString &lang) const
{
    // An empty or blank lang stands for the default language.
    const QString wanted = normalisedLanguage(lang.trimmed().isEmpty() ? m_defaultLanguage : lang);
    if (wanted.isEmpty())
        return QString();
    // Trace: wanting "en_gb" when en_AU and en_US are listed but no en_GB, en_AU is kept first and
    // en_US then replaces it. An exact match returns at once.
    const QString primary = wanted.section(u'_', 0, 0);
    QString sameLanguage;
    for (const Dictionary &d : m_dictionaries) {
        const QString name = normalisedLanguage(d.name);
        if (name == wanted)
            return d.name;
        // "cs" is checked with cs_CZ, "en" with en_US or else any other English.
        if (name.section(u'_', 0, 0) == primary && (sameLanguage.isEmpty() || name == QStringLiteral("en_us")))
            sameLanguage = d.name;
    }
    return sameLanguage;
}

void SpellChecker::setDefaultLanguage(const QString &lang)
{
    // A blank language falls back to "cs", and setting the current language again emits nothing.
    const QString l = lang.trimmed().isEmpty() ? QStringLiteral("cs") : lang.trimmed();
    if (l == m_defaultLanguage)
        return;
    m_defaultLanguage = l;
    ++m_generation;
    emit changed();
}

HunspellDictionary *SpellChecker::dictionary(const QString &lang)
{
    const QString name = dictionaryFor(lang);
    if (name.isEmpty())
        return nullptr;
    // A null entry means an earlier load failed; null is returned without another attempt or
    // message.
    const auto found = m_loaded.constFind(name);
    if (found != m_loaded.constEnd())
        return found->get();
    std::shared_ptr<HunspellDictionary> loaded;
    for (const Dictionary &d : std::as_const(m_dictionaries)) {
        if (d.name != name)
            continue;
        // Names are unique in m_dictionaries, so at most one entry matches. A failed check or an
        // unusable Codec leaves loaded null and is told.
        if (looksLikeDictionary(d)) {
            loaded = std::make_shared<HunspellDictionary>(d);
            if (!loaded->isUsable())
                loaded.reset();
        }
        if (!loaded)
            tell(QStringLiteral("Slovník %1 nelze použít: pravopis v tomto jazyce se nekontroluje.").arg(name));
    }
    // The result is stored even when null, so an unusable dictionary is tried only once.
    m_loaded.insert(name, loaded);
    return loaded.get();
}

bool SpellChecker::load(const QString &lang)
{
    return dictionary(lang) != nullptr;
}

bool SpellChecker::known(const QString &word) const
{
    // "Praha" counts as known when "praha" is listed, but a listed "Praha" does not make "praha"
    // known.
    if (m_personal.contains(word) || m_ignored.contains(word))
        return true;
    // A listed word also counts at the start of a sentence and in capitals.
    const QString lower = word.toLower();
    return lower != word && (m_personal.contains(lower) || m_ignored.contains(lower));
}

bool SpellChecker::isCorrect(const QString &word, const QString &lang)
{
    if (!m_personalProblem.isEmpty())
        tell(std::exchange(m_personalProblem, QString()));
    // Words longer than kLongestWord count as correct, as does every word of a language with no
    // usable dictionary.
    if (known(word) || word.size() > kLongestWord)
        return true;
    HunspellDictionary *d = dictionary(lang);
    return !d || d->isCorrect(word);
}

QStringList SpellChecker::suggestions(const QString &word, const QString &lang, int most)
{
    HunspellDictionary *d = dictionary(lang);
    return d ? d->suggestions(word, most) : QStringList();
}

void SpellChecker::ignoreAll(const QString &word)
{
    // Ignored words are kept only in memory and last for this run.
    m_ignored.insert(word);
    ++m_generation;
    emit changed();
}

void SpellChecker::addToPersonal(const QString &word)
{
    const QString w = word.trimmed();
    // A word containing a line break would become several lines of the file, so it is refused.
    if (w.isEmpty() || w.contains(u'\n') || w.contains(u'\r'))
        return;
    // The word counts for this run before any write, so it still counts if saving fails.
    m_personal.insert(w);
    ++m_generation;
    emit changed();
    if (!m_personalUsable) {
        // Writing would add to a file that is not a word list, or lose what it holds.
        tell(QStringLiteral("Osobní slovník %1 nelze použít: slovo platí jen do konce práce.")
                 .arg(QDir::toNativeSeparators(m_personalFile)));
        return;
    }
    QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
    QFile file(m_personalFile);
    // Appending one line never puts the words already there at risk.
    bool ok = file.open(QIODevice::ReadWrite | QIODevice::Append);
    // When the file's last byte is not a newline, one is written first: a file ending "alpha"
    // becomes "alpha\nbeta\n" rather than "alphabeta\n".
    if (ok && file.size() > 0) {
        file.seek(file.size() - 1);
        char last = '\n';
        file.getChar(&last);
        if (last != '\n')
            ok = file.write("\n") == 1;
    }
    // A failure at any step reports the file's error text through tell.
    ok = ok && file.write((w + u'\n').toUtf8()) > 0 && file.flush();
    if (!ok)
        tell(QStringLiteral("Slovo nelze uložit do osobního slovníku %1: %2")
                 .arg(QDir::toNativeSeparators(m_personalFile), file.errorString()));
}

void SpellChecker::readPersonal()
{
    QFile file(m_personalFile);
    if (!file.exists())
        return;
    const QString name = QDir::toNativeSeparators(m_personalFile);
    // A missing file is simply an empty list. A file that is too large or unreadable also stops
    // addToPersonal from appending for this run.
    if (file.size() > kLargestPersonalFile || !file.open(QIODevice::ReadOnly)) {
        m_personalUsable = false;
        m_personalProblem = QStringLiteral("Osobní slovník %1 je příliš velký nebo nečitelný: nepoužit.").arg(name);
        return;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Invalid UTF-8 or a NUL byte marks the file as not a word list, which also stops appending to
    // it.
    if (utf8.hasError() || bytes.contains('\0')) {
        m_personalUsable = false;
        m_personalProblem = QStringLiteral("Osobní slovník %1 není text v UTF-8: nepoužit.").arg(name);
        return;
    }
    // Lines are trimmed, so "\r\n" endings and stray spaces do not end up in the words.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString word = line.trimmed().toString();
        if (!word.isEmpty())
            m_personal.insert(word);
    }
}

void SpellChecker::tell(const QString &text)
{
    // Messages are compared as whole texts, so the same problem with a different file name is told
    // again.
    if (m_told.contains(text))
        return;
    m_told.insert(text);
    emit problem(text);
}
