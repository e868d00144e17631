#pragma once
// Draws the app's symbols for QML as "image://symbol/<name>?color=<#rrggbb or #aarrggbb>": the
// catalogue's SVG from the resources, tinted with the colour at the requested size. A name the
// catalogue lacks draws a visible placeholder (a crossed box), never nothing.
#include <QQuickImageProvider>

namespace corvane {

class SymbolImageProvider : public QQuickImageProvider {
public:
    SymbolImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // The resource the catalogue copied for `name` (":/corvane/symbols/<name>.svg").
    static QString resourcePath(const QString& name);
    // True when the catalogue has a drawable icon for `name`.
    static bool has(const QString& name);
    // `name` drawn at `size` in `color`; the placeholder when there is no icon.
    static QImage draw(const QString& name, QSize size, const QColor& color);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace corvane
