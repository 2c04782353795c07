// The preset box of the mask and shadow panel: choose, add, update, restore and delete presets.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.2
import vorn360.maskShadow 1.0

Item {
    id: presetBox
    property real pixelRatio: 1
    property int currentIndex: -1
    property bool dirty: false
    property string toolTipText: ""
    readonly property string currentName: currentIndex > 0 && currentIndex < Presets.presetNames.length
                                          ? Presets.presetNames[currentIndex] : ""
    implicitHeight: 32 * pixelRatio

    // The same rule as the other name boxes: not empty and not in the list.
    function checkName(name, names) {
        return name.length > 0 && names.indexOf(name) < 0
    }

    function confirmName() {
        var name = nameField.text
        nameRow.visible = false
        if (checkName(name, Presets.presetNames)) {
            Presets.savePreset(name)
            presetBox.currentIndex = Presets.getPresetIndex(name)
            presetBox.dirty = false
        } else {
            wrongNameDialog.open()
        }
    }

    function cancelName() {
        nameRow.visible = false
    }

    ComboBox {
        id: combo
        objectName: "presetCombo"
        anchors.fill: parent
        visible: !nameRow.visible
        model: Presets.presetNames
        currentIndex: presetBox.currentIndex
        displayText: presetBox.currentIndex >= 0 ? presetBox.currentName : ""
        property bool chosen: false
        hoverEnabled: true
        ToolTip.visible: hovered && presetBox.toolTipText.length > 0
        ToolTip.delay: 500
        ToolTip.timeout: 2000
        ToolTip.text: presetBox.toolTipText

        contentItem: Text {
            leftPadding: 8 * presetBox.pixelRatio
            rightPadding: buttons.width + combo.indicator.width
            text: combo.displayText
            font: combo.font
            color: "white"
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        onActivated: {
            if (index === 0) {
                nameField.text = qsTr("default name", "qt.HueSatTintafilter.FilterModel.DefaultName")
                nameRow.visible = true
                nameField.selectAll()
                nameField.forceActiveFocus()
                return
            }
            chosen = true
            presetBox.currentIndex = index
        }
        popup.onClosed: {
            if (chosen && presetBox.currentIndex > 0) {
                Presets.loadPreset(presetBox.currentName)
                filterHostModel.dirty = true
                presetBox.dirty = false
            }
            chosen = false
        }

        delegate: ItemDelegate {
            id: row
            width: combo.width
            highlighted: combo.highlightedIndex === index
            contentItem: RowLayout {
                Text {
                    Layout.fillWidth: true
                    text: modelData
                    color: "white"
                    font: combo.font
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                ToolButton {
                    visible: index > 0 && Presets.isWritable(modelData)
                    Layout.preferredWidth: 30 * presetBox.pixelRatio
                    Layout.preferredHeight: 30 * presetBox.pixelRatio
                    icon.source: "qrc:/comboDelete.png"
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Remove element", "qt.Tintafilter.ToolTip.DeleteButton")
                    onClicked: {
                        combo.popup.close()
                        deleteDialog.presetName = modelData
                        deleteDialog.open()
                    }
                }
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: combo.indicator.width
        anchors.verticalCenter: parent.verticalCenter
        visible: combo.visible && presetBox.dirty && presetBox.currentIndex > 0
        ToolButton {
            objectName: "storeButton"
            visible: Presets.isWritable(presetBox.currentName)
            icon.source: "qrc:/save.png"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Update preset with current settings", "qt.Tintafilter.ToolTip.StoreButton")
            onClicked: {
                Presets.savePreset(presetBox.currentName)
                presetBox.dirty = false
            }
        }
        ToolButton {
            objectName: "restoreButton"
            icon.source: "qrc:/refresh.png"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Restore preset settings", "qt.Tintafilter.ToolTip.RestoreButton")
            onClicked: {
                Presets.loadPreset(presetBox.currentName)
                presetBox.dirty = false
            }
        }
    }

    RowLayout {
        id: nameRow
        anchors.fill: parent
        visible: false
        TextField {
            id: nameField
            objectName: "presetNameField"
            Layout.fillWidth: true
            maximumLength: 50
            selectByMouse: true
            onAccepted: presetBox.confirmName()
            Keys.onEscapePressed: presetBox.cancelName()
            onActiveFocusChanged: if (!activeFocus && !okButton.activeFocus && !okButton.pressed) presetBox.cancelName()
        }
        Button {
            id: okButton
            // At least as wide as its caption.
            Layout.preferredWidth: Math.max(35 * presetBox.pixelRatio, implicitWidth)
            text: qsTr("Ok", "qt.Tintafilter.Button.ConfirmOkButton")
            onClicked: presetBox.confirmName()
        }
    }

    MessageDialog {
        id: wrongNameDialog
        icon: StandardIcon.Warning
        title: qsTr("Wrong name!", "qt.HueSatTintafilter.MessageDialog.TitleWrongName")
        text: qsTr("Names cannot stay empty and cannot have duplicates!", "qt.HueSatTintafilter.MessageDialog.TextWrongName")
        standardButtons: StandardButton.Close
    }

    MessageDialog {
        id: deleteDialog
        property string presetName: ""
        icon: StandardIcon.Question
        title: qsTr("Mask and Shadow", "qt.MaskComboBox.deletePresetDialog.title")
        text: qsTr("Do you want to delete preset: \"%1\"?", "qt.MaskEditor.DeleteMessageDialog.Text").arg(presetName)
        standardButtons: StandardButton.Yes | StandardButton.No
        onYes: {
            if (presetBox.currentName === presetName) {
                presetBox.currentIndex = -1
            }
            Presets.deletePreset(presetName)
        }
    }

    Connections {
        target: Presets
        function onChangesReverted() {
            console.log("reseting currentIndex")
            presetBox.currentIndex = -1
        }
    }
}
