#pragma once
// The app itself: its one-time start-up (settings, migrations, the outbox lock), the flag of the
// tray icon, and the process's store, created when the first window needs it.
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include <QObject>

#include "Shell/core/OwnerLockStartup.h"

namespace corvane {

class DefaultsDomain;
class OwnerLock;

class CorvaneApp : public QObject {
    Q_OBJECT
    // Whether the tray icon is shown; its stored copy is "showMenuBarExtra".
    Q_PROPERTY(bool menuBarShown READ menuBarShown WRITE setMenuBarShown NOTIFY menuBarShownChanged)
public:
    CorvaneApp(std::shared_ptr<DefaultsDomain> defaults, std::shared_ptr<OwnerLock> ownerLock,
               OwnerLockStartup lockStartup = {}, QObject* parent = nullptr);
    ~CorvaneApp() override;

    // The start-up sequence, once, before any window: settings and migrations, the bridge
    // hand-over when asked for (the process is replaced), then the outbox lock.
    void init(std::span<const std::string_view> arguments, const std::filesystem::path& executable);
    OwnerLockStartup::Outcome ownerLockOutcome() const { return lockOutcome_; }

    bool menuBarShown() const { return menuBarShown_; }
    void setMenuBarShown(bool shown);

    DefaultsDomain& defaults() { return *defaults_; }

Q_SIGNALS:
    void menuBarShownChanged();

private:
    std::shared_ptr<DefaultsDomain> defaults_;
    std::shared_ptr<OwnerLock> ownerLock_;
    OwnerLockStartup lockStartup_;
    OwnerLockStartup::Outcome lockOutcome_ = OwnerLockStartup::Outcome::acquired;
    bool menuBarShown_ = true;
};

}  // namespace corvane
