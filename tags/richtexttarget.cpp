/*
 * Forwards selection reads, replacements and anchor searches to the wrapped RichTextBox.
 */
#include "tags/richtexttarget.h"

#include "editor/richtextbox.h"

QString RichTextTarget::selectedText() const
{
    return m_box.SelText();
}

void RichTextTarget::assign(const QString &text)
{
    m_box.setSelText(text);
}

bool RichTextTarget::findAnchor(const QString &anchor)
{
    // A whole-word search; any position of zero or above counts as found.
    return m_box.Find(anchor, -1, -1, RichTextBox::WholeWord) >= 0;
}
