#include "Settings/qt/SettingsWindowModel.h"

#include <QPointer>
#include <QTimer>

#include "Kit/qt/SettingsRouter.h"
#include "Settings/core/SettingsNavigator.h"

namespace corvane {

namespace {

QString qstr(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Delayed work on the Qt main loop; cancelling deletes the timer before it fires.
SettingsNavigator::Cancel scheduleOnMainLoop(QObject* owner, std::chrono::milliseconds delay, std::function<void()> work) {
    QPointer<QTimer> timer = new QTimer(owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(delay);
    return [timer] {
        if (!timer) return;
        timer->stop();
        timer->deleteLater();
    };
}

}  // namespace

SettingsWindowModel::SettingsWindowModel(QObject* parent) : SettingsWindowModel(SettingsRouter::shared(), parent) {}

SettingsWindowModel::SettingsWindowModel(SettingsRouter& router, QObject* parent)
    : QObject(parent), router_(router) {
    navigator_ = std::make_unique<SettingsNavigator>(
        [this](std::chrono::milliseconds delay, std::function<void()> work) {
            return scheduleOnMainLoop(this, delay, std::move(work));
        });
    navigator_->onChange([this] { Q_EMIT changed(); });
    connect(&router_, &SettingsRouter::requestChanged, this, [this] {
        if (shown_ && router_.request()) consumeRequest();
    });
}

SettingsWindowModel::~SettingsWindowModel() = default;

QString SettingsWindowModel::pane() const { return qstr(SettingsPanes::rawValue(navigator_->pane())); }
QString SettingsWindowModel::paneTitle() const { return qstr(SettingsPanes::title(navigator_->pane())); }
QString SettingsWindowModel::paneSubtitle() const { return qstr(SettingsPanes::subtitle(navigator_->pane())); }
QString SettingsWindowModel::query() const { return QString::fromStdString(navigator_->query()); }
void SettingsWindowModel::setQuery(const QString& query) { navigator_->setQuery(query.toStdString()); }
bool SettingsWindowModel::searching() const { return navigator_->isSearching(); }

QVariantList SettingsWindowModel::sidebarGroups() const {
    QVariantList groups;
    for (const auto& group : SettingsPanes::sidebarGroups()) {
        QVariantList panes;
        for (const auto pane : group) {
            panes << QVariantMap{{"id", qstr(SettingsPanes::rawValue(pane))},
                                 {"title", qstr(SettingsPanes::title(pane))},
                                 {"symbol", qstr(SettingsPanes::symbol(pane))}};
        }
        groups << QVariant(panes);
    }
    return groups;
}

QVariantList SettingsWindowModel::results() const {
    QVariantList list;
    if (!navigator_->isSearching()) return list;
    for (const auto id : navigator_->searchResults()) {
        const auto pane = SettingIDs::pane(id);
        const auto title = qstr(SettingIDs::title(id));
        const auto paneTitle = qstr(SettingsPanes::title(pane));
        list << QVariantMap{{"id", qstr(SettingIDs::rawValue(id))},
                            {"title", title},
                            {"paneTitle", paneTitle},
                            {"symbol", qstr(SettingsPanes::symbol(pane))},
                            {"tooltip", paneTitle + QStringLiteral(" \u25B8 ") + title}};
    }
    return list;
}

QString SettingsWindowModel::selectedResult() const {
    const auto id = navigator_->selectedResult();
    return id ? qstr(SettingIDs::rawValue(*id)) : QString();
}

QString SettingsWindowModel::highlight() const {
    const auto id = navigator_->highlight();
    return id ? qstr(SettingIDs::rawValue(*id)) : QString();
}

void SettingsWindowModel::selectPane(const QString& pane) {
    if (const auto target = SettingsPanes::fromRawValue(pane.toStdString())) navigator_->selectPane(*target);
}

void SettingsWindowModel::reveal(const QString& setting) {
    if (const auto id = SettingIDs::fromRawValue(setting.toStdString())) navigator_->reveal(*id);
}

void SettingsWindowModel::submitSearch() { navigator_->submitSearch(); }

void SettingsWindowModel::moveSelection(int step) { navigator_->moveSelection(step); }

void SettingsWindowModel::appeared() {
    shown_ = true;
    consumeRequest();
}

void SettingsWindowModel::disappeared() {
    shown_ = false;
    navigator_->disappear();
}

void SettingsWindowModel::consumeRequest() {
    auto request = router_.request();
    router_.setRequest(std::nullopt);
    if (request) navigator_->consumeRequest(request->pane, request->setting);
}

}  // namespace corvane
