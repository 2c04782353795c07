// A report of a device or worker to the user interface; the catalogue's classes derive from it.
#pragma once

#include "core/object.h"
#include "core/uievent_type.h"

#include <string>

class TUIEvent : public TObject {
public:
    TUIEvent(TObject* sender, TUIEventType eventType) : Sender(sender), EventType(eventType) {}

    // The identifier of EventType, as the log shows it.
    std::string GetEventTypeName() const { return UIEventTypeName(EventType); }

    TObject* Sender;        // the raiser; not owned, may be null
    TUIEventType EventType;
};
