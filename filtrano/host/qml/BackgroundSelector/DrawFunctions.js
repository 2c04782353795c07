.pragma library

// The transparency swatch: white with its upper-right and lower-left quarters light grey.
function drawBackgroundRects(ctx, side) {
    var w = ctx.canvas.width
    var h = ctx.canvas.height
    ctx.fillStyle = "#ffffff"
    ctx.fillRect(0, 0, w, h)
    ctx.fillStyle = "#dedede"
    ctx.fillRect(w / 2, 0, w / 2, h / 2)
    ctx.fillRect(0, h / 2, w / 2, h / 2)
}
