/*
 * Answers QML's questions about how the kit's blocks look and read, by passing them on to the
 * rules in Kit/core. Each method converts its QString arguments to UTF-8, calls the rule and turns
 * the result back into QML types, often a QVariantMap whose keys the QML code looks up by name.
 * The object has no fields, so apart from the keyboard state read by sectionToggle and the locale
 * used for byte counts, answers come from the arguments and the rules alone. Words from QML, such
 * as a status or a size, are matched by exact text, and an unknown word falls back to a default.
 */
#include "Kit/qt/KitBlocks.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>

#include <cmath>
#include <string>
#include <vector>

#include "Kit/core/AccountAvatar.h"
#include "Kit/core/AccountColorPicker.h"
#include "Kit/core/AttachmentChipRow.h"
#include "Kit/core/Avatar.h"
#include "Kit/core/CountBadge.h"
#include "Kit/core/EmptyStateView.h"
#include "Kit/core/ErrorBanner.h"
#include "Kit/core/HairlineRule.h"
#include "Kit/core/HoverActionStrip.h"
#include "Kit/core/KeycapHint.h"
#include "Kit/core/LabelPill.h"
#include "Kit/core/LineArt.h"
#include "Kit/core/PaperAttachmentChip.h"
#include "Kit/core/PaperSearchField.h"
#include "Kit/core/ProfileTile.h"
#include "Kit/core/QuietIconButtonStyle.h"
#include "Kit/core/RowHighlight.h"
#include "Kit/core/SearchFieldChrome.h"
#include "Kit/core/SectionHeader.h"
#include "Kit/core/TileGrid.h"
#include "Kit/core/ToolbarIconButton.h"
#include "Kit/qt/KeycapStripProvider.h"
#include "MessageList/AccountPalette.h"

namespace corvane {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString blockText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string utf8(const QString& text) { return text.toStdString(); }

// Any other word, a misspelt one included, means no mark.
AccountStatusMark statusMark(const QString& status) {
    if (status == QLatin1String("needsAttention")) return AccountStatusMark::needsAttention;
    if (status == QLatin1String("quiet")) return AccountStatusMark::quiet;
    return AccountStatusMark::none;
}

// A tint carries either a fixed or a themed colour; this relies on themed being set whenever fixed
// is empty.
QString statusColorName(AccountStatusMark mark) {
    auto t = tint(mark);
    return t.fixed ? blockText(StationeryPalette::name(*t.fixed)) : blockText(StationeryPalette::name(*t.themed));
}

QString colorName(StationeryColor color) { return blockText(StationeryPalette::name(color)); }

}  // namespace

// Call it before loading QML that imports Corvane.Kit, or the import won't find Blocks.
void KitBlocks::install() {
    static KitBlocks* blocks = new KitBlocks;  // one for the process, shared by every engine
    // The object is never deleted; C++ ownership keeps the QML engine from collecting it as
    // garbage.
    QQmlEngine::setObjectOwnership(blocks, QQmlEngine::CppOwnership);
    qmlRegisterSingletonInstance("Corvane.Kit", 1, 0, "Blocks", blocks);
}

int KitBlocks::accountColorCount() const { return int(AccountPalette::count); }

QString KitBlocks::initials(const QString& name) const { return blockText(Avatar::initials(utf8(name))); }

double KitBlocks::avatarRingWidth(double size) const { return Avatar::ringWidth(size); }

double KitBlocks::hairlineThickness(double scale) const { return HairlineRule::thickness(scale); }

// Only the three colour channels are passed on, so the result is always opaque.
QColor KitBlocks::accountColor(int index, bool dark) const {
    auto color = StationeryPalette::account(index, dark ? InkAppearance::dark : InkAppearance::light);
    return QColor(color.red(), color.green(), color.blue());
}

QString KitBlocks::accountColorName(int index) const { return blockText(StationeryPalette::accountName(index)); }

// The status word is turned into a mark once, so that symbol, colour and spoken label agree. All
// the measurements derive from the one size, so a caller that resizes the avatar has to ask again.
QVariantMap KitBlocks::accountAvatar(const QString& name, int colorIndex, double size, const QString& status) const {
    auto mark = statusMark(status);
    return {{"initials", blockText(Avatar::initials(utf8(name)))},
            {"initialsSize", AccountAvatar::initialsSize(size)},
            {"symbolSize", AccountAvatar::symbolSize(size)},
            {"ringWidth", AccountAvatar::ringWidth(size)},
            {"statusSymbol", blockText(symbolName(mark))},
            {"statusColor", statusColorName(mark)},
            {"statusSize", AccountAvatar::statusSize(size)},
            {"statusOffset", AccountAvatar::statusOffset(size)},
            {"label", blockText(AccountAvatar::accessibilityLabel(utf8(name), colorIndex, mark))}};
}

// Selection decides the border and the text and glyph colours, while hovering reaches only the
// fill. A hovered tile that isn't selected therefore keeps its glyph, title and count in inkSoft;
// selecting it makes the glyph and count accent and the title ink.
QVariantMap KitBlocks::profileTile(const QString& title, int count, const QString& status, bool selected,
                                   bool hovering) const {
    auto mark = statusMark(status);
    return {{"countText", blockText(CountBadge::text(count))},
            {"label", blockText(ProfileTile::accessibilityLabel(utf8(title), count, mark))},
            {"fill", colorName(ProfileTile::fill(selected, hovering))},
            {"border", colorName(ProfileTile::border(selected))},
            {"borderWidth", ProfileTile::borderWidth(selected)},
            {"glyphColor", colorName(selected ? StationeryColor::accent : StationeryColor::inkSoft)},
            {"titleColor", colorName(selected ? StationeryColor::ink : StationeryColor::inkSoft)},
            {"countColor", colorName(selected ? StationeryColor::accent : StationeryColor::inkSoft)},
            {"statusSymbol", blockText(symbolName(mark))},
            {"statusColor", statusColorName(mark)}};
}

QString KitBlocks::monogram(const QString& text) const { return blockText(ProfileTile::monogram(utf8(text))); }

// Give this and tileColumnWidth the same two widths, so that the number of columns and their width
// belong to one layout.
int KitBlocks::tileColumns(double width, double minimumTileWidth) const {
    return TileGrid::columns(width, minimumTileWidth);
}

double KitBlocks::tileColumnWidth(double width, double minimumTileWidth) const {
    return TileGrid::columnWidth(width, minimumTileWidth);
}

double KitBlocks::pickerRingWidth(int index, int selection, double swatchSize) const {
    return AccountColorPicker::ringWidth(index, selection, swatchSize);
}

// Tests the bits rather than comparing the whole value, so Ctrl+Shift counts as well, while Shift
// alone does not.
bool KitBlocks::allClick(int modifiers) { return (modifiers & (Qt::AltModifier | Qt::ControlModifier)) != 0; }

// hasExpanded false means the header can't be folded: the rule then gets nullopt and expanded is
// ignored. The answer only describes the click; changing the state is left to the caller.
QVariantMap KitBlocks::sectionToggle(bool hasExpanded, bool expanded, bool hasToggleAll) const {
    // Asks the window system for the keys held now; keyboardModifiers() would give the state as of
    // the last event Qt handled.
    const bool option = allClick(static_cast<int>(QGuiApplication::queryKeyboardModifiers()));
    auto toggle = SectionHeader::toggle(hasExpanded ? std::optional(expanded) : std::nullopt, option, hasToggleAll);
    // Indexed by toggle.kind, so the names must stay in the order of that enum's values.
    static const char* kinds[] = {"nothing", "setExpanded", "toggleAll"};
    return {{"kind", QString::fromLatin1(kinds[toggle.kind])}, {"state", toggle.newState}};
}

// Uses the same nullopt for a header that can't be folded as sectionToggle, so what is spoken fits
// what a click does.
QString KitBlocks::sectionAccessibilityValue(bool hasExpanded, bool expanded) const {
    return QString::fromLatin1(SectionHeader::accessibilityValue(hasExpanded ? std::optional(expanded) : std::nullopt));
}

bool KitBlocks::showsClearButton(const QString& text) const { return PaperSearchField::showsClearButton(utf8(text)); }

double KitBlocks::searchBorderWidth(bool focused) const { return SearchFieldChrome::borderWidth(focused); }

QString KitBlocks::tooltip(const QString& title, const QString& shortcut) const {
    return blockText(ToolbarIconButton::tooltip(utf8(title), utf8(shortcut)));
}

double KitBlocks::quietFillOpacity(bool pressed, bool hovering) const {
    return QuietIconButtonStyle::fillOpacity(pressed, hovering);
}

double KitBlocks::quietOpacity(bool enabled) const { return QuietIconButtonStyle::opacity(enabled); }

// Opacity comes with the colour because a hovered row has no colour of its own: it is ink at
// hoverOpacity, while both selected fills are fully opaque.
QVariantMap KitBlocks::rowHighlight(bool selected, bool hovering, bool emphasized) const {
    switch (RowHighlight::fill(selected, hovering, emphasized)) {
        case RowHighlight::Fill::selectedRow: return {{"color", QStringLiteral("selectedRow")}, {"opacity", 1.0}};
        case RowHighlight::Fill::selection: return {{"color", QStringLiteral("selection")}, {"opacity", 1.0}};
        case RowHighlight::Fill::hover: return {{"color", QStringLiteral("ink")}, {"opacity", RowHighlight::hoverOpacity}};
        case RowHighlight::Fill::clear: break;
    }
    // Reached for clear. The empty name is no theme colour, so QML has to check for it before
    // looking it up.
    return {{"color", QString()}, {"opacity", 0.0}};
}

// Returns tint as a word and not as a colour, since only the caller knows the action's own tint.
QString KitBlocks::hoverActionColor(bool onSelectedRow, bool hasTint) const {
    switch (HoverActionStrip::iconColor(onSelectedRow, hasTint)) {
        case HoverActionStrip::IconColor::white: return QStringLiteral("white");
        case HoverActionStrip::IconColor::tint: return QStringLiteral("tint");
        case HoverActionStrip::IconColor::inkSoft: break;
    }
    return QStringLiteral("inkSoft");
}

QString KitBlocks::countText(qint64 count) const { return blockText(CountBadge::cappedText(count)); }

// Every key is filled in even when shown is false, so the caller must hide the badge by shown and
// not by a missing key.
QVariantMap KitBlocks::countBadge(int count, bool emphasized, bool onSelectedRow, const QString& noun) const {
    // Indexed by the value of CountBadge's text colour: 0 is white, 1 accent, 2 inkSoft. A
    // reordered or longer enum needs the same change here.
    static const char* colors[] = {"white", "accent", "inkSoft"};
    return {{"shown", CountBadge::isShown(count)},
            {"text", blockText(CountBadge::text(count))},
            {"label", blockText(CountBadge::accessibilityLabel(count, utf8(noun)))},
            {"textColor", QString::fromLatin1(colors[int(CountBadge::textColor(emphasized, onSelectedRow))])},
            {"capsuleOpacity", CountBadge::capsuleOpacity(onSelectedRow)}};
}

// Any size other than small gives the regular metrics. They also depend on removable, so a pill
// that gains or loses its remove button needs a fresh map.
QVariantMap KitBlocks::labelPill(const QString& text, const QString& size, bool removable, bool onSelectedRow) const {
    auto m = LabelPill::metrics(size == QLatin1String("small") ? LabelPill::Size::small : LabelPill::Size::regular,
                                removable);
    return {{"height", m.height},           {"leading", m.leading},
            {"trailing", m.trailing},       {"symbolSize", m.symbolSize},
            {"markSize", m.markSize},       {"fillOpacity", LabelPill::fillOpacity(onSelectedRow)},
            {"removeTitle", blockText(LabelPill::removeTitle(utf8(text)))}};
}

QString KitBlocks::fileSymbol(const QString& name) const { return blockText(PaperAttachmentChip::fileSymbol(utf8(name))); }

// One decimal in steps of 1000: 12345 bytes become 12.3 kB in an English locale. QLocale() is read
// on each call, so a changed default locale shows the next time a binding asks.
QString KitBlocks::byteCount(qint64 bytes) const {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QVariantMap KitBlocks::attachmentChip(const QString& name, qint64 bytes, const QString& style, bool risky) const {
    // Here the fallback is row, unlike labelPill, where an unknown word gives regular.
    auto chipStyle = style == QLatin1String("regular") ? PaperAttachmentChip::Style::regular : PaperAttachmentChip::Style::row;
    // 0 is a known size, that of an empty file; only a negative count such as -1 means unknown. An
    // unknown size gives an empty sizeText and leaves the size out of what the label rule is told.
    bool known = bytes >= 0;
    auto sizeText = known ? byteCount(bytes) : QString();
    // The string_view handed to accessibilityLabel points into this string, which must outlive
    // that call.
    auto sizeUtf8 = utf8(sizeText);
    return {{"symbol", fileSymbol(name)},
            {"sizeText", sizeText},
            {"showsSize", PaperAttachmentChip::showsSize(chipStyle, known)},
            {"label", blockText(PaperAttachmentChip::accessibilityLabel(
                          utf8(name), known ? std::optional<std::string_view>(sizeUtf8) : std::nullopt, risky))},
            {"tooltip", blockText(PaperAttachmentChip::tooltip(utf8(name)))},
            {"maximumNameWidth", PaperAttachmentChip::maximumNameWidth(chipStyle)},
            {"height", PaperAttachmentChip::height(chipStyle)},
            {"padding", PaperAttachmentChip::horizontalPadding(chipStyle)}};
}

QString KitBlocks::attachmentHint() const { return blockText(PaperAttachmentChip::accessibilityHint()); }

// Splits the names into those shown and those hidden. The hidden count is worked out once and
// feeds both the visible and the spoken text, so the two can't disagree.
QVariantMap KitBlocks::attachmentChipRow(int names, int limit) const {
    // A negative number is taken as 0 first, because converting -1 to the unsigned size_t would
    // give a huge count.
    auto count = std::size_t(names > 0 ? names : 0);
    auto hidden = AttachmentChipRow::hiddenCount(count, limit);
    return {{"shown", int(AttachmentChipRow::shownCount(count, limit))},
            {"hidden", int(hidden)},
            {"moreText", blockText(AttachmentChipRow::moreText(hidden))},
            {"moreLabel", blockText(AttachmentChipRow::moreLabel(hidden))}};
}

QStringList KitBlocks::keysFromText(const QString& text) const {
    QStringList keys;
    for (const auto& key : KeycapHint::keysFromText(utf8(text))) keys.append(blockText(key));
    return keys;
}

// The order of keys is kept, and isSequence tells the rule whether they are pressed one after
// another or together, as it does for the spacing in keycapStrip.
QString KitBlocks::keycapLabel(const QStringList& keys, bool isSequence) const {
    std::vector<std::string> list;
    for (const auto& key : keys) list.push_back(utf8(key));
    return blockText(KeycapHint::accessibilityLabel(list, isSequence));
}

// Pass the same keys, font and isSequence that should be drawn: the size is measured here, while
// the image is laid out again later from the source address.
QVariantMap KitBlocks::keycapStrip(const QStringList& keys, bool isSequence, const QFont& font, const QColor& fill,
                                   const QColor& rule, const QColor& ink) const {
    const auto size = KeycapStripProvider::stripSize(keys, isSequence, font);
    // Rounded up as requestImage does when no size is requested, so a strip 43.2 wide gets an item
    // and an image both 44 wide and isn't rescaled at a scale of 1.
    return {{QStringLiteral("width"), std::ceil(size.width())},
            {QStringLiteral("height"), std::ceil(size.height())},
            {QStringLiteral("source"),
             keys.isEmpty() ? QString() : KeycapStripProvider::source(keys, isSequence, font, fill, rule, ink)}};
}

// Only envelope and tray are drawn as outlines. The other kinds return an empty path and get their
// symbol from lineArtSymbol instead.
QString KitBlocks::lineArtPath(const QString& kind, double width, double height) const {
    if (kind == QLatin1String("envelope")) return blockText(LineArt::envelopePath(width, height));
    if (kind == QLatin1String("tray")) return blockText(LineArt::trayPath(width, height));
    return {};
}

QString KitBlocks::lineArtSymbol(const QString& kind, const QString& symbol) const {
    // Everything but magnifier is treated as a plain symbol, envelope and tray included, so check
    // for an outline path first.
    auto k = kind == QLatin1String("magnifier") ? LineArt::Kind::magnifier : LineArt::Kind::symbol;
    auto name = utf8(symbol);
    return blockText(LineArt::symbolName(k, name));
}

bool KitBlocks::showsButton(bool hasTitle, bool hasAction) const { return EmptyStateView::showsButton(hasTitle, hasAction); }

bool KitBlocks::showsButtonRow(bool hasActionTitle, bool hasSecondaryTitle) const {
    return EmptyStateView::showsButtonRow(hasActionTitle, hasSecondaryTitle);
}

// An unknown severity is shown as a warning, so a misspelt word makes a banner louder rather than
// quieter. For info the symbol and rule are inkSoft and the background is ink; for a warning all
// three are alert, with the background's strength set by backgroundOpacity.
QVariantMap KitBlocks::errorBanner(const QString& message, const QString& severity) const {
    auto s = severity == QLatin1String("info") ? ErrorBanner::Severity::info : ErrorBanner::Severity::warning;
    bool warning = s == ErrorBanner::Severity::warning;
    return {{"symbol", blockText(ErrorBanner::symbolName(s))},
            {"symbolColor", QString::fromLatin1(warning ? "alert" : "inkSoft")},
            {"label", blockText(ErrorBanner::accessibilityLabel(utf8(message), s))},
            {"background", QString::fromLatin1(warning ? "alert" : "ink")},
            {"backgroundOpacity", ErrorBanner::backgroundOpacity(s)},
            {"rule", QString::fromLatin1(warning ? "alert" : "inkSoft")}};
}

}  // namespace corvane
