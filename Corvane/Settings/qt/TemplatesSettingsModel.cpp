#include "Settings/qt/TemplatesSettingsModel.h"

#include <algorithm>

#include <QtQml>

#include "Compose/TemplateEngine.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/StoreBooks.h"

namespace corvane {

TemplatesSettingsModel::TemplatesSettingsModel(QObject* parent) : StoreSettingsModel({StoreGroup::books}, false, parent) {}

TemplatesSettingsModel::~TemplatesSettingsModel() = default;

void TemplatesSettingsModel::registerType() {
    qmlRegisterType<TemplatesSettingsModel>("Corvane.Settings", 1, 0, "TemplatesSettingsModel");
}

QStringList TemplatesSettingsModel::names() const {
    QStringList names;
    if (!mailStore()) return names;
    for (const MailTemplate& t : mailStore()->books().templates)
        names << (t.name.empty() ? QStringLiteral("Untitled") : QString::fromStdString(t.name));
    return names;
}

int TemplatesSettingsModel::selectedIndex() const {
    if (!mailStore() || !selection_) return -1;
    const auto& templates = mailStore()->books().templates;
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
    if (!working_ || !mailStore()) return;
    MailTemplate next = *working_;
    change(next);
    if (next == *working_) return;
    working_ = std::move(next);
    // No Save button: each keystroke is stored.
    mailStore()->saveTemplate(*working_);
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
    const auto& templates = mailStore() ? mailStore()->books().templates : std::vector<MailTemplate>{};
    open(templates.empty() ? std::nullopt : std::optional(templates.front().id));
}

void TemplatesSettingsModel::select(int row) {
    if (!mailStore() || row < 0 || row >= static_cast<int>(mailStore()->books().templates.size())) return;
    const Uuid id = mailStore()->books().templates[static_cast<std::size_t>(row)].id;
    if (selection_ != id) open(id);
}

void TemplatesSettingsModel::add() {
    if (!mailStore()) return;
    const MailTemplate fresh{Uuid::random(), "New Template", "", "Hi {{first_name}},\n\n"};
    mailStore()->saveTemplate(fresh);
    open(fresh.id);
}

void TemplatesSettingsModel::removeSelected() {
    if (!mailStore() || !selection_) return;
    const Uuid id = *selection_;
    open(std::nullopt);
    mailStore()->deleteTemplate(id);
}

void TemplatesSettingsModel::open(const std::optional<Uuid>& id) {
    selection_ = id;
    working_.reset();
    if (mailStore() && id) {
        const auto& templates = mailStore()->books().templates;
        if (const auto found = std::ranges::find(templates, *id, &MailTemplate::id); found != templates.end()) working_ = *found;
    }
    Q_EMIT editorChanged();
    Q_EMIT changed();
}

}  // namespace corvane
