// Positions of the level and gamma handles of the range slider.
.pragma library

var gammaMin = 0.1
var gammaMax = 10
var levelMin = 0
var levelMax = 255

function clamp(v, low, high) { return Math.max(low, Math.min(high, v)) }

function levelToX(p, minX, maxX) { return p * (maxX - minX) / (levelMax - levelMin) + minX }

function xToLevel(x, minX, maxX) { return Math.floor((x - minX) * levelMax / (maxX - minX)) }

function gammaToX(g, low, high) {
    var delta = (high - low) / 2
    return low + delta + delta * Math.log(1 / g) / Math.LN10
}

// Unlimited; the dragged handle limits the result to gammaMin .. gammaMax.
function xToGamma(x, low, high) {
    var delta = (high - low) / 2
    if (delta < 0.5) {
        return gammaMin
    }
    var g = Math.pow(10, -((x - (low + delta)) / delta))
    return Math.floor(g * 100 + 0.5) / 100
}
