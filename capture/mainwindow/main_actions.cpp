#include "mainwindow/main_actions.h"

#include <QAction>

TMainActions::TMainActions(QObject* owner) : owner_(owner) {}

QAction* TMainActions::Add(const std::string& name, const QString& caption, const QKeySequence& shortcut,
                           std::function<void()> handler) {
    auto* action = new QAction(caption, owner_);
    action->setObjectName(QString::fromStdString(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (handler) {
        QObject::connect(action, &QAction::triggered, [handler = std::move(handler)] { handler(); });
    }
    actions_.push_back(action);
    return action;
}

QAction* TMainActions::Find(const std::string& name) const {
    for (QAction* action : actions_) {
        if (action->objectName().toStdString() == name) {
            return action;
        }
    }
    return nullptr;
}

bool TMainActions::Execute(const std::string& name) const {
    QAction* action = Find(name);
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

void TMainActions::SetAllEnabled(bool enabled) {
    for (QAction* action : actions_) {
        action->setEnabled(enabled);
    }
}

std::string TMainActions::ShortcutText(const QAction& action) {
    return action.shortcut().toString(QKeySequence::PortableText).toStdString();
}

void TMainActions::SetShortcutText(QAction& action, const std::string& text) {
    if (text.empty()) {
        return;
    }
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text), QKeySequence::PortableText);
    if (!sequence.isEmpty()) {
        action.setShortcut(sequence);
    }
}
