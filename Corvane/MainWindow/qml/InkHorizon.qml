// The line drawing of the empty waiting state: an open tray under a horizon with the sun rising
// between two gaps, five rays above it. Stroked once; nothing on it moves.
import QtQuick

Canvas {
    id: horizon
    property color ink: "gray"
    implicitWidth: 120
    implicitHeight: 64
    Accessible.ignored: true
    onInkChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        const w = width, h = height
        const y = 0.62 * h, s = 0.24 * h, mid = w / 2
        ctx.reset()
        ctx.strokeStyle = ink
        ctx.lineWidth = 1.2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.miterLimit = 10
        ctx.beginPath()
        ctx.moveTo(0.08 * w, y)
        ctx.lineTo(0.18 * w, 0.92 * h)
        ctx.lineTo(0.82 * w, 0.92 * h)
        ctx.lineTo(0.92 * w, y)
        ctx.moveTo(0, y)
        ctx.lineTo(mid - s - 4, y)
        ctx.moveTo(mid + s + 4, y)
        ctx.lineTo(w, y)
        ctx.moveTo(mid - s, y)
        ctx.arc(mid, y, s, Math.PI, 2 * Math.PI, false)
        for (let degrees = 210; degrees <= 330; degrees += 30) {
            const a = degrees * Math.PI / 180
            ctx.moveTo(mid + (s + 6) * Math.cos(a), y + (s + 6) * Math.sin(a))
            ctx.lineTo(mid + (s + 13) * Math.cos(a), y + (s + 13) * Math.sin(a))
        }
        ctx.stroke()
    }
}
