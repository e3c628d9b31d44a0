#pragma once

#include "options/optionsfields.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class HtmlCheckOptionsPage;
class SpellingOptionsPage;
class RichTextBox;

// The options window: defaults of new documents and the splash switch, the reference
// data files, the URL history lists, the author and copyright texts and the HTML checker.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // What the window shows of the active document when it opens.
    struct Start
    {
        QString fontName = QStringLiteral("Arial");
        double fontSize = 10;
        QColor background;
    };

    explicit frmOptions(const Start &start, QWidget *parent = nullptr);

    // The fields as OK would write them now.
    OptionsFields fields() const;

    void chooseStandard(const QString &name);
    void chooseHistory(const QString &name);

private:
    QWidget *buildProgramTab();
    QWidget *buildStandardsTab();
    QWidget *buildDataTab();
    QWidget *buildMetaTab();
    void Load(const Start &start);
    void resetToInstallation();
    void setBackground(qint32 colour);
    void setFontColour(qint32 colour);
    void chooseColour(bool background);
    void addLine(QListWidget *list, const QString &line);
    void saveList(QListWidget *list, const QString &path);
    void accept() override;

    QComboBox *m_fontName = nullptr;
    QComboBox *m_fontSize = nullptr;
    QPushButton *m_bgButton = nullptr;
    QPushButton *m_fontButton = nullptr;
    QFrame *m_preview = nullptr;
    QLabel *m_previewText = nullptr;
    QCheckBox *m_session = nullptr;
    QCheckBox *m_keepIndent = nullptr;
    QCheckBox *m_autoClose = nullptr;
    QCheckBox *m_writeEndTags = nullptr;
    QCheckBox *m_intro = nullptr;
    qint32 m_bgColour = 0;
    qint32 m_fontColour = 0;

    QComboBox *m_webS = nullptr;
    QLineEdit *m_addE = nullptr;
    QLineEdit *m_descE = nullptr;
    QLineEdit *m_addA = nullptr;
    QLineEdit *m_descA = nullptr;
    QListWidget *m_lbWin = nullptr;
    QLabel *m_lPath = nullptr;

    QComboBox *m_data = nullptr;
    QLineEdit *m_txtData = nullptr;
    QListWidget *m_lbData = nullptr;
    QLabel *m_lPdata = nullptr;

    QLineEdit *m_authors[5] = {};
    QLineEdit *m_copyright = nullptr;

    HtmlCheckOptionsPage *m_check = nullptr;
    SpellingOptionsPage *m_spelling = nullptr;
};

// The Tools menu's "Možnosti...": the window opened modally over the active document.
void showOptionsWindow(QWidget *parent, const RichTextBox *active);
