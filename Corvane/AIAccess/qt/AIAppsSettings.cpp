/*
 * Turns the host's AI access state into strings, flags and lists of maps that a QML view can show,
 * and sends the view's choices back. Reads go through the settings section and the client list,
 * both built on the same host, and are converted afresh each time. Most setters just forward the
 * change and rely on the host's change callback to emit changed. What the host does not hold,
 * namely which clients are expanded and when a copy expires, is handled here and emits changed
 * directly.
 */
#include "AIAccess/qt/AIAppsSettings.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

#include "AIAccess/core/MCPHost.h"
#include "MCP/MCPScope.h"

namespace corvane {

namespace {
QString sectionText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

// The section and the client list share one host, which is held by reference and so has to outlive
// this object.
AIAppsSettings::AIAppsSettings(MCPHost& host, Services services, QObject* parent)
    : QObject(parent), section_(host), clientList_(host), services_(std::move(services)) {
    // setTool(), setAccount() and the client setters, apart from setClientExpanded(), emit
    // nothing, so this callback is what refreshes the view after them.
    host.onChange([this] { Q_EMIT changed(); });
}

QString AIAppsSettings::killSwitchLine() const {
    // The date is taken at each read, so any wording that depends on the time is renewed when
    // changed is emitted, not as time passes. With no line to show, the property still has to
    // return a string, hence the fallback.
    return QString::fromStdString(section_.killSwitchLine(corvane::currentDate()).value_or(""));
}

QString AIAppsSettings::title() const { return sectionText(MCPSettingsSection::title); }
QString AIAppsSettings::switchLabel() const { return sectionText(MCPSettingsSection::switchLabel); }
QString AIAppsSettings::switchDetail() const { return sectionText(MCPSettingsSection::switchDetail); }
QString AIAppsSettings::problem() const { return QString::fromStdString(section_.problem().value_or("")); }
QString AIAppsSettings::killSwitchTitle() const { return sectionText(MCPSettingsSection::killSwitchTitle); }
QString AIAppsSettings::killSwitchHelp() const { return sectionText(MCPSettingsSection::killSwitchHelp); }
QString AIAppsSettings::confirmTitle() const { return sectionText(MCPSettingsSection::confirmTitle); }
QString AIAppsSettings::confirmMessage() const { return sectionText(MCPSettingsSection::confirmMessage); }
QString AIAppsSettings::confirmButton() const { return sectionText(MCPSettingsSection::confirmButton); }

// A title's position is the index copySetup() takes, so both have to walk allCases() in the same
// order.
QStringList AIAppsSettings::setupApps() const {
    QStringList titles;
    for (const MCPClientSetup app : MCPClientSetup::allCases())
        titles.append(QString::fromStdString(MCPSettingsSection::setupTitle(app)));
    return titles;
}

QString AIAppsSettings::copyTitle() const { return QString::fromStdString(section_.copyTitle()); }
QString AIAppsSettings::pasteHint() const { return QString::fromStdString(section_.pasteHint().value_or("")); }
QString AIAppsSettings::installHint() const {
    // Gives a null string when the bridge counts as installed, so the view can hide the hint on
    // empty text.
    return MCPSettingsSection::isInstalled(services_.bridge, services_.home)
               ? QString()
               : sectionText(MCPSettingsSection::installHintText);
}

// The name is what setTool() takes back to identify the tool; the title and description are for
// display.
QVariantList AIAppsSettings::tools() const {
    QVariantList rows;
    for (const auto& tool : section_.tools())
        rows.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(tool.name)},
                                {QStringLiteral("title"), QString::fromStdString(tool.title)},
                                {QStringLiteral("description"), QString::fromStdString(tool.description)},
                                {QStringLiteral("asksEachTime"), tool.asksEachTime},
                                {QStringLiteral("on"), tool.on}});
    return rows;
}

QVariantList AIAppsSettings::accounts() const {
    QVariantList rows;
    // The accounts function is optional. Calling an empty std::function throws, so without one the
    // list is simply empty.
    if (!services_.accounts) return rows;
    // Accounts are fetched from the service at each read, so a changed account list appears at the
    // next changed signal.
    for (const auto& account : section_.accounts(services_.accounts()))
        rows.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(account.id.string())},
                                {QStringLiteral("email"), QString::fromStdString(account.email)},
                                {QStringLiteral("on"), account.on}});
    return rows;
}

// Joins two sources: the client list supplies each row, and expanded_ supplies whether its details
// are open, matched by key. The rows are rebuilt at each read, so an open state kept in the view's
// delegates would be lost.
QVariantList AIAppsSettings::clients() const {
    QVariantList rows;
    for (const auto& row : clientList_.rows(corvane::currentDate())) {
        // Scopes carry no id of their own. setClientScope() takes a position in
        // MCPScope::allCases(), so whoever calls it has to pass that position.
        QVariantList scopes;
        for (const auto& scope : row.scopes)
            scopes.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(scope.title)},
                                      {QStringLiteral("detail"), QString::fromStdString(scope.detail)},
                                      {QStringLiteral("granted"), scope.granted},
                                      {QStringLiteral("enabled"), scope.enabled}});
        rows.append(QVariantMap{{QStringLiteral("key"), QString::fromStdString(row.key)},
                                {QStringLiteral("displayName"), QString::fromStdString(row.displayName)},
                                {QStringLiteral("connected"), row.connected},
                                {QStringLiteral("nameOnly"), row.nameOnly},
                                {QStringLiteral("unsignedBadge"), row.unsignedBadge},
                                {QStringLiteral("hasSwitch"), row.hasSwitch},
                                {QStringLiteral("allowed"), row.allowed},
                                {QStringLiteral("expanded"), expanded_.contains(row.key)},
                                {QStringLiteral("status"), QString::fromStdString(row.status)},
                                {QStringLiteral("trust"), QString::fromStdString(row.trust)},
                                {QStringLiteral("path"), QString::fromStdString(row.path)},
                                {QStringLiteral("callsItself"), QString::fromStdString(row.callsItself)},
                                {QStringLiteral("scopes"), scopes}});
    }
    return rows;
}

void AIAppsSettings::copySetup(int index) {
    const auto apps = MCPClientSetup::allCases();
    // The check comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(apps.size())) return;
    const std::string text = section_.copySetup(apps[static_cast<std::size_t>(index)], services_.bridge);
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
    // Read now, not when the timer fires, because a later copy may have changed the number by
    // then. If copy 4 is followed three seconds later by copy 5, the first timer still reports 4,
    // which lets the section tell it from the newer copy.
    const int number = section_.copyNumber();
    // Passing this as the context cancels the callback if the settings object is destroyed within
    // the wait.
    QTimer::singleShot(8000, this, [this, number] {
        section_.copyExpired(number);
        Q_EMIT changed();
    });
    Q_EMIT changed();
}

void AIAppsSettings::setTool(const QString& name, bool on) { section_.setTool(name.toStdString(), on); }

void AIAppsSettings::setAccount(const QString& id, bool on) {
    // Takes the id text that accounts() gave out; text that does not parse as a Uuid is ignored.
    if (const auto uuid = Uuid::parse(id.toStdString())) section_.setAccount(*uuid, on);
}

void AIAppsSettings::setClientAllowed(const QString& key, bool allowed) {
    clientList_.setAllowed(key.toStdString(), allowed);
}

void AIAppsSettings::setClientScope(const QString& key, int scope, bool granted) {
    const auto scopes = MCPScope::allCases();
    // With three scopes, 0 to 2 would be accepted; anything else leaves the consent unchanged.
    if (scope < 0 || scope >= static_cast<int>(scopes.size())) return;
    clientList_.setScope(key.toStdString(), scopes[static_cast<std::size_t>(scope)], granted);
}

void AIAppsSettings::forgetClient(const QString& key) { clientList_.forget(key.toStdString()); }

// Inserting an open key or erasing a closed one does nothing to the set, so repeated calls are
// harmless. The host knows nothing of this state, so the signal has to be sent here.
void AIAppsSettings::setClientExpanded(const QString& key, bool open) {
    if (open)
        expanded_.insert(key.toStdString());
    else
        expanded_.erase(key.toStdString());
    Q_EMIT changed();
}

}  // namespace corvane
