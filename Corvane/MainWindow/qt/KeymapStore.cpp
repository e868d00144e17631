/*
 * Holds the key map in force and writes the choice back to the defaults as it changes. The
 * constructor restores the custom map first and the preset second, because the preset may only be
 * custom when a map for it exists. After that, changes pass through select() and bind(), which
 * update the members, save them and emit changed() last, so listeners read the new state.
 */
#include "MainWindow/qt/KeymapStore.h"

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/DefaultsDomain.h"
#include "Support/Json.h"

namespace corvane {

namespace {

constexpr std::string_view kPresetKey = "keyboardPreset";
constexpr std::string_view kCustomKey = "customKeymap";

// A preset that has no key map of its own gives an empty one.
Keymap builtIn(KeymapPreset preset) { return preset.keymap().value_or(Keymap{}); }

}  // namespace

KeymapStore::KeymapStore(std::shared_ptr<DefaultsDomain> defaults, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)) {
    if (const auto data = defaults_->data(kCustomKey)) {
        const std::string text(reinterpret_cast<const char*>(data->data()), data->size());
        // Text that doesn't decode leaves custom_ empty, which the preset check below depends on.
        if (auto decoded = decodeJson<Keymap>(text)) custom_ = std::move(*decoded);
    }
    const auto stored = defaults_->text(kPresetKey);
    preset_ = KeymapPreset::fromRawValue(stored.value_or("")).value_or(KeymapPreset::corvane);
    // Without a custom map the stored choice can't be honoured; falling back here is also what
    // makes the dereference on the next line valid.
    if (preset_ == KeymapPreset::custom && !custom_) preset_ = KeymapPreset::corvane;
    keymap_ = preset_ == KeymapPreset::custom ? *custom_ : builtIn(preset_);
}

void KeymapStore::select(KeymapPreset preset) {
    if (preset == preset_) return;
    if (preset == KeymapPreset::custom) {
        // The first switch to custom starts from the map in force, so no key changes until one is
        // bound. A later switch brings back the person's earlier map.
        if (!custom_) custom_ = keymap_;
        keymap_ = *custom_;
        saveCustom();
    } else {
        keymap_ = builtIn(preset);
    }
    preset_ = preset;
    (void)defaults_->set(kPresetKey, std::string(preset.rawValue()));
    Q_EMIT changed();
}

std::optional<KeymapConflict> KeymapStore::bind(ShortcutAction action, const std::optional<KeySequence>& sequence) {
    // Does nothing when custom is already in force. Otherwise the switch stands even if the key is
    // then refused.
    select(KeymapPreset::custom);
    // The edit is made on a copy, so a clash leaves both the map in force and the saved one as
    // they were.
    auto edited = keymap_;
    if (auto clash = edited.set(sequence, action)) return clash;
    keymap_ = edited;
    custom_ = edited;
    saveCustom();
    Q_EMIT changed();
    return std::nullopt;
}

void KeymapStore::saveCustom() {
    if (!custom_) return;
    const auto text = encodeJson(*custom_);
    if (!text) return;
    const auto* bytes = reinterpret_cast<const std::byte*>(text->data());
    (void)defaults_->set(kCustomKey, std::vector<std::byte>(bytes, bytes + text->size()));
}

int KeymapStore::presetIndex() const {
    const auto all = KeymapPreset::allCases();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == preset_) return int(i);
    return 0;
}

void KeymapStore::selectIndex(int index) {
    const auto all = KeymapPreset::allCases();
    // An index outside the list, such as -1 for no selection, is ignored.
    if (index >= 0 && std::size_t(index) < all.size()) select(all[std::size_t(index)]);
}

QString KeymapStore::presetName() const { return QString::fromUtf8(preset_.displayName()); }

QString KeymapStore::presetSummary() const { return QString::fromStdString(preset_.summary()); }

QStringList KeymapStore::presetNames() {
    QStringList names;
    for (const auto preset : KeymapPreset::allCases()) names << QString::fromUtf8(preset.displayName());
    return names;
}

QString KeymapStore::displayKey(const QString& action) const {
    const auto parsed = ShortcutAction::fromRawValue(action.toStdString());
    if (!parsed) return {};
    const auto key = keymap_.displayKey(*parsed);
    return key ? QString::fromStdString(*key) : QString();
}

}  // namespace corvane

namespace corvane {

// Needs no store instance: the menu shortcut belongs to the action and stays the same whichever
// preset is chosen.
QString KeymapStore::menuKey(const QString& action) {
    const auto parsed = ShortcutAction::fromRawValue(action.toStdString());
    const auto text = parsed ? parsed->menuShortcutText() : std::nullopt;
    return text ? QString::fromStdString(*text) : QString();
}

}  // namespace corvane
