import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import SelectionTools 1.0
import "qrc:/"

// The merge actions, the proportion lock, the feather and the magic wand's tolerance.
Pane {
    id: params
    property ActionGroup commonActions: Actions.selectionMode
    property alias sensivitySliderValue: toleranceBox.value
    property alias featherValue: featherBox.value
    readonly property int toolType: Actions.selectionToolsGroup.toolType
    readonly property bool toolChecked: Actions.selectionToolsGroup.checkedAction !== null

    visible: toolChecked
    padding: 2

    RowLayout {
        Repeater {
            model: params.commonActions.actions
            delegate: ToolButton {
                action: modelData
                display: AbstractButton.IconOnly
                ToolTip.visible: hovered
                ToolTip.text: modelData.text
            }
        }
        ToolButton {
            action: Actions.fixedProportion
            display: AbstractButton.IconOnly
            visible: params.toolType === SelectionTools.Rectangle || params.toolType === SelectionTools.Ellipse
            ToolTip.visible: hovered
            ToolTip.text: Actions.fixedProportion.text
        }
        Label {
            text: qsTr("Feather", "qt.FilterHost.TextEdit.Feather")
        }
        FiltranoSpinBox {
            id: featherBox
            objectName: "featherBox"
            from: 0
            to: 100
            value: 0
            editable: true
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Feather level", "qt.FilterHost.ToolTip.FeatherTextField")
        }
        Label {
            text: qsTr("Tolerance", "qt.FilterHost.Label.Tolerance")
            visible: params.toolType === SelectionTools.MagicWand
        }
        FiltranoSpinBox {
            id: toleranceBox
            objectName: "toleranceBox"
            from: 0
            to: 255
            value: 51
            editable: true
            visible: params.toolType === SelectionTools.MagicWand
        }
    }
}
