#pragma once
// Draws a keyboard shortcut's key caps, the whole row of them as one image, for QML as
// "image://keycaps/strip?key=Ctrl&key=K&sequence=0&font=…&fill=…&rule=…&ink=…" (what `source`
// writes): each cap a rounded square in `fill` edged in `rule` around its key in `ink`, at least
// KeycapHint::minimumCapSize, a word padded on each side, caps KeycapHint::spacing apart. One image
// per row of caps rather than a rectangle and a text per cap: a list that rebinds its rows on every
// keystroke (the command palette's) lays out, syncs and paints one item per shortcut, and a
// shortcut drawn once is drawn again from the image cache.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickImageProvider>
#include <QSizeF>
#include <QStringList>

namespace corvane {

class KeycapStripProvider : public QQuickImageProvider {
public:
    KeycapStripProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // The caps' size in logical pixels.
    static QSizeF stripSize(const QStringList& keys, bool isSequence, const QFont& font);
    // The provider's address of the caps so drawn.
    static QString source(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                          const QColor& rule, const QColor& ink);
    // The caps drawn into `pixels`, scaled from their logical size to it.
    static QImage draw(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                       const QColor& rule, const QColor& ink, QSize pixels);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace corvane
