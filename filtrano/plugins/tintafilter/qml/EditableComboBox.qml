// A drop-down list of names whose first entry starts a new name; rows may carry edit and delete buttons.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Dialogs 1.2

Item {
    id: box
    property var model: []
    property var writeFlags: []
    property int currentIndex: 1
    readonly property int highlightedIndex: combo.highlightedIndex
    property alias text: nameField.text
    property string toolTipText: ""
    readonly property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.pixelRatio : 1
    signal selected()
    signal addedElement()
    signal changedElement()
    signal deletedElement()
    signal clicked()
    signal hided()
    implicitHeight: 32 * pixelRatio

    property bool adding: false
    property bool block: true

    function updateCurrentIndex(index) {
        block = false
        currentIndex = index
        combo.currentIndex = index
        block = true
    }
    function namesCheck(name) {
        if (typeof colorizeBackEnd !== "undefined" && colorizeBackEnd) {
            return colorizeBackEnd.checkName(name, box.model)
        }
        return name.length > 0 && box.model.indexOf(name) < 0
    }
    function defaultName() {
        if (typeof colorizeBackEnd !== "undefined" && colorizeBackEnd) {
            return colorizeBackEnd.getDefaultName(box.model)
        }
        return qsTr("default name", "qt.HueSatTintafilter.FilterModel.DefaultName")
    }
    function confirm() {
        if (adding) {
            adding = false
            combo.currentIndex = 1
            if (namesCheck(nameField.text)) {
                box.addedElement()
            } else {
                wrongName.open()
            }
        } else if (combo.currentIndex > 0) {
            box.changedElement()
        }
        nameRow.visible = false
    }

    ComboBox {
        id: combo
        anchors.fill: parent
        visible: !nameRow.visible
        model: box.model
        currentIndex: box.currentIndex
        hoverEnabled: true
        ToolTip.visible: hovered && box.toolTipText.length > 0
        ToolTip.delay: 500
        ToolTip.timeout: 2000
        ToolTip.text: box.toolTipText
        onCurrentIndexChanged: {
            if (popup.opened) {
                box.currentIndex = currentIndex
            } else if (box.block && currentIndex !== box.currentIndex) {
                currentIndex = box.currentIndex
            }
        }
        popup.onOpened: { box.block = false; box.clicked() }
        popup.onClosed: { box.block = true; combo.currentIndex = box.currentIndex; box.hided() }
        onActivated: {
            if (index === 0) {
                box.adding = true
                box.block = true
                nameField.text = box.defaultName()
                box.currentIndex = 1
                nameRow.visible = true
                nameField.selectAll()
                nameField.forceActiveFocus()
            } else {
                box.selected()
            }
        }
        delegate: ItemDelegate {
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
                    visible: index > 0 && box.writeFlags && box.writeFlags[index] === 1
                    Layout.preferredWidth: 30 * box.pixelRatio
                    Layout.preferredHeight: 30 * box.pixelRatio
                    icon.source: "qrc:/comboEdit.png"
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Edit element", "qt.Tintafilter.ToolTip.EditButton")
                    onClicked: {
                        nameField.text = modelData
                        box.currentIndex = index
                        combo.popup.close()
                        nameRow.visible = true
                        nameField.selectAll()
                        nameField.forceActiveFocus()
                    }
                }
                ToolButton {
                    visible: index > 0 && box.writeFlags && box.writeFlags[index] === 1
                    Layout.preferredWidth: 30 * box.pixelRatio
                    Layout.preferredHeight: 30 * box.pixelRatio
                    icon.source: "qrc:/comboDelete.png"
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Remove element", "qt.Tintafilter.ToolTip.DeleteButton")
                    onClicked: {
                        box.currentIndex = index
                        combo.popup.close()
                        box.deletedElement()
                    }
                }
            }
        }
    }
    RowLayout {
        id: nameRow
        anchors.fill: parent
        visible: false
        TextField {
            id: nameField
            Layout.fillWidth: true
            selectByMouse: true
            onAccepted: box.confirm()
            Keys.onEscapePressed: {
                box.block = true
                combo.currentIndex = 1
                box.adding = false
                nameRow.visible = false
            }
            onActiveFocusChanged: if (!activeFocus && !okButton.activeFocus && !okButton.pressed) nameRow.visible = false
        }
        Button {
            id: okButton
            // At least as wide as its caption.
            Layout.preferredWidth: Math.max(35 * box.pixelRatio, implicitWidth)
            text: qsTr("Ok", "qt.Tintafilter.Button.ConfirmOkButton")
            onClicked: box.confirm()
        }
    }
    MessageDialog {
        id: wrongName
        icon: StandardIcon.Warning
        title: qsTr("Wrong name!", "qt.HueSatTintafilter.MessageDialog.TitleWrongName")
        text: qsTr("Names cannot stay empty and cannot have duplicates!", "qt.HueSatTintafilter.MessageDialog.TextWrongName")
        standardButtons: StandardButton.Close
    }
}
