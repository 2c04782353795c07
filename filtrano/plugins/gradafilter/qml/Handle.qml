// A triangle handle that is dragged horizontally.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15

Item {
    id: handle
    property color fillColor: "black"
    property string toolTip: ""
    property alias dragging: area.drag.active
    property real minX: -8
    property real maxX: 100
    width: 16
    height: 32
    Canvas {
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 4
            ctx.strokeStyle = Universal.accent
            ctx.fillStyle = handle.fillColor
            ctx.beginPath()
            ctx.moveTo(width / 2, 2)
            ctx.lineTo(width - 2, height - 2)
            ctx.lineTo(2, height - 2)
            ctx.closePath()
            ctx.fill()
            ctx.stroke()
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        drag.target: handle
        drag.axis: Drag.XAxis
        drag.minimumX: handle.minX
        drag.maximumX: handle.maxX
        ToolTip.visible: containsMouse && handle.toolTip.length > 0
        ToolTip.text: handle.toolTip
    }
}
