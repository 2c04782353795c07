// The main window's action list: named actions with captions, shortcuts and handlers, in their designed order.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAction;

class TMainActions {
public:
    explicit TMainActions(QObject* owner);

    // Adds an action named Name (its component name) that runs Handler when triggered.
    QAction* Add(const std::string& name, const QString& caption, const QKeySequence& shortcut,
                 std::function<void()> handler);
    // Null when there is none of that name.
    QAction* Find(const std::string& name) const;
    // Runs the action's handler when it is enabled.
    bool Execute(const std::string& name) const;
    const std::vector<QAction*>& All() const { return actions_; }
    void SetAllEnabled(bool enabled);

    // The shortcut as the settings keep it ("Ctrl+Return"); empty for none.
    static std::string ShortcutText(const QAction& action);
    // An empty or unreadable text leaves the shortcut as it was.
    static void SetShortcutText(QAction& action, const std::string& text);

private:
    QObject* owner_;
    std::vector<QAction*> actions_;
};
