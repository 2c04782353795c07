import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A text field, a minus button, a slider and a plus button; value takes the slider's value waitInterval
// milliseconds after its last move.
RowLayout {
    id: control
    property real initValue: 0
    property real value: 0
    property real from: 0
    property real to: 100
    property int waitInterval: 0
    property real textWidth: 45
    property bool textVisible: true
    readonly property bool itemActiveFocus: field.activeFocus || slider.activeFocus

    onInitValueChanged: slider.value = initValue

    Timer {
        id: wait
        interval: control.waitInterval
        onTriggered: control.value = slider.value
    }
    TextField {
        id: field
        visible: control.textVisible
        Layout.preferredWidth: control.textWidth
        validator: DoubleValidator { bottom: control.from; top: control.to }
        onEditingFinished: slider.value = Number(text)
    }
    Button {
        text: "-"
        padding: 0
        Layout.preferredWidth: 17
        Layout.preferredHeight: 17
        onClicked: slider.value = slider.value - 1
    }
    Slider {
        id: slider
        Layout.fillWidth: true
        from: control.from
        to: control.to
        stepSize: 1
        onValueChanged: {
            field.text = Math.round(value)
            wait.restart()
        }
    }
    Button {
        text: "+"
        padding: 0
        Layout.preferredWidth: 17
        Layout.preferredHeight: 17
        onClicked: slider.value = slider.value + 1
    }
}
