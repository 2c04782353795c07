// A label over a spin box, "-", a slider and "+"; value follows the controls only once no drag is active.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

Item {
    id: control
    property string text: ""
    property int from: 0
    property int to: 100
    property int stepSize: 1
    property int value: from
    property bool dragIsActive: false
    readonly property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.pixelRatio : 1
    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth

    // The value the controls share; value takes it when the user has finished.
    property int shared: value
    onValueChanged: spin.value = value

    function take() {
        if (!dragIsActive && value !== shared) {
            value = shared
        }
    }

    Timer {
        id: slideTimer
        interval: 300
        onTriggered: {
            control.take()
            dragCheck.start()
        }
    }
    Timer {
        id: dragCheck
        interval: 300
        repeat: true
        onTriggered: {
            if (!slider.pressed && !slideTimer.running && !wheelTimer.running) {
                control.dragIsActive = false
                control.take()
                stop()
            }
        }
    }
    Timer {
        id: wheelTimer
        interval: 500
        onTriggered: {
            control.dragIsActive = false
            control.take()
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        Label {
            text: control.text
            visible: control.text.length > 0
        }
        RowLayout {
            Layout.fillWidth: true
            SpinBox {
                id: spin
                objectName: "spinBox"
                from: control.from
                to: control.to
                stepSize: control.stepSize
                editable: true
                wheelEnabled: true
                value: control.value
                onValueModified: {
                    control.shared = value
                    if (!up.pressed && !down.pressed) {
                        control.take()
                    }
                }
                up.onPressedChanged: if (!up.pressed) control.take()
                down.onPressedChanged: if (!down.pressed) control.take()
                Keys.onPressed: if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) control.dragIsActive = true
                Keys.onReleased: if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) wheelTimer.restart()
                Label {
                    anchors.centerIn: parent
                    text: qsTr("Auto", "qt.VerticalSlider.autoLabel.text")
                    visible: spin.value === -1 && !spin.activeFocus
                    enabled: control.enabled
                }
            }
            Button {
                text: "-"
                autoRepeat: true
                Layout.preferredWidth: 17 * control.pixelRatio
                Layout.preferredHeight: 17 * control.pixelRatio
                onClicked: slider.decrease()
                onReleased: control.take()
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
                    control.shared = value
                    control.dragIsActive = pressed
                    slideTimer.restart()
                }
                onValueChanged: if (value !== control.shared) control.shared = value
                onPressedChanged: control.dragIsActive = pressed
                WheelHandler {
                    onWheel: {
                        control.dragIsActive = true
                        wheelTimer.restart()
                    }
                }
            }
            Button {
                text: "+"
                autoRepeat: true
                Layout.preferredWidth: 17 * control.pixelRatio
                Layout.preferredHeight: 17 * control.pixelRatio
                onClicked: slider.increase()
                onReleased: control.take()
            }
        }
    }
    onSharedChanged: spin.value = shared
}
