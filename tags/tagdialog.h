#pragma once

#include "platform/services.h"
#include "tags/tagwrite.h"
#include "tags/urlfield.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class RichTextBox;

// What every fill-in dialog shares: the window, the decorative picture imgHell, a grid of
// labelled fields, the buttons cbInsert ("&Vložit", Enter) and cbCancel ("&Zrušit", Esc), and
// the insertion into the document that is active when Insert is pressed. A dialog adds its
// fields in its constructor and turns them into a write in build().
class TagDialog : public QDialog
{
    Q_OBJECT

public:
    // The text control of the active document window, or nullptr when there is none.
    using DocumentProvider = std::function<RichTextBox *()>;

    TagDialog(const char *objectName, const QString &title, DocumentProvider document, QWidget *parent);

    QPushButton *insertButton() const { return m_insert; }

    // The filters of the main file dialog and of the image file dialog.
    static Services::FileDialog documentFileRequest(const QString &title, const QString &filterName);
    static Services::FileDialog imageFileRequest(const QString &title);
    static QStringList mainPrefixes() { return {QString(), QStringLiteral("http://")}; }

protected:
    // The element for the current fields around or after selection; nothing when a required
    // field is empty.
    virtual TagWrite build(const QString &selection) const = 0;
    // Whether Insert may go on; a dialog that refuses says why itself.
    virtual bool acceptInsert() { return true; }
    // The META dialog stays open for further lines.
    virtual bool closesAfterInsert() const { return true; }
    void insert();
    void showEvent(QShowEvent *event) override;

    // Field builders: each adds one labelled row to the grid. The label is the field's buddy
    // and its text (without the colon) the field's accessible name.
    QLineEdit *addText(const char *name, const char *label, const char *toolTip, const QString &text = {});
    QComboBox *addCombo(const char *name, const char *label, const char *toolTip, const QStringList &items,
                        const QString &text = {}, bool editable = true);
    QCheckBox *addCheck(const char *name, const char *caption, const char *toolTip);
    UrlField *addUrl(const char *label, const char *toolTip, const QStringList &prefixes,
                     const Services::FileDialog &request, const UrlField::Names &names = {});
    // A colour button after the field's row: the colour dialog through the service seam, the
    // chosen colour as #RRGGBB into the field, and to the preview when there is one.
    QPushButton *addColorButton(QLineEdit *field, const char *name,
                                std::function<void(const QColor &)> preview = {});
    // Puts a widget of the dialog's own (a preview) on a row of its own, or beside the fields.
    void addWideRow(QWidget *widget);
    void addSide(QWidget *widget);
    QLabel *labelFor(QWidget *field, const char *text, const char *toolTip);
    QGridLayout *grid() const { return m_grid; }

    // Typing a non-empty text into one field empties the other.
    static void makeExclusive(QLineEdit *a, QLineEdit *b);

    QPointer<RichTextBox> activeDocument() const;
    // Where the focus starts: the field of the dialog's top row.
    QWidget *firstField() const;

private:
    DocumentProvider m_document;
    QGridLayout *m_grid = nullptr;
    QVBoxLayout *m_side = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_focusPlaced = false;
    int m_row = 0;
};
