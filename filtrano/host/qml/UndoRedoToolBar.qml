import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// Undo, redo and the undo history as icon buttons.
Pane {
    padding: 2
    RowLayout {
        Repeater {
            model: [Actions.undo, Actions.redo, Actions.undoHistory]
            delegate: ToolButton {
                action: modelData
                display: AbstractButton.IconOnly
                ToolTip.visible: hovered
                ToolTip.text: modelData.text
            }
        }
    }
}
