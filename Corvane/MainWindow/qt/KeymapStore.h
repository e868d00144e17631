#pragma once
// The one store of the single-key layout in force: the chosen preset and its key map, or the
// person's own map under "Custom". Kept in the defaults as "keyboardPreset" and "customKeymap".
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Surfaces/Keymap.h"
#include "Surfaces/KeymapConflict.h"
#include "Surfaces/KeymapPreset.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

class DefaultsDomain;

class KeymapStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int presetIndex READ presetIndex WRITE selectIndex NOTIFY changed)
    Q_PROPERTY(QString presetName READ presetName NOTIFY changed)
    Q_PROPERTY(QString presetSummary READ presetSummary NOTIFY changed)
    Q_PROPERTY(bool custom READ isCustom NOTIFY changed)
    Q_PROPERTY(QStringList presetNames READ presetNames CONSTANT)
public:
    explicit KeymapStore(std::shared_ptr<DefaultsDomain> defaults, QObject* parent = nullptr);

    KeymapPreset preset() const { return preset_; }
    const Keymap& keymap() const { return keymap_; }
    const std::optional<Keymap>& customKeymap() const { return custom_; }

    void select(KeymapPreset preset);
    // Sets or clears one action's key in the custom map, switching to Custom first; the clash
    // that kept the key out, if any.
    std::optional<KeymapConflict> bind(ShortcutAction action, const std::optional<KeySequence>& sequence);
    void saveCustom();

    int presetIndex() const;
    void selectIndex(int index);
    QString presetName() const;
    QString presetSummary() const;
    bool isCustom() const { return preset_ == KeymapPreset::custom; }
    static QStringList presetNames();
    // The key shown for an action ("E", "⇧R", "G I"); empty without one.
    Q_INVOKABLE QString displayKey(const QString& action) const;
    // The action's fixed menu shortcut ("Ctrl+R"); empty without one.
    Q_INVOKABLE static QString menuKey(const QString& action);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<DefaultsDomain> defaults_;
    KeymapPreset preset_ = KeymapPreset::corvane;
    Keymap keymap_;
    std::optional<Keymap> custom_;
};

}  // namespace corvane
