/*
 * Turns the stored theme choice, the desktop's light or dark preference and its accent into the
 * colour maps and palette the views draw with. Changes of the store or the desktop, and the two
 * capture overrides, lead to apply(), which settles dark_ first, refills tokens_, colors_ and
 * flat_ from it, sets the application palette and emits changed() last. Other getters compute
 * their answer on demand from the store, the capture overrides or dark_. The font methods keep no
 * state and build their result in makeFont(). Registration for QML is a separate step, install().
 */
#include "Kit/qt/KitTheme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QWindow>

#include "Kit/core/StationeryPalette.h"
#include "Kit/core/SystemColors.h"
#include "Kit/core/TandrelAccent.h"
#include "Kit/core/TandrelAppear.h"
#include "Kit/core/TandrelFlat.h"
#include "Kit/core/TandrelMotion.h"
#include "Kit/core/TandrelThemeColor.h"
#include "Kit/core/TandrelThemeStore.h"
#include "Kit/core/TandrelThemed.h"
#include "Kit/core/TypeToken.h"
#include "Kit/qt/DesktopAppearance.h"
#include "Kit/qt/KitBlocks.h"
#include "Kit/qt/ButtonReturnKey.h"
#include "Kit/qt/KitStyle.h"
#include "Kit/qt/KeycapStripProvider.h"
#include "Kit/qt/KitToolTipLook.h"
#include "Kit/qt/KitWording.h"
#include "Kit/qt/ContactsDirectory.h"
#include "Kit/qt/AccessibleElement.h"
#include "Kit/qt/AccessibleQuiet.h"
#include "Kit/qt/AccessibleRows.h"
#include "Kit/qt/NamedActionsItem.h"
#include "Kit/qt/PaintedSoftShadow.h"
#include "Kit/qt/PeopleCardModel.h"
#include "Kit/qt/SoftGlassCatalogState.h"
#include "Kit/qt/UndoToastModel.h"
#include "Kit/qt/SoftGlassStyle.h"
#include "Kit/qt/SymbolImageProvider.h"
#include "Kit/qt/TypeStyle.h"

namespace corvane {

namespace {

using Token = TandrelThemeColor::Token;

// A string_view need not end in a null, so the length goes along with the pointer.
QString qstr(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The colour may be held in another model such as HSV, so it is converted before its channels are
// read. They pack as 0xRRGGBB: red 53, green 132, blue 228 give 0x3584E4. Alpha travels apart, as
// a fraction.
KitColor fromQColor(const QColor& color) {
    auto rgb = color.toRgb();
    return KitColor::hex((std::uint32_t(rgb.red()) << 16) | (std::uint32_t(rgb.green()) << 8) | std::uint32_t(rgb.blue()),
                         rgb.alphaF());
}

QFont::Weight qtWeight(TandrelFontWeight weight) {
    switch (weight) {
        case TandrelFontWeight::medium: return QFont::Medium;
        case TandrelFontWeight::semibold: return QFont::DemiBold;
        case TandrelFontWeight::bold: return QFont::Bold;
        // Leaves the switch rather than returning, so that a value outside the four names also
        // ends in Normal.
        case TandrelFontWeight::regular: break;
    }
    return QFont::Normal;
}

// Qt Quick takes whole pixel sizes only; a scaled size rounds to the nearest.
QFont makeFont(const QStringList& families, double size, TandrelFontWeight weight, double tracking) {
    QFont font;
    font.setFamilies(families);
    // At least 1, because Qt refuses a pixel size of zero or less: 13 at scale 1.25 is 16.25 and
    // becomes 16, while 0.3 would round to 0 and becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(qtWeight(weight));
    // Absolute spacing is in pixels and doesn't grow with the font, so a caller that scales the
    // size has to scale the tracking too.
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Multiplies the alpha instead of replacing it, so a border that is already translucent keeps its
// proportion: were the hairline 0.5, an alpha of 0.2 would become 0.1.
KitColor hairline(KitColor color) { return color.withAlpha(color.alpha * TandrelFlat::hairline); }

// Qt tries families in list order, so the named face comes first and the fallbacks serve only the
// characters it lacks.
QStringList withFallbacks(const char* first) {
    QStringList families{QString::fromLatin1(first)};
    families += KitTheme::fallbackFamilies();
    return families;
}

// Inter's default digits are proportional and Qt 6.4 can't switch on its tabular figures; Noto
// Sans, close to Inter in build, has digits of one width by default.
QStringList digitFamilies() { return withFallbacks(KitTheme::digitsFamily); }

// Reads the colours by token name from a map apply() has already filled. A name the map lacks
// yields an invalid QColor, not an error, so a renamed token has to be renamed here as well.
QPalette applicationPalette(const QVariantMap& tokens, bool dark) {
    auto c = [&](const char* name) { return tokens.value(QString::fromLatin1(name)).value<QColor>(); };
    QPalette palette;
    auto set = [&](QPalette::ColorRole role, const QColor& color) {
        palette.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, c("background"));
    set(QPalette::WindowText, c("text"));
    set(QPalette::Base, c("elevated"));
    set(QPalette::AlternateBase, c("sidebar"));
    set(QPalette::ToolTipBase, c("elevated"));
    set(QPalette::ToolTipText, c("text"));
    set(QPalette::PlaceholderText, c("textTertiary"));
    set(QPalette::Text, c("text"));
    set(QPalette::Button, c("surface"));
    set(QPalette::ButtonText, c("text"));
    set(QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
    set(QPalette::Highlight, c("accent"));
    set(QPalette::HighlightedText, QColor(Qt::white));
    set(QPalette::Link, c("accent"));
    set(QPalette::LinkVisited, c("accent"));
    // The bevel roles have no tokens of their own and are derived by brightness: lighter(130)
    // multiplies it by 1.3, and darker(150) divides it by 1.5, so a value of 30 becomes 20.
    auto line = c("textTertiary");
    set(QPalette::Light, dark ? c("elevated").lighter(130) : QColor(Qt::white));
    set(QPalette::Midlight, dark ? c("surface").lighter(120) : c("sidebar"));
    set(QPalette::Mid, line);
    set(QPalette::Dark, dark ? c("background").darker(150) : line.darker(120));
    set(QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    // Has to come after the calls above: they write every colour group, Disabled included, and
    // would overwrite these three.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, c("textTertiary"));
    }
    return palette;
}

}  // namespace

const QStringList& KitTheme::fallbackFamilies() {
    // Noto covers the scripts mail arrives in: fontconfig picks the script's Noto face (Arabic,
    // Hebrew, Devanagari ...) from these; CJK and colour emoji need naming.
    static const QStringList families{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Noto Color Emoji")};
    return families;
}

// The accent is read in the initialiser list, before the first apply() replaces the application
// palette. Afterwards Highlight holds the theme's own accent, and the desktop's could no longer be
// read from there.
KitTheme::KitTheme(TandrelThemeStore& store, DesktopAppearance& desktop, QObject* parent)
    : QObject(parent), store_(store), desktop_(desktop),
      desktopAccent_(fromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight))) {
    QGuiApplication::setFont(makeFont(withFallbacks(textFamily), 13, TandrelFontWeight::regular, 0));
    // The applier ignores the appearance it is handed: apply() asks the store itself, since a
    // captured mode may take the place of the stored one. It has to be set before
    // applyAppearance() below, which makes the first run.
    store_.setApplier([this](std::optional<ForcedAppearance>) { apply(); });
    connect(&desktop_, &DesktopAppearance::changed, this, &KitTheme::apply);
    store_.applyAppearance();
}

// The applier holds a pointer to this object and the store lives longer, so it is taken back here.
// The connection to the desktop needs no such step: Qt drops it with the receiver.
KitTheme::~KitTheme() { store_.setApplier({}); }

void KitTheme::install(QQmlEngine& engine, KitTheme& theme) {
    // The controls show the text they are given as plain text (before any view imports them).
    KitStyle::install();
    ButtonReturnKey::install();
    // Text drawn from the font's own rasterised glyphs, as the desktop's other programs draw it: crisper
    // at the kit's small sizes than distance fields, and in software rendering the list's fresh rows
    // cost the renderer about 40% less each frame (no field per new glyph, a plain texture lookup).
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    // Hands QML the caller's own object, so C++ and the views share one state; it has to outlive
    // the engines that use it.
    qmlRegisterSingletonInstance("Corvane.Kit", 1, 0, "Theme", &theme);
    KitBlocks::install();
    KitWording::install();
    // Unlike Theme, this singleton comes from a factory: an engine that uses it gets an instance
    // of its own and owns it.
    qmlRegisterSingletonType<SoftGlassStyle>(
        "Corvane.Kit", 1, 0, "SoftGlass", [](QQmlEngine*, QJSEngine*) -> QObject* { return new SoftGlassStyle; });
    qmlRegisterType<SoftGlassCatalogState>("Corvane.Kit", 1, 0, "SoftGlassCatalogState");
    qmlRegisterType<UndoToastModel>("Corvane.Kit", 1, 0, "UndoToastModel");
    PeopleCardModel::registerType();
    NamedActionsItem::registerType();
    TypeStyle::registerType();
    AccessibleElement::registerType();
    AccessibleQuiet::registerType();
    AccessibleRows::registerType();
    PaintedSoftShadow::registerType();
    // Image providers belong to one engine, which takes ownership of them, whereas the type
    // registrations above hold for the whole process.
    engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
    engine.addImageProvider(QStringLiteral("keycaps"), new KeycapStripProvider);
    ContactsDirectory::install(engine);
    KitToolTipLook::installLater(engine);
}

// The colour channels run from 0 to 255 and are brought to fractions, 51 becoming 0.2; alpha is a
// fraction already.
QColor KitTheme::toQColor(KitColor color) {
    return QColor::fromRgbF(float(color.red()) / 255.0f, float(color.green()) / 255.0f,
                            float(color.blue()) / 255.0f, float(color.alpha));
}

const TandrelTheme& KitTheme::shownTheme() const {
    return capturedThemeID_ ? TandrelTheme::theme(*capturedThemeID_) : store_.theme();
}

// Takes the id of the theme found, not the text asked for, so an unknown captured id comes out as
// the id of the theme standing in for it.
std::string KitTheme::shownThemeID() const { return capturedThemeID_ ? shownTheme().id : store_.themeID(); }

void KitTheme::showThemeForCapture(const QString& id) {
    if (id.isEmpty()) {
        // Cleared before the store applies, as apply() would otherwise still resolve against the
        // captured theme.
        capturedThemeID_.reset();
        // The stored theme's snapshot again, and the look drawn from it.
        store_.applyAppearance();
        return;
    }
    // The override lives only in this object; the store's choice isn't written, which is what
    // makes the way back possible.
    capturedThemeID_ = id.toStdString();
    // Before the views hear of it: the reader's page redraws from the snapshot as they do.
    TandrelThemeStore::replaceCurrentThemeSnapshot(shownTheme());
    apply();
}

void KitTheme::showAppearanceForCapture(const QString& appearance) {
    // Text that names no mode leaves this empty too, and so has the same effect as an empty
    // appearance.
    capturedMode_ = appearance.isEmpty() ? std::nullopt : appearanceModeFromRaw(appearance.toStdString());
    apply();
}

void KitTheme::apply() {
    // An empty result means nothing is forced, and the next line then follows the desktop.
    auto forced = capturedMode_ ? TandrelThemed::preferredScheme(store_.themeID(), *capturedMode_)
                                : store_.appearanceName();
    dark_ = forced ? *forced == ForcedAppearance::dark : desktop_.prefersDark();
    const auto& theme = shownTheme();
    // A dark-only theme is captured dark, any other light.
    if (capturedThemeID_) dark_ = !theme.light.has_value();
    // dark_ has to be final by now, as everything below is picked with it. A themed capture
    // overrules a captured mode: with "dark" captured and a theme that has both palettes, dark_
    // first becomes true, then false, and the light palette is drawn.
    const auto& palette = theme.palette(dark_);
    auto system = SystemColors::standard(dark_, desktopAccent_);

    tokens_.clear();
    for (auto token : TandrelThemeColor::allTokens()) {
        tokens_.insert(qstr(TandrelThemeColor::rawValue(token)),
                       toQColor(TandrelThemeColor::resolve(token, palette, system)));
    }
    colors_.clear();
    InkAppearance appearance = dark_ ? InkAppearance::dark : InkAppearance::light;
    for (auto color : StationeryPalette::allColors()) {
        const auto& themed = StationeryPalette::themed(color, shownThemeID());
        colors_.insert(qstr(StationeryPalette::name(color)), toQColor(themed.resolve(appearance, desktopAccent_, theme)));
    }
    // These depend on the appearance and the desktop accent but not on the theme. They share
    // colors_ with the themed colours and go in later, so a name found in both would keep the
    // fixed colour.
    for (auto fixed : {FixedColor::alert, FixedColor::replyLater, FixedColor::setAside, FixedColor::success,
                       FixedColor::snoozed, FixedColor::screener, FixedColor::flag, FixedColor::selectedRow,
                       FixedColor::focusRing}) {
        colors_.insert(qstr(StationeryPalette::name(fixed)), toQColor(StationeryPalette::fixed(fixed, dark_, desktopAccent_)));
    }

    // The flat components: no increased-contrast setting reaches Qt 6.4 programs.
    auto accent = TandrelAccent::standard();
    // Resolved from dark_ and the kit's constants alone, so choosing another theme changes this
    // map only if it changes the appearance. The accent entry is the accent's dark value in both
    // appearances.
    flat_ = {
        {"accent", toQColor(accent.dark)},
        {"accentSoftFill", toQColor(accent.softFill(dark_, false))},
        {"surface", toQColor(TandrelFlat::surface(dark_))},
        {"mutedSurface", toQColor(TandrelFlat::mutedSurface(dark_))},
        {"border", toQColor(TandrelFlat::border(dark_, false))},
        {"hoverBorder", toQColor(TandrelFlat::hoverBorder(dark_, false))},
        {"controlFill", toQColor(TandrelFlat::controlFill(dark_, false))},
        {"controlFillHovered", toQColor(TandrelFlat::controlFill(dark_, true))},
        {"hairline", TandrelFlat::hairline},
        // A hairline thinner than a pixel is drawn one pixel wide at the opacity it would cover.
        {"hairlineBorder", toQColor(hairline(TandrelFlat::border(dark_, false)))},
        {"hairlineHoverBorder", toQColor(hairline(TandrelFlat::hoverBorder(dark_, false)))},
        {"contactShadow", toQColor(TandrelFlat::contactShadow(dark_, true).color)},
        {"ambientShadow", toQColor(TandrelFlat::ambientShadow(dark_, true).color)},
    };

    // Built from tokens_, so it can't move above the loop that fills them.
    QGuiApplication::setPalette(applicationPalette(tokens_, dark_));
    for (auto* window : QGuiApplication::topLevelWindows()) window->requestUpdate();
    // Comes last because bindings read the properties again as soon as it is emitted; any earlier,
    // they could mix new tokens with old colours or an old palette.
    Q_EMIT changed();
}

QString KitTheme::publishedThemeID() const {
    return QString::fromUtf8(TandrelThemed::publishedThemeID(shownThemeID()).data());
}

QColor KitTheme::tint() const {
    auto tint = TandrelThemed::tint(shownThemeID(), dark_);
    return tint ? toQColor(*tint) : QColor();
}

bool KitTheme::themingEnabled() const { return TandrelThemeStore::isThemingEnabled; }

double KitTheme::appearDelay(int index) const { return TandrelAppear::delay(index); }

double KitTheme::appearRise() const { return TandrelAppear::rise; }

QString KitTheme::themeID() const { return QString::fromStdString(store_.themeID()); }

void KitTheme::setThemeID(const QString& id) { store_.setThemeID(id.toStdString()); }

QString KitTheme::mode() const { return qstr(rawValue(store_.mode())); }

void KitTheme::setMode(const QString& mode) {
    // Unknown text is ignored and the stored mode stays.
    if (auto parsed = appearanceModeFromRaw(mode.toStdString())) store_.setMode(*parsed);
}

// Asks the stored theme, not the shown one, so a themed capture doesn't alter the picker; footer()
// does the same.
bool KitTheme::modeEnabled() const { return !store_.theme().isSingleAppearance(); }

QString KitTheme::footer() const {
    const auto& theme = store_.theme();
    if (!theme.isSingleAppearance()) return {};
    // A theme called Night with only a dark palette reads "Night is a dark-only theme." Both
    // values go in with one arg() call, so a "%2" inside a theme's name would not be filled in.
    return tr("%1 is a %2-only theme.")
        .arg(QString::fromStdString(theme.name), theme.light ? QStringLiteral("light") : QStringLiteral("dark"));
}

QVariantList KitTheme::modes() const {
    QVariantList out;
    for (auto mode : allAppearanceModes) out.append(QVariantMap{{"value", qstr(rawValue(mode))}, {"title", qstr(title(mode))}});
    return out;
}

QVariantList KitTheme::themes() const {
    QVariantList out;
    for (const auto& theme : TandrelTheme::all()) {
        // A theme with a single palette may answer with one of the other appearance, so the system
        // colours below go by the palette's isDark and not by dark_.
        const auto& palette = theme.palette(dark_);
        // Absent colours show the system colour of the palette's own appearance.
        auto system = SystemColors::standard(palette.isDark, desktopAccent_);
        auto color = [&](Token token) { return toQColor(TandrelThemeColor::resolve(token, palette, system)); };
        // The mark compares with the stored id, so it stays on the person's choice during a themed
        // capture.
        out.append(QVariantMap{{"id", QString::fromStdString(theme.id)},
                               {"name", QString::fromStdString(theme.name)},
                               {"selected", theme.id == store_.themeID()},
                               {"background", color(Token::background)},
                               {"surface", color(Token::surface)},
                               {"text", color(Token::text)},
                               {"accent", color(Token::accent)}});
    }
    return out;
}

QVariantMap KitTheme::motion() const {
    auto spring = [](const TandrelSpring& s) {
        // The response is in seconds and the duration in whole milliseconds: 0.35 becomes 350.
        return QVariantMap{{"duration", int(std::lround(s.response * 1000))},
                           {"stiffness", s.stiffness()},
                           {"damping", s.damping()}};
    };
    return {{"snappy", spring(TandrelMotion::snappy)},
            {"smooth", spring(TandrelMotion::smooth)},
            {"bouncy", spring(TandrelMotion::bouncy)}};
}

QFont KitTheme::font(const QString& style, bool tabularDigits, double scale) const {
    auto parsed = TandrelType::styleFromRaw(style.toStdString());
    auto spec = TandrelType::spec(parsed.value_or(TandrelType::Style::body)).scaled(scale);
    // The caller can ask for tabular digits but can't switch off those the style already has.
    spec.tabularDigits = spec.tabularDigits || tabularDigits;
    // The code face is tested first, so a monospaced style keeps it even when tabular digits are
    // asked for.
    auto families = spec.design == TandrelFontDesign::monospaced ? withFallbacks(codeFamily)
                    : spec.tabularDigits                        ? digitFamilies()
                                                                : withFallbacks(textFamily);
    return makeFont(families, spec.size, spec.weight, spec.tracking);
}

double KitTheme::lineHeight(const QString& style, double scale) const {
    // Falls back to body just as font() does, so an unknown style still gets a font and a line
    // height that belong together.
    auto parsed = TandrelType::styleFromRaw(style.toStdString());
    return TandrelType::spec(parsed.value_or(TandrelType::Style::body)).scaled(scale).lineHeight;
}

QFont KitTheme::tokenFont(const QString& token, double scale) const {
    const TypeToken* found = TypeToken::named(token.toStdString());
    return fontOf(found ? *found : TypeToken::body, scale);
}

// Size and tracking grow together, as tracking is in pixels: size 12 with tracking 0.2 at scale
// 1.5 gives 18 and 0.3.
QFont KitTheme::fontOf(const TypeToken& token, double scale) {
    return makeFont(token.monospacedDigits ? digitFamilies() : withFallbacks(textFamily), token.size * scale,
                    token.weight, token.tracking * scale);
}

// The weight is settled before the size, because snapping depends on it. A weight of 650 draws
// semibold, 800 bold and 300 regular.
QFont KitTheme::stationery(double size, int weight) const {
    // The scale knows four weights; heavier ones draw bold, lighter ones regular.
    auto kitWeight = weight >= 700   ? TandrelFontWeight::bold
                     : weight >= 600 ? TandrelFontWeight::semibold
                     : weight >= 500 ? TandrelFontWeight::medium
                                     : TandrelFontWeight::regular;
    return makeFont(withFallbacks(textFamily), TypeToken::stationerySize(size, kitWeight), kitWeight, 0);
}

// Replaces the opacity, where hairline() multiplies it: a colour at 0.5 asked for at 0.5 stays at
// 0.5 and doesn't drop to 0.25.
QColor KitTheme::alpha(const QColor& color, double opacity) const {
    auto out = color;
    out.setAlphaF(float(opacity));
    return out;
}

}  // namespace corvane
