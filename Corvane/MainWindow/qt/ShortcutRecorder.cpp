/*
 * Records a new key for one shortcut action at a time and stores it in the keymap. click() opens a
 * recording, key() gathers typed text in pending_, and commit() binds it, either at the second
 * character or when commitTimer_ runs out. Every ending goes through stopRecording(), which
 * returns to the idle state. A refusal is kept apart from the recording, so its note can outlast
 * it. Changes of the keymap are passed on as this object's own changed().
 */
#include "MainWindow/qt/ShortcutRecorder.h"

#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/ShortcutSheet.h"
#include "Surfaces/KeySequence.h"
#include "Surfaces/ShortcutGroup.h"

namespace corvane {

ShortcutRecorder::ShortcutRecorder(KeymapStore& keymaps, QObject* parent) : QObject(parent), keymaps_(keymaps) {
    // The timer measures the pause after the latest key: one second without another commits what
    // is pending.
    commitTimer_.setSingleShot(true);
    commitTimer_.setInterval(1000);
    connect(&commitTimer_, &QTimer::timeout, this, &ShortcutRecorder::commitPending);
    connect(&keymaps_, &KeymapStore::changed, this, &ShortcutRecorder::changed);
}

QString ShortcutRecorder::recording() const {
    return recording_ ? QString::fromUtf8(recording_->rawValue()) : QString();
}

QString ShortcutRecorder::refusalAction() const {
    return refusal_ ? QString::fromUtf8(refusal_->first.rawValue()) : QString();
}

QString ShortcutRecorder::keyCap(ShortcutAction action) const {
    if (recording_ == action) {
        if (pending_.isEmpty()) return QStringLiteral("Type a Key");
        // Text that validates is shown in its display form, other text as typed; the trailing dots
        // tell that a second key may follow.
        const auto valid = KeySequence::validatedKeyText(pending_.toStdString());
        return (valid ? QString::fromStdString(valid->displayText()) : pending_) + QStringLiteral(" …");
    }
    const auto key = keymaps_.keymap().displayKey(action);
    return key ? QString::fromStdString(*key) : QStringLiteral("None");
}

QString ShortcutRecorder::accessibleValue(ShortcutAction action) const {
    if (recording_ == action) return QStringLiteral("Recording");
    if (const auto key = keymaps_.keymap().primary(action)) return QString::fromStdString(key->spokenText());
    return QStringLiteral("None");
}

QString ShortcutRecorder::accessibleDescription(ShortcutAction action) const {
    // What the cap holds as a screen reader says it, then how to change it.
    return accessibleValue(action) + QStringLiteral(". Activate, then type a key");
}

QVariantList ShortcutRecorder::sections() const {
    QVariantList out;
    for (const auto group : {ShortcutGroup::list, ShortcutGroup::reader, ShortcutGroup::compose}) {
        QVariantList rows;
        for (const auto action : ShortcutAction::allCases()) {
            if (action.group() != group) continue;
            rows.append(QVariantMap{{"action", QString::fromUtf8(action.rawValue())},
                                    {"title", QString::fromUtf8(action.title())},
                                    {"symbol", QString::fromUtf8(action.symbolName())},
                                    {"keyCap", keyCap(action)},
                                    {"hasKey", keymaps_.keymap().displayKey(action).has_value()},
                                    {"recording", recording_ == action},
                                    {"accessibleValue", accessibleValue(action)},
                                    {"accessibleDescription", accessibleDescription(action)}});
        }
        out.append(QVariantMap{{"title", ShortcutSheet::groupTitle(group)}, {"rows", rows}});
    }
    return out;
}

void ShortcutRecorder::viewGone() {
    // The count never drops below zero, and only the step from one to zero ends the recording.
    if (views_ > 0 && --views_ == 0) stopRecording();
}

// refusal_ is left alone here: commit() sets it just before calling this, and the note must still
// show afterwards.
void ShortcutRecorder::stopRecording() {
    commitTimer_.stop();
    recording_.reset();
    pending_.clear();
    Q_EMIT changed();
}

void ShortcutRecorder::click(const QString& action) {
    const auto parsed = ShortcutAction::fromRawValue(action.toStdString());
    // Must be read before stopRecording() clears recording_; otherwise a second press of the same
    // cap would start again instead of stopping.
    const bool wasRecording = parsed && recording_ == parsed;
    stopRecording();
    if (wasRecording || !parsed) return;
    refusal_.reset();
    recording_ = parsed;
    Q_EMIT changed();
}

void ShortcutRecorder::selectPreset(int index) {
    stopRecording();
    refusal_.reset();
    keymaps_.selectIndex(index);
    Q_EMIT changed();
}

void ShortcutRecorder::refuse(const QString& message) {
    // Needs a recording under way. The recording goes on, so another key can be tried at once.
    refusal_ = std::pair{*recording_, message};
    Q_EMIT changed();
}

void ShortcutRecorder::commit(const std::optional<KeySequence>& sequence) {
    // Copied out, as stopRecording() below empties recording_.
    const auto action = *recording_;
    if (const auto clash = keymaps_.bind(action, sequence))
        refusal_ = std::pair{action, QString::fromStdString(clash->clashDescription())};
    else
        refusal_.reset();
    stopRecording();
}

bool ShortcutRecorder::key(int key, int modifiers, const QString& text) {
    if (!recording_) return false;
    // Delete and Escape are handled before the modifiers and the text, so they act on the
    // recording and never become the shortcut.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        commit(std::nullopt);
        return true;
    }
    if (key == Qt::Key_Escape) {
        stopRecording();
        return true;
    }
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        refuse(QStringLiteral("Use a key without Ctrl or Super; those belong to the menus."));
        return true;
    }
    if (text.size() >= 1 && KeySequence::isAllowedKey(text.toStdString()) &&
        KeySequence::validatedKeyText(text.toStdString())) {
        refusal_.reset();
        pending_ += text;
        commitTimer_.stop();
        // Counts code points, not UTF-16 units: one character beyond the basic plane has size 2
        // but counts as one. With "g" typed the timer starts; "i" within the second makes "gi",
        // which is committed at once if it validates.
        if (KeySequence::validatedKeyText(pending_.toStdString()) && pending_.toUcs4().size() >= 2) {
            commit(KeySequence::validatedKeyText(pending_.toStdString()));
        } else {
            commitTimer_.start();
            Q_EMIT changed();
        }
        return true;
    }
    refuse(QStringLiteral("That key can’t be a shortcut. Try a letter, a number or a symbol."));
    return true;
}

void ShortcutRecorder::commitPending() {
    if (!recording_) return;
    if (pending_.isEmpty()) return stopRecording();
    commit(KeySequence::validatedKeyText(pending_.toStdString()));
}

}  // namespace corvane
