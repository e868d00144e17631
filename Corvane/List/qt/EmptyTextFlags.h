#pragma once
// Qt Quick starts every Text watching its place in the viewport (for culling very long texts) and
// stops once it lays some text out; a Text that stays empty watches on for good. Every move of a
// list then walks each row holding one, every frame of a scroll. Letting the empty ones go ends
// the walk: Qt switches it back on by itself for a text long enough to need it.
class QQuickItem;

namespace corvane::EmptyTextFlags {

// The Texts under `root` (itself included) with no text stop watching the viewport; the number
// let go.
int release(QQuickItem* root);

}  // namespace corvane::EmptyTextFlags
