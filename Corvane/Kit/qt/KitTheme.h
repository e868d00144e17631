#pragma once
// The type modifier (TandrelTypeModifier) is Theme.font(), the accent value (TandrelAccentKey) is
// the theme's accent, and reduced motion (MotionModifier's test) is read here for every animation.
// The kit's look for the views: the theme store's choices, the desktop's light or dark preference
// and accent, resolved into the colour tokens, the app's named colours, the flat components'
// colours and the type scale's fonts. QML binds to it as the singleton `Theme` of
// "Corvane.Kit"; every property changes together with `changed`. It also forces the chosen
// appearance on the whole application through its palette and sets the app font.
#include <optional>
#include <string>

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "Kit/core/KitColor.h"
#include "Kit/core/TandrelAppearanceMode.h"

class QQmlEngine;

namespace corvane {

class DesktopAppearance;
class TandrelThemeStore;
struct TandrelTheme;
struct TypeToken;

class KitTheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString themeID READ themeID WRITE setThemeID NOTIFY changed)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool modeEnabled READ modeEnabled NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)
    Q_PROPERTY(QVariantList themes READ themes NOTIFY changed)
    Q_PROPERTY(QVariantMap tokens READ tokens NOTIFY changed)
    Q_PROPERTY(QVariantMap colors READ colors NOTIFY changed)
    Q_PROPERTY(QVariantMap flat READ flat NOTIFY changed)
    Q_PROPERTY(QVariantMap motion READ motion CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString monoFamily READ monoFamily CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)
    // What a themed window root publishes: the theme id its views resolve against (an unknown id
    // as "system") and the theme's accent for the appearance, invalid when the desktop's stays.
    Q_PROPERTY(QString publishedThemeID READ publishedThemeID NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(bool themingEnabled READ themingEnabled CONSTANT)
    Q_PROPERTY(QColor systemAccent READ systemAccent CONSTANT)

public:
    // The text face, the face for code and keycaps, and (fallbackFamilies) the faces every script
    // falls back to.
    static constexpr const char* textFamily = "Inter";
    static constexpr const char* codeFamily = "JetBrains Mono";
    // For texts whose digits must line up (counts, dates, figures).
    static constexpr const char* digitsFamily = "Noto Sans";
    static const QStringList& fallbackFamilies();

    // Over `store` and `desktop` (both outlive it); the application must exist. Applies the
    // appearance at once and again on every change of either.
    KitTheme(TandrelThemeStore& store, DesktopAppearance& desktop, QObject* parent = nullptr);
    ~KitTheme() override;

    // Makes `theme` the singleton `Theme` of "Corvane.Kit" for every engine (with the blocks'
    // rules as `Blocks`), and adds the "symbol" image provider to `engine`.
    static void install(QQmlEngine& engine, KitTheme& theme);

    QString themeID() const;
    void setThemeID(const QString& id);
    QString mode() const;
    void setMode(const QString& mode);
    bool dark() const { return dark_; }
    // The mode picker is off while the theme has one palette; the footer says why.
    bool modeEnabled() const;
    QString footer() const;
    QVariantList modes() const;
    // One swatch per built-in theme: id, name, selected and the four preview colours.
    QVariantList themes() const;
    QVariantMap tokens() const { return tokens_; }
    QVariantMap colors() const { return colors_; }
    QVariantMap flat() const { return flat_; }
    QVariantMap motion() const;
    QString fontFamily() const { return QString::fromLatin1(textFamily); }
    QString monoFamily() const { return QString::fromLatin1(codeFamily); }
    // Qt 6.4 tells programs nothing about the desktop's reduce-motion setting.
    bool reduceMotion() const { return false; }
    QString publishedThemeID() const;
    QColor tint() const;
    bool themingEnabled() const;
    QColor systemAccent() const { return toQColor(desktopAccent_); }
    // The delay in seconds before the item at `index` of a staggered list appears, and how far it
    // rises.
    Q_INVOKABLE double appearDelay(int index) const;
    Q_INVOKABLE double appearRise() const;
    // The desktop's accent (the palette's Highlight when the theme was made).
    KitColor desktopAccent() const { return desktopAccent_; }

    // A style of the type scale ("body", "numeral" ...) as a font at `scale`; tabular digits
    // switch to a face with fixed-width digits.
    Q_INVOKABLE QFont font(const QString& style, bool tabularDigits = false, double scale = 1) const;
    // The style's line height in pixels at `scale`.
    Q_INVOKABLE double lineHeight(const QString& style, double scale = 1) const;
    // An app text token ("rowSubject", "count" ...) as a font at `scale` (an unknown name: the
    // body token's). Its line spacing is TypeStyle's to set.
    Q_INVOKABLE QFont tokenFont(const QString& token, double scale = 1) const;
    static QFont fontOf(const TypeToken& token, double scale);
    // A font of any requested pixel size snapped onto the type scale, in the requested CSS weight
    // (600 and up count as heavy when snapping).
    Q_INVOKABLE QFont stationery(double size, int weight = 400) const;
    // The screenshot tool's themed capture: every window, and every reader of the theme snapshot
    // (the reader's page), resolves against the theme of `id` (an unknown id: the system theme),
    // dark when it has no light palette, without touching the person's choice; an empty id goes
    // back to the stored theme.
    Q_INVOKABLE void showThemeForCapture(const QString& id);
    // The screenshot tool's light and dark pair: every window drawn "light" or "dark" as that
    // appearance mode would draw it (a single-appearance theme keeps its own), while the stored
    // mode stays as it is and is never written; an empty appearance goes back to the stored mode.
    Q_INVOKABLE void showAppearanceForCapture(const QString& appearance);

    // A colour at another opacity, for QML.
    Q_INVOKABLE QColor alpha(const QColor& color, double opacity) const;

    static QColor toQColor(KitColor color);

Q_SIGNALS:
    void changed();

private:
    void apply();

    TandrelThemeStore& store_;
    DesktopAppearance& desktop_;
    KitColor desktopAccent_;
    bool dark_ = false;
    std::optional<std::string> capturedThemeID_;  // while a themed capture runs
    std::optional<TandrelAppearanceMode> capturedMode_;  // while a capture of the pair runs
    const TandrelTheme& shownTheme() const;
    std::string shownThemeID() const;
    QVariantMap tokens_;
    QVariantMap colors_;
    QVariantMap flat_;
};

}  // namespace corvane
