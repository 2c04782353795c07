// Root of the objects that travel as senders of log lines and events: class name and text form.
#pragma once

#include <string>
#include <typeinfo>

// The class name of a type as the log shows it: demangled, without namespaces.
std::string ClassNameOf(const std::type_info& type);

class TObject {
public:
    virtual ~TObject() = default;

    // The dynamic class name, for instance "TUIEventListener".
    std::string ClassName() const { return ClassNameOf(typeid(*this)); }
    // The text form of the object; the class name unless a class overrides it.
    virtual std::string ToString() const { return ClassName(); }
};

// The text form of a possibly null object: "<nil>" for null.
inline std::string ObjectText(const TObject* object) {
    return object ? object->ToString() : std::string("<nil>");
}
