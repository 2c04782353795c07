// Black point, gamma and white point handles with their fields (gamma hidden on the output slider).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "math.js" as M

ColumnLayout {
    id: slider
    property bool input: true
    property real pixelRatio: 1
    property int lowValue: 0
    property int highValue: 255
    property real gammaValue: 1
    readonly property bool dragging: lowHandle.dragging || highHandle.dragging || gammaHandle.dragging
    signal changed()

    function reset() {
        lowValue = 0
        highValue = 255
        gammaValue = 1
        placeHandles()
    }
    function setAuto(values) {
        lowValue = M.clamp(Math.round(values[0]), 0, 254)
        highValue = M.clamp(Math.round(values[2]), lowValue + 1, 255)
        placeHandles()
        gammaValue = M.xToGamma(M.levelToX(values[1], track.minX, track.maxX), lowHandle.x, highHandle.x)
        placeHandles()
        changed()
    }
    // From the track's width itself: on a width change the handler may run before the maxX binding.
    function placeHandles() {
        var maxX = track.width - 8
        lowHandle.x = M.levelToX(lowValue, track.minX, maxX)
        highHandle.x = M.levelToX(highValue, track.minX, maxX)
        gammaHandle.x = M.gammaToX(gammaValue, lowHandle.x, highHandle.x)
    }

    Item {
        id: track
        objectName: "track"
        Layout.fillWidth: true
        Layout.preferredHeight: 40 * slider.pixelRatio
        property real minX: -8
        property real maxX: width - 8
        onWidthChanged: slider.placeHandles()
        Rectangle { y: 4; width: parent.width; height: 2; color: "grey" }
        Handle {
            id: lowHandle
            objectName: "lowHandle"
            fillColor: "black"
            y: 8
            minX: track.minX
            maxX: highHandle.x - 1
            toolTip: slider.input ? qsTr("<b>Shadows</b> - determines which Level becomes Level 0, or pure black", "qt.MultipleRangeSlider.lowBoundText.input.tooltip")
                                  : qsTr("<b>Black</b> - determines how gray you will turn your blacks (lightening the whole image)", "qt.MultipleRangeSlider.lowBoundText.output.tooltip")
            onXChanged: if (dragging) { slider.lowValue = M.xToLevel(x, track.minX, track.maxX); gammaHandle.x = M.gammaToX(slider.gammaValue, x, highHandle.x) }
            onDraggingChanged: if (!dragging) slider.changed()
        }
        Handle {
            id: gammaHandle
            objectName: "gammaHandle"
            fillColor: "gray"
            y: 8
            visible: slider.input
            minX: lowHandle.x
            maxX: highHandle.x
            toolTip: qsTr("<b>Midtones<b> - determines what point becomes the 50% midtone", "qt.MultipleRangeSlider.gamaText.input.tooltip")
            onXChanged: if (dragging) slider.gammaValue = M.clamp(M.xToGamma(x, lowHandle.x, highHandle.x), M.gammaMin, M.gammaMax)
            onDraggingChanged: if (!dragging) slider.changed()
        }
        Handle {
            id: highHandle
            objectName: "highHandle"
            fillColor: "white"
            y: 8
            minX: lowHandle.x + 1
            maxX: track.maxX
            toolTip: slider.input ? qsTr("<b>Highlights</b> - determines which Level becomes Level 255, or pure white.", "qt.MultipleRangeSlider.upBoundText.input.tooltip")
                                  : qsTr("<b>White</b> - determines how gray you will turn your whites (darkening the whole image)", "qt.MultipleRangeSlider.upBoundText.output.tooltip")
            onXChanged: if (dragging) { slider.highValue = M.xToLevel(x, track.minX, track.maxX); gammaHandle.x = M.gammaToX(slider.gammaValue, lowHandle.x, x) }
            onDraggingChanged: if (!dragging) slider.changed()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            TextField {
                objectName: "lowField"
                Layout.preferredWidth: 50 * slider.pixelRatio
                Layout.preferredHeight: 30 * slider.pixelRatio
                text: slider.lowValue
                validator: IntValidator { bottom: 0; top: 255 }
                onActiveFocusChanged: if (activeFocus) selectAll()
                onEditingFinished: {
                    var v = parseInt(text)
                    if (!isNaN(v)) { v = M.clamp(v, 0, slider.highValue - 1); if (v !== slider.lowValue) { slider.lowValue = v; slider.placeHandles(); slider.changed() } }
                    // Back to following the handle, also when it moves without the field (reset, Auto).
                    text = Qt.binding(function() { return slider.lowValue })
                }
            }
            Label { text: slider.input ? qsTr("Shadows", "qt.MultipleRangeSlider.lowInputText") : qsTr("Black", "qt.MultipleRangeSlider.lowOutputText") }
        }
        Item { Layout.fillWidth: true }
        ColumnLayout {
            visible: slider.input
            TextField {
                objectName: "gammaField"
                Layout.preferredWidth: 50 * slider.pixelRatio
                Layout.preferredHeight: 30 * slider.pixelRatio
                text: Number(slider.gammaValue).toFixed(2)
                onActiveFocusChanged: if (activeFocus) selectAll()
                onEditingFinished: {
                    var v = Number.fromLocaleString(Qt.locale("C"), text)
                    if (!isNaN(v)) { v = M.clamp(v, M.gammaMin, M.gammaMax); if (v !== slider.gammaValue) { slider.gammaValue = v; slider.placeHandles(); slider.changed() } }
                    text = Qt.binding(function() { return Number(slider.gammaValue).toFixed(2) })
                }
            }
            Label { text: qsTr("Midtones", "qt.MultipleRangeSlider.gammaText") }
        }
        Item { Layout.fillWidth: true }
        ColumnLayout {
            TextField {
                objectName: "highField"
                Layout.preferredWidth: 50 * slider.pixelRatio
                Layout.preferredHeight: 30 * slider.pixelRatio
                text: slider.highValue
                validator: IntValidator { bottom: 0; top: 255 }
                onActiveFocusChanged: if (activeFocus) selectAll()
                onEditingFinished: {
                    var v = parseInt(text)
                    if (!isNaN(v)) { v = M.clamp(v, slider.lowValue + 1, 255); if (v !== slider.highValue) { slider.highValue = v; slider.placeHandles(); slider.changed() } }
                    text = Qt.binding(function() { return slider.highValue })
                }
            }
            Label { text: slider.input ? qsTr("Highlights", "qt.MultipleRangeSlider.highInputText") : qsTr("White", "qt.MultipleRangeSlider.highOutputText") }
        }
    }
}
