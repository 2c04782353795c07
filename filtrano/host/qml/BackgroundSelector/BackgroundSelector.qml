import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.2
import QtQuick.Layouts 1.15
import "DrawFunctions.js" as DrawFunctions

// A preview of the product on a solid colour or on transparency, with or without its shadow, and the
// saving of such a copy; hiding the pane puts the old settings back.
Pane {
    id: selector
    objectName: "backgroundSelector"
    property int transparency: -30
    property color color: "transparent"
    property color lastColor: "white"
    property bool isShadowEnabled: false
    property bool changed: false
    property bool completed: false
    padding: 2

    function save() {
        if (changed) return
        color = filterHostModel.backgroundColor
        transparency = filterHostModel.transparency
        isShadowEnabled = filterHostModel.isShadowEnabled
        changed = true
    }
    function restore() {
        if (!changed) return
        filterHostModel.backgroundColor = color
        filterHostModel.transparency = transparency
        filterHostModel.isShadowEnabled = isShadowEnabled
        changed = false
        filterHostModel.changeBackground()
    }

    Component.onCompleted: completed = true
    onVisibleChanged: if (completed && !visible) restore()

    ColorDialog {
        id: colorDialog
        title: qsTr("Select background color", "qt.BackgroundSelector.ColorDialog.colorDialog.Title")
        modality: Qt.ApplicationModal
        color: filterHostModel.backgroundColor
        onAccepted: {
            selector.save()
            filterHostModel.transparency = 0
            filterHostModel.backgroundColor = colorDialog.color
            filterHostModel.changeBackground()
        }
    }
    Connections {
        target: filterHostModel
        function onBackgroundColorChanged() { colorDialog.color = filterHostModel.backgroundColor }
    }

    RowLayout {
        Label {
            text: qsTr("Background:", "qt.BackgroundSelector.Label.backgroundLabel.Text")
        }
        Button {
            id: colourButton
            implicitWidth: 28 * filterHostModel.pixelRatio
            implicitHeight: 28 * filterHostModel.pixelRatio
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Select bacgkround color", "qt.BackgroundSelector.Button.bgSelector.Tooltip.Text")
            onClicked: colorDialog.open()
            contentItem: Item {
                Rectangle {
                    anchors.fill: parent
                    color: filterHostModel.backgroundColor
                    visible: filterHostModel.transparency !== 1
                }
                Canvas {
                    anchors.fill: parent
                    visible: filterHostModel.transparency === 1
                    onPaint: DrawFunctions.drawBackgroundRects(getContext("2d"), width)
                }
            }
        }
        Label {
            text: qsTr("Transparent:", "qt.BackgroundSelector.Label.transparentLabel.Text")
        }
        CheckBox {
            objectName: "backgroundTransparentCheck"
            checked: filterHostModel.transparency === 1
            onToggled: {
                selector.save()
                filterHostModel.transparency = checked ? 1 : 0
                if (checked) selector.lastColor = filterHostModel.backgroundColor
                filterHostModel.changeBackground()
            }
        }
        Label {
            text: qsTr("Shadow", "qt.BackgroundSelector.shadowLabel.text")
        }
        CheckBox {
            objectName: "backgroundShadowCheck"
            checked: filterHostModel.isShadowEnabled
            onToggled: {
                selector.save()
                filterHostModel.isShadowEnabled = checked
                filterHostModel.changeBackground()
            }
        }
        Button {
            id: saveButton
            text: qsTr("Save copy...", "qt.BackgroundSelector.Button.saveButton.Text")
            enabled: selector.changed
            display: AbstractButton.TextOnly
            // Never narrower than its caption with the style's padding.
            Layout.preferredWidth: Math.max(saveMetrics.advanceWidth * filterHostModel.pixelRatio * 1.2, implicitWidth)
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Save copy of the current image with selected background",
                               "qt.BackgroundSelector.Button.saveButton.Tooltip.text")
            onClicked: filterHostModel.saveCopyWithBackground()
            TextMetrics {
                id: saveMetrics
                font: saveButton.font
                text: saveButton.text
            }
        }
        Button {
            objectName: "backgroundCancelButton"
            text: qsTr("Cancel", "qt.BackgroundSelector.Button.cancelButton.Text")
            enabled: selector.changed
            display: AbstractButton.TextOnly
            Layout.preferredWidth: Math.max(60 * filterHostModel.pixelRatio, implicitWidth)
            onClicked: selector.restore()
        }
    }
}
