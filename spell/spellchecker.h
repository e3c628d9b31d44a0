#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class HunspellDictionary;

// Looks words up in the installed Hunspell dictionaries by language, after the user's own
// word list and the words ignored for this run. A language without a dictionary, or whose
// dictionary cannot be read, is not checked: its words count as right.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    struct Dictionary
    {
        QString name; // "cs_CZ"
        QString affix;
        QString words;
    };

    SpellChecker(const QStringList &folders, const QString &personalFile, QObject *parent = nullptr);
    ~SpellChecker() override;

    // The program's one checker: the system's dictionary folders, the word list among the
    // user's files, the default language from the settings file.
    static SpellChecker &shared();
    static QStringList systemFolders();
    static QString personalFileName();

    QVector<Dictionary> dictionaries() const { return m_dictionaries; }
    // The dictionary that checks a language ("cs", "en-GB", "" for the default), or "".
    QString dictionaryFor(const QString &lang) const;
    QString defaultLanguage() const { return m_defaultLanguage; }
    void setDefaultLanguage(const QString &lang);

    bool isCorrect(const QString &word, const QString &lang);
    QStringList suggestions(const QString &word, const QString &lang, int most = 7);
    // Kept for good in the word list (and for this run even when the file cannot be written).
    void addToPersonal(const QString &word);
    void ignoreAll(const QString &word);
    QString personalFile() const { return m_personalFile; }
    // Goes up whenever a word once wrong may be right now.
    int generation() const { return m_generation; }
    // Loads the language's dictionary now (a benchmark measures what it costs).
    bool load(const QString &lang);
    // Emits problem with the text unless it was told before.
    void tell(const QString &text);

signals:
    void changed();
    // Something could not be used; each text is told once.
    void problem(const QString &text);

private:
    HunspellDictionary *dictionary(const QString &lang);
    void readPersonal();
    bool known(const QString &word) const;

    QVector<Dictionary> m_dictionaries;
    QHash<QString, std::shared_ptr<HunspellDictionary>> m_loaded; // by name; null when unusable
    QString m_defaultLanguage = QStringLiteral("cs");
    QString m_personalFile;
    bool m_personalUsable = true;
    QString m_personalProblem; // told at the first look-up, when someone listens
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
    QSet<QString> m_told;
    int m_generation = 0;
};
