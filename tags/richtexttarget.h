#pragma once

#include "tags/tagwrite.h"

class RichTextBox;

// A document's text control as the dialogs write into it.
class RichTextTarget : public TagTarget
{
public:
    explicit RichTextTarget(RichTextBox &box) : m_box(box) {}

    QString selectedText() const override;
    void assign(const QString &text) override;
    bool findAnchor(const QString &anchor) override;

private:
    RichTextBox &m_box;
};
