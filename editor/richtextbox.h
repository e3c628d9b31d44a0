#pragma once

#include "editor/documentfile.h"
#include "editor/editsnapshot.h"
#include "editor/textchange.h"

#include <QColor>
#include <QTextCursor>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QTextBlock;
class QTextDocument;
class TextViewHooks;

// The document's text control. It speaks the editor's position model: 0-based indexes
// into Text in which every line break is the two characters CR LF. Positions are mapped
// to and from the underlying QTextDocument by block number, never by building the text.
// Every change of the text, typed or assigned, raises Change once, before the call that
// made it returns, carrying what changed.
//
// A plain document is shown and edited on a plain-text layout (QPlainTextEdit), whose cost
// per key does not grow with the document; rich text (an RTF file, "Vložit speciálně")
// moves the document to a rich layout (QTextEdit) until plain text is assigned again. The
// switch is not a change of the text: the undo history never sees it.
class RichTextBox : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // Whole text with CR LF line breaks. Costs a copy of the document: not for per-key paths.
    QString Text() const;
    // The same in slices with `progress` between them; nothing when it cancels.
    std::optional<QString> Text(const FileProgress &progress) const;
    void setText(const QString &text);

    qint64 SelStart() const;
    qint64 SelLength() const;
    QString SelText() const;
    // Setting SelStart collapses the selection; a negative value is refused.
    bool setSelStart(qint64 position);
    bool setSelLength(qint64 length);
    // Replaces the selection and leaves the caret after the new text, nothing selected.
    void setSelText(const QString &text);
    // Replaces [position, position + length) in one change, keeping the caret rules of setSelText.
    void replaceRange(qint64 position, qint64 length, const QString &text);

    // Many assignments laid out once (replace all): while an EditBlock lives, each
    // replaceRange or setSelText still raises its own Change at once, but the view relays
    // out, places the caret and announces the selection only when the outermost block ends.
    class EditBlock
    {
    public:
        explicit EditBlock(RichTextBox &box);
        ~EditBlock();
        EditBlock(const EditBlock &) = delete;
        EditBlock &operator=(const EditBlock &) = delete;

    private:
        RichTextBox &m_box;
    };
    bool inEditBlock() const { return m_batchDepth > 0; }

    // While a SameStep lives, every change joins the undo step of the change before it, so
    // that an edit made in two places (a start tag and its end tag) is undone at once.
    class SameStep
    {
    public:
        explicit SameStep(RichTextBox &box) : m_box(box) { ++m_box.m_sameStep; }
        ~SameStep() { --m_box.m_sameStep; }
        SameStep(const SameStep &) = delete;
        SameStep &operator=(const SameStep &) = delete;

    private:
        RichTextBox &m_box;
    };

    // The whole content as RTF, and rich text put in place of the selection as one change
    // (false, and nothing changes, when the bytes are not RTF).
    QByteArray TextRTF() const;
    bool setSelRTF(const QByteArray &rtf);
    // Replaces everything with rich text (a loaded RTF file), as one change.
    bool setTextRTF(const QByteArray &rtf);
    // A document already decoded (decodeDocumentBytes decides its form): replaces everything,
    // or the selection, as one change. The control itself never decodes bytes. With `progress`
    // plain text goes in by slices; a cancel leaves the old text and caret, and gives false.
    bool setDocument(const ReadResult &content, const FileProgress &progress = {});
    bool insertDocument(const ReadResult &content);
    // True while the document sits on the rich layout.
    bool isRich() const;

    qint64 textLength() const;
    // Option bits: 2 whole word, 4 match case. Without start/end: the selection, or all.
    // One rule for every search: TextMatch (editor/textmatch.h).
    enum FindOption { WholeWord = 2, MatchCase = 4 };
    qint64 Find(const QString &text, qint64 start = -1, qint64 end = -1, int options = 0);

    qint64 GetLineFromChar(qint64 position) const;
    // A line break (or the end of the text) follows the position.
    bool isLineEnd(qint64 position) const;
    int lineCount() const;
    // -1: the line of the caret (or of the selection's start).
    int lineFromChar(qint64 position) const;
    // Index of the first character of the line; -1 picks the caret's line; -1 if no such line.
    qint64 lineIndex(int line) const;
    void hideSelection(bool hide);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    QString fontName() const;
    void setFontName(const QString &name);
    double fontSize() const;
    void setFontSize(double points);
    // Colour of text typed into the empty control; plain text takes it from the palette.
    void setSelColor(const QColor &color);
    QColor BackColor() const;
    void setBackColor(const QColor &color);

    // Clipboard commands through the service seam (plain text only).
    void copySelection();
    void cutSelection();
    void pasteText();

    // Position mapping, exposed for callers that lay out or search on the document.
    qint64 toModel(int documentPosition) const;
    int toDocument(qint64 modelPosition, bool roundUp = false) const;

    // The view in use and its document. The document of a plain document has a plain-text
    // layout, which neither paints nor paginates: clone() it to print or lay out pages.
    // Both change when the document moves between layouts.
    QTextDocument *document() const;
    QAbstractScrollArea *view() const;
    QWidget *viewport() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor &cursor);
    QRect cursorRect() const;

signals:
    void Change(const TextChange &change);
    void SelChange();
    // The outermost edit block ended: listeners that skipped work per Change catch up.
    void EditBlockEnded();
    // The document moved to the other layout: view() and document() are new.
    void ViewChanged();
    // Windows virtual-key code and Shift bits (1 Shift, 2 Ctrl, 4 Alt);
    // a listener sets *keyCode to 0 to drop the key.
    void KeyDown(int *keyCode, int shift);
    void MouseUp(int button, int shift, const QPoint &position);
    void GotFocus();

protected:
    // Events sent to the control itself go to its view.
    bool event(QEvent *event) override;

private:
    friend class UserEditScope;
    friend class TextViewHooks;
    void beginBatch();
    void endBatch();

    void replaceDocumentRange(int from, int to, const QString &text);
    bool setTextInSlices(const QString &text, const FileProgress &progress);
    // The caret to the start, and the one Change of a text assigned as a whole.
    void endWholeTextChange(const QString &removed, const QString &inserted);
    void beginUserEdit();
    void endUserEdit();
    void takeUserSnapshot();
    void emitPendingUserChange();
    void onContentsChange(int position, int removed, int added);
    void raiseChange(TextChange change);
    // A change no call of this control made (an accessibility client's, a dictation's).
    void reportOutsideChange(int position, int removed, int added);
    void onSelectionMaybeChanged();
    void applySelectionVisibility();
    void setPaletteColor(QPalette::ColorRole role, const QColor &color);

    QString m_tag;
    bool m_selectionHidden = false;

    TextViewHooks *m_hooks = nullptr;
    class TextViewPair *m_views = nullptr;

    // Edit tracking: user edits (keys, input methods) are compared against a snapshot
    // of the lines around the selection; assignments report their change directly.
    int m_userEditDepth = 0;
    int m_programmatic = 0;
    bool m_userDirty = false;
    EditSnapshot m_snapshot;
    int m_knownBlocks = 1; // the document's blocks after the last change seen

    // Open EditBlocks: the caret lives here until the outermost one ends.
    int m_batchDepth = 0;
    QTextCursor m_batchCursor;

    int m_sameStep = 0;   // open SameSteps
    bool m_pasting = false; // the user's paste is under way


    qint64 m_lastAnchor = -1;
    qint64 m_lastPosition = -1;
};
