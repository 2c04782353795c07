// The mask parameters: product kind, H-detector and the four mask sliders.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import vorn360.Filtrano 1.0
import vorn360.Enums 1.0
import "qrc:/"

Rectangle {
    id: maskTab
    property real pixelRatio: 1
    signal edited()
    color: "transparent"
    border.color: Theme.getProperty("controlBorderColor")
    implicitHeight: content.implicitHeight + 30 * pixelRatio

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 15 * maskTab.pixelRatio

        RowLayout {
            Layout.fillWidth: true
            Label { text: qsTr("Product", "qt.MaskParamsTab.Label.textProduct") }
            ComboBox {
                id: productBox
                objectName: "productBox"
                Layout.fillWidth: true
                textRole: "text"
                valueRole: "value"
                model: [
                    { value: ProductType.Default, text: qsTr("Default", "qt.MaskParamsTab.Combobox.modelDefault") },
                    { value: ProductType.Transparent, text: qsTr("Transparent", "qt.MaskParamsTab.Combobox.modelTransparent") },
                    { value: ProductType.Oval, text: qsTr("Extra edges", "qt.MaskParamsTab.Combobox.modelEdges") },
                    { value: ProductType.Glasses, text: qsTr("Glasses", "qt.MaskParamsTab.Combobox.modelGlasses") },
                    { value: ProductType.Bottle, text: qsTr("Bottles", "qt.MaskParamsTab.Combobox.modelBottles") }
                ]
                Component.onCompleted: currentIndex = indexOfValue(ProjectData.productType)
                onActivated: {
                    console.log("Activated: ", currentValue, index)
                    ProjectData.productType = currentValue
                    maskTab.edited()
                }
            }
        }
        CheckBox {
            id: detectorCheck
            objectName: "detectorCheck"
            text: qsTr("H-Detector", "qt.MaskParamsTab.Check.detector")
            checked: ProjectData.hDetector
            onToggled: {
                ProjectData.hDetector = checked
                maskTab.edited()
            }
        }
        VerticalSlider {
            id: opacitySlider
            objectName: "opacitySlider"
            Layout.fillWidth: true
            text: qsTr("Opacity", "qt.MaskParamsTab.opacity")
            from: -1
            to: 100
            stepSize: 1
            value: ProjectData.opacity
            enabled: ProjectData.productType !== ProductType.Default && ProjectData.productType !== ProductType.Oval
            onValueChanged: {
                ProjectData.opacity = value
                maskTab.edited()
            }
        }
        VerticalSlider {
            id: densitySlider
            objectName: "densitySlider"
            Layout.fillWidth: true
            text: qsTr("Density", "qt.MaskParamsTab.Slider.dencity")
            from: -1
            to: 254
            value: ProjectData.density
            onValueChanged: {
                ProjectData.density = value
                maskTab.edited()
            }
        }
        VerticalSlider {
            id: edgeSlider
            objectName: "recoverEdgeSlider"
            Layout.fillWidth: true
            text: qsTr("Recover Edge", "qt.MaskParamsTab.Slider.edge")
            from: -1
            to: 100
            value: ProjectData.recoverEdge
            onValueChanged: {
                ProjectData.recoverEdge = value
                maskTab.edited()
            }
        }
        VerticalSlider {
            id: smoothSlider
            objectName: "smoothEdgeSlider"
            Layout.fillWidth: true
            text: qsTr("Smooth Edge", "qt.MaskParamsTab.Slider.smooth")
            from: 0
            to: 20
            value: ProjectData.smoothEdge
            onValueChanged: {
                ProjectData.smoothEdge = value
                maskTab.edited()
            }
        }
    }

    // The sliders break plain bindings: the tab follows the project explicitly.
    Connections {
        target: ProjectData
        function onProductTypeChanged() { productBox.currentIndex = productBox.indexOfValue(ProjectData.productType) }
        function onOpacityChanged() { opacitySlider.value = ProjectData.opacity }
        function onDensityChanged() { densitySlider.value = ProjectData.density }
        function onRecoverEdgeChanged() { edgeSlider.value = ProjectData.recoverEdge }
        function onSmoothEdgeChanged() {
            console.log("updating smooth")
            smoothSlider.value = ProjectData.smoothEdge
        }
    }
}
