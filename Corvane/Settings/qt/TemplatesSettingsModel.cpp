#include "Settings/qt/TemplatesSettingsModel.h"

#include <algorithm>

#include <QtQml>

#include "Compose/TemplateEngine.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreBooks.h"

namespace corvane {

TemplatesSettingsModel::TemplatesSettingsModel(QObject* parent) : QObject(parent) {}

TemplatesSettingsModel::~TemplatesSettingsModel() { setMailStore(nullptr); }

void TemplatesSettingsModel::registerType() {
    qmlRegisterType<TemplatesSettingsModel>("Corvane.Settings", 1, 0, "TemplatesSettingsModel");
}

void TemplatesSettingsModel::setStore(QObject* store) {
    if (store == storeObject_) return;
    storeObject_ = store;
    auto* object = qobject_cast<StoreObject*>(store);
    setMailStore(object ? &object->store() : nullptr);
}

void TemplatesSettingsModel::setMailStore(MailStore* store) {
    if (store_) store_->changed(StoreGroup::books).disconnect(token_);
    store_ = store;
    if (store_) token_ = store_->changed(StoreGroup::books).connect([this] { Q_EMIT changed(); });
    Q_EMIT changed();
}

QStringList TemplatesSettingsModel::names() const {
    QStringList names;
    if (!store_) return names;
    for (const MailTemplate& t : store_->books().templates)
        names << (t.name.empty() ? QStringLiteral("Untitled") : QString::fromStdString(t.name));
    return names;
}

int TemplatesSettingsModel::selectedIndex() const {
    if (!store_ || !selection_) return -1;
    const auto& templates = store_->books().templates;
    const auto found = std::ranges::find(templates, *selection_, &MailTemplate::id);
    return found == templates.end() ? -1 : static_cast<int>(found - templates.begin());
}

QString TemplatesSettingsModel::name() const { return working_ ? QString::fromStdString(working_->name) : QString(); }
QString TemplatesSettingsModel::subject() const { return working_ ? QString::fromStdString(working_->subject) : QString(); }
QString TemplatesSettingsModel::body() const { return working_ ? QString::fromStdString(working_->body) : QString(); }

void TemplatesSettingsModel::setName(const QString& text) {
    edit([&](MailTemplate& t) { t.name = text.toStdString(); });
}
void TemplatesSettingsModel::setSubject(const QString& text) {
    edit([&](MailTemplate& t) { t.subject = text.toStdString(); });
}
void TemplatesSettingsModel::setBody(const QString& text) {
    edit([&](MailTemplate& t) { t.body = text.toStdString(); });
}

void TemplatesSettingsModel::edit(const std::function<void(MailTemplate&)>& change) {
    if (!working_ || !store_) return;
    MailTemplate next = *working_;
    change(next);
    if (next == *working_) return;
    working_ = std::move(next);
    // No Save button: each keystroke is stored.
    store_->saveTemplate(*working_);
    Q_EMIT changed();
}

QString TemplatesSettingsModel::blanksText() const {
    return working_ ? blanksText(working_->subject, working_->body) : QString();
}

QString TemplatesSettingsModel::blanksText(const std::string& subject, const std::string& body) {
    const auto blanks = TemplateEngine::variables(subject + "\n" + body);
    if (blanks.empty()) return QStringLiteral("Add blanks like {{first_name}} or {{topic}}.");
    QStringList written;
    for (const std::string& blank : blanks) written << QStringLiteral("{{%1}}").arg(QString::fromStdString(blank));
    return QStringLiteral("Blanks: ") + written.join(QStringLiteral(", "));
}

void TemplatesSettingsModel::appeared() {
    // Each opening starts on the first template, or on nothing when there is none.
    const auto& templates = store_ ? store_->books().templates : std::vector<MailTemplate>{};
    open(templates.empty() ? std::nullopt : std::optional(templates.front().id));
}

void TemplatesSettingsModel::select(int row) {
    if (!store_ || row < 0 || row >= static_cast<int>(store_->books().templates.size())) return;
    const Uuid id = store_->books().templates[static_cast<std::size_t>(row)].id;
    if (selection_ != id) open(id);
}

void TemplatesSettingsModel::add() {
    if (!store_) return;
    const MailTemplate fresh{Uuid::random(), "New Template", "", "Hi {{first_name}},\n\n"};
    store_->saveTemplate(fresh);
    open(fresh.id);
}

void TemplatesSettingsModel::removeSelected() {
    if (!store_ || !selection_) return;
    const Uuid id = *selection_;
    open(std::nullopt);
    store_->deleteTemplate(id);
}

void TemplatesSettingsModel::open(const std::optional<Uuid>& id) {
    selection_ = id;
    working_.reset();
    if (store_ && id) {
        const auto& templates = store_->books().templates;
        if (const auto found = std::ranges::find(templates, *id, &MailTemplate::id); found != templates.end()) working_ = *found;
    }
    Q_EMIT editorChanged();
    Q_EMIT changed();
}

}  // namespace corvane
