/*
 * Keeps the chosen theme and mode, and beside them a copy of the theme that other threads can
 * read. An effective change goes through changed(), which refreshes the copy, hands the forced
 * appearance to the applier and then runs the observers, so an observer finds the new theme in
 * place. The mutex guards the copy alone; the members have no lock.
 */
#include "Kit/core/TandrelThemeStore.h"

#include <memory>
#include <mutex>

#include "Kit/core/TandrelThemed.h"
#include "Platform/DefaultsDomain.h"

namespace corvane {

std::atomic<bool> TandrelThemeStore::isThemingEnabled{true};

namespace {

std::mutex& currentThemeLock() {
    static std::mutex lock;
    return lock;
}

TandrelTheme& snapshotStorage() {
    static TandrelTheme snapshot = TandrelTheme::system();
    return snapshot;
}

void replaceSnapshot(const TandrelTheme& theme) {
    // The copy is made before the lock is taken, so readers wait only for a swap.
    TandrelTheme previous = theme;
    {
        std::lock_guard lock(currentThemeLock());
        std::swap(snapshotStorage(), previous);
    }
    // `previous` is released here, after the lock is given back.
}

}  // namespace

TandrelThemeStore::TandrelThemeStore(DefaultsDomain& defaults) : defaults_(defaults) {
    // An unknown id is kept as read and resolved only by theme(), whereas an unrecognised mode
    // becomes `system` at once.
    themeID_ = defaults_.text(themeKey).value_or(std::string(defaultThemeID));
    auto mode = appearanceModeFromRaw(defaults_.text(appearanceKey).value_or(""));
    mode_ = mode.value_or(TandrelAppearanceMode::system);
    replaceSnapshot(theme());
}

TandrelThemeStore& TandrelThemeStore::shared() {
    // Declared before the store that refers to it, so it is destroyed after the store.
    static DefaultsDomain defaults(DefaultsDomain::defaultURL(), DefaultsDomain::mainThreadLockWait);
    static TandrelThemeStore store(defaults);
    return store;
}

void TandrelThemeStore::setThemeID(std::string id) {
    if (id == themeID_) return;
    themeID_ = std::move(id);
    (void)defaults_.set(themeKey, themeID_);
    changed();
}

void TandrelThemeStore::setMode(TandrelAppearanceMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    (void)defaults_.set(appearanceKey, std::string(rawValue(mode_)));
    changed();
}

void TandrelThemeStore::changed() {
    applyAppearance();
    // An observer must not call observe(), since growing the vector would invalidate this loop.
    for (const auto& observer : observers_) observer();
}

std::optional<ForcedAppearance> TandrelThemeStore::appearanceName() const {
    return TandrelThemed::preferredScheme(themeID_, mode_);
}

void TandrelThemeStore::applyAppearance() {
    // Goes first, so that an applier which redraws windows already finds the new theme in the
    // snapshot.
    replaceSnapshot(theme());
    if (applier_) applier_(appearanceName());
}

void TandrelThemeStore::replaceCurrentThemeSnapshot(const TandrelTheme& theme) { replaceSnapshot(theme); }

TandrelTheme TandrelThemeStore::currentThemeSnapshot() {
    std::lock_guard lock(currentThemeLock());
    return snapshotStorage();
}

}  // namespace corvane
