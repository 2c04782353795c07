// A number field, "-", a slider over a colour gradient, and "+".
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

RowLayout {
    id: row
    property int from: -100
    property int to: 100
    property double value: 0
    property double realValue: 0
    property double huePosition: 0.5
    property string type: "hue"
    readonly property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.pixelRatio : 1
    Layout.fillWidth: true

    function wrap(h) { return h - Math.floor(h) }
    function updateValue(v) { slider.value = v }
    function paint(hues, sats, lights) {
        for (var k = 0; k < 7; ++k) {
            gradient.stops[k].color = Qt.hsla(hues[k], sats[k], lights[k], 1)
        }
    }
    function updateGradient() {
        var hues = [], sats = [], lights = []
        for (var k = 0; k < 6; ++k) { hues.push(wrap(k / 6 + huePosition - 0.5)); sats.push(1); lights.push(0.5) }
        hues.push(hues[0]); sats.push(1); lights.push(0.5)
        paint(hues, sats, lights)
    }
    function updateSaturation() {
        var hues = [], sats = [], lights = []
        for (var k = 0; k < 7; ++k) { hues.push(huePosition); sats.push(k / 7); lights.push(0.5) }
        paint(hues, sats, lights)
    }
    function updateBrightness() {
        var hues = [], sats = [], lights = []
        for (var k = 0; k < 7; ++k) { hues.push(0); sats.push(0); lights.push(k / 7) }
        paint(hues, sats, lights)
    }
    Component.onCompleted: {
        slider.value = realValue
        if (type === "hue") updateGradient()
        else if (type === "saturation") updateSaturation()
        else updateBrightness()
    }

    TextField {
        id: field
        objectName: "field"
        Layout.preferredWidth: row.height * 1.5
        selectByMouse: true
        text: Math.round(slider.value)
        onEditingFinished: {
            var v = parseFloat(text)
            if (!isNaN(v)) slider.value = v
            // Back to following the slider, also when it is moved from outside (reset, presets).
            text = Qt.binding(function() { return Math.round(slider.value) })
        }
    }
    Button {
        text: "-"
        Layout.preferredWidth: 17 * row.pixelRatio
        Layout.preferredHeight: 17 * row.pixelRatio
        onClicked: slider.value = slider.value - 1
    }
    Slider {
        id: slider
        objectName: "gradientSlider"
        Layout.fillWidth: true
        from: row.from
        to: row.to
        stepSize: 1
        onValueChanged: row.value = value
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            implicitWidth: 200 * row.pixelRatio
            implicitHeight: 1
            width: slider.availableWidth
            height: 4
            gradient: Gradient {
                id: gradient
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 0.1667; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 0.3333; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 0.5; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 0.6667; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 0.8333; color: Qt.hsla(0, 1, 0.5, 1) }
                GradientStop { position: 1.0; color: Qt.hsla(0, 1, 0.5, 1) }
            }
        }
    }
    Button {
        text: "+"
        Layout.preferredWidth: 17 * row.pixelRatio
        Layout.preferredHeight: 17 * row.pixelRatio
        onClicked: slider.value = slider.value + 1
    }
}
