#pragma once
// Takes the typed keys while recording, as the key capture of the cap being recorded hands them
// on (KeyCapture.qml).
// Recording a shortcut in the settings: press an action's key cap (a click, or Space or Return),
// then type one key, or two in a row within a second. Delete clears the key, Escape cancels;
// keys with Ctrl or Super, and keys that type nothing usable, are refused with a note under the
// row.
#include <optional>

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include "Surfaces/KeySequence.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

class KeymapStore;

class ShortcutRecorder : public QObject {
    Q_OBJECT
    // The Custom preset's rows by section: title, then per action its id, title, symbol, key cap and
    // what a screen reader is told of it.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString recording READ recording NOTIFY changed)
    Q_PROPERTY(QString refusalAction READ refusalAction NOTIFY changed)
    Q_PROPERTY(QString refusalMessage READ refusalMessage NOTIFY changed)
public:
    explicit ShortcutRecorder(KeymapStore& keymaps, QObject* parent = nullptr);

    QVariantList sections() const;
    QString recording() const;
    QString refusalAction() const;
    QString refusalMessage() const { return refusal_ ? refusal_->second : QString(); }
    QString pending() const { return pending_; }

    // A press of the action's key cap: starts recording it, or stops when it is being recorded.
    Q_INVOKABLE void click(const QString& action);
    // A key typed while recording; true when it was taken.
    Q_INVOKABLE bool key(int key, int modifiers, const QString& text);
    // The pause after a first key, or the cap losing the focus: a single key is stored.
    Q_INVOKABLE void commitPending();
    Q_INVOKABLE void stopRecording();
    // A view of the shortcut settings came or went: the recording stops with the last one, not with
    // a second view of the window (a screenshot's) going.
    Q_INVOKABLE void viewShown() { ++views_; }
    Q_INVOKABLE void viewGone();
    Q_INVOKABLE void selectPreset(int index);

Q_SIGNALS:
    void changed();

private:
    void commit(const std::optional<KeySequence>& sequence);
    void refuse(const QString& message);
    QString keyCap(ShortcutAction action) const;
    // The cap's value for a screen reader: "Recording", the key as spoken, or "None"; its
    // description is the value and the hint.
    QString accessibleValue(ShortcutAction action) const;
    QString accessibleDescription(ShortcutAction action) const;

    KeymapStore& keymaps_;
    std::optional<ShortcutAction> recording_;
    QString pending_;
    std::optional<std::pair<ShortcutAction, QString>> refusal_;
    QTimer commitTimer_;
    int views_ = 0;
};

}  // namespace corvane
