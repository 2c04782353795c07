// Receivers of UI events: the listener interface and the base of the main window's listeners.
#pragma once

#include "core/object.h"
#include "core/uievent.h"

class QObject;

// What a TUIEventManager hands its events to; held through std::shared_ptr.
class IUIEventListener {
public:
    virtual ~IUIEventListener() = default;
    virtual void ProcessEvent(const TUIEvent& event) = 0;
};

// The base of the main window's listeners: logs every event but the live-view ones; subclasses call
// it first and then act on the event by its EventType.
class TUIEventListener : public TObject, public IUIEventListener {
public:
    explicit TUIEventListener(QObject* owner) : Owner(owner) {}

    void ProcessEvent(const TUIEvent& event) override;

    QObject* Owner; // the main form; not owned
};
