#pragma once

#include "editor/lineends.h"
#include "editor/textencoding.h"

#include <QDialog>

#include <optional>

class QComboBox;

// "Uložit v kódování...": the encoding and the line ends of the save, chosen in one step.
class frmSaveEncoding : public QDialog
{
    Q_OBJECT

public:
    struct Fields
    {
        TextEncoding encoding = TextEncoding::Utf8;
        LineEnds::Form lineEnd = LineEnds::Form::Lf; // CR LF, LF or CR
    };

    explicit frmSaveEncoding(const Fields &initial, QWidget *parent = nullptr);
    Fields fields() const;

    // Nothing when the user cancels.
    static std::optional<Fields> ask(const Fields &initial, QWidget *parent);

private:
    QComboBox *m_encoding;
    QComboBox *m_lineEnds;
};
