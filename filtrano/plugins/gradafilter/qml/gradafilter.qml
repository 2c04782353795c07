// The colour levels panel: channel choice, histogram with automatic levels, input and output sliders.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import vorn360.Filtrano 1.0

ColumnLayout {
    id: root
    objectName: "gradafilterPanel"
    signal applyFilter(int inBlack, int inWhite, double inGamma, int outBlack, int outWhite, int channel)
    signal reset()
    property real pixelRatio: filterHostModel.pixelRatio
    property bool dirty: false
    property bool building: true
    Component.onCompleted: building = false

    function apply() {
        if (inputSlider.dragging || outputSlider.dragging) {
            return
        }
        applyFilter(inputSlider.lowValue, inputSlider.highValue, inputSlider.gammaValue,
                    outputSlider.lowValue, outputSlider.highValue, channels.currentIndex)
        dirty = true
        reloadHistogram()
        if (!building) {
            filterHostModel.dirty = true
        }
    }
    function reloadHistogram() {
        histogram.maxValue = colorLevelsBackend.maxValue
        histogram.minValue = colorLevelsBackend.minValue
        histogram.bins = colorLevelsBackend.getHistogram(channels.currentIndex)
        histogram.repaint()
    }

    RowLayout {
        Layout.fillWidth: true
        Label { text: qsTr("Channels", "qt.Gradafilter.Label.channel") }
        ComboBox {
            id: channels
            objectName: "channelBox"
            Layout.fillWidth: true
            model: ["RGB", qsTr("Red", "qt.Gradafilter.ComboBox.red"), qsTr("Green", "qt.Gradafilter.ComboBox.green"),
                    qsTr("Blue", "qt.Gradafilter.ComboBox.blue")]
            onCurrentIndexChanged: root.reloadHistogram()
        }
        Button {
            objectName: "autoButton"
            text: qsTr("Auto", "qt.Gradafilter.Button.auto")
            Layout.preferredWidth: 60 * root.pixelRatio
            onClicked: {
                root.dirty = true
                inputSlider.setAuto(colorLevelsBackend.getAutoCorrection(channels.currentIndex))
                filterHostModel.dirty = true
            }
        }
    }
    HistogramRectangle {
        id: histogram
        objectName: "histogram"
        Layout.fillWidth: true
        // From the host's filter width, not from the width the layouts hand out: a size hint that follows
        // the layouts' own width makes them lay out again and again.
        Layout.preferredHeight: filterHostModel.filterWidth * root.pixelRatio * 2 / 3
    }
    MultipleRangeSlider {
        id: inputSlider
        objectName: "inputSlider"
        Layout.fillWidth: true
        Layout.preferredHeight: 100 * root.pixelRatio
        pixelRatio: root.pixelRatio
        input: true
        onChanged: root.apply()
        onDraggingChanged: root.apply()
    }
    Label { text: "Output Levels" }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 30 * root.pixelRatio
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "black" }
            GradientStop { position: 1.0; color: "white" }
        }
    }
    MultipleRangeSlider {
        id: outputSlider
        objectName: "outputSlider"
        Layout.fillWidth: true
        pixelRatio: root.pixelRatio
        input: false
        onChanged: root.apply()
        onDraggingChanged: root.apply()
    }
    Item { Layout.fillHeight: true }

    // A loaded picture is counted when the panel shows it: a hidden panel leaves the work to its showing.
    property bool histogramStale: false
    Connections {
        target: ProjectData
        function onLoadCompleted() {
            root.histogramStale = true
            if (root.visible) root.countHistogram()
        }
    }
    function countHistogram() {
        histogramStale = false
        colorLevelsBackend.calculateHistogram()
        reloadHistogram()
        histogram.visible = false
        histogram.visible = true
    }
    Connections {
        target: filterHostModel
        // Hidden or shown, the panel follows the picture the revert left: it shows those levels when next shown.
        function onChangesReverted() {
            console.debug("resetting!!!")
            root.dirty = false
            inputSlider.reset()
            outputSlider.reset()
            root.reset()
            root.reloadHistogram()
        }
    }
    onVisibleChanged: {
        console.debug("showing ColorFilter")
        if (visible && histogramStale) countHistogram()
        else reloadHistogram()
    }
}
