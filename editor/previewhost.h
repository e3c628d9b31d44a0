#pragma once

#include <QString>

#include <functional>

class QObject;
class frmDoc;

// What a document window's preview needs of the main frame: its active window, its command
// states, its bars and its status line.
class PreviewHost
{
public:
    enum class Bar { Main, Html, Attribute, Web, Status };

    virtual ~PreviewHost() = default;

    virtual frmDoc *activeDocument() const = 0;
    virtual void activate(frmDoc *doc) = 0;
    // Calls back whenever a document window becomes active, while context lives.
    virtual void onActivation(QObject *context, std::function<void()> callback) = 0;
    virtual void runCommand(const QString &id) = 0;
    virtual void setCommandChecked(const QString &id, bool checked) = 0;
    virtual void refreshCommands(frmDoc *doc) = 0;
    // Saves the active document; false when it is still unsaved afterwards.
    virtual bool saveActiveDocument() = 0;
    virtual bool isBarVisible(Bar bar) const = 0;
    virtual void setBarVisible(Bar bar, bool visible) = 0;
    // Lays the frame out again after bars changed.
    virtual void relayout() = 0;
    virtual void showStatusMessage(const QString &text, int milliseconds) = 0;
};
