#pragma once

#include <QWidget>

class QComboBox;
class QListWidget;
class SpellChecker;

// The options window's page for spelling: the language of text no lang attribute names,
// and which dictionaries are installed.
class SpellingOptionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SpellingOptionsPage(SpellChecker *checker, QWidget *parent = nullptr);

    void load();
    // Stores the choice and checks every window with it.
    void save();

private:
    SpellChecker *m_checker;
    QComboBox *m_language = nullptr;
    QListWidget *m_dictionaries = nullptr;
};
