import QtQuick 2.15
import QtQuick.Controls 2.15

// The filtered picture with the original over its left part up to a draggable divider.
Item {
    id: split
    property url originalImage
    property url filteredImage
    property int margin: 20
    property int relativeX: filtered.relativeX
    property int relativeY: filtered.relativeY
    property alias selection: filtered.selectionActive
    property alias selectionType: filtered.selectionType
    property alias pickerActive: filtered.pickerActive

    signal selectionPointAppend()
    signal selectionClosed()
    signal selectionCleared(bool isActiveView)
    signal selectionInversed()

    function clearSelection() { filtered.clearSelection() }
    function selectorClear() { filtered.selectorClear() }
    function setActive(active) {
        filtered.activeView = active
        centerView()
    }
    function setSelections(list) { filtered.setSelections(list) }
    function centerView() {
        filtered.zoomExtents()
        original.zoomExtents()
        divider.x = area.width / 2
    }
    function follow(from, to) {
        to.sendSignals = false
        to.setScale(from.imageScale)
        to.setPosition(from.imageX, from.imageY)
        to.sendSignals = true
    }

    Item {
        id: area
        anchors.fill: parent
        anchors.margins: split.margin
        onWidthChanged: split.centerView()

        ZoomViewImage {
            id: filtered
            objectName: "splitFilteredView"
            anchors.fill: parent
            sourceImage: split.filteredImage
            overlayParent: overlayLayer
            onViewPositionChanged: split.follow(filtered, original)
            onViewScaleChanged: split.follow(filtered, original)
            onSelectionPointAppend: split.selectionPointAppend()
            onSelectionClosed: split.selectionClosed()
            onSelectionCleared: split.selectionCleared(split.visible)
            onSelectionInversed: split.selectionInversed()
        }
        Item {
            id: clipper
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: divider.x
            clip: true
            ZoomViewImage {
                id: original
                objectName: "splitOriginalView"
                width: area.width
                height: area.height
                sourceImage: split.originalImage
                selectionDisable: true
                acceptedButtons: Qt.NoButton
                enabled: false
                onViewPositionChanged: split.follow(original, filtered)
                onViewScaleChanged: split.follow(original, filtered)
            }
        }
        // The filtered view's selections, gesture and picker circle, drawn over the original left of the
        // divider too.
        Item {
            id: overlayLayer
            anchors.fill: parent
            clip: true
        }
        Rectangle {
            id: divider
            width: 5
            height: parent.height
            color: "white"
            border.color: "black"
            border.width: 1
            x: area.width / 2
            MouseArea {
                id: dividerArea
                anchors.fill: parent
                anchors.margins: -3
                hoverEnabled: true
                cursorShape: Qt.SplitHCursor
                drag.target: divider
                drag.axis: Drag.XAxis
                drag.minimumX: split.margin
                drag.maximumX: area.width - 5 - split.margin
            }
            Repeater {
                model: [-1, 1]
                delegate: Canvas {
                    width: 20
                    height: 20
                    opacity: 0.5
                    y: (divider.height - height) / 2
                    property real gap: dividerArea.containsMouse ? 5 : 2
                    Behavior on gap { NumberAnimation { duration: 150 } }
                    x: modelData < 0 ? -width - gap : divider.width + gap
                    onPaint: {
                        var ctx = getContext("2d")
                        ctx.fillStyle = "white"
                        ctx.beginPath()
                        if (modelData < 0) {
                            ctx.moveTo(width, 0); ctx.lineTo(0, height / 2); ctx.lineTo(width, height)
                        } else {
                            ctx.moveTo(0, 0); ctx.lineTo(width, height / 2); ctx.lineTo(0, height)
                        }
                        ctx.closePath()
                        ctx.fill()
                    }
                }
            }
        }
    }
    ScrollBar {
        orientation: Qt.Vertical
        policy: ScrollBar.AlwaysOn
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        objectName: "splitVerticalBar"
        // The part of the picture in view; the handle never runs past its bar.
        size: Math.min(1, filtered.imageHeight > 0 ? filtered.height / (filtered.imageHeight * filtered.imageScale) : 1)
        position: filtered.verticalPosition
        interactive: size < 1
        onPositionChanged: if (pressed) filtered.verticalPositionUpdate(position)
    }
    ScrollBar {
        orientation: Qt.Horizontal
        policy: ScrollBar.AlwaysOn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        objectName: "splitHorizontalBar"
        size: Math.min(1, filtered.imageWidth > 0 ? filtered.width / (filtered.imageWidth * filtered.imageScale) : 1)
        position: filtered.horizontalPosition
        interactive: size < 1
        onPositionChanged: if (pressed) filtered.horizontalPositionUpdate(position)
    }
}
