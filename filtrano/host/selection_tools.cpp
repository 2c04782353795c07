#include "host/selection_tools.h"

#include <QMetaEnum>
#include <QtQml>

namespace SelectionTools {

namespace {
template <typename Enum> QString nameOf(int value, const char* kind) {
    const char* name = QMetaEnum::fromType<Enum>().valueToKey(value);
    return name != nullptr ? QString::fromLatin1(name) : QString("%1 unknown: %2").arg(kind).arg(value);
}
} // namespace

QString toolTypeName(int value) {
    return nameOf<ToolType>(value, "ToolType");
}

QString mergeModeName(int value) {
    return nameOf<MergeMode>(value, "MergeMode");
}

QString shapeModifierName(int value) {
    return nameOf<ShapeModifier>(value, "ShapeModifier");
}

void registerSelectionTools() {
    qmlRegisterUncreatableMetaObject(staticMetaObject, "SelectionTools", 1, 0, "SelectionTools",
                                     "Error: Access to enums only");
}

} // namespace SelectionTools
