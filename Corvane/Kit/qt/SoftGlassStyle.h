#pragma once
// The soft-glass tokens for QML, as the singleton `SoftGlass` of "Corvane.Kit": the constants as
// maps and the token functions as calls that take the scheme and contrast flags, so a binding
// that passes `Theme.dark` follows the appearance. Enum arguments are their names
// ("floating", "hover", "material" ...); an unknown name gives the first case.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

struct SoftMotionCurve;

class SoftGlassStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap radius READ radius CONSTANT)
    Q_PROPERTY(QVariantMap spacing READ spacing CONSTANT)
    Q_PROPERTY(QVariantMap size READ size CONSTANT)
    Q_PROPERTY(QVariantMap typography READ typography CONSTANT)
    Q_PROPERTY(QVariantMap motion READ motion CONSTANT)
    // Qt 6.4 tells programs nothing of the desktop's contrast, transparency or motion settings.
    Q_PROPERTY(bool increasedContrast READ no CONSTANT)
    Q_PROPERTY(bool reduceTransparency READ no CONSTANT)
    Q_PROPERTY(bool reduceMotion READ no CONSTANT)
    // Whether the windows are drawn by Qt Quick's software renderer, which draws no shader
    // effects (the glows): the shadows are painted instead.
    Q_PROPERTY(bool drawnInSoftware READ drawnInSoftware CONSTANT)

public:
    using QObject::QObject;

    QVariantMap radius() const;
    QVariantMap spacing() const;
    QVariantMap size() const;
    QVariantMap typography() const;
    // staggerStep (seconds), enterScale, dismissScale, pressScale, hoverScaleLimit.
    QVariantMap motion() const;
    bool no() const { return false; }
    static bool drawnInSoftware();

    // "surface", "card", "ink", "inkHover" or "positive" of the scheme.
    Q_INVOKABLE QColor palette(const QString& name, bool dark) const;
    Q_INVOKABLE QColor fill(const QString& role, bool dark, bool increasedContrast) const;
    Q_INVOKABLE QString surfaceKind(bool reduceTransparency, bool allowsLiquidGlass) const;
    // The translucent fill of a material ("regular", "thin", "clear").
    Q_INVOKABLE QColor material(const QString& material, bool dark) const;
    // width, hasInner, inner, hasOuter, outer.
    Q_INVOKABLE QVariantMap hairline(const QString& kind, bool dark, bool increasedContrast) const;
    // visible, and contact and ambient as {opacity, radius, y}.
    Q_INVOKABLE QVariantMap shadow(const QString& elevation, bool dark) const;
    // type ("spring", "easeOut", "easeInOut"), duration in ms (a spring's settle time) and easing
    // (a QEasingCurve type).
    Q_INVOKABLE QVariantMap curve(const QString& role, bool reduceMotion) const;
    // A capsule button ("primary", "accent", "secondary"; "small", "regular", "large") in one
    // state: fontSize, medium, padding, height, text, fill (absent for accent: the accent, with
    // brighten added), shadow, hasOutline, outline, scale, opacity.
    Q_INVOKABLE QVariantMap capsule(const QString& prominence, const QString& size, bool dark, bool hovering,
                                    bool pressed, bool enabled) const;
    // An icon button (cornerRadius below 0: a circle) in one state: radius, hasFill, fill,
    // foreground, scale, opacity.
    Q_INVOKABLE QVariantMap iconButton(double diameter, double cornerRadius, bool showsRestingFill, bool dark,
                                       bool hovering, bool pressed, bool enabled) const;
    // A segment's label colour, and the selected segment's pill: pillFill, pillShadow,
    // hasPillOutline, pillOutline.
    Q_INVOKABLE QColor segmentLabel(bool selected, bool dark) const;
    Q_INVOKABLE QVariantMap segmentPill(bool dark) const;
    // The index of `selection` among `options`, -1 when it is none of them.
    Q_INVOKABLE int segmentIndex(const QStringList& options, const QString& selection) const;
    // The input dock's inset well: fill, shadow ({opacity, radius, y}), hairline.
    Q_INVOKABLE QVariantMap dockWell(bool dark) const;
    Q_INVOKABLE double hoverScale(double scale, bool reduceMotion) const;
    Q_INVOKABLE double enterStartScale(bool reduceMotion) const;
    Q_INVOKABLE double pressedScale(bool reduceMotion) const;
    Q_INVOKABLE double concentric(double outer, double inset, double minimum) const;

    // A motion curve in the form curve() gives.
    static QVariantMap curveMap(const SoftMotionCurve& curve);
};

}  // namespace corvane
