/*
 * Passes QML's calls on to the picker and turns the picker's state into strings and lists, worked
 * out afresh at each read. A call that can alter what is displayed emits `changed`, and the
 * bindings then read everything again. The arrow keys also report the row they land on, through
 * highlightMoved.
 */
#include "Kit/qt/WhenPickerModel.h"

#include <unicode/calendar.h>

#include <chrono>
#include <memory>
#include <utility>

#include <QVariantMap>

#include "Kit/core/DescribeWhen.h"
#include "MailStore/core/SnoozeTimeText.h"

namespace corvane {

namespace {

// Uses the parser's own calendar and locale, so the moments shown follow the same ones as the
// typed text.
QString whenPickerFormatted(const WhenPicker& picker, Date moment, const char* skeleton) {
    return QString::fromStdString(
        formattedMoment(moment, skeleton, picker.parser().calendar(), picker.parser().locale()));
}

}  // namespace

WhenPickerModel::WhenPickerModel(WhenPicker picker, QObject* parent)
    : QObject(parent), picker_(std::move(picker)) {}

QString WhenPickerModel::text() const { return QString::fromStdString(picker_.text()); }

void WhenPickerModel::setText(const QString& text) {
    // Writing back the text already held ends here, so a field bound both ways does not set off
    // another round of `changed`.
    if (text == this->text()) return;
    picker_.setText(text.toStdString());
    Q_EMIT changed();
}

QString WhenPickerModel::feedbackKind() const {
    switch (picker_.feedback().kind) {
        case WhenPicker::Feedback::Kind::understood:
            return QStringLiteral("understood");
        case WhenPicker::Feedback::Kind::passed:
            return QStringLiteral("passed");
        case WhenPicker::Feedback::Kind::empty:
            return QStringLiteral("empty");
        case WhenPicker::Feedback::Kind::unreadable:
            return QStringLiteral("unreadable");
    }
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new kind is left out.
    return {};
}

QString WhenPickerModel::feedbackText() const { return QString::fromStdString(picker_.feedback().text); }

QVariantList WhenPickerModel::presets() const {
    QVariantList list;
    // Read once, so that all rows are worded against the same moment.
    const Date now = picker_.now();
    const auto& presets = picker_.presets();
    // The index is the row number QML sees, and the one the picker's highlight is compared with.
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const auto& preset = presets[i];
        const QString title = QString::fromStdString(preset.title);
        list.append(QVariantMap{
            {QStringLiteral("title"), title},
            {QStringLiteral("symbol"), QString::fromStdString(preset.symbol)},
            {QStringLiteral("trailing"),
             QString::fromStdString(preset.detail.value_or(snoozeTimeText(preset.date, now)))},
            {QStringLiteral("highlighted"), picker_.highlighted() == i},
            // The date itself, also where the row shows its detail.
            {QStringLiteral("accessibleName"),
             title + QStringLiteral(", ") + whenPickerFormatted(picker_, preset.date, "MMMdjmm")},
        });
    }
    return list;
}

QString WhenPickerModel::confirmTitle() const { return QString::fromStdString(picker_.confirmTitle()); }
bool WhenPickerModel::canConfirm() const { return picker_.canConfirm(); }
bool WhenPickerModel::hasCancel() const { return picker_.hasCancel(); }

// The year is shown only when it differs from the current one, both taken in the picker's
// calendar: in December a date in the same month goes without it, one in January carries it.
QString WhenPickerModel::customDay() const {
    const Date custom = picker_.custom();
    const bool sameYear =
        whenPickerFormatted(picker_, custom, "y") == whenPickerFormatted(picker_, picker_.now(), "y");
    return whenPickerFormatted(picker_, custom, sameYear ? "EEEdMMM" : "EEEdMMMy");
}

// In an ICU skeleton "j" stands for the hour cycle the locale prefers, 12 or 24 hours.
QString WhenPickerModel::customHour() const { return whenPickerFormatted(picker_, picker_.custom(), "j"); }
QString WhenPickerModel::customMinute() const { return whenPickerFormatted(picker_, picker_.custom(), "mm"); }
QString WhenPickerModel::customWords() const {
    return QString::fromStdString(picker_.words(picker_.custom()));
}

void WhenPickerModel::keyDown() {
    // Taken before the picker moves, as highlightMoved can tell a real move only by comparing the
    // two.
    const auto before = picker_.highlighted();
    picker_.down();
    // Comes before `moved`, so the view's rows are up to date when the name is spoken.
    Q_EMIT changed();
    highlightMoved(before);
}

void WhenPickerModel::keyUp() {
    const auto before = picker_.highlighted();
    picker_.up();
    Q_EMIT changed();
    highlightMoved(before);
}

void WhenPickerModel::highlightMoved(std::optional<std::size_t> before) {
    const auto now = picker_.highlighted();
    // Silent when the highlight stayed where it was or is now on no row.
    if (now == before || !now) return;
    // The name comes from the same list QML shows, so the spoken words match the row's accessible
    // name.
    const auto rows = presets();
    if (*now < static_cast<std::size_t>(rows.size()))
        Q_EMIT moved(rows[static_cast<qsizetype>(*now)].toMap().value(QStringLiteral("accessibleName")).toString());
}

bool WhenPickerModel::submit() {
    if (picker_.submit()) return true;
    Q_EMIT refused();
    return false;
}

void WhenPickerModel::pickPreset(int index) {
    // A negative index would turn into a huge one in the cast: -1 becomes the largest std::size_t.
    if (index >= 0) picker_.pickPreset(static_cast<std::size_t>(index));
}

void WhenPickerModel::step(int what, int amount) {
    // Numbers outside 0 to 2 are dropped before the cast. QML sends plain numbers, so the order of
    // WhenPicker::Step is part of the contract with it.
    if (what < 0 || what > 2) return;
    picker_.step(static_cast<WhenPicker::Step>(what), amount);
    Q_EMIT changed();
}

void WhenPickerModel::confirm() { picker_.confirm(); }
void WhenPickerModel::cancel() { picker_.cancel(); }

}  // namespace corvane
