#pragma once
// The person's theme and appearance mode for the whole process, kept in the defaults under
// "tandrel.theme" and "tandrel.appearance". Setting either to a new value stores it, writes it and
// applies the appearance; setting the current value does nothing at all. Main thread only, except
// currentThemeSnapshot(), which any thread may read.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kit/core/TandrelAppearanceMode.h"
#include "Kit/core/TandrelTheme.h"

namespace corvane {

class DefaultsDomain;

// The appearance the app forces: light or dark, or none to follow the desktop.
enum class ForcedAppearance { light, dark };

class TandrelThemeStore {
public:
    static constexpr std::string_view defaultThemeID = "system";
    static constexpr std::string_view themeKey = "tandrel.theme";
    static constexpr std::string_view appearanceKey = "tandrel.appearance";

    // Reads both keys once and refreshes the snapshot; does not apply the appearance.
    explicit TandrelThemeStore(DefaultsDomain& defaults);
    TandrelThemeStore(const TandrelThemeStore&) = delete;
    TandrelThemeStore& operator=(const TandrelThemeStore&) = delete;

    // The process's store over the user's defaults, made on first use.
    static TandrelThemeStore& shared();

    const std::string& themeID() const { return themeID_; }
    TandrelAppearanceMode mode() const { return mode_; }
    void setThemeID(std::string id);
    void setMode(TandrelAppearanceMode mode);
    // The theme themeID names (the system theme for an unknown id).
    const TandrelTheme& theme() const { return TandrelTheme::theme(themeID_); }

    // A dark-only theme forces dark and a light-only theme light, whatever the mode; otherwise the
    // mode decides, and `system` forces nothing.
    std::optional<ForcedAppearance> appearanceName() const;

    // Refreshes the snapshot, then, once the application is there (an applier is set), hands it
    // the forced appearance. Safe to call repeatedly.
    void applyAppearance();
    // What applyAppearance() calls to set the application's appearance and redraw its windows.
    using Applier = std::function<void(std::optional<ForcedAppearance>)>;
    void setApplier(Applier applier) { applier_ = std::move(applier); }
    // Called after every effective change of themeID or mode; observers stay for the store's life.
    void observe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

    // A copy of the chosen theme for readers on any thread; the system theme until a store exists.
    static TandrelTheme currentThemeSnapshot();
    // The screenshot tool's themed capture: every reader of the snapshot sees `theme` until
    // applyAppearance() puts the chosen one back.
    static void replaceCurrentThemeSnapshot(const TandrelTheme& theme);
    // Read by the themed-if-enabled root only; true at start.
    static std::atomic<bool> isThemingEnabled;

private:
    void changed();

    DefaultsDomain& defaults_;
    std::string themeID_;
    TandrelAppearanceMode mode_ = TandrelAppearanceMode::system;
    Applier applier_;
    std::vector<std::function<void()>> observers_;
};

}  // namespace corvane
