import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15

// A label over a spin box, a minus button, a slider and a plus button that edit one number; value follows
// only when no drag is going on. The beautify plug-in shows the same file.
Item {
    id: control
    property string text
    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real value: from
    property bool dragIsActive: false
    readonly property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel)
                                       ? filterHostModel.pixelRatio : 1

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    property real shared: value
    onValueChanged: if (!dragIsActive) { spinBox.value = value; control.shared = value }

    function take() {
        control.value = control.shared
    }
    function startDrag() {
        dragIsActive = true
        wheelTimer.restart()
    }
    // A step of the buttons or the wheel: every control shows the new number at once.
    function stepBy(steps) {
        var next = Math.max(control.from, Math.min(control.to, control.shared + steps * control.stepSize))
        control.shared = next
        spinBox.value = next
    }
    // The wheel over the spin box or the slider steps the number; it is taken once the wheel rests.
    function wheelStep(event) {
        startDrag()
        stepBy(event.angleDelta.y > 0 ? 1 : event.angleDelta.y < 0 ? -1 : 0)
    }

    Timer {
        id: moveTimer
        interval: 300
        onTriggered: { control.take(); checkTimer.start() }
    }
    Timer {
        id: checkTimer
        interval: 300
        repeat: true
        onTriggered: {
            if (!slider.pressed && !moveTimer.running && !wheelTimer.running) {
                stop()
                control.dragIsActive = false
                control.take()
            }
        }
    }
    Timer {
        id: wheelTimer
        interval: 500
        onTriggered: { control.dragIsActive = false; control.take() }
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        Label {
            text: control.text
            visible: text.length > 0
        }
        RowLayout {
            SpinBox {
                id: spinBox
                objectName: "spinBox"
                editable: true
                from: control.from
                to: control.to
                stepSize: control.stepSize
                value: control.value
                Layout.preferredWidth: (autoMetrics.advanceWidth + up.indicator.width + down.indicator.width)
                                       * control.pixelRatio * 1.2
                onValueModified: {
                    control.shared = value
                    if (!up.pressed && !down.pressed) control.take()
                }
                up.onPressedChanged: if (!up.pressed) control.take()
                down.onPressedChanged: if (!down.pressed) control.take()
                Keys.onUpPressed: { control.startDrag(); increase(); control.shared = value }
                Keys.onDownPressed: { control.startDrag(); decrease(); control.shared = value }
                WheelHandler {
                    onWheel: control.wheelStep(event)
                }
                // The style draws a focused box's text black on its dark background: it keeps the theme's
                // text colour.
                Binding {
                    target: spinBox.contentItem
                    property: "color"
                    value: spinBox.enabled ? spinBox.Universal.foreground : spinBox.Universal.chromeDisabledLowColor
                }
                TextMetrics {
                    id: autoMetrics
                    font: spinBox.font
                    text: "Auto"
                }
                // While "Auto" covers the number, the number itself is not drawn under it.
                Binding {
                    target: spinBox.contentItem
                    property: "opacity"
                    value: autoLabel.visible ? 0 : 1
                }
                Label {
                    id: autoLabel
                    objectName: "autoLabel"
                    anchors.fill: parent.contentItem
                    // Over the spin box's own text, which the style puts above the spin box's children.
                    z: 2
                    visible: spinBox.value === -1 && !spinBox.activeFocus
                    enabled: control.enabled
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Auto", "qt.VerticalSlider.autoLabel.text")
                    background: Rectangle { color: Theme.getProperty("backgroundNormalColor") }
                }
            }
            Button {
                objectName: "minusButton"
                text: "-"
                autoRepeat: true
                Layout.preferredWidth: 17 * control.pixelRatio
                Layout.preferredHeight: 17 * control.pixelRatio
                padding: 0
                // While held the steps repeat; the number is taken with the click that ends the press.
                onClicked: { control.stepBy(-1); if (!pressed) control.take() }
            }
            Slider {
                id: slider
                objectName: "slider"
                Layout.fillWidth: true
                from: control.from
                to: control.to
                stepSize: control.stepSize
                value: control.shared
                onMoved: {
                    control.dragIsActive = true
                    control.shared = value
                    spinBox.value = value
                    moveTimer.restart()
                }
                WheelHandler {
                    onWheel: control.wheelStep(event)
                }
            }
            Button {
                objectName: "plusButton"
                text: "+"
                autoRepeat: true
                Layout.preferredWidth: 17 * control.pixelRatio
                Layout.preferredHeight: 17 * control.pixelRatio
                padding: 0
                onClicked: { control.stepBy(1); if (!pressed) control.take() }
            }
        }
    }
}
