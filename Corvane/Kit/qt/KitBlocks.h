#pragma once
// The rules of the kit's small blocks (avatars, tiles, badges, pills, chips, key caps, banners,
// empty states ...) for QML, as the singleton `Blocks` of "Corvane.Kit". Colours come back as the
// names of the theme's colours (`Theme.colors[name]`) or "white", so a binding that looks them up
// follows a theme change; account colours take the appearance as an argument for the same reason.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace corvane {

class KitBlocks : public QObject {
    Q_OBJECT
    Q_PROPERTY(int accountColorCount READ accountColorCount CONSTANT)

public:
    using QObject::QObject;

    // Makes one instance the singleton `Blocks` of "Corvane.Kit" for every engine.
    static void install();

    int accountColorCount() const;

    Q_INVOKABLE QString initials(const QString& name) const;
    Q_INVOKABLE double avatarRingWidth(double size) const;
    Q_INVOKABLE double hairlineThickness(double scale) const;
    Q_INVOKABLE QColor accountColor(int index, bool dark) const;
    Q_INVOKABLE QString accountColorName(int index) const;

    // status: "none", "needsAttention" or "quiet". Keys: initials, initialsSize, symbolSize,
    // ringWidth, statusSymbol (empty for none), statusColor, statusSize, statusOffset, label.
    Q_INVOKABLE QVariantMap accountAvatar(const QString& name, int colorIndex, double size, const QString& status) const;
    // Keys: countText (empty: none), label, fill, border, borderWidth, glyphColor, titleColor,
    // countColor, statusSymbol, statusColor.
    Q_INVOKABLE QVariantMap profileTile(const QString& title, int count, const QString& status, bool selected,
                                        bool hovering) const;
    Q_INVOKABLE QString monogram(const QString& text) const;
    Q_INVOKABLE int tileColumns(double width, double minimumTileWidth) const;
    Q_INVOKABLE double tileColumnWidth(double width, double minimumTileWidth) const;
    Q_INVOKABLE double pickerRingWidth(int index, int selection, double swatchSize) const;

    // Whether a click with these modifiers is an Alt-click (one that acts on all). Ctrl-click counts
    // too: many desktops take Alt-drag (and so the Alt-click) for moving windows.
    Q_INVOKABLE static bool allClick(int modifiers);
    // What a click on a section header does now, the Alt (Option) key read at this moment.
    // Keys: kind ("nothing", "setExpanded", "toggleAll") and state (the new expanded state).
    Q_INVOKABLE QVariantMap sectionToggle(bool hasExpanded, bool expanded, bool hasToggleAll) const;
    Q_INVOKABLE QString sectionAccessibilityValue(bool hasExpanded, bool expanded) const;

    Q_INVOKABLE bool showsClearButton(const QString& text) const;
    Q_INVOKABLE double searchBorderWidth(bool focused) const;

    Q_INVOKABLE QString tooltip(const QString& title, const QString& shortcut) const;
    Q_INVOKABLE double quietFillOpacity(bool pressed, bool hovering) const;
    Q_INVOKABLE double quietOpacity(bool enabled) const;
    // Keys: color (a colour name, empty for clear) and opacity.
    Q_INVOKABLE QVariantMap rowHighlight(bool selected, bool hovering, bool emphasized) const;
    // "white", "tint" or "inkSoft".
    Q_INVOKABLE QString hoverActionColor(bool onSelectedRow, bool hasTint) const;

    // Keys: shown, text, label, textColor, capsuleOpacity.
    Q_INVOKABLE QVariantMap countBadge(int count, bool emphasized, bool onSelectedRow, const QString& noun) const;
    // A count as every count is written ("999+" from 1000 on), for a header that shows 0 too.
    Q_INVOKABLE QString countText(qint64 count) const;
    // size: "small" or "regular". Keys: height, leading, trailing, symbolSize, markSize,
    // fillOpacity, removeTitle.
    Q_INVOKABLE QVariantMap labelPill(const QString& text, const QString& size, bool removable, bool onSelectedRow) const;

    Q_INVOKABLE QString fileSymbol(const QString& name) const;
    // The size in the file style: decimal units ("12.3 kB"), in the current locale.
    Q_INVOKABLE QString byteCount(qint64 bytes) const;
    // byteCount below 0: unknown. style: "row" or "regular". Keys: symbol, sizeText, showsSize,
    // label, tooltip, maximumNameWidth, height, padding.
    Q_INVOKABLE QVariantMap attachmentChip(const QString& name, qint64 byteCount, const QString& style, bool risky) const;
    // What pressing an attachment's chip or tile does, for a screen reader.
    Q_INVOKABLE QString attachmentHint() const;
    // Keys: shown, hidden, moreText, moreLabel.
    Q_INVOKABLE QVariantMap attachmentChipRow(int names, int limit) const;

    Q_INVOKABLE QStringList keysFromText(const QString& text) const;
    Q_INVOKABLE QString keycapLabel(const QStringList& keys, bool isSequence) const;
    // The keys drawn as one image of caps: its `width` and `height` and the image's `source`.
    Q_INVOKABLE QVariantMap keycapStrip(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                                        const QColor& rule, const QColor& ink) const;

    // kind: "symbol", "envelope", "tray" or "magnifier"; the SVG path of the outline kinds.
    Q_INVOKABLE QString lineArtPath(const QString& kind, double width, double height) const;
    Q_INVOKABLE QString lineArtSymbol(const QString& kind, const QString& symbol) const;
    Q_INVOKABLE bool showsButton(bool hasTitle, bool hasAction) const;
    Q_INVOKABLE bool showsButtonRow(bool hasActionTitle, bool hasSecondaryTitle) const;

    // severity: "warning" or "info". Keys: symbol, symbolColor, label, background, backgroundOpacity, rule.
    Q_INVOKABLE QVariantMap errorBanner(const QString& message, const QString& severity) const;
};

}  // namespace corvane
