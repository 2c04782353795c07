import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A tool button holding a group of tools: it shows the current one; a long press or a right press opens a
// tool bar with all of them.
Button {
    id: button
    property ActionGroup actionsGroup
    property int showToolDealy: 150
    property alias toolBar: toolBarPopup
    property bool menuVisible: toolBarPopup.opened
    property Action currentAction: actionsGroup && actionsGroup.actions.length > 0 ? actionsGroup.actions[0] : null
    // The window's views stop drawing a selection.
    signal selectionStopped()

    checkable: false
    display: AbstractButton.IconOnly
    icon.source: currentAction ? currentAction.icon.source : ""
    implicitWidth: Theme.getProperty("controlSize") * filterHostModel.pixelRatio
    implicitHeight: implicitWidth
    ToolTip.visible: hovered && !toolBarPopup.opened
    ToolTip.text: currentAction ? currentAction.text : ""
    property bool toggled: false
    highlighted: toggled

    function toggle() {
        toggled = !toggled
        if (toggled) {
            if (currentAction) {
                if (!currentAction.checked) currentAction.toggle()
                currentAction.trigger()
            }
        } else {
            if (currentAction && currentAction.checked) currentAction.checked = false
            selectionStopped()
        }
    }
    function openOrCloseToolBar() {
        if (toolBarPopup.opened) toolBarPopup.close()
        else toolBarPopup.open()
    }

    Canvas {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 3
        width: 6
        height: 6
        onPaint: {
            var ctx = getContext("2d")
            ctx.fillStyle = Theme.getProperty("fontColor")
            ctx.beginPath()
            ctx.moveTo(width, 0)
            ctx.lineTo(width, height)
            ctx.lineTo(0, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    Timer {
        id: pressTimer
        interval: button.showToolDealy
        onTriggered: button.openOrCloseToolBar()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: {
            if (mouse.button === Qt.RightButton) button.openOrCloseToolBar()
            else pressTimer.restart()
        }
        onReleased: {
            if (mouse.button === Qt.LeftButton && pressTimer.running) {
                pressTimer.stop()
                button.toggle()
            }
        }
    }

    Connections {
        target: button.actionsGroup
        function onTriggered(action) {
            if (action !== button.currentAction) {
                button.currentAction = action
                button.toggled = true
                if (!action.checked) action.checked = true
                toolBarPopup.close()
            }
        }
    }

    Popup {
        id: toolBarPopup
        objectName: "toolBarPopup"
        x: button.width
        y: 0
        padding: 2
        closePolicy: Popup.CloseOnEscape
        contentItem: Row {
            Repeater {
                model: button.actionsGroup ? button.actionsGroup.actions : []
                delegate: ToolButton {
                    objectName: "toolOf_" + index
                    icon.source: modelData.icon.source
                    enabled: modelData.enabled
                    checkable: true
                    checked: modelData.checked && button.toggled
                    display: AbstractButton.IconOnly
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.text
                    onPressed: if (checked) toolBarPopup.close()
                    onReleased: {
                        button.currentAction = modelData
                        button.toggled = true
                        if (!modelData.checked) modelData.checked = true
                        modelData.trigger()
                        toolBarPopup.close()
                    }
                }
            }
        }
    }
}
