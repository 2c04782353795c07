// The selection tools' enums as QML sees them, and their names for the command texts.
#pragma once

#include <QObject>
#include <QString>

namespace SelectionTools {
Q_NAMESPACE
enum ToolType { Polygon, Rectangle, Ellipse, Product, MagicWand, Inverse, Restore };
Q_ENUM_NS(ToolType)
enum MergeMode { Replace, Add, Subtract, Intersect };
Q_ENUM_NS(MergeMode)
enum ShapeModifier { Free, Fixed };
Q_ENUM_NS(ShapeModifier)

// The enumerator's own name, or "ToolType unknown: %1" and the like for a value outside the enum.
QString toolTypeName(int value);
QString mergeModeName(int value);
QString shapeModifierName(int value);

// Registers the namespace for QML: "SelectionTools" 1.0, uncreatable.
void registerSelectionTools();
} // namespace SelectionTools
