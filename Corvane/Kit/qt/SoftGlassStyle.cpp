/*
 * Translates the core soft-glass tokens into colours, maps and numbers that QML can bind to. Calls
 * that take names turn them into enum cases through softCase(), ask the core style for the value,
 * and pack the answer with softQColor(), softLayer() or softShadowMap(). The object keeps no state
 * of its own, so callers pass the scheme and the button's state each time. Optional colours travel
 * as a pair: a flag whose key starts with "has", and a colour that is set either way.
 */
#include "Kit/qt/SoftGlassStyle.h"

#include <QEasingCurve>
#include <QQuickWindow>
#include <cmath>

#include "Kit/core/SoftCapsuleButtonStyle.h"
#include "Kit/core/SoftElevation.h"
#include "Kit/core/SoftFillRole.h"
#include "Kit/core/SoftGlass.h"
#include "Kit/core/SoftHairline.h"
#include "Kit/core/SoftIconButtonStyle.h"
#include "Kit/core/SoftInputDockStyle.h"
#include "Kit/core/SoftMaterialFill.h"
#include "Kit/core/SoftMotionRole.h"
#include "Kit/core/SoftSegmentedStyle.h"

namespace corvane {
namespace {

// The opacity must lie within 0 to 1: outside that range Qt returns an invalid colour.
QColor softQColor(const SoftRGBA& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.opacity));
}

// The case named `name` among `names`, in the enum's order; the first case when none matches.
template <typename Enum, std::size_t N>
Enum softCase(const QString& name, const char* const (&names)[N]) {
    // The position in the table is the enum value, so each table must list its names in the enum's
    // order, from 0 and without gaps. "panel" among the elevation names matches at i = 2 and gives
    // SoftElevation(2); the match is case-sensitive, so "Panel" runs through all four names and
    // ends as SoftElevation(0).
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) return Enum(i);
    }
    return Enum(0);
}

// This table is read both ways: surfaceKind() and dockWell() index it with an enum value, while
// hairline() looks a name up. A new surface kind needs its name here too, or the index runs past
// the end.
const char* const softKindNames[] = {"liquidGlass", "material", "solid"};
const char* const softElevationNames[] = {"flat", "card", "panel", "floating"};
const char* const softFillNames[] = {"track", "rest", "hover", "pressed"};
const char* const softMaterialNames[] = {"regular", "thin", "clear"};
const char* const softRoleNames[] = {"appear", "dismiss", "selection", "hover", "press", "pop"};

QVariantMap softLayer(const SoftShadowLayer& layer) {
    return {{"opacity", layer.opacity}, {"radius", layer.radius}, {"y", layer.y}};
}

QVariantMap softShadowMap(const SoftShadow& shadow) {
    // Both layers are given even when the shadow is invisible, so a binding such as contact.radius
    // finds a number in either case.
    return {{"visible", shadow.isVisible()},
            {"contact", softLayer(shadow.contact)},
            {"ambient", softLayer(shadow.ambient)}};
}

const char* const softProminenceNames[] = {"primary", "accent", "secondary"};
const char* const softSizeNames[] = {"small", "regular", "large"};

// No contrast setting reaches Qt 6.4 programs, nor a motion one.
SoftCapsuleButtonStyle::State softState(bool dark, bool hovering, bool pressed, bool enabled) {
    // The values go in by position, so they must follow the order of State's fields; the two fixed
    // false values are the contrast and motion settings.
    return {dark, false, hovering, pressed, enabled, false};
}

}  // namespace

// The keys of these token maps are the names QML reads: a key renamed here turns into undefined in
// a binding, without a build error.
QVariantMap SoftGlassStyle::radius() const {
    namespace R = SoftGlass::Radius;
    return {{"xSmall", R::xSmall}, {"small", R::small}, {"medium", R::medium}, {"large", R::large},
            {"xLarge", R::xLarge}, {"bar", R::bar},     {"panel", R::panel}};
}

QVariantMap SoftGlassStyle::spacing() const {
    namespace S = SoftGlass::Spacing;
    return {{"xxSmall", S::xxSmall}, {"xSmall", S::xSmall},    {"small", S::small},
            {"medium", S::medium},   {"large", S::large},      {"xLarge", S::xLarge},
            {"xxLarge", S::xxLarge}, {"xxxLarge", S::xxxLarge}};
}

QVariantMap SoftGlassStyle::size() const {
    namespace S = SoftGlass::Size;
    return {{"glyph", S::glyph},
            {"controlSmall", S::controlSmall},
            {"controlRegular", S::controlRegular},
            {"controlLarge", S::controlLarge},
            {"segmented", S::segmented},
            {"hairline", S::hairline},
            {"hairlineContrast", S::hairlineContrast}};
}

QVariantMap SoftGlassStyle::typography() const {
    namespace T = SoftGlass::Typography;
    return {{"body", T::body}, {"caption", T::caption}, {"label", T::label}, {"keycap", T::keycap}};
}

QVariantMap SoftGlassStyle::motion() const {
    namespace M = SoftGlass::Motion;
    return {{"staggerStep", M::staggerStep},
            {"enterScale", M::enterScale},
            {"dismissScale", M::dismissScale},
            {"pressScale", M::pressScale},
            {"hoverScaleLimit", M::hoverScaleLimit}};
}

QColor SoftGlassStyle::palette(const QString& name, bool dark) const {
    namespace P = SoftGlass::Palette;
    if (name == QLatin1String("card")) return softQColor(P::card(dark));
    if (name == QLatin1String("ink")) return softQColor(P::ink(dark));
    // The hover ink is held as one hex number per scheme, so the scheme is chosen here; the other
    // colours take the flag themselves.
    if (name == QLatin1String("inkHover"))
        return softQColor(SoftRGBA::hex(dark ? P::inkHoverDark : P::inkHoverLight));
    if (name == QLatin1String("positive")) return softQColor(P::positive(dark));
    // Both "surface" and any unknown name end here.
    return softQColor(P::surface(dark));
}

QColor SoftGlassStyle::fill(const QString& role, bool dark, bool increasedContrast) const {
    return softQColor(SoftFill::color(softCase<SoftFillRole>(role, softFillNames), dark, increasedContrast));
}

QString SoftGlassStyle::surfaceKind(bool reduceTransparency, bool allowsLiquidGlass) const {
    // The caller decides on transparency and on whether liquid glass is allowed; whether it is
    // available at all comes from the core, and QML can't override it.
    auto kind =
        SoftSurface::resolve(reduceTransparency, allowsLiquidGlass, SoftSurface::liquidGlassAvailable);
    return QLatin1String(softKindNames[int(kind)]);
}

QColor SoftGlassStyle::material(const QString& material, bool dark) const {
    return softQColor(
        SoftMaterialFill::color(softCase<SoftGlassMaterial>(material, softMaterialNames), dark));
}

QVariantMap SoftGlassStyle::hairline(const QString& kind, bool dark, bool increasedContrast) const {
    auto line =
        SoftHairline::standard(softCase<SoftSurfaceKind>(kind, softKindNames), dark, increasedContrast);
    // An absent line still gets a colour, black(0), so the map has the same keys for each kind.
    // Read hasInner and hasOuter to learn whether there is a line, not the colour.
    return {{"width", line.width},
            {"hasInner", line.inner.has_value()},
            {"inner", softQColor(line.inner.value_or(SoftRGBA::black(0)))},
            {"hasOuter", line.outer.has_value()},
            {"outer", softQColor(line.outer.value_or(SoftRGBA::black(0)))}};
}

// Either answer is enough, since Qt lets the software renderer be picked by graphics API or by
// scene graph backend name.
bool SoftGlassStyle::drawnInSoftware() {
    // Chosen before the application exists and kept for its whole run.
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
           QQuickWindow::sceneGraphBackend() == QLatin1String("software");
}

QVariantMap SoftGlassStyle::shadow(const QString& elevation, bool dark) const {
    return softShadowMap(
        SoftElevations::shadow(softCase<SoftElevation>(elevation, softElevationNames), dark));
}

QVariantMap SoftGlassStyle::capsule(const QString& prominence, const QString& size, bool dark, bool hovering,
                                    bool pressed, bool enabled) const {
    using Style = SoftCapsuleButtonStyle;
    auto p = softCase<Style::Prominence>(prominence, softProminenceNames);
    auto metrics = Style::metrics(softCase<Style::Size>(size, softSizeNames));
    // One State feeds the fill, outline, text, scale and opacity, so the parts of the button can't
    // disagree on hover or press. The shadow takes only the prominence and the scheme, and stays
    // the same through both.
    auto state = softState(dark, hovering, pressed, enabled);
    auto fill = Style::fill(p, state);
    auto outline = Style::outline(p, state);
    return {{"fontSize", metrics.fontSize},
            {"medium", Style::mediumWeight(p)},
            {"padding", metrics.horizontalPadding},
            {"height", metrics.height},
            {"text", softQColor(Style::textColor(p, state))},
            {"hasFill", fill.has_value()},
            {"fill", softQColor(fill.value_or(SoftRGBA::black(0)))},
            {"brighten", Style::accentBrightening(state)},
            {"shadow", softShadowMap(Style::shadow(p, dark))},
            {"hasOutline", outline.has_value()},
            {"outline", softQColor(outline.value_or(SoftRGBA::black(0)))},
            {"scale", Style::scale(state)},
            {"opacity", Style::opacity(state)}};
}

QVariantMap SoftGlassStyle::iconButton(double diameter, double cornerRadius, bool showsRestingFill, bool dark,
                                       bool hovering, bool pressed, bool enabled) const {
    // Only a negative radius means that none is given: -1 becomes nullopt and leaves the radius to
    // the style, while 0 is passed on as a real radius of 0.
    SoftIconButtonStyle style{diameter, cornerRadius < 0 ? std::nullopt : std::optional<double>(cornerRadius),
                              showsRestingFill};
    auto state = softState(dark, hovering, pressed, enabled);
    // The role is asked of the instance, which knows showsRestingFill. No role means nothing to
    // fill, and a fill colour is looked up only when there is one.
    auto role = style.fillRole(state);
    return {{"radius", style.radius()},
            {"hasFill", role.has_value()},
            {"fill", softQColor(role ? SoftFill::color(*role, dark, false) : SoftRGBA::black(0))},
            {"foreground", softQColor(SoftIconButtonStyle::foreground(state))},
            {"scale", SoftIconButtonStyle::scale(state)},
            {"opacity", SoftIconButtonStyle::opacity(state)}};
}

QColor SoftGlassStyle::segmentLabel(bool selected, bool dark) const {
    return softQColor(SoftSegmentedStyle::labelColor(selected, dark, false));
}

// The pill has a single shadow layer, unlike the two-layer map of shadow(), so QML reads
// pillShadow.radius directly.
QVariantMap SoftGlassStyle::segmentPill(bool dark) const {
    auto outline = SoftSegmentedStyle::pillOutline(dark, false);
    return {{"pillFill", softQColor(SoftSegmentedStyle::pillFill(dark))},
            {"pillShadow", softLayer(SoftSegmentedStyle::pillShadow(dark))},
            {"hasPillOutline", outline.has_value()},
            {"pillOutline", softQColor(outline.value_or(SoftRGBA::black(0)))}};
}

int SoftGlassStyle::segmentIndex(const QStringList& options, const QString& selection) const {
    auto index = SoftSegmentedStyle::selectedIndex(options, selection);
    // The test is on whether an index exists, not on its value, so the first option gives 0 and
    // not -1.
    return index ? int(*index) : -1;
}

QVariantMap SoftGlassStyle::curve(const QString& role, bool reduceMotion) const {
    return curveMap(SoftMotion::curve(softCase<SoftMotionRole>(role, softRoleNames), reduceMotion));
}

QVariantMap SoftGlassStyle::curveMap(const SoftMotionCurve& curve) {
    // Qt Quick 6.4 has no response/damping spring animation: a spring runs for its settle time on
    // a decelerating curve, which is what a well-damped spring looks like.
    const char* type = "spring";
    // Spring is the starting choice, so a kind not named below also runs as one.
    auto easing = QEasingCurve::OutCubic;
    if (curve.kind == SoftMotionCurve::Kind::easeOut) {
        type = "easeOut";
        easing = QEasingCurve::OutQuad;
    } else if (curve.kind == SoftMotionCurve::Kind::easeInOut) {
        type = "easeInOut";
        easing = QEasingCurve::InOutQuad;
    }
    // The curve's length is in seconds and QML animations take whole milliseconds: an easeOut of
    // 0.18 s gives "easeOut", 180 and OutQuad. Rounding keeps a product such as 179.9999 from
    // being cut to 179.
    return {{"type", QLatin1String(type)},
            {"duration", int(std::lround(curve.length() * 1000))},
            {"easing", int(easing)}};
}

QVariantMap SoftGlassStyle::dockWell(bool dark) const {
    // One flag serves both the hairline's kind and the fill, so the well's edge and its inside
    // follow the same transparency choice.
    const bool reduceTransparency = false;
    // The kind goes to hairline() by name and is turned back into the enum there, which gives the
    // well's hairline the same map keys as the others.
    auto kind = SoftInputDockStyle::wellHairlineKind(reduceTransparency);
    return {{"fill", softQColor(SoftInputDockStyle::wellFill(dark, reduceTransparency))},
            {"shadow", softLayer(SoftInputDockStyle::wellShadow(dark))},
            {"hairline", hairline(QLatin1String(softKindNames[int(kind)]), dark, false)}};
}

// This call and the scale and radius calls below pass their numbers straight to the core, so their
// rules and limits are to be changed there.
double SoftGlassStyle::hoverScale(double scale, bool reduceMotion) const {
    return SoftGlass::Motion::hoverScale(scale, reduceMotion);
}

double SoftGlassStyle::enterStartScale(bool reduceMotion) const {
    return SoftGlass::Motion::enterStartScale(reduceMotion);
}

double SoftGlassStyle::pressedScale(bool reduceMotion) const {
    return SoftGlass::Motion::pressedScale(reduceMotion);
}

double SoftGlassStyle::concentric(double outer, double inset, double minimum) const {
    return SoftGlass::Radius::concentric(outer, inset, minimum);
}

}  // namespace corvane
