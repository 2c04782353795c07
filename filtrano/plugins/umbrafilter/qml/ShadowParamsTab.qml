// The six shadow sliders.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import vorn360.maskShadow 1.0
import "qrc:/"

Rectangle {
    id: shadowTab
    property real pixelRatio: 1
    signal edited()
    color: "transparent"
    border.color: Theme.getProperty("controlBorderColor")
    implicitHeight: content.implicitHeight + 30 * pixelRatio

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 15 * shadowTab.pixelRatio

        VerticalSlider {
            id: opacitySlider
            objectName: "shadowOpacitySlider"
            Layout.fillWidth: true
            text: qsTr("Opacity", "qt.ShadowParamsTab.opacity.text")
            from: 0
            to: 100
            stepSize: 1
            value: Shadow.opacity
            onValueChanged: { Shadow.opacity = value; shadowTab.edited() }
        }
        VerticalSlider {
            id: densitySlider
            objectName: "shadowDensitySlider"
            Layout.fillWidth: true
            text: qsTr("Density", "qt.ShadowParamsTab.density.text")
            from: -1
            to: 255
            value: Shadow.density
            onValueChanged: { Shadow.density = value; shadowTab.edited() }
        }
        VerticalSlider {
            id: desaturationSlider
            objectName: "shadowDesaturationSlider"
            Layout.fillWidth: true
            text: qsTr("Desaturation", "qt.ShadowParamsTab.desaturation.text")
            from: 0
            to: 100
            value: Shadow.desaturation
            onValueChanged: { Shadow.desaturation = value; shadowTab.edited() }
        }
        VerticalSlider {
            id: smoothSlider
            objectName: "shadowSmoothSlider"
            Layout.fillWidth: true
            text: qsTr("Smooth", "qt.ShadowParamsTab.smooth.text")
            from: 0
            to: 20
            value: Shadow.smooth
            onValueChanged: { Shadow.smooth = value; shadowTab.edited() }
        }
        VerticalSlider {
            id: featherSlider
            objectName: "shadowFeatherSlider"
            Layout.fillWidth: true
            text: qsTr("Feather", "qt.ShadowParamsTab.feather.text")
            from: 0
            to: 100
            value: Shadow.feather
            onValueChanged: { Shadow.feather = value; shadowTab.edited() }
        }
        VerticalSlider {
            id: intensitySlider
            objectName: "shadowIntensitySlider"
            Layout.fillWidth: true
            text: qsTr("Intensity", "qt.ShadowParamsTab.intensity.text")
            from: 0
            to: 100
            value: Shadow.intensity
            onValueChanged: { Shadow.intensity = value; shadowTab.edited() }
        }
    }

    Connections {
        target: Shadow
        function onOpacityChanged() { opacitySlider.value = Shadow.opacity }
        function onDensityChanged() { densitySlider.value = Shadow.density }
        function onDesaturationChanged() { desaturationSlider.value = Shadow.desaturation }
        function onSmoothChanged() { smoothSlider.value = Shadow.smooth }
        function onFeatherChanged() { featherSlider.value = Shadow.feather }
        function onIntensityChanged() { intensitySlider.value = Shadow.intensity }
    }
}
