#pragma once

#include <QWidget>

struct WebStandard;
class QListWidget;
class QTabBar;
class QTreeView;
class StandardListModel;
class WebPanelHost;

// One reference page of the side panel: the language's list ("Standard") and its
// template files ("Šablony").
class WebStandardPage : public QWidget
{
    Q_OBJECT

public:
    WebStandardPage(const WebStandard &standard, WebPanelHost &host, QWidget *parent = nullptr);

    // Appends the entries of the data file (the single "void" entry when it is missing).
    void LoadStandardList(const QString &dataFile);
    // The template list shows the folder when it holds a file, otherwise the fallback.
    void setTemplateFolder(const QString &folder, const QString &fallback);
    QString templateFolder() const { return m_templateFolder; }
    void refreshTemplates();

    void insertEntry(int row);
    void insertTemplate(const QString &fileName);

    StandardListModel *model() const { return m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showView(int tab);
    void insertCurrentEntry();
    void insertCurrentTemplate();

    const WebStandard &m_standard;
    WebPanelHost &m_host;
    QTabBar *m_tabs = nullptr;
    QTreeView *m_list = nullptr;
    QListWidget *m_templates = nullptr;
    StandardListModel *m_model = nullptr;
    QString m_templateFolder;
};
