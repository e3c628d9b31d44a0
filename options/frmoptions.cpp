#include "options/frmoptions.h"

#include "settings/colornumber.h"
#include "settings/settingskeys.h"
#include "check/htmlcheckoptionspage.h"
#include "check/htmlchecksettings.h"
#include "editor/richtextbox.h"
#include "options/listfile.h"
#include "panel/standardlist.h"
#include "platform/services.h"
#include "spell/spellchecker.h"
#include "spell/spellingoptionspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Colour numbers that Load and resetToInstallation pass to the colour setters; like stored
// colours, they are turned into a QColor by ColorNumber against the dialog's palette.
constexpr qint32 kButtonText = qint32(0x80000012);
constexpr qint32 kWindowBackground = qint32(0x80000005);

// Sets the object name and, when one is given, the accessible name, and returns the widget, so
// creating and naming fit in one expression.
template <typename W>
W *named(W *widget, const char *objectName, const QString &accessible = QString())
{
    widget->setObjectName(QString::fromLatin1(objectName));
    if (!accessible.isEmpty())
        widget->setAccessibleName(accessible);
    return widget;
}

QPushButton *button(const QString &text, const char *objectName, QWidget *parent,
                    const QString &toolTip = QString())
{
    // The tooltip also becomes the accessible name, which gives the empty colour buttons and the
    // '+' buttons a spoken name.
    auto *b = named(new QPushButton(text, parent), objectName, toolTip.isEmpty() ? QString() : toolTip);
    // Without auto-default, focusing this button does not take Enter away from the OK button.
    b->setAutoDefault(false);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

QColor colourOf(qint32 number, const QWidget *w)
{
    return ColorNumber::toColor(number, w->palette());
}

// Sets both the Button and Window roles and turns on background filling, so the colour shows on a
// push button and on a plain QFrame alike.
void paintFace(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, colour);
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

frmOptions::frmOptions(const Start &start, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Možnosti..."));
    setModal(true);
    // The tab builders create the controls that Load fills, so they run before it.
    auto *layout = new QVBoxLayout(this);
    auto *tabs = named(new QTabWidget(this), "SSTab1", QStringLiteral("Možnosti"));
    tabs->addTab(buildProgramTab(), QStringLiteral("Program"));
    tabs->addTab(buildStandardsTab(), QStringLiteral("Web standardy"));
    tabs->addTab(buildDataTab(), QStringLiteral("Data"));
    tabs->addTab(buildMetaTab(), QStringLiteral("Meta"));
    m_check = new HtmlCheckOptionsPage(tabs);
    tabs->addTab(m_check, QStringLiteral("Kontrola HTML"));
    m_spelling = new SpellingOptionsPage(&SpellChecker::shared(), tabs);
    tabs->addTab(m_spelling, QStringLiteral("Pravopis"));
    layout->addWidget(tabs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = named(new QPushButton(QStringLiteral("&OK"), this), "cbOK");
    ok->setDefault(true);
    auto *cancel = named(new QPushButton(QStringLiteral("&Zrušit"), this), "cbCancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmOptions::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Together with the fixed-size window hint, this keeps the dialog at the size its layout asks
    // for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Load(start);
}

QWidget *frmOptions::buildProgramTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Editable, so Load can show a stored family even when it is not in the list; NoInsert keeps
    // typed text out of the list.
    m_fontName = named(new QComboBox(page), "cboDfname");
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Jméno písma:"), m_fontName);
    m_fontSize = named(new QComboBox(page), "cboDfsize");
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    // Offered sizes; any other size can be typed, and fields() saves the typed text.
    m_fontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                          "36", "48", "72"});
    form->addRow(QStringLiteral("Velikost písma:"), m_fontSize);
    // No text: the painted face shows the colour, and the tooltip names it.
    m_bgButton = button(QString(), "cmdDdocbg", page, QStringLiteral("Barva pozadí"));
    m_bgButton->setMinimumWidth(60);
    form->addRow(QStringLiteral("Barva pozadí:"), m_bgButton);
    // The text colour follows the system; its controls stay hidden.
    m_fontButton = button(QString(), "cmdDfcolor", page, QStringLiteral("Barva písma"));
    auto *fontLabel = new QLabel(QStringLiteral("Barva písma: none"), page);
    // The hidden label keeps the hidden button as its buddy.
    fontLabel->setBuddy(m_fontButton);
    m_fontButton->hide();
    fontLabel->hide();

    auto *frame = new QGroupBox(QStringLiteral("Náhled"), page);
    auto *frameLayout = new QVBoxLayout(frame);
    m_preview = named(new QFrame(frame), "picDview", QStringLiteral("Náhled"));
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setMinimumSize(220, 60);
    auto *previewLayout = new QVBoxLayout(m_preview);
    m_previewText = named(new QLabel(QStringLiteral("Text"), m_preview), "lblDview");
    QFont arial(QStringLiteral("Arial"));
    // The preview starts in 8.25 pt Arial; choosing a family or a size in the combos changes only
    // that part of this font.
    arial.setPointSizeF(8.25);
    m_previewText->setFont(arial);
    previewLayout->addWidget(m_previewText, 0, Qt::AlignCenter);
    frameLayout->addWidget(m_preview);
    form->addRow(frame);

    m_intro = named(new QCheckBox(QStringLiteral("Přeskočit úvodní okno"), page), "chbIntro");
    form->addRow(m_intro);
    m_session = named(new QCheckBox(QStringLiteral("Při spuštění otevřít soubory z minula"), page), "chbSession");
    form->addRow(m_session);
    m_keepIndent = named(new QCheckBox(QStringLiteral("Zachovat odsazení"), page), "chbKeepIndent");
    m_keepIndent->setToolTip(QStringLiteral("Enter zopakuje mezery a tabulátory na začátku předchozího řádku"));
    form->addRow(m_keepIndent);
    m_autoClose = named(new QCheckBox(QStringLiteral("Automaticky uzavírat značky"), page), "chbAutoClose");
    m_autoClose->setToolTip(QStringLiteral("Napsáním > za počáteční značkou se za kurzor zapíše i koncová značka"));
    form->addRow(m_autoClose);
    m_writeEndTags = named(new QCheckBox(QStringLiteral("Po </ dopsat koncovou značku"), page), "chbWriteEndTags");
    m_writeEndTags->setToolTip(QStringLiteral("Napsáním </ se zapíše koncová značka posledního otevřeného prvku"));
    form->addRow(m_writeEndTags);
    auto *old = button(QStringLiteral("Vše jako po instalaci programu"), "cmdOld", page);
    form->addRow(old);

    // Only activation updates the preview, so setEditText in Load and in the reset leaves it
    // alone.
    connect(m_fontName, &QComboBox::activated, this, [this](int index) {
        QFont f = m_previewText->font();
        f.setFamily(m_fontName->itemText(index));
        m_previewText->setFont(f);
    });
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        // A size that does not parse, or is not positive, leaves the preview as it is.
        const double size = m_fontSize->itemText(index).toDouble(&ok);
        if (ok && size > 0) {
            QFont f = m_previewText->font();
            f.setPointSizeF(size);
            m_previewText->setFont(f);
        }
    });
    connect(m_bgButton, &QPushButton::clicked, this, [this] { chooseColour(true); });
    connect(m_fontButton, &QPushButton::clicked, this, [this] { chooseColour(false); });
    connect(old, &QPushButton::clicked, this, &frmOptions::resetToInstallation);
    return page;
}

QWidget *frmOptions::buildStandardsTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    m_webS = named(new QComboBox(page), "cboWebS");
    m_webS->addItems({"ASP", "CSS", "HTML", "JAVASCRIPT", "PHP", "VRML", "XML"});
    // Starts with nothing chosen; a list is loaded only once an entry is activated.
    m_webS->setCurrentIndex(-1);
    top->addRow(QStringLiteral("Web standard:"), m_webS);
    column->addLayout(top);

    auto *add = new QGroupBox(QStringLiteral("Přidat:"), page);
    auto *grid = new QGridLayout(add);
    m_addE = named(new QLineEdit(add), "txtAddE");
    m_descE = named(new QLineEdit(add), "txtDescE");
    auto *addE = button(QStringLiteral("+"), "cbAddE", add, QStringLiteral("Přidat element"));
    m_addA = named(new QLineEdit(add), "txtAddA");
    m_descA = named(new QLineEdit(add), "txtDescA");
    auto *addA = button(QStringLiteral("+"), "cbAddA", add, QStringLiteral("Přidat atribut"));
    // Creates a label bound to its field and gives the field the label text minus its last
    // character as its accessible name, for example "Element:" becomes "Element".
    const auto label = [add](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, add);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text.chopped(1));
        return l;
    };
    grid->addWidget(label(QStringLiteral("Element:"), m_addE), 0, 0);
    grid->addWidget(m_addE, 0, 1);
    grid->addWidget(label(QStringLiteral("Popis:"), m_descE), 0, 2);
    grid->addWidget(m_descE, 0, 3);
    grid->addWidget(addE, 0, 4);
    // The attribute row hangs below the element row.
    auto *corner = new QLabel(QStringLiteral("└"), add);
    grid->addWidget(corner, 1, 0, Qt::AlignRight);
    grid->addWidget(label(QStringLiteral("Atribut:"), m_addA), 2, 0);
    grid->addWidget(m_addA, 2, 1);
    grid->addWidget(label(QStringLiteral("Popis:"), m_descA), 2, 2);
    grid->addWidget(m_descA, 2, 3);
    grid->addWidget(addA, 2, 4);
    column->addWidget(add);

    m_lbWin = named(new QListWidget(page), "lbWin", QStringLiteral("Řádky standardu"));
    m_lbWin->setMinimumHeight(160);
    column->addWidget(m_lbWin, 1);
    auto *row = new QHBoxLayout;
    auto *save = button(QStringLiteral("Uložit"), "cbSave", page, QStringLiteral("Uložit"));
    auto *remove = button(QStringLiteral("Vymazat záznam"), "cbDelete", page, QStringLiteral("Vymazat záznam"));
    row->addWidget(save);
    row->addWidget(remove);
    row->addStretch(1);
    column->addLayout(row);
    // Hidden holder of the path that Save writes to; it stays empty until a standard has been
    // chosen.
    m_lPath = named(new QLabel(page), "lPath");
    m_lPath->hide();

    connect(m_webS, &QComboBox::activated, this,
            [this](int index) { chooseStandard(m_webS->itemText(index)); });
    connect(addE, &QPushButton::clicked, this, [this] {
        // A blank element name shows a message, puts the focus back in the field and adds nothing.
        if (StandardList::isBlank(m_addE->text())) {
            services().message(QStringLiteral("Vy jste zapomenul zadat element!"));
            m_addE->setFocus();
            return;
        }
        // StandardList builds the text of the line from the name and its description.
        addLine(m_lbWin, StandardList::elementLine(m_addE->text(), m_descE->text()));
    });
    connect(addA, &QPushButton::clicked, this, [this] {
        if (StandardList::isBlank(m_addA->text())) {
            services().message(QStringLiteral("Vy jste zapomenul zadat atribut!"));
            m_addA->setFocus();
            return;
        }
        addLine(m_lbWin, StandardList::attributeLine(m_addA->text(), m_descA->text()));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Removes the current row only while a row is selected; takeItem hands the item back, and
        // it is deleted here.
        if (!m_lbWin->selectedItems().isEmpty())
            delete m_lbWin->takeItem(m_lbWin->currentRow());
    });
    // The target path is read from the hidden label at click time, so it follows the last standard
    // chosen.
    connect(save, &QPushButton::clicked, this, [this] { saveList(m_lbWin, m_lPath->text()); });
    return page;
}

QWidget *frmOptions::buildDataTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    m_data = named(new QComboBox(page), "cboData");
    m_data->addItems({"http", "ftp", "mailto"});
    // As on the standards tab, no entry is chosen until the user activates one.
    m_data->setCurrentIndex(-1);
    top->addRow(QStringLiteral("Data:"), m_data);
    column->addLayout(top);

    auto *add = new QGroupBox(QStringLiteral("Přidat:"), page);
    auto *addRow = new QHBoxLayout(add);
    m_txtData = named(new QLineEdit(add), "txtData", QStringLiteral("URL"));
    auto *url = new QLabel(QStringLiteral("URL:"), add);
    url->setBuddy(m_txtData);
    auto *addData = button(QStringLiteral("+"), "cmdAddData", add, QStringLiteral("Přidat URL"));
    addRow->addWidget(url);
    addRow->addWidget(m_txtData, 1);
    addRow->addWidget(addData);
    column->addWidget(add);

    m_lbData = named(new QListWidget(page), "lbData", QStringLiteral("Adresy"));
    column->addWidget(m_lbData, 1);
    auto *row = new QHBoxLayout;
    auto *save = button(QStringLiteral("Uložit"), "cmdDsave", page, QStringLiteral("Uložit"));
    auto *remove = button(QStringLiteral("Vymazat záznam"), "cmdDdelete", page, QStringLiteral("Vymazat záznam"));
    row->addWidget(save);
    row->addWidget(remove);
    row->addStretch(1);
    column->addLayout(row);
    m_lPdata = named(new QLabel(page), "lPdata");
    m_lPdata->hide();

    connect(m_data, &QComboBox::activated, this,
            [this](int index) { chooseHistory(m_data->itemText(index)); });
    connect(addData, &QPushButton::clicked, this, [this] {
        if (StandardList::isBlank(m_txtData->text())) {
            services().message(QStringLiteral("Vy jste zapomenul zadat URL adresu!"));
            m_txtData->setFocus();
            return;
        }
        // A URL is added as typed, at the same place addLine uses for standard lines.
        addLine(m_lbData, m_txtData->text());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (!m_lbData->selectedItems().isEmpty())
            delete m_lbData->takeItem(m_lbData->currentRow());
    });
    // Writes to the history path that chooseHistory put in the hidden label.
    connect(save, &QPushButton::clicked, this, [this] { saveList(m_lbData, m_lPdata->text()); });
    return page;
}

QWidget *frmOptions::buildMetaTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Five author fields, matching the five entries that Load and fields() copy.
    for (int i = 0; i < 5; ++i) {
        m_authors[i] = new QLineEdit(page);
        m_authors[i]->setObjectName(QStringLiteral("txtMname%1").arg(i + 1));
        form->addRow(QStringLiteral("Autor %1:").arg(i + 1), m_authors[i]);
    }
    m_copyright = named(new QLineEdit(page), "txtMcopy");
    auto *label = new QLabel(QStringLiteral("Copyright:"), page);
    label->setToolTip(QStringLiteral("Vyhrazená práva"));
    form->addRow(label, m_copyright);
    return page;
}

void frmOptions::Load(const Start &start)
{
    // The system's families are sorted before anything is chosen.
    m_fontName->addItems(QFontDatabase::families());
    m_fontName->model()->sort(0);
    if (m_fontName->count() > 0) {
        m_fontName->setCurrentIndex(0);
        // Emitting activated(0) runs the family handler, so the preview takes the first sorted
        // family; setEditText below changes only the shown text, not the preview.
        emit m_fontName->activated(0);
    }
    m_fontName->setEditText(start.fontName);
    m_fontSize->setEditText(QString::number(start.fontSize));
    // The text colour is set to kButtonText whatever `start` holds.
    setFontColour(kButtonText);
    // Without a valid background, the palette's Base colour is used and stored as a colour number.
    const QColor bg = start.background.isValid() ? start.background : palette().color(QPalette::Base);
    setBackground(ColorNumber::fromColor(bg));
    m_check->load(HtmlCheckSettings::read());
    m_spelling->load();
    // Every tab shows what is stored, so that OK on any of them writes back what is seen.
    const OptionsFields stored = Options::readSettings();
    m_intro->setChecked(stored.skipIntro);
    m_session->setChecked(stored.restoreSession);
    m_keepIndent->setChecked(stored.keepIndent);
    m_autoClose->setChecked(stored.autoCloseTags);
    m_writeEndTags->setChecked(stored.writeEndTags);
    for (int i = 0; i < 5; ++i)
        m_authors[i]->setText(stored.authors[i]);
    m_copyright->setText(stored.copyright);
}

void frmOptions::setBackground(qint32 colour)
{
    // The number is kept for fields(); the button face and the preview both show the colour it
    // resolves to.
    m_bgColour = colour;
    const QColor c = colourOf(colour, this);
    paintFace(m_bgButton, c);
    paintFace(m_preview, c);
}

void frmOptions::setFontColour(qint32 colour)
{
    m_fontColour = colour;
    const QColor c = colourOf(colour, this);
    paintFace(m_fontButton, c);
    QPalette p = m_previewText->palette();
    p.setColor(QPalette::WindowText, c);
    m_previewText->setPalette(p);
}

// Opens the platform colour chooser on the current colour; a cancelled or invalid choice changes
// nothing.
void frmOptions::chooseColour(bool background)
{
    const qint32 current = background ? m_bgColour : m_fontColour;
    const std::optional<QColor> chosen = services().chooseColor(colourOf(current, this));
    if (!chosen || !chosen->isValid())
        return;
    if (background)
        setBackground(ColorNumber::fromColor(*chosen));
    else
        setFontColour(ColorNumber::fromColor(*chosen));
}

// Returns the program-tab controls to installation defaults. Skip-intro is cleared outright rather
// than taken from the defaults, and the Meta, check and spelling tabs stay as they are. Nothing is
// written until OK.
void frmOptions::resetToInstallation()
{
    const OptionsFields d = Options::installationDefaults();
    m_fontName->setEditText(d.fontName);
    m_fontSize->setEditText(d.fontSize);
    setFontColour(kButtonText);
    setBackground(kWindowBackground);
    // The preview becomes 10 pt Arial, whatever default family and size the combos now show.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    m_previewText->setFont(f);
    m_intro->setChecked(false);
    m_session->setChecked(d.restoreSession);
    m_keepIndent->setChecked(d.keepIndent);
    m_autoClose->setChecked(d.autoCloseTags);
    m_writeEndTags->setChecked(d.writeEndTags);
}

OptionsFields frmOptions::fields() const
{
    OptionsFields f;
    // The combos' current text is taken, so typed family names and sizes are saved as well.
    f.fontName = m_fontName->currentText();
    f.fontSize = m_fontSize->currentText();
    f.fontColor = m_fontColour;
    f.bgColor = m_bgColour;
    f.skipIntro = m_intro->isChecked();
    f.restoreSession = m_session->isChecked();
    f.keepIndent = m_keepIndent->isChecked();
    f.autoCloseTags = m_autoClose->isChecked();
    f.writeEndTags = m_writeEndTags->isChecked();
    for (int i = 0; i < 5; ++i)
        f.authors[i] = m_authors[i]->text();
    f.copyright = m_copyright->text();
    return f;
}

void frmOptions::accept()
{
    // OK writes and leaves the window open; "Zrušit" closes it.
    Options::writeSettings(fields());
    // The check and spelling pages are saved with the program settings on each OK.
    HtmlCheckSettings::write(m_check->options());
    m_spelling->save();
}

void frmOptions::chooseStandard(const QString &name)
{
    // One path is read and another recorded for writing, both chosen by Options.
    const QString path = Options::dataFileForReading(name);
    // If the file to read is missing, a message is shown, and the list and the write path stay as
    // they were.
    if (!QFileInfo(path).isFile()) {
        services().message(Options::missingDataMessage(name), Services::Buttons::Ok,
                           Services::Icon::Critical);
        return;
    }
    m_lbWin->clear();
    m_lbWin->addItems(ListFile::read(path));
    // An installed program keeps the user's edited copy apart from the shipped list.
    m_lPath->setText(Options::dataFileForWriting(name));
}

void frmOptions::chooseHistory(const QString &name)
{
    const QString path = Options::historyFileForReading(name);
    if (!QFileInfo(path).isFile()) {
        services().message(Options::missingHistoryMessage(name), Services::Buttons::Ok,
                           Services::Icon::Critical);
        return;
    }
    m_lbData->clear();
    m_lbData->addItems(ListFile::read(path));
    m_lPdata->setText(Options::historyFileForWriting(name));
}

void frmOptions::addLine(QListWidget *list, const QString &line)
{
    // Inserts after the selected row, or at the top when nothing is selected. Example: with row 2
    // selected, the new line becomes row 3.
    const int row = list->selectedItems().isEmpty() ? 0 : list->currentRow() + 1;
    list->insertItem(row, line);
}

void frmOptions::saveList(QListWidget *list, const QString &path)
{
    QStringList lines;
    lines.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    const ListFile::WriteResult result = ListFile::write(path, lines);
    // Only a non-empty refusal from ListFile is shown, as a warning; a write with no refusal
    // reports nothing.
    if (!result.refusal.isEmpty())
        services().message(result.refusal, Services::Buttons::Ok, Services::Icon::Warning);
}

// Seeds the program tab from the active document's font and background, or from the stored
// settings when no document is given, then runs the dialog until the user closes it.
void showOptionsWindow(QWidget *parent, const RichTextBox *active)
{
    frmOptions::Start start;
    if (active) {
        start.fontName = active->fontName();
        start.fontSize = active->fontSize();
        start.background = active->BackColor();
    } else {
        // Without a document the tab shows what the next new document will take.
        const OptionsFields stored = Options::readSettings();
        start.fontName = stored.fontName;
        // The size comes from the numeric settings key, because Start holds a number while the
        // stored fields keep the size as text.
        start.fontSize = SettingsKeys::readNumber(SettingsKeys::FontSize);
        // Without a parent, a default QPalette resolves the colour number.
        start.background = ColorNumber::toColor(stored.bgColor, parent ? parent->palette() : QPalette());
    }
    // The dialog lives on the stack; exec() returns only when it is closed with "Zrušit" or the
    // close button.
    frmOptions window(start, parent);
    window.exec();
}
