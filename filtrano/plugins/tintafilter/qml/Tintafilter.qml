// The colorize filter's panel: the base panel in colorize mode above the colour mixer.
import QtQuick 2.15
import QtQuick.Layouts 1.15

ColumnLayout {
    id: root
    objectName: "tintafilterPanel"
    signal colorParametersChanged(int color, int low_range, int high_range, int low_overlap, int high_overlap,
                                  double hue, double saturation, double lightness, bool colorize)
    signal resetPressed()

    function update() {
        mixer.colorPresets = colorizeBackEnd.colorPresets
        mixer.groupNames = colorizeBackEnd.groupNames
        mixer.colorNames = colorizeBackEnd.colorNames
        mixer.groupWriteFlags = colorizeBackEnd.groupWriteFlags
        mixer.colorWriteFlags = colorizeBackEnd.colorWriteFlags
    }

    HueSatColorizeBase {
        id: base
        objectName: "colorizeBase"
        Layout.fillWidth: true
        // The pie takes the panel's width: the panel's own minimum must not come back from it.
        Layout.minimumWidth: 0
        tintafilter: true
        presetNames: colorizeModel.presetNames
        presetWriteFlags: colorizeModel.writeFlags
        onColorParametersChanged: root.colorParametersChanged(color, low_range, high_range, low_overlap, high_overlap,
                                                              hue, saturation, lightness, true)
        onLowRangeChanged: colorizeModel.lowRange = lowRange
        onHighRangeChanged: colorizeModel.highRange = highRange
        onLowRangeBlendingChanged: colorizeModel.lowRangeBlending = lowRangeBlending
        onHighRangeBlendingChanged: colorizeModel.highRangeBlending = highRangeBlending
        onCurrentButtonChanged: colorizeModel.buttonIndex = currentButton
        onHueChanged: { colorizeModel.hue = hue; mixer.updateHSL(hue, 0) }
        onSaturationChanged: { colorizeModel.saturation = saturation; mixer.updateHSL(saturation, 1) }
        onLightnessChanged: { colorizeModel.brightness = lightness; mixer.updateHSL(lightness, 2) }
        onChangedElement: colorizeModel.changeElement(presetHighlightedIndex - 1, presetText)
        onAddedElement: colorizeModel.addElement(presetText)
        onDeletedElement: colorizeModel.removeElement(presetHighlightedIndex - 1)
        onSelected: {
            if (presetCurrentIndex > 0 && colorizeModel.readElement(presetCurrentIndex - 1)) {
                var h = colorizeModel.hue, s = colorizeModel.saturation, b = colorizeModel.brightness
                mixer.updateSettings(colorizeModel.colorIndex, colorizeModel.groupIndex)
                colorizeModel.hue = h
                colorizeModel.saturation = s
                colorizeModel.brightness = b
                base.updateSliders(h, s, b)
                base.updatePieButtonSettings(colorizeModel.lowRange, colorizeModel.highRange,
                                             colorizeModel.lowRangeBlending, colorizeModel.highRangeBlending,
                                             colorizeModel.buttonIndex)
            }
        }
        onResetPressed: {
            mixer.updateSettings(1, 1)
            mixer.restoreCurrentColor()
            root.resetPressed()
        }
    }
    ColorMixture {
        id: mixer
        objectName: "colorMixer"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        onUpdateSliders: base.updateSliders(colorHSL[0], colorHSL[1], colorHSL[2])
        onPaletteChanged: root.update()
        Component.onCompleted: {
            root.update()
            updateSettings(1, 1)
        }
    }
}
