/*
 * Settings page for spelling. It shows a combo box of installed dictionaries for text without a
 * lang attribute, a list of those dictionaries with their word files, and the path of the personal
 * word list. load selects the dictionary that the stored setting resolves to. save writes the
 * chosen dictionary name back and passes it to the checker, which emits changed only when the
 * language differs.
 */
#include "spell/spellingoptionspage.h"

#include "settings/settingskeys.h"
#include "spell/spellchecker.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace {

QString languageName(const QString &dictionary)
{
    // "de_DE" gives "Deutsch (de_DE)", while a name QLocale does not know resolves to the C locale
    // and is shown as it stands.
    const QLocale locale(dictionary);
    const QString name = locale.language() == QLocale::C ? QString() : locale.nativeLanguageName();
    return name.isEmpty() ? dictionary : QStringLiteral("%1 (%2)").arg(name, dictionary);
}

} // namespace

SpellingOptionsPage::SpellingOptionsPage(SpellChecker *checker, QWidget *parent)
    : QWidget(parent), m_checker(checker)
{
    setObjectName(QStringLiteral("pgSpelling"));
    auto *layout = new QVBoxLayout(this);

    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("cboSpellLanguage"));
    m_language->setAccessibleName(QStringLiteral("Jazyk textu bez atributu lang"));
    auto *languageLabel = new QLabel(QStringLiteral("&Jazyk textu bez atributu lang:"), this);
    languageLabel->setBuddy(m_language);
    layout->addWidget(languageLabel);
    layout->addWidget(m_language);

    m_dictionaries = new QListWidget(this);
    m_dictionaries->setObjectName(QStringLiteral("lstDictionaries"));
    m_dictionaries->setAccessibleName(QStringLiteral("Nainstalované slovníky"));
    m_dictionaries->setMaximumHeight(110);
    auto *listLabel = new QLabel(QStringLiteral("&Nainstalované slovníky:"), this);
    listLabel->setBuddy(m_dictionaries);
    layout->addWidget(listLabel);
    layout->addWidget(m_dictionaries);

    // Each combo item keeps the dictionary name as its data, which load and save look up.
    for (const SpellChecker::Dictionary &d : checker->dictionaries()) {
        m_language->addItem(languageName(d.name), d.name);
        m_dictionaries->addItem(QStringLiteral("%1 – %2").arg(languageName(d.name), QDir::toNativeSeparators(d.words)));
    }
    // With no dictionaries, the combo stays empty and disabled and the list shows a hint instead.
    if (checker->dictionaries().isEmpty()) {
        m_dictionaries->addItem(QStringLiteral("Žádný slovník není nainstalován (balíčky hunspell-cs, hunspell-en-us)."));
        m_language->setEnabled(false);
    }

    auto *personal = new QLabel(QStringLiteral("Osobní slovník (jedno slovo na řádek): %1")
                                    .arg(QDir::toNativeSeparators(checker->personalFile())),
                                this);
    personal->setObjectName(QStringLiteral("lblPersonalWords"));
    personal->setWordWrap(true);
    personal->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(personal);
    layout->addStretch(1);
}

void SpellingOptionsPage::load()
{
    // The setting may be a bare language such as "cs", so it goes through dictionaryFor to find
    // the combo item, for example "cs_CZ". No match leaves the combo as it is.
    const QString chosen = m_checker->dictionaryFor(SettingsKeys::read(SettingsKeys::SpellingLanguage));
    const int index = m_language->findData(chosen);
    if (index >= 0)
        m_language->setCurrentIndex(index);
}

void SpellingOptionsPage::save()
{
    // An empty combo has index -1, and then nothing is saved.
    if (m_language->currentIndex() < 0)
        return;
    const QString lang = m_language->currentData().toString();
    // The full dictionary name is stored, which dictionaryFor later matches exactly.
    SettingsKeys::write(SettingsKeys::SpellingLanguage, lang);
    m_checker->setDefaultLanguage(lang);
}
