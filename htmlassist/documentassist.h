#pragma once

#include "htmlassist/tagediting.h"

#include <QObject>
#include <QPointer>

class CompletionPopup;
class frmDoc;
class RichTextBox;
struct TextChange;

// The HTML aids one document window gets while the user types: the end tag written when a
// start tag is closed with '>' or, when the options say so, after "</"; the partner tag
// renamed with the tag being renamed; the completion list. Plain documents only. Lives as
// a child of its window.
class DocumentAssist : public QObject
{
    Q_OBJECT

public:
    explicit DocumentAssist(frmDoc *doc);
    static DocumentAssist *of(frmDoc *doc);
    CompletionPopup *completion() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchView();
    bool closeStartTag();
    bool writeEndTag();
    void onChange(const TextChange &change);
    bool partnerNamed(const TagEditing::NameEdit &edit) const;

    RichTextBox *m_box;
    QPointer<CompletionPopup> m_completion; // lives with the text control
    TagEditing::RenameTracker m_rename;
    bool m_applying = false; // our own edit of the partner is under way
};
