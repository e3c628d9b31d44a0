/*
 * Collects a find-in-files request in a dialog: the text to find, the replacement, the folder, the
 * file-type patterns and four options. The Search and Replace buttons both run finish(). It
 * records which button was pressed, reads the widgets through fields(), and checks that
 * LineMatcher::make accepts the query and that the folder exists. Only then does it accept; when a
 * check fails it shows the message and puts focus on the field at fault, so the dialog stays open.
 * After exec() returns, fields() gives the caller the same values, including which button closed
 * the dialog.
 */
#include "findfiles/frmfindinfiles.h"

#include "platform/services.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a line edit with an object name and an accessible name; all four edits share the same
// 360-pixel minimum width.
QLineEdit *field(QWidget *parent, const char *name, const char *spoken)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(QString::fromUtf8(spoken));
    edit->setMinimumWidth(360);
    return edit;
}

// Makes a checkbox whose caption may hold an & mnemonic; on sets its starting state.
QCheckBox *tick(QWidget *parent, const char *name, const char *caption, bool on = false)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    return box;
}

} // namespace

frmFindInFiles::frmFindInFiles(const QString &folder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindInFiles"));
    setWindowTitle(QStringLiteral("Hledat v souborech"));
    auto *form = new QFormLayout;
    m_find = field(this, "txtFindInFiles", "Hledat");
    m_replace = field(this, "txtReplaceInFiles", "Nahradit");
    m_folder = field(this, "txtFindFolder", "Složka");
    // The folder is shown with the platform's separators; fields() trims it and turns them back
    // into forward slashes.
    m_folder->setText(QDir::toNativeSeparators(folder));
    m_patterns = field(this, "txtFindPatterns", "Typy souborů");
    // Default patterns, split into a list by FolderScope::patternsFrom each time fields() is read.
    m_patterns->setText(QStringLiteral("*.htm;*.html;*.css;*.js;*.php"));
    auto *pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("cmdFindFolder"));
    pick->setAccessibleName(QStringLiteral("Vybrat složku"));
    // An empty answer from chooseFolder leaves the typed folder as it was.
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString chosen = services().chooseFolder(QStringLiteral("Složka k prohledání"), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(pick);

    // Adds a labelled row whose label is the buddy of the given widget, so the & letter in the
    // caption moves focus to it. When row is given it is placed instead of the widget, as for the
    // folder edit with its browse button beside it.
    auto addRow = [&](const char *caption, QWidget *buddy, QLayout *row = nullptr) {
        auto *label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(buddy);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, buddy);
    };
    addRow("&Hledat:", m_find);
    addRow("&Nahradit:", m_replace);
    addRow("&Složka:", m_folder, folderRow);
    addRow("&Typy souborů:", m_patterns);

    // Subfolders start ticked; the other three options start off.
    m_subfolders = tick(this, "chkFindSubfolders", "Včetně po&dsložek", true);
    m_case = tick(this, "chkFindCase", "&Rozlišovat velikost písmen");
    m_word = tick(this, "chkFindWord", "&Celá slova");
    m_regex = tick(this, "chkFindRegex", "Regulární &výraz");

    auto *buttons = new QDialogButtonBox(this);
    auto *search = buttons->addButton(QStringLiteral("Hl&edat"), QDialogButtonBox::AcceptRole);
    search->setObjectName(QStringLiteral("cmdFindInFiles"));
    search->setDefault(true);
    auto *replace = buttons->addButton(QStringLiteral("Na&hradit..."), QDialogButtonBox::ActionRole);
    replace->setObjectName(QStringLiteral("cmdReplaceInFiles"));
    auto *close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdFindInFilesClose"));
    // Neither button is tied to the box's accepted signal: only finish() accepts, after its
    // checks, so a bad query or folder never closes the dialog.
    connect(search, &QPushButton::clicked, this, [this] { finish(false); });
    connect(replace, &QPushButton::clicked, this, [this] { finish(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox *box : {m_subfolders, m_case, m_word, m_regex})
        layout->addWidget(box);
    layout->addWidget(buttons);
    m_find->setFocus();
}

// Reads the widgets as they are now; replace comes from the last finish() call and stays false
// until a button has been pressed.
frmFindInFiles::Fields frmFindInFiles::fields() const
{
    Fields f;
    f.query.text = m_find->text();
    f.query.replacement = m_replace->text();
    f.query.matchCase = m_case->isChecked();
    f.query.wholeWord = m_word->isChecked();
    f.query.regex = m_regex->isChecked();
    f.scope.folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    f.scope.patterns = FolderScope::patternsFrom(m_patterns->text());
    f.scope.subfolders = m_subfolders->isChecked();
    f.replace = m_replaceChosen;
    return f;
}

void frmFindInFiles::finish(bool replace)
{
    // Set before fields() is read, because fields() copies it into Fields::replace.
    m_replaceChosen = replace;
    const Fields f = fields();
    QString error;
    // Building the matcher is the test of the query (an invalid regular expression, for one); its
    // error text is shown as it comes.
    if (!LineMatcher::make(f.query, &error)) {
        services().message(error);
        m_find->setFocus();
        return;
    }
    // An empty folder is refused on its own, because a QDir with an empty path stands for the
    // current directory and would pass exists().
    if (f.scope.folder.isEmpty() || !QDir(f.scope.folder).exists()) {
        // The message quotes the folder as typed, not the converted path.
        services().message(QStringLiteral("Složka „%1“ neexistuje.").arg(m_folder->text()));
        m_folder->setFocus();
        return;
    }
    accept();
}
