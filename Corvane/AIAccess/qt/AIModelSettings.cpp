/*
 * Adapts a shared ModelSettingsSection to Qt: getters convert its answers to Qt types, and calls
 * from the view are forwarded to it. The section holds the drafts, the status and the rules on
 * what is shown, and reports changes through a callback that emits changed. Choices travel as
 * positions in the allCases lists, which are range-checked on the way back in.
 */
#include "AIAccess/qt/AIModelSettings.h"

#include <QVariantMap>

#include <algorithm>

#include "AIAccess/core/ModelSettingsSection.h"

namespace corvane {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString modelText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QStringList modelTexts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) list.append(QString::fromStdString(text));
    return list;
}

}  // namespace

// The QObject base is built before section_, so the callback's this already refers to a
// constructed QObject. Designated initializers have to keep the order in which the fields are
// declared; listModels is left empty here.
AIModelSettings::AIModelSettings(std::shared_ptr<AISettings> ai, asio::any_io_executor main, QObject* parent)
    : QObject(parent),
      section_(ModelSettingsSection::make({.ai = std::move(ai), .main = std::move(main), .listModels = {},
                                           .changed = [this] { Q_EMIT changed(); }})) {}

// Releases this object's share of the section; the section itself goes with its last owner.
AIModelSettings::~AIModelSettings() = default;

QString AIModelSettings::header() const { return modelText(ModelSettingsSection::header); }
// The order is that of allCases, which kind() and chooseKind() also use, so a position means the
// same in all three.
QStringList AIModelSettings::kinds() const {
    QStringList titles;
    for (const auto kind : LLMProviderKind::allCases) titles.append(modelText(ModelSettingsSection::kindTitle(kind)));
    return titles;
}
int AIModelSettings::kind() const {
    const auto& all = LLMProviderKind::allCases;
    // The distance from the start is the position: the third case gives 2. A kind absent from
    // allCases would give the list's size, not -1 as modelIndex() does.
    return static_cast<int>(std::ranges::find(all, static_cast<LLMProviderKind::Value>(section_->settings().kind)) - all.begin());
}
QString AIModelSettings::onDeviceText() const { return modelText(ModelSettingsSection::onDeviceUnavailable); }
bool AIModelSettings::showsProviderRows() const { return section_->showsProviderRows(); }
bool AIModelSettings::showsServer() const { return section_->showsServer(); }
QString AIModelSettings::serverDraft() const { return QString::fromStdString(section_->serverDraft()); }
QStringList AIModelSettings::presets() const {
    QStringList titles;
    for (const auto preset : LocalServerPreset::allCases) titles.append(modelText(LocalServerPreset(preset).title()));
    return titles;
}
bool AIModelSettings::showsKey() const { return section_->showsKey(); }
// The comparison yields a plain bool. Should the section answer with an optional, an unset one
// counts as false, whereas a bare conversion would turn a stored false into true.
bool AIModelSettings::keyStored() const { return section_->keyStored() == true; }
bool AIModelSettings::keyFieldEnabled() const { return section_->keyFieldEnabled(); }
bool AIModelSettings::canSaveKey() const { return section_->canSaveKey(); }
QString AIModelSettings::keyDraft() const { return QString::fromStdString(section_->keyDraft()); }
QString AIModelSettings::keyPlaceholder() const { return QString::fromStdString(section_->keyPlaceholder()); }
QString AIModelSettings::keySavedText() const { return modelText(ModelSettingsSection::keySaved); }
QString AIModelSettings::modelName() const { return QString::fromStdString(section_->modelName()); }
QString AIModelSettings::modelPlaceholder() const { return QString::fromStdString(section_->modelPlaceholder()); }
QStringList AIModelSettings::modelOptions() const { return modelTexts(section_->modelOptions()); }
int AIModelSettings::modelIndex() const {
    // Kept in a local so that find, end and begin all work on one vector; iterators from separate
    // calls could belong to different copies.
    const auto options = section_->modelOptions();
    const auto found = std::ranges::find(options, section_->modelName());
    // A model name typed by hand may not be among the options, and then the result is -1, as it is
    // for an empty list. With options a, b, c and the name c it is 2.
    return found == options.end() ? -1 : static_cast<int>(found - options.begin());
}
bool AIModelSettings::canCheck() const { return section_->canCheck(); }
// Reads the same status as statusFailed(), so one status never makes both true; any other kind
// makes both false.
bool AIModelSettings::checking() const {
    return section_->status().kind == ModelSettingsSection::Status::Kind::checking;
}
QString AIModelSettings::statusText() const { return QString::fromStdString(section_->statusText()); }
bool AIModelSettings::statusFailed() const {
    return section_->status().kind == ModelSettingsSection::Status::Kind::failed;
}
bool AIModelSettings::showsServerWarning() const { return section_->showsServerWarning(); }
QString AIModelSettings::serverWarning() const { return modelText(ModelSettingsSection::serverWarningText); }
QString AIModelSettings::useItFor() const { return modelText(ModelSettingsSection::useItFor); }
// Each feature's state is read from the section at every call. The map has no id, so a row's
// position is what setFeature() needs.
QVariantList AIModelSettings::features() const {
    QVariantList rows;
    for (const auto feature : AIFeature::allCases)
        rows.append(QVariantMap{{QStringLiteral("title"), modelText(ModelSettingsSection::featureTitle(feature))},
                                {QStringLiteral("on"), section_->featureOn(feature)}});
    return rows;
}
QString AIModelSettings::privacyText() const { return QString::fromStdString(section_->privacyText()); }

void AIModelSettings::appear() { section_->appear(); }
void AIModelSettings::chooseKind(int index) {
    // An index outside the list is ignored, such as the -1 a combo box reports when nothing is
    // selected.
    if (index >= 0 && index < static_cast<int>(LLMProviderKind::allCases.size()))
        section_->chooseKind(LLMProviderKind::allCases[static_cast<std::size_t>(index)]);
}
// Hands over the text as a draft; commitServer() is the separate step, so a view can call this at
// each keystroke.
void AIModelSettings::setServerDraft(const QString& text) { section_->setServerDraft(text.toStdString()); }
void AIModelSettings::commitServer() { section_->commitServer(); }
void AIModelSettings::choosePreset(int index) {
    // Positions are those of presets(), as both use LocalServerPreset::allCases.
    if (index >= 0 && index < static_cast<int>(LocalServerPreset::allCases.size()))
        section_->choosePreset(LocalServerPreset::allCases[static_cast<std::size_t>(index)]);
}
// The draft lives in the section, not here, which is why saveKey() takes no argument.
void AIModelSettings::setKeyDraft(const QString& text) { section_->setKeyDraft(text.toStdString()); }
void AIModelSettings::saveKey() { section_->saveKey(); }
void AIModelSettings::removeKey() { section_->removeKey(); }
void AIModelSettings::setModelName(const QString& name) { section_->setModelName(name.toStdString()); }
void AIModelSettings::setFeature(int index, bool on) {
    // With two features, 0 and 1 would pass and 2 would be dropped without a signal from here.
    if (index >= 0 && index < static_cast<int>(AIFeature::allCases.size()))
        section_->setFeature(AIFeature::allCases[static_cast<std::size_t>(index)], on);
}
void AIModelSettings::checkConnection() { section_->checkConnection(); }

}  // namespace corvane
