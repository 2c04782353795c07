// The histogram of one channel: a line per bin.
import QtQuick 2.15
import QtQuick.Controls 2.15

Item {
    id: histogram
    property var bins: []
    property int maxValue: 1
    property int minValue: 0
    Label {
        id: title
        text: qsTr("Input Levels", "qt.HistogramRectangle.inputLabel.text")
    }
    Canvas {
        id: canvas
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            if (histogram.bins.length === 0 || histogram.maxValue <= 0) {
                return
            }
            var step = width / histogram.bins.length
            ctx.strokeStyle = "#dedede"
            ctx.lineWidth = step
            for (var i = 0; i < histogram.bins.length; ++i) {
                var h = height * (histogram.bins[i] - histogram.minValue) / histogram.maxValue
                ctx.beginPath()
                ctx.moveTo(i * step + step / 2, height)
                ctx.lineTo(i * step + step / 2, height - h)
                ctx.stroke()
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                var bin = Math.floor(mouse.x * histogram.bins.length / width)
                if (bin >= 0 && bin < histogram.bins.length) {
                    tip.text = bin + " , " + histogram.bins[bin]
                    tip.visible = true
                }
            }
        }
        ToolTip {
            id: tip
            timeout: 2000
        }
    }
    function repaint() { canvas.requestPaint() }
}
