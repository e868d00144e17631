#include "Settings/qt/CodeSettingsSection.h"

#include <algorithm>
#include <chrono>

#include <QTimer>

#include "MailStore/core/NotchBridge.h"
#include "Platform/DefaultsDomain.h"
#include "Platform/Logger.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

// The surfaces offered here, in order. No notch app runs on this desktop, so it is not offered; a
// choice of it stored elsewhere shows as the card, which stands in for it.
constexpr CodeSettings::Surface::Value offeredSurfaces[] = {CodeSettings::Surface::card, CodeSettings::Surface::notification,
                                                            CodeSettings::Surface::off};

// How long the link gets to connect before its state is read.
constexpr std::chrono::milliseconds notchStateWait{500};

bool* codeFlag(CodeSettings& settings, const QString& key) {
    if (key == QLatin1String("fromScreenedSenders")) return &settings.fromScreenedSenders;
    if (key == QLatin1String("duringQuietHours")) return &settings.duringQuietHours;
    if (key == QLatin1String("forAccountsWithNotificationsOff"))
        return &settings.forAccountsWithNotificationsOff;
    if (key == QLatin1String("digitsInNotifications")) return &settings.digitsInNotifications;
    if (key == QLatin1String("markReadOnCopy")) return &settings.markReadOnCopy;
    return nullptr;
}

}  // namespace

CodeSettingsSection::CodeSettingsSection(std::shared_ptr<DefaultsDomain> defaults, NotchBridge* notch,
                                         QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), notch_(notch) {}

CodeSettings CodeSettingsSection::read() const { return CodeSettings::stored(*defaults_); }

void CodeSettingsSection::write(const CodeSettings& settings) {
    if (!settings.store(*defaults_)) {
        // An unwritable record is cleared, so the next read gives the defaults.
        (void)defaults_->remove(CodeSettings::defaultsKey);
        Logger("app").error("couldn't keep the code settings");
    }
    Q_EMIT changed();
}

QStringList CodeSettingsSection::surfaceChoices() const {
    QStringList list;
    for (const auto surface : offeredSurfaces)
        list << QString::fromUtf8(CodeSettings::Surface(surface).title().data(),
                                  static_cast<qsizetype>(CodeSettings::Surface(surface).title().size()));
    return list;
}

int CodeSettingsSection::surfaceIndex() const {
    const auto surface = read().surface;
    const auto found = std::ranges::find_if(offeredSurfaces, [&](auto offered) { return surface == offered; });
    return found == std::end(offeredSurfaces) ? 0 : static_cast<int>(found - std::begin(offeredSurfaces));
}

bool CodeSettingsSection::detailsShown() const { return read().surface != CodeSettings::Surface::off; }

QStringList CodeSettingsSection::clearChoices() const {
    QStringList list;
    const auto choices = CodeSettings::clearChoices();
    for (const auto seconds : choices) list << QString::fromStdString(CodeSettings::clearAfterLabel(seconds));
    const auto stored = read().clearClipboardAfter;
    if (std::ranges::find(choices, stored) == choices.end())
        list << QString::fromStdString(CodeSettings::clearAfterLabel(stored));
    return list;
}

int CodeSettingsSection::clearIndex() const {
    const auto choices = CodeSettings::clearChoices();
    const auto found = std::ranges::find(choices, read().clearClipboardAfter);
    return static_cast<int>(found - choices.begin());
}

QStringList CodeSettingsSection::linksChoices() const {
    QStringList list;
    for (const auto links : CodeSettings::Links::allCases())
        list << QString::fromUtf8(links.title().data(), static_cast<qsizetype>(links.title().size()));
    return list;
}

int CodeSettingsSection::linksIndex() const { return read().links == CodeSettings::Links::never ? 1 : 0; }

QString CodeSettingsSection::footer() const {
    // No window can be kept out of screenshots here: the locked app hides its mail instead.
    return QString::fromStdString(
        LinuxWording::localized("Codes are found on this Mac and kept in memory until they expire. While "
                                "Corvane is locked, the code card "
                                "is hidden and notifications show no code."));
}

// The notch app's row tells, while codes are shown at all, whether anything answers its link here.
bool CodeSettingsSection::notchShown() const { return detailsShown(); }

bool CodeSettingsSection::notchRunning() const { return notch_ && notch_->notchAppRunning(); }

QString CodeSettingsSection::notchStatus() const {
    const bool pairedOnce = defaults_->boolean(NotchBridge::pairedOnceKey).value_or(false);
    if (!notchRunning())
        return pairedOnce ? QStringLiteral("Not running \u00B7 Corvane's card is used") : QStringLiteral("Not running");
    if (!notchState_)
        return pairedOnce ? QStringLiteral("Connected when a code arrives") : QStringLiteral("Not connected yet");
    switch (*notchState_) {
        case BridgeState::paired:
            return QStringLiteral("Connected");
        case BridgeState::pending:
            return QStringLiteral("Waiting for you to allow it in Pellory");
        case BridgeState::off:
            return QStringLiteral("Turned off in Pellory");
    }
    return QStringLiteral("Not connected yet");
}

QString CodeSettingsSection::notchHelp() const {
    // Here the link is checked by the user and the program at its other end, not by a signature.
    return QString::fromStdString(LinuxWording::localized(
        "Codes go to Pellory over a private connection on this Mac, open only to Pellory's own program "
        "running as you. Turn them off in either app."));
}

void CodeSettingsSection::sectionShown() {
    if (!notch_) return;
    if (notch_->notchAppRunning())
        notch_->link().connectNow();
    else
        notch_->setState(std::nullopt);
    QTimer::singleShot(notchStateWait, this, [this] {
        notchState_ = notch_->state();
        Q_EMIT changed();
    });
}

void CodeSettingsSection::chooseSurface(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(offeredSurfaces))) return;
    auto settings = read();
    settings.surface = offeredSurfaces[index];
    write(settings);
}

void CodeSettingsSection::chooseClear(int index) {
    const auto choices = CodeSettings::clearChoices();
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    auto settings = read();
    settings.clearClipboardAfter = choices[static_cast<std::size_t>(index)];
    write(settings);
}

void CodeSettingsSection::chooseLinks(int index) {
    const auto choices = CodeSettings::Links::allCases();
    if (index < 0 || index >= static_cast<int>(choices.size())) return;
    auto settings = read();
    settings.links = choices[static_cast<std::size_t>(index)];
    write(settings);
}

bool CodeSettingsSection::flag(const QString& key) const {
    auto settings = read();
    const bool* value = codeFlag(settings, key);
    return value && *value;
}

void CodeSettingsSection::setFlag(const QString& key, bool on) {
    auto settings = read();
    bool* value = codeFlag(settings, key);
    if (!value) return;
    *value = on;
    write(settings);
}

}  // namespace corvane
