#pragma once
// Draws the app's symbols for QML as "image://symbol/<name>?color=<#rrggbb or #aarrggbb>": the
// catalogue's SVG from the resources, tinted with the colour at the requested size. With
// "&supersample=2" it is drawn twice as large and averaged down to that size,
// which smooths small symbols without the scene graph having to scale them. A name the catalogue
// lacks draws a visible placeholder (a crossed box), never nothing.
#include <QQuickImageProvider>

namespace corvane {

class SymbolImageProvider : public QQuickImageProvider {
public:
    SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // The resource the catalogue copied for `name` (":/corvane/symbols/<name>.svg").
    static QString resourcePath(const QString& name);
    // True when the catalogue has a drawable icon for `name`.
    static bool has(const QString& name);
    // `name` drawn at `size` in `color`; the placeholder when there is no icon. A `supersample`
    // of 2 (or 4, ...) draws it that many times larger and halves it once (or twice, ...).
    static QImage draw(const QString& name, QSize size, const QColor& color, int supersample = 1);
    // `image` at half its size, each square of four pixels averaged into one (premultiplied ARGB).
    static QImage halve(const QImage& image);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace corvane
