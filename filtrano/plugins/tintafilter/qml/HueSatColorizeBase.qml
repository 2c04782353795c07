// The hue and saturation panel: Apply and Reset, presets, the colour pie and three sliders.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: base
    visible: true
    property bool tintafilter: false
    property int hue: 0
    property int saturation: 0
    property int lightness: 0
    property real pixelRatio: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.pixelRatio : 1
    readonly property real nominalWidth: (typeof filterHostModel !== "undefined" && filterHostModel)
                                         ? filterHostModel.filterWidth * pixelRatio : 380 * pixelRatio
    // The host theme's width of apply buttons (its value where the panel runs without the host).
    property int buttonWidth: (typeof Theme !== "undefined" ? Theme.getProperty("applyButtonWidth") : 110) * pixelRatio
    property var presetNames: []
    property var presetWriteFlags: []
    property alias lowRange: pie.colorsArcsLeft
    property alias highRange: pie.colorsArcsRight
    property alias lowRangeBlending: pie.colorsArcsLeftBlending
    property alias highRangeBlending: pie.colorsArcsRightBlending
    property alias currentButton: pie.currentColorButton
    property int presetCurrentIndex: 0
    property int presetHighlightedIndex: 0
    property alias presetText: presetBox.text
    property int color: -1
    property int low_range: 0
    property int high_range: 360
    property int low_overlap: 0
    property int high_overlap: 0

    signal colorParametersChanged(int color, int low_range, int high_range, int low_overlap, int high_overlap,
                                  double hue, double saturation, double lightness, bool colorize)
    signal resetPressed()
    signal changedElement()
    signal deletedElement()
    signal addedElement()
    signal selected()

    function updatePieButtonSettings(lowRange, highRange, lowRangeBlending, highRangeBlending, buttonIndex) {
        pie.updateSettings(lowRange, highRange, lowRangeBlending, highRangeBlending, buttonIndex)
    }
    function updateSliders(h, s, l) {
        hueSlider.updateValue(h)
        saturationSlider.updateValue(s)
        brightnessSlider.updateValue(l)
        pie.setHuePosition(h)
        pie.setSaturationPosition(s)
        pie.setBrightnessPosition(l)
    }
    function updateArray(initialValue, array) {
        var list = [initialValue]
        if (array) {
            for (var k = 0; k < array.length; ++k) list.push(array[k])
        }
        return list
    }
    function wrap1(v) { return v - Math.floor(v) }
    function apply() {
        var position = pie.getSliderPosition()
        color = pie.currentColorButton
        low_range = position.left
        high_range = position.right
        low_overlap = position.leftBlend
        high_overlap = position.rightBlend
        colorParametersChanged(color, low_range, high_range, low_overlap, high_overlap,
                               hueSlider.value, saturationSlider.value, brightnessSlider.value, tintafilter)
        pie.setColorsFilterApplied()
        if (typeof filterHostModel !== "undefined" && filterHostModel) filterHostModel.dirty = true
    }
    function reset() {
        updateSliders(0, 0, 0)
        pie.resetColors(true)
        resetPressed()
        pie.currentColorButton = -1
        presetBox.updateCurrentIndex(-1)
    }

    // Dropped changes leave the picture without this panel's change: hidden or shown, the panel resets.
    Connections {
        target: typeof filterHostModel !== "undefined" ? filterHostModel : null
        ignoreUnknownSignals: true
        function onChangesReverted() { base.reset() }
    }

    RowLayout {
        Button {
            objectName: "applyButton"
            text: qsTr("Apply", "qt.HueSatTintafilter.Button.Apply")
            Layout.preferredWidth: base.buttonWidth
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.timeout: 2000
            ToolTip.text: qsTr("Apply filter", "qt.HueSatTintafilter.ToolTip.ApplyButton")
            onClicked: base.apply()
        }
        Button {
            objectName: "resetButton"
            text: qsTr("Reset", "qt.HueSatTintafilter.Button.Reset")
            Layout.preferredWidth: base.buttonWidth
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.timeout: 2000
            ToolTip.text: qsTr("Reset selected color range changes", "qt.HueSatTintafilter.ToolTip.ResetButton")
            onClicked: base.reset()
        }
    }
    Item { Layout.preferredHeight: 2 * base.pixelRatio }
    RowLayout {
        Layout.fillWidth: true
        Label { text: qsTr("Settings presets", "qt.HueSatTintafilter.ComboBox.SettingsPresets") }
        EditableComboBox {
            id: presetBox
            objectName: "presetBox"
            Layout.fillWidth: true
            currentIndex: -1
            model: base.updateArray(qsTr("+ New preset", "qt.HueSatTintafilter.ComboBox.NewPreset"), base.presetNames)
            writeFlags: base.updateArray(0, base.presetWriteFlags)
            toolTipText: qsTr("Choose preset settings", "qt.HueSatTintafilter.ToolTip.presetComboBox")
            onChangedElement: base.changedElement()
            onAddedElement: base.addedElement()
            onDeletedElement: base.deletedElement()
            onSelected: {
                base.presetCurrentIndex = presetBox.currentIndex
                base.selected()
            }
            onHighlightedIndexChanged: if (highlightedIndex !== -1) base.presetHighlightedIndex = highlightedIndex
        }
    }
    ColorPieButton {
        id: pie
        objectName: "colorPie"
        // Sized from the host's filter width, not from the width the layouts hand out: a size hint that
        // follows the layouts' own width makes them lay out again and again.
        Layout.fillWidth: true
        Layout.preferredHeight: base.nominalWidth + 20 * base.pixelRatio
        Layout.alignment: Qt.AlignHCenter | Qt.AlignTop
        radius: base.width - 10 * base.pixelRatio
        hueShift: hueSlider.value / 360
        saturationShift: saturationSlider.value / 200
        brightnessShift: brightnessSlider.value / 200
        function buttonChange() {
            if (!base.tintafilter) {
                hueSlider.huePosition = base.wrap1(pie.arcPosition / 360)
                hueSlider.updateGradient()
            }
            if (pie.getColorsEdited()) {
                hueSlider.updateValue(pie.getHuePosition())
                saturationSlider.updateValue(pie.getSaturationPosition())
                brightnessSlider.updateValue(pie.getBrightnessPosition())
            } else {
                pie.setHuePosition(hueSlider.value)
                pie.setSaturationPosition(saturationSlider.value)
                pie.setBrightnessPosition(brightnessSlider.value)
            }
        }
        onCurrentColorButtonChanged: buttonChange()
        onArcPositionChanged: {
            if (!base.tintafilter) {
                hueSlider.huePosition = base.wrap1(pie.arcPosition / 360)
                hueSlider.updateGradient()
            }
        }
    }
    Label { text: qsTr("Hue", "qt.HueSatTintafilter.Label.Hue") }
    EditPlusMinusGradientSlider {
        id: hueSlider
        objectName: "hueSlider"
        from: -180
        to: 180
        type: "hue"
        onValueChanged: {
            pie.setColorsEdited()
            pie.setHuePosition(value)
            base.hue = value
            saturationSlider.huePosition = base.wrap1(huePosition + value / 360)
            saturationSlider.updateSaturation()
        }
        onHuePositionChanged: {
            saturationSlider.huePosition = base.wrap1(huePosition + value / 360)
            saturationSlider.updateSaturation()
        }
    }
    Label { text: qsTr("Saturation", "qt.HueSatTintafilter.Label.Saturation") }
    EditPlusMinusGradientSlider {
        id: saturationSlider
        objectName: "saturationSlider"
        from: -100
        to: 100
        type: "saturation"
        onValueChanged: {
            pie.setColorsEdited()
            pie.setSaturationPosition(value)
            base.saturation = value
        }
    }
    Label { text: qsTr("Brightness", "qt.HueSatTintafilter.Label.Brightness") }
    EditPlusMinusGradientSlider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        from: -100
        to: 100
        type: "brightness"
        onValueChanged: {
            pie.setColorsEdited()
            pie.setBrightnessPosition(value)
            base.lightness = value
        }
    }
    Component.onCompleted: {
        if (tintafilter) {
            hueSlider.huePosition = 0
            hueSlider.updateGradient()
            pie.colorize = true
        }
    }
}
