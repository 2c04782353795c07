import QtQuick 2.15
import QtQuick.Controls 2.15
import SelectionTools 1.0
import vorn360.Filtrano 1.0

// A zoomable, draggable picture on a checkerboard, with the selection gesture, the selection outlines and
// the colour-picker circle drawn over it, and the mouse input of the selection tools.
Item {
    id: view
    property url sourceImage
    property real imageX: 0
    property real imageY: 0
    property real imageScale: 1
    // The picture's own size: the view asks the image provider for a smaller copy while it shows the
    // picture smaller than half its size.
    readonly property real imageWidth: ProjectData.imageSize.x
    readonly property real imageHeight: ProjectData.imageSize.y
    // The copy asked for: the size the picture is shown at while that is below half the picture's; from
    // there on the picture itself, which the provider shares.
    readonly property size textureSize: imageScale < 0.5
                                        ? Qt.size(Math.ceil(imageWidth * imageScale), Math.ceil(imageHeight * imageScale))
                                        : Qt.size(imageWidth, imageHeight)
    property int relativeX: 0
    property int relativeY: 0
    property real verticalPosition: 0
    property real horizontalPosition: 0
    property bool sendSignals: true
    property bool ready: false
    property bool pickerActive: false
    property bool selectionDisable: false
    property bool selectionActive: false
    property int selectionType: SelectionTools.Polygon
    property int acceptedButtons: Qt.LeftButton | Qt.MiddleButton
    property bool activeView: false
    property bool fixedProportion: Actions.fixedProportion.checked
    property real minScale: 1
    // The item the selections and the picker circle are drawn in: the view itself, or a layer of the same
    // place above pictures laid over the view.
    property Item overlayParent: view

    // The picture moved or was zoomed (the item's own scale and position signals are taken).
    signal viewPositionChanged()
    signal viewScaleChanged()
    signal selectionPointAppend()
    signal selectionClosed()
    signal selectionCleared()
    signal selectionInversed()

    property var pointsX: []
    property var pointsY: []
    property point mousePoint: Qt.point(0, 0)
    property var outline: []
    property real dashOffset: 0
    property bool dragging: false
    property point dragStart
    property point dragOrigin
    property bool hasPicture: image.status === Image.Ready && imageWidth > 0 && imageHeight > 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    Canvas {
        id: background
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            if (!view.hasPicture) return
            var w = view.imageWidth * view.imageScale
            var h = view.imageHeight * view.imageScale
            var left = Math.max(view.imageX, 0), top = Math.max(view.imageY, 0)
            var right = Math.min(view.imageX + w, width), bottom = Math.min(view.imageY + h, height)
            ctx.fillStyle = "#ffffff"
            ctx.fillRect(left, top, right - left, bottom - top)
            ctx.fillStyle = "#dedede"
            for (var y = Math.floor(top / 12) * 12; y < bottom; y += 12)
                for (var x = Math.floor(left / 12) * 12; x < right; x += 12)
                    if (((x / 12) + (y / 12)) % 2 === 0) {
                        var x0 = Math.max(x, left), y0 = Math.max(y, top)
                        ctx.fillRect(x0, y0, Math.min(x + 12, right) - x0, Math.min(y + 12, bottom) - y0)
                    }
            ctx.strokeStyle = "#ffff00"
            ctx.lineWidth = 3
            ctx.setLineDash([2, 2])
            ctx.strokeRect(view.imageX, view.imageY, w, h)
        }
    }
    Image {
        id: image
        x: view.imageX
        y: view.imageY
        // Asked for once the picture's size is known, so the first copy already has the size shown.
        source: view.imageWidth > 0 && view.imageHeight > 0 ? view.sourceImage : ""
        sourceSize: view.textureSize
        smooth: false
        antialiasing: true
        cache: false
        asynchronous: false
        fillMode: Image.Stretch
        width: view.imageWidth
        height: view.imageHeight
        transformOrigin: Item.TopLeft
        scale: view.imageScale
        property real fittedWidth: 0
        property real fittedHeight: 0
        onStatusChanged: {
            // A new picture, or one of another size, is fitted into the view.
            if (status === Image.Ready
                    && (!view.ready || view.imageWidth !== fittedWidth || view.imageHeight !== fittedHeight)) {
                view.ready = true
                fittedWidth = view.imageWidth
                fittedHeight = view.imageHeight
                view.zoomExtents()
            }
            background.requestPaint()
        }
    }
    Canvas {
        id: overlay
        objectName: "selectionOverlay"
        parent: view.overlayParent
        anchors.fill: parent
        function toView(px, py) {
            return Qt.point(view.imageX + (px + 0.5) * view.imageScale, view.imageY + (py + 0.5) * view.imageScale)
        }
        function strokeGesture(ctx) {
            if (view.pickerActive) {
                // The circle follows the mouse over the picture; without the mouse there is none.
                if (!mouseArea.containsMouse) return
                ctx.beginPath()
                ctx.arc(view.mousePoint.x, view.mousePoint.y, filterHostModel.colorPickerRadius * view.imageScale, 0,
                        2 * Math.PI)
                ctx.stroke()
                return
            }
            if (view.pointsX.length === 0) return
            var first = toView(view.pointsX[0], view.pointsY[0])
            var m = view.mousePoint
            ctx.beginPath()
            if (view.selectionType === SelectionTools.Polygon) {
                ctx.moveTo(first.x, first.y)
                for (var i = 1; i < view.pointsX.length; ++i) {
                    var p = toView(view.pointsX[i], view.pointsY[i])
                    ctx.lineTo(p.x, p.y)
                }
                ctx.lineTo(m.x, m.y)
            } else {
                var dx = m.x - first.x, dy = m.y - first.y
                if (view.fixedProportion) {
                    var side = Math.min(Math.abs(dx), Math.abs(dy))
                    dx = dx < 0 ? -side : side
                    dy = dy < 0 ? -side : side
                }
                if (view.selectionType === SelectionTools.Ellipse)
                    ctx.ellipse(first.x, first.y, dx, dy)
                else
                    ctx.rect(first.x, first.y, dx, dy)
            }
            ctx.stroke()
        }
        function strokeOutline(ctx) {
            var list = view.outline
            var i = 0
            while (i < list.length) {
                var marker = list[i]
                var count = marker.y
                ++i
                ctx.beginPath()
                if (count === 1 && i < list.length) {
                    var single = toView(list[i].x, Math.abs(list[i].y))
                    ctx.rect(single.x + 0.4 * view.imageScale - 0.5 * view.imageScale,
                             single.y + 0.4 * view.imageScale - 0.5 * view.imageScale, 0.2, 0.2)
                    ctx.stroke()
                    i += 1
                    continue
                }
                var end = Math.min(list.length, i + count + (count >= 2 ? 1 : 0))
                for (var k = i; k < end; ++k) {
                    var p = toView(list[k].x, Math.abs(list[k].y))
                    if (k === i || list[k].y < 0) ctx.moveTo(p.x, p.y)
                    else ctx.lineTo(p.x, p.y)
                }
                ctx.stroke()
                i = end
            }
        }
        onPaint: {
            var ctx = getContext("2d")
            ctx.clearRect(0, 0, width, height)
            ctx.lineWidth = 2
            for (var pass = 0; pass < 2; ++pass) {
                ctx.strokeStyle = pass === 0 ? "white" : "black"
                ctx.setLineDash(pass === 0 ? [] : [2, 2])
                ctx.lineDashOffset = pass === 0 ? 0 : view.dashOffset
                strokeGesture(ctx)
                strokeOutline(ctx)
            }
        }
    }
    Timer {
        interval: 100
        repeat: true
        running: view.outline.length > 0 && view.visible
        onTriggered: {
            view.dashOffset += 0.2
            if (view.dashOffset >= 4.19) view.dashOffset = 0
            overlay.requestPaint()
        }
    }

    function pictureX(x) { return Math.floor((x - imageX) / imageScale) }
    function pictureY(y) { return Math.floor((y - imageY) / imageScale) }

    function zoomExtents() {
        if (imageWidth <= 0 || imageHeight <= 0 || width <= 0 || height <= 0) return
        if (visible) filterImageInfo.sliderValue = 0
        var s = imageWidth / imageHeight > width / height ? width / imageWidth : height / imageHeight
        imageScale = s
        minScale = s
        if (visible) filterImageInfo.calculateMaxSliderValue(s)
        correctPosition()
        reportScale()
    }
    // The status bar shows the zoom of the view on screen; the hidden view of the other kind keeps quiet.
    function reportScale() {
        if (visible) filterImageInfo.scale = imageScale
    }
    onVisibleChanged: if (visible && ready) zoomExtents()
    function zoom(delta, x, y, fromSlider) {
        if (imageScale >= 200 && delta > 0) return
        var factor = Math.pow(1.25, delta)
        if (!fromSlider && visible) filterImageInfo.sliderValue = Math.max(0, filterImageInfo.sliderValue + delta)
        var newScale = imageScale * factor
        if (newScale > 200) {
            newScale = 200
            factor = newScale / imageScale
        }
        imageX = x - (x - imageX) * factor
        imageY = y - (y - imageY) * factor
        imageScale = newScale
        if (imageWidth * imageScale < width && imageHeight * imageScale < height) {
            zoomExtents()
            return
        }
        correctPosition()
        reportScale()
    }
    function correctPosition() {
        var w = imageWidth * imageScale, h = imageHeight * imageScale
        imageX = w > width ? Math.min(0, Math.max(width - w, imageX)) : (width - w) / 2
        imageY = h > height ? Math.min(0, Math.max(height - h, imageY)) : (height - h) / 2
        imageX = Math.floor(imageX)
        imageY = Math.floor(imageY)
        verticalPosition = h > 0 ? -imageY / h : 0
        horizontalPosition = w > 0 ? -imageX / w : 0
        if (sendSignals) {
            viewScaleChanged()
            viewPositionChanged()
        }
        background.requestPaint()
        overlay.requestPaint()
    }
    function setPosition(x, y) {
        imageX = x
        imageY = y
        background.requestPaint()
        overlay.requestPaint()
    }
    function setScale(s) {
        imageScale = s
        background.requestPaint()
        overlay.requestPaint()
    }
    function verticalPositionUpdate(position) {
        imageY = Math.floor(-position * imageHeight * imageScale)
        correctPosition()
    }
    function horizontalPositionUpdate(position) {
        imageX = Math.floor(-position * imageWidth * imageScale)
        correctPosition()
    }
    function setSelections(list) {
        outline = list
        filterHostModel.selectionActive = true
        overlay.requestPaint()
    }
    function clearSelection() {
        outline = []
        filterHostModel.selectionActive = false
        overlay.requestPaint()
        selectionCleared()
    }
    function selectorClear() {
        pointsX = []
        pointsY = []
        overlay.requestPaint()
    }
    function appendPoint(px, py) {
        // A pick of the colour picker is no corner of the next selection.
        if (selectionType !== SelectionTools.MagicWand && !pickerActive) {
            pointsX.push(px)
            pointsY.push(py)
        }
        relativeX = px
        relativeY = py
        selectionPointAppend()
    }
    function closeGesture() {
        if (selectionType === SelectionTools.MagicWand || pointsX.length === 0) return
        relativeX = pointsX[0]
        relativeY = pointsY[0]
        selectionPointAppend()
        selectionClosed()
        selectorClear()
    }

    onSelectionActiveChanged: {
        if (!selectionActive && !selectionDisable) {
            filterHostModel.breakSelections()
            selectorClear()
        }
        mouseArea.cursorShape = selectionActive ? Qt.PointingHandCursor : Qt.SizeAllCursor
    }
    onPickerActiveChanged: overlay.requestPaint()
    // A new picture is fitted before it is asked for: the first copy has the size it is shown at.
    onImageWidthChanged: zoomExtents()
    onImageHeightChanged: zoomExtents()
    onWidthChanged: if (ready) zoomExtents()
    onHeightChanged: if (ready) zoomExtents()

    Connections {
        target: filterImageInfo
        function onSliderPositionChanged() {
            if (!view.activeView || !view.visible) return
            var delta = filterImageInfo.sliderPosition - filterImageInfo.sliderValue
            view.zoom(delta, view.width / 2, view.height / 2, true)
            filterImageInfo.sliderValue = filterImageInfo.sliderPosition
        }
    }

    Menu {
        id: contextMenu
        MenuItem {
            text: qsTr("Clear", "qt.FilterHost.ZoomView.clear")
            onTriggered: Actions.removeSelection.trigger()
        }
        MenuItem {
            text: qsTr("Inverse", "qt.FilterHost.ZoomView.inverse")
            onTriggered: Actions.invertSelection.trigger()
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: view.acceptedButtons | Qt.RightButton
        hoverEnabled: true
        cursorShape: Qt.SizeAllCursor
        property bool doubleClicked: false
        onContainsMouseChanged: if (view.pickerActive) overlay.requestPaint()
        onPressed: {
            view.dragging = false
            doubleClicked = false
            if (mouse.button === Qt.RightButton) {
                if (!view.selectionDisable) contextMenu.popup()
                return
            }
            if (mouse.button === Qt.MiddleButton || !view.selectionActive) {
                view.dragging = true
                view.dragStart = Qt.point(mouse.x, mouse.y)
                view.dragOrigin = Qt.point(view.imageX, view.imageY)
                return
            }
            if (mouse.button === Qt.LeftButton && view.selectionType !== SelectionTools.MagicWand
                    && view.selectionType !== SelectionTools.Polygon && !view.selectionDisable && !view.pickerActive) {
                view.appendPoint(view.pictureX(mouse.x), view.pictureY(mouse.y))
            }
        }
        onReleased: {
            var wasDragging = view.dragging
            view.dragging = false
            if (wasDragging || mouse.button !== Qt.LeftButton || !view.selectionActive || view.selectionDisable) return
            if (view.pickerActive) {
                view.appendPoint(view.pictureX(mouse.x), view.pictureY(mouse.y))
            } else if (view.selectionType === SelectionTools.MagicWand || view.selectionType === SelectionTools.Polygon) {
                if (!doubleClicked) view.appendPoint(view.pictureX(mouse.x), view.pictureY(mouse.y))
            } else {
                view.appendPoint(view.pictureX(mouse.x), view.pictureY(mouse.y))
                view.closeGesture()
            }
            overlay.requestPaint()
        }
        onDoubleClicked: {
            doubleClicked = true
            if (mouse.button === Qt.LeftButton && view.selectionActive && !view.selectionDisable
                    && !view.pickerActive && view.selectionType === SelectionTools.Polygon) {
                view.closeGesture()
            }
        }
        onPositionChanged: {
            view.mousePoint = Qt.point(mouse.x, mouse.y)
            filterHostModel.position = Qt.point(view.pictureX(mouse.x), view.pictureY(mouse.y))
            if (view.dragging) {
                view.imageX = view.dragOrigin.x + mouse.x - view.dragStart.x
                view.imageY = view.dragOrigin.y + mouse.y - view.dragStart.y
                view.correctPosition()
            } else if (view.selectionActive || view.pickerActive) {
                overlay.requestPaint()
            }
        }
        onWheel: {
            if (!view.hasPicture) return
            view.zoom(wheel.angleDelta.y > 0 ? 1 : -1, wheel.x, wheel.y, false)
        }
    }
}
