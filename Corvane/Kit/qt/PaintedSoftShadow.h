#pragma once
// The two-layer soft shadow of a rounded shape, painted on the CPU for windows Qt Quick draws in
// software, where the glow effects (shaders) draw nothing. Each layer is the shape filled with
// the shade's opacity, blurred by its radius and moved down by its y; with `cutOut` the shape's
// own area is cleared. The item covers the shape plus `reach` on every side.
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariantMap>

namespace corvane {

class PaintedSoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    // A map from SoftGlass.shadow(): contact and ambient as {opacity, radius, y}.
    Q_PROPERTY(QVariantMap shadow READ shadow WRITE setShadow NOTIFY shadowChanged)
    Q_PROPERTY(qreal shapeRadius READ shapeRadius WRITE setShapeRadius NOTIFY shapeRadiusChanged)
    Q_PROPERTY(qreal reach READ reach WRITE setReach NOTIFY reachChanged)
    Q_PROPERTY(bool cutOut READ cutOut WRITE setCutOut NOTIFY cutOutChanged)
public:
    explicit PaintedSoftShadow(QQuickItem* parent = nullptr);

    QVariantMap shadow() const { return shadow_; }
    void setShadow(const QVariantMap& shadow);
    qreal shapeRadius() const { return shapeRadius_; }
    void setShapeRadius(qreal radius);
    qreal reach() const { return reach_; }
    void setReach(qreal reach);
    bool cutOut() const { return cutOut_; }
    void setCutOut(bool cutOut);

    void paint(QPainter* painter) override;

    // A box blur of `boxRadius` run three times across and three times down an 8-bit alpha
    // buffer of `width` × `height` (`stride` bytes a row), which approximates a gaussian. Each
    // pass keeps a running sum, so the cost is linear in the area whatever the radius.
    static void blurAlpha(uchar* pixels, int width, int height, qsizetype stride, int boxRadius);

    static void registerType();

Q_SIGNALS:
    void shadowChanged();
    void shapeRadiusChanged();
    void reachChanged();
    void cutOutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QVariantMap shadow_;
    qreal shapeRadius_ = 0;
    qreal reach_ = 0;
    bool cutOut_ = false;
    // The blurred layers at the window's pixel size; null once anything they show has changed.
    QImage painted_;
};

}  // namespace corvane
