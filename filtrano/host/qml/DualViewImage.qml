import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The original and the filtered picture side by side, moving and zooming together; the right one takes
// the selections.
Item {
    id: dual
    property url originalImage
    property url filteredImage
    property int margin: 20
    property int relativeX: right.relativeX
    property int relativeY: right.relativeY
    property alias selection: right.selectionActive
    property alias selectionType: right.selectionType
    property alias pickerActive: right.pickerActive

    signal selectionPointAppend()
    signal selectionClosed()
    signal selectionCleared(bool isActiveView)
    signal selectionInversed()

    function clearSelection() { right.clearSelection() }
    function selectorClear() { right.selectorClear() }
    function setActive(active) {
        right.activeView = active
        left.zoomExtents()
        right.zoomExtents()
    }
    function setSelections(list) { right.setSelections(list) }
    function centerView() {
        left.zoomExtents()
        right.zoomExtents()
    }
    function follow(from, to) {
        to.sendSignals = false
        to.setScale(from.imageScale)
        to.setPosition(from.imageX, from.imageY)
        to.sendSignals = true
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: dual.margin
        spacing: 10
        ZoomViewImage {
            id: left
            objectName: "dualOriginalView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceImage: dual.originalImage
            selectionDisable: true
            onViewPositionChanged: dual.follow(left, right)
            onViewScaleChanged: dual.follow(left, right)
        }
        ZoomViewImage {
            id: right
            objectName: "dualFilteredView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceImage: dual.filteredImage
            onViewPositionChanged: dual.follow(right, left)
            onViewScaleChanged: dual.follow(right, left)
            onSelectionPointAppend: dual.selectionPointAppend()
            onSelectionClosed: dual.selectionClosed()
            onSelectionCleared: dual.selectionCleared(dual.visible)
            onSelectionInversed: dual.selectionInversed()
        }
    }
    ScrollBar {
        id: vertical
        objectName: "dualVerticalBar"
        orientation: Qt.Vertical
        policy: ScrollBar.AlwaysOn
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        // The part of the picture in view; the handle never runs past its bar.
        readonly property real extent: left.imageHeight > 0 ? left.height / (left.imageHeight * left.imageScale) : 1
        size: Math.min(1, extent)
        position: left.verticalPosition
        interactive: extent <= 1
        onPositionChanged: if (pressed) left.verticalPositionUpdate(position)
    }
    ScrollBar {
        id: horizontal
        objectName: "dualHorizontalBar"
        orientation: Qt.Horizontal
        policy: ScrollBar.AlwaysOn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        readonly property real extent: left.imageWidth > 0
                                       ? (left.width + row.spacing / 2) / (left.imageWidth * left.imageScale) : 1
        size: Math.min(1, extent)
        position: left.horizontalPosition
        interactive: extent <= 1
        onPositionChanged: if (pressed) left.horizontalPositionUpdate(position)
    }
}
