import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15

// A spin box that follows the mouse wheel, with a slider of the same range shown below it while the mouse
// is over it or it has the focus.
SpinBox {
    id: spin
    Universal.theme: Universal.Dark
    wheelEnabled: true
    implicitWidth: fontMetrics.averageCharacterWidth * (String(Math.abs(to)).length + 1) * filterHostModel.pixelRatio
                   + 2 + up.indicator.width + down.indicator.width
    implicitHeight: fontMetrics.height + topPadding + bottomPadding

    FontMetrics {
        id: fontMetrics
        font: spin.font
    }
    // The style draws a focused box's text black on its dark background: it keeps the theme's text colour.
    Binding {
        target: spin.contentItem
        property: "color"
        value: spin.enabled ? spin.Universal.foreground : spin.Universal.chromeDisabledLowColor
    }

    readonly property bool sliderShown: hover.hovered || sliderHover.hovered || spin.activeFocus

    HoverHandler {
        id: hover
    }

    Popup {
        id: sliderPopup
        y: spin.height
        width: Math.max(spin.width, 150)
        padding: 2
        visible: spin.sliderShown && spin.enabled
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            color: "black"
            border.color: Theme.getProperty("accentColor")
        }
        contentItem: Slider {
            objectName: "spinBoxSlider"
            from: spin.from
            to: spin.to
            stepSize: spin.stepSize
            value: spin.value
            // A move of the slider is the user's change of the spin box, as typing or the arrows are.
            onMoved: {
                spin.value = value
                spin.valueModified()
            }
            HoverHandler {
                id: sliderHover
            }
        }
    }
}
