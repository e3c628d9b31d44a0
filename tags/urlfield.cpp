/*
 * Builds the three widgets of an address field and keeps them in step. Choosing a prefix refills
 * the address list from that prefix's history. Typing in the address completes it inline from the
 * list. The file button fills in a chosen path. The widgets are parented to the dialog, while
 * UrlField, a QObject child of the same parent, filters the address line edit's keys and reports
 * each user edit through addressEdited.
 */
#include "tags/urlfield.h"

#include "tags/urlhistory.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

QComboBox *newDialogCombo(QWidget *parent, const QStringList &items, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setEditable(editable);
    // NoInsert: pressing Enter never adds the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // A fixed list shows its whole entries (a document type is long); a typed field is
    // at least wide enough for a usual value.
    box->setSizeAdjustPolicy(editable ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                      : QComboBox::AdjustToContents);
    // Twelve characters is the default minimum width; UrlField overrides it for its own boxes.
    box->setMinimumContentsLength(12);
    box->setMaxVisibleItems(16);
    box->addItems(items);
    if (editable) {
        // Removes QComboBox's own completer, so UrlField::UrlControlText is the only inline
        // completion.
        box->setCompleter(nullptr);
        // value(0) yields an empty QString for an empty list, so the field then starts blank.
        box->setEditText(items.value(0));
    }
    return box;
}

// Names sit at the even positions of the list split on "|". For "Pages|*.htm|All|*.*" and name
// "All", the match is part 2, which gives filter 2. An absent name falls back to filter 1.
int filterIndexOf(const QString &filter, const QString &name)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); i += 2) {
        if (parts.at(i) == name)
            return i / 2 + 1;
    }
    return 1;
}

UrlField::UrlField(QWidget *parent, const QStringList &prefixes, const Services::FileDialog &fileRequest,
                   const Names &names)
    : QObject(parent), m_prefixes(prefixes), m_request(fileRequest)
{
    m_prefix = newDialogCombo(parent, prefixes);
    m_prefix->setObjectName(QString::fromLatin1(names.prefix));
    m_prefix->setMinimumContentsLength(7);
    m_prefix->setToolTip(QStringLiteral("Typ adresy"));
    m_prefix->setAccessibleName(QStringLiteral("Typ adresy"));
    // The address box starts with no entries; only choosePrefix fills its list.
    m_address = newDialogCombo(parent, {});
    m_address->setObjectName(QString::fromLatin1(names.address));
    m_address->setMinimumContentsLength(24);
    m_file = new QPushButton(QStringLiteral("..."), parent);
    m_file->setObjectName(QString::fromLatin1(names.file));
    m_file->setAutoDefault(false);
    m_file->setToolTip(QStringLiteral("Vybrat soubor"));
    m_file->setAccessibleName(QStringLiteral("Vybrat soubor"));
    // Fixed to the width of the three dots plus 16 pixels.
    m_file->setFixedWidth(m_file->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    // activated fires only when the user picks an entry, so setting the prefix in code does not
    // refill the list.
    connect(m_prefix, &QComboBox::activated, this, [this] { choosePrefix(); });
    // textEdited fires only for user typing, not for setText, which is why the completion's own
    // setText does not complete again; the signal carries the text after completion.
    connect(m_address->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        UrlControlText(text);
        emit addressEdited(m_address->currentText());
    });
    connect(m_file, &QPushButton::clicked, this, &UrlField::chooseFile);
    // The filter watches for Ctrl+Backspace, which clears the address.
    m_address->lineEdit()->installEventFilter(this);
}

QString UrlField::prefix() const
{
    return m_prefix->currentText();
}

QString UrlField::address() const
{
    return m_address->currentText();
}

void UrlField::setAddress(const QString &text)
{
    m_address->setEditText(text);
}

void UrlField::UrlControlText(const QString &typed)
{
    if (typed.isEmpty())
        return;
    QStringList entries;
    entries.reserve(m_address->count());
    for (int i = 0; i < m_address->count(); ++i)
        entries << m_address->itemText(i);
    // completion returns the last entry that starts with the typed text, or -1.
    const int found = UrlHistory::completion(entries, typed);
    if (found < 0)
        return;
    // The completion's own change of the text does not complete again.
    const QString entry = entries.at(found);
    // setCurrentIndex alone would change the edit text too; the explicit setText and setSelection
    // below then mark the completed part.
    m_address->setCurrentIndex(found);
    QLineEdit *edit = m_address->lineEdit();
    edit->setText(entry);
    // With "ab" typed and the entry "abcd", this selects the two characters "cd" after the typed
    // text, so the next keystroke replaces them.
    edit->setSelection(int(entry.size()), -int(entry.size() - typed.size()));
}

void UrlField::choosePrefix()
{
    const QString prefix = m_prefix->currentText();
    // clear() also wipes the edit text, so the typed address is saved here and put back
    // afterwards.
    const QString keep = m_address->currentText();
    m_address->clear();
    // Only the schemes this field offers have a list; everything else gets one empty entry.
    const bool offered = !prefix.isEmpty() && m_prefixes.contains(prefix);
    m_address->addItems(offered ? UrlHistory::forPrefix(prefix) : QStringList{QString()});
    m_address->setEditText(keep);
}

void UrlField::chooseFile()
{
    // An empty path means no file was chosen, and the field is left unchanged.
    QString path = services().openFileName(m_request);
    if (path.isEmpty())
        return;
    // Backslashes become slashes before the callback sees the path, as FileChosen promises.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (m_onFile && !m_onFile(path))
        return;
    setAddress(path);
}

bool UrlField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_address->lineEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Exactly Ctrl, with no other modifier held.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::ControlModifier) {
            m_address->setEditText(QString());
            emit addressEdited(QString());
            // Consuming the key stops the line edit from also handling it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
