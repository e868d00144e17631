#include "AIAccess/qt/AIAppsSettings.h"

#include "AIAccess/core/MCPHost.h"

namespace corvane {

namespace {
QString sectionText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace

AIAppsSettings::AIAppsSettings(MCPHost& host, QObject* parent) : QObject(parent), section_(host) {
    host.onChange([this] { Q_EMIT changed(); });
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

}  // namespace corvane
