/*
 * Declares the options page that edits HtmlCheckOptions; its four fields are child widgets created
 * by the constructor.
 */
#pragma once

#include "check/htmlchecker.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

// The options window's page for the HTML checker.
class HtmlCheckOptionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlCheckOptionsPage(QWidget *parent = nullptr);

    void load(const HtmlCheckOptions &options);
    HtmlCheckOptions options() const;

private:
    QComboBox *m_output = nullptr;
    QSpinBox *m_indent = nullptr;
    QComboBox *m_accessibility = nullptr;
    QSpinBox *m_wrap = nullptr;
};
