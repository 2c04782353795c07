// The colour range pie: a hue wheel, six colour buttons, and for the selected button an arc slider with
// range and soft-edge handles. Angles are degrees, 0 at the right, growing clockwise on screen.
import QtQuick 2.15
import QtQuick.Controls 2.15

Item {
    id: pie
    property int radius: width
    property bool colorize: false
    property double hueShift: 0
    property double saturationShift: 0
    property double brightnessShift: 0
    property var colorPickerRange: (typeof filterHostModel !== "undefined" && filterHostModel) ? filterHostModel.colorPickerRange : []

    property color arcSliderColor: "lightgrey"
    property color arcSliderActiveColor: "grey"
    property color handleColor: "lightgrey"
    property color handleActiveColor: "grey"
    property color blendingHandleColor: "blue"
    property color blendingHandleActiveColor: "darkblue"

    property int currentColorButton: -1
    property int arcPosition: 0
    readonly property var colorsLeftBase: [90, 150, 210, 270, 330, 30]
    readonly property var colorsRightBase: [150, 210, 270, 330, 30, 90]
    property var colorsArcsLeft: colorsLeftBase.slice()
    property var colorsArcsRight: colorsRightBase.slice()
    property var colorsArcsLeftBlending: colorsLeftBase.slice()
    property var colorsArcsRightBlending: colorsRightBase.slice()
    property double leftArcBlendDistance: 0
    property double rightArcBlendDistance: 0
    property var colorsHueShift: [0, 0, 0, 0, 0, 0, 0]
    property var colorsSaturationShift: [0, 0, 0, 0, 0, 0, 0]
    property var colorsBrightnessShift: [0, 0, 0, 0, 0, 0, 0]
    property var colorsEdited: [false, false, false, false, false, false, false]
    property var colorsFilterApplied: [0, 0, 0, 0, 0, 0]
    property var colorsApplied: ["transparent", "transparent", "transparent", "transparent", "transparent", "transparent"]

    property string drag: ""
    readonly property int slot: currentColorButton < 0 ? 6 : currentColorButton

    function wrap360(a) { return ((a % 360) + 360) % 360 }
    function wrap1(v) { return v - Math.floor(v) }
    function width360(start, end) { var w = end - start; return w < 0 ? w + 360 : w }
    function onArc(a, from, to) {
        if (from === 0 && to === 360) return true
        from = wrap360(from); to = wrap360(to)
        return from <= to ? (a >= from && a <= to) : (a >= from || a <= to)
    }
    function repaint() { canvas.requestPaint() }

    function selectionHandling() {
        var k = currentColorButton
        if (k < 0) {
            arcPosition = 0
        } else {
            var start = colorsArcsLeft[k], end = colorsArcsRight[k]
            var pos = start + width360(start, end) / 2
            arcPosition = pos > 360 ? pos - 360 : pos
            leftArcBlendDistance = start - colorsArcsLeftBlending[k]
            rightArcBlendDistance = colorsArcsRightBlending[k] - end
        }
        repaint()
    }
    onCurrentColorButtonChanged: selectionHandling()

    function resetColors(all) {
        leftArcBlendDistance = 0
        rightArcBlendDistance = 0
        for (var k = 0; k < 6; ++k) {
            if (!all && k !== currentColorButton) continue
            colorsArcsLeft[k] = colorsLeftBase[k]
            colorsArcsRight[k] = colorsRightBase[k]
            colorsArcsLeftBlending[k] = colorsLeftBase[k]
            colorsArcsRightBlending[k] = colorsRightBase[k]
            colorsFilterApplied[k] = 0
            colorsApplied[k] = "transparent"
            colorsHueShift[k] = 0
            colorsSaturationShift[k] = 0
            colorsBrightnessShift[k] = 0
            colorsEdited[k] = false
        }
        if (all) colorsEdited[6] = false
        repaint()
    }
    function updateSettings(lowRange, highRange, lowRangeBlending, highRangeBlending, buttonIndex) {
        colorsArcsLeft = lowRange.slice()
        colorsArcsRight = highRange.slice()
        colorsArcsLeftBlending = lowRangeBlending.slice()
        colorsArcsRightBlending = highRangeBlending.slice()
        currentColorButton = buttonIndex
        selectionHandling()
    }
    function getColorOnPosition(k) {
        if (colorsHueShift[k] === 0 && colorsSaturationShift[k] === 0 && colorsBrightnessShift[k] === 0) return "transparent"
        var centre = colorsArcsLeft[k] + width360(colorsArcsLeft[k], colorsArcsRight[k]) / 2
        var h = colorize ? colorsHueShift[k] : centre / 360 + colorsHueShift[k]
        return Qt.hsla(wrap1(h), 0.5 + colorsSaturationShift[k], 0.5 + colorsBrightnessShift[k], 1)
    }
    function getSliderPosition() {
        var k = currentColorButton
        if (k < 0) return { left: 0, right: 360, leftBlend: 0, rightBlend: 0 }
        colorsApplied[k] = getColorOnPosition(k)
        return { left: colorsArcsLeft[k], right: colorsArcsRight[k], leftBlend: colorsArcsLeftBlending[k],
                 rightBlend: colorsArcsRightBlending[k] }
    }
    function getColorsEdited() { return colorsEdited[slot] }
    function setColorsEdited() { colorsEdited[slot] = true }
    function getHuePosition() { return colorsHueShift[slot] * 360 }
    function getSaturationPosition() { return colorsSaturationShift[slot] * 200 }
    function getBrightnessPosition() { return colorsBrightnessShift[slot] * 200 }
    function setHuePosition(v) { colorsHueShift[slot] = v / 360 }
    function setSaturationPosition(v) { colorsSaturationShift[slot] = v / 200 }
    function setBrightnessPosition(v) { colorsBrightnessShift[slot] = v / 200 }
    function setColorsFilterApplied() {
        if (currentColorButton >= 0) {
            colorsFilterApplied[currentColorButton] = 1
            repaint()
        }
    }

    onColorPickerRangeChanged: {
        if (!colorPickerRange || colorPickerRange.length < 2) return
        if (currentColorButton < 0) currentColorButton = 0
        var k = currentColorButton
        colorsArcsLeft[k] = colorsArcsLeftBlending[k] = colorPickerRange[0]
        colorsArcsRight[k] = colorsArcsRightBlending[k] = colorPickerRange[1]
        selectionHandling()
    }
    onColorizeChanged: repaint()
    onHueShiftChanged: repaint()
    onSaturationShiftChanged: repaint()
    onBrightnessShiftChanged: repaint()

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            var R = pie.radius, cx = width / 2, cy = height / 2
            var n = Math.max(1, Math.floor(Math.PI * width / 4))
            var rad = function (a) { return a * Math.PI / 180 }
            var line = function (a, r0, r1, color, w) {
                ctx.beginPath(); ctx.strokeStyle = color; ctx.lineWidth = w
                ctx.moveTo(cx + r0 * Math.cos(rad(a)), cy + r0 * Math.sin(rad(a)))
                ctx.lineTo(cx + r1 * Math.cos(rad(a)), cy + r1 * Math.sin(rad(a)))
                ctx.stroke()
            }
            var arc = function (r, a0, a1, color, w) {
                ctx.beginPath(); ctx.strokeStyle = color; ctx.lineWidth = w
                ctx.arc(cx, cy, r, rad(a0), rad(a1), false); ctx.stroke()
            }
            for (var k = 0; k < n; ++k) line(360 * k / n, R / 4, R / 2, Qt.hsla(k / n, 0.75, 0.5, 1), n / 30)
            for (var b = 0; b < 6; ++b) {
                arc(R / 5, 90 + 60 * b, 150 + 60 * b, Qt.hsla(pie.wrap1((pie.colorsArcsRight[b] - 30) / 360), 0.5, 0.5, 1), R / 10)
                if (pie.colorsFilterApplied[b]) arc(R / 5 - 3 * R / 40, 90 + 60 * b, 150 + 60 * b, pie.colorsApplied[b], R / 20)
            }
            var s = pie.currentColorButton
            if (s < 0) return
            var middle = 120 + 60 * s
            line(middle - 30, 0.15 * R, 0.25 * R, "black", 2)
            line(middle + 30, 0.15 * R, 0.25 * R, "black", 2)
            var start = pie.colorsArcsLeft[s], end = pie.colorsArcsRight[s]
            var w = end - start
            if (w <= 0) w += 360
            var steps = Math.floor(w * n / 360)
            for (var i = 0; i < steps; ++i) {
                var correction = pie.colorize ? pie.colorsHueShift[s] - w / 720 : pie.colorsHueShift[s] + start / 360
                line(start + i * 360 / n, R / 4, 3 * R / 8,
                     Qt.hsla(pie.wrap1(i / n + correction), Math.min(1, Math.max(0, 0.5 + pie.colorsSaturationShift[s])),
                             Math.min(1, Math.max(0, 0.5 + pie.colorsBrightnessShift[s])), 1), n / 30)
            }
            line(pie.colorsArcsLeftBlending[s], R / 4, 1.1 * R / 2, pie.drag === "softStart" ? pie.blendingHandleActiveColor : pie.blendingHandleColor, 5)
            line(pie.colorsArcsRightBlending[s], R / 4, 1.1 * R / 2, pie.drag === "softEnd" ? pie.blendingHandleActiveColor : pie.blendingHandleColor, 5)
            line(start, R / 4, R / 2, pie.drag === "start" ? pie.handleActiveColor : pie.handleColor, 5)
            line(end, R / 4, R / 2, pie.drag === "end" ? pie.handleActiveColor : pie.handleColor, 5)
            var sliderColor = pie.drag === "arc" ? pie.arcSliderActiveColor : pie.arcSliderColor
            arc(R / 4, pie.colorsArcsLeftBlending[s], pie.colorsArcsRightBlending[s], sliderColor, 5)
            arc(R / 2, pie.colorsArcsLeftBlending[s], pie.colorsArcsRightBlending[s], sliderColor, 5)
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        function angleOf(m) { return pie.wrap360(Math.atan2(m.y - height / 2, m.x - width / 2) * 180 / Math.PI) }
        function distanceOf(m) { return Math.hypot(m.x - width / 2, m.y - height / 2) }
        function caught(m) {
            var R = pie.radius, a = angleOf(m), d = distanceOf(m), k = pie.currentColorButton
            if (k >= 0) {
                if (d >= R / 4 && d <= R / 2) {
                    if (pie.onArc(a, pie.colorsArcsLeft[k] - 2, pie.colorsArcsLeft[k] + 2)) return "start"
                    if (pie.onArc(a, pie.colorsArcsRight[k] - 2, pie.colorsArcsRight[k] + 2)) return "end"
                }
                if (d >= R / 4 && d <= 1.1 * R / 2) {
                    if (pie.onArc(a, pie.colorsArcsLeftBlending[k] - 2, pie.colorsArcsLeftBlending[k] + 2)) return "softStart"
                    if (pie.onArc(a, pie.colorsArcsRightBlending[k] - 2, pie.colorsArcsRightBlending[k] + 2)) return "softEnd"
                }
                if (d >= R / 4 && d <= R / 2 && pie.onArc(a, pie.colorsArcsLeft[k], pie.colorsArcsRight[k])) return "arc"
            }
            return ""
        }
        onPressed: {
            pie.drag = caught(mouse)
            var R = pie.radius, d = distanceOf(mouse)
            if (pie.drag === "" && d >= R / 5 - R / 20 && d <= R / 5 + R / 20) {
                var button = Math.floor(pie.wrap360(angleOf(mouse) - 90) / 60)
                pie.currentColorButton = button === pie.currentColorButton ? -1 : button
            }
            pie.repaint()
        }
        onPositionChanged: {
            var k = pie.currentColorButton
            if (k < 0 || pie.drag === "") {
                cursorShape = caught(mouse) === "arc" ? Qt.SizeAllCursor : (caught(mouse) !== "" ? Qt.SizeHorCursor : Qt.ArrowCursor)
                return
            }
            var a = angleOf(mouse)
            var L = pie.colorsArcsLeft, Rr = pie.colorsArcsRight, LB = pie.colorsArcsLeftBlending, RB = pie.colorsArcsRightBlending
            var lower = L[k] - LB[k], upper = RB[k] - Rr[k]
            if (pie.drag === "arc") {
                var w = pie.width360(L[k], Rr[k])
                L[k] = pie.wrap360(a - w / 2); Rr[k] = pie.wrap360(a + w / 2)
                LB[k] = pie.wrap360(L[k] - lower); RB[k] = pie.wrap360(Rr[k] + upper)
            } else if (pie.drag === "start") {
                L[k] = a; LB[k] = pie.wrap360(a - lower)
            } else if (pie.drag === "end") {
                Rr[k] = a; RB[k] = pie.wrap360(a + upper)
            } else if (pie.drag === "softStart") {
                LB[k] = pie.onArc(a, L[k], RB[k]) ? L[k] : a
                pie.leftArcBlendDistance = L[k] - LB[k]
            } else if (pie.drag === "softEnd") {
                RB[k] = pie.onArc(a, LB[k], Rr[k]) ? Rr[k] : a
                pie.rightArcBlendDistance = RB[k] - Rr[k]
            }
            var pos = L[k] + pie.width360(L[k], Rr[k]) / 2
            pie.arcPosition = pos > 360 ? pos - 360 : pos
            pie.repaint()
        }
        onReleased: { pie.drag = ""; pie.repaint() }
        onEntered: tip.visible = true
        onExited: tip.visible = false
    }
    ToolTip {
        id: tip
        delay: 500
        timeout: 2000
        text: qsTr("Choose color range", "qt.HueSatTintafilter.ToolTip.ColorPieButton")
    }
}
