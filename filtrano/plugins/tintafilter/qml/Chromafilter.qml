// The hue and saturation filter's panel: the base panel tied to the presets model "hueSatModel".
import QtQuick 2.15

HueSatColorizeBase {
    id: root
    objectName: "chromafilterPanel"
    tintafilter: false
    presetNames: hueSatModel.presetNames
    presetWriteFlags: hueSatModel.writeFlags

    function pushAll() {
        hueSatModel.lowRange = lowRange
        hueSatModel.highRange = highRange
        hueSatModel.lowRangeBlending = lowRangeBlending
        hueSatModel.highRangeBlending = highRangeBlending
        hueSatModel.buttonIndex = currentButton
        hueSatModel.hue = hue
        hueSatModel.saturation = saturation
        hueSatModel.brightness = lightness
    }
    onLowRangeChanged: hueSatModel.lowRange = lowRange
    onHighRangeChanged: hueSatModel.highRange = highRange
    onLowRangeBlendingChanged: hueSatModel.lowRangeBlending = lowRangeBlending
    onHighRangeBlendingChanged: hueSatModel.highRangeBlending = highRangeBlending
    onCurrentButtonChanged: hueSatModel.buttonIndex = currentButton
    onHueChanged: hueSatModel.hue = hue
    onSaturationChanged: hueSatModel.saturation = saturation
    onLightnessChanged: hueSatModel.brightness = lightness
    Component.onCompleted: pushAll()

    onChangedElement: hueSatModel.changeElement(presetHighlightedIndex - 1, presetText)
    onAddedElement: hueSatModel.addElement(presetText)
    onDeletedElement: hueSatModel.removeElement(presetHighlightedIndex - 1)
    onSelected: {
        if (presetCurrentIndex > 0 && hueSatModel.readElement(presetCurrentIndex - 1)) {
            updatePieButtonSettings(hueSatModel.lowRange, hueSatModel.highRange, hueSatModel.lowRangeBlending,
                                    hueSatModel.highRangeBlending, hueSatModel.buttonIndex)
            updateSliders(hueSatModel.hue, hueSatModel.saturation, hueSatModel.brightness)
        }
    }
}
