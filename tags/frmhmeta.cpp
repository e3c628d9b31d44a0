/*
 * Sets up the META dialog: HTTP-EQUIV and Name combos, a content line, and a list of suggested
 * content values under it. Picking from either combo empties the other and fills the content line
 * and list from metaHttpEquivContent or metaNameContent with readMetaSources(). Choosing a list
 * entry copies it into the content line. fields() and build hand the three texts to writeMeta.
 */
#include "tags/frmhmeta.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

frmHmeta::frmHmeta(DocumentProvider document, QWidget *parent)
    : TagDialog("frmHmeta", QStringLiteral("  META - Metainformace"), std::move(document), parent)
{
    m_cboHttp = addCombo("cboHttp", "HTTP-EQUIV:", "Hlavička HTTP, kterou řádek nahrazuje", metaHttpEquivs());
    m_cboName = addCombo("cboName", "Name:", "Druh informace o dokumentu", metaNames());
    m_cboContent = addText("cboContent", "Content:", "Hodnota");
    // A simple combo box: the text with its list always shown below it.
    m_contentList = new QListWidget(this);
    m_contentList->setObjectName(QStringLiteral("cboContentList"));
    m_contentList->setAccessibleName(QStringLiteral("Nabízené hodnoty"));
    m_contentList->setFixedHeight(m_contentList->fontMetrics().height() * 6);
    // The list starts with one empty entry; choosing it empties the content line through the
    // currentTextChanged connection below.
    m_contentList->addItem(QString());
    addWideRow(m_contentList);

    connect(m_cboHttp, &QComboBox::activated, this, [this] {
        m_cboName->setEditText(QString());
        showContent(metaHttpEquivContent(m_cboHttp->currentText(), readMetaSources()));
    });
    connect(m_cboName, &QComboBox::activated, this, [this] {
        m_cboHttp->setEditText(QString());
        showContent(metaNameContent(m_cboName->currentText(), readMetaSources()));
    });
    connect(m_contentList, &QListWidget::currentTextChanged, m_cboContent, &QLineEdit::setText);
}

void frmHmeta::showContent(const MetaContent &content)
{
    // Signals are blocked while the list is emptied and refilled, so no currentTextChanged reaches
    // the content line; the only text it gets is content.text.
    QSignalBlocker block(m_contentList);
    m_contentList->clear();
    m_contentList->addItems(content.list);
    m_cboContent->setText(content.text);
}

MetaFields frmHmeta::fields() const
{
    return {m_cboHttp->currentText(), m_cboName->currentText(), m_cboContent->text()};
}

TagWrite frmHmeta::build(const QString &selection) const
{
    return writeMeta(fields(), selection);
}
