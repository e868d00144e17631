#include "Settings/qt/IdentitiesEditorModel.h"

#include <QMetaObject>
#include <QVariantMap>

namespace corvane {

namespace {

QString identityText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

IdentitiesEditorModel::IdentitiesEditorModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

IdentitiesEditorModel::~IdentitiesEditorModel() = default;

void IdentitiesEditorModel::open(const QString& accountID) {
    const auto id = Uuid::parse(accountID.toStdString());
    if (!id || !services_.account) return;
    auto account = services_.account(*id);
    if (!account) return;
    IdentitiesEditor::Ports ports = services_.ports;
    ports.done = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
    const bool wasShown = shown();
    editor_ = std::make_unique<IdentitiesEditor>(std::move(ports), std::move(*account), services_.readRemember());
    if (!wasShown) Q_EMIT shownChanged();
    Q_EMIT changed();
}

void IdentitiesEditorModel::close() {
    if (!editor_) return;
    editor_.reset();
    Q_EMIT shownChanged();
    Q_EMIT changed();
}

MailIdentity* IdentitiesEditorModel::shownIdentity() const {
    if (!editor_) return nullptr;
    if (editor_->primarySelected()) return &editor_->primary;
    return editor_->selectedAlias();
}

void IdentitiesEditorModel::edit(const std::function<void(MailIdentity&)>& change) {
    MailIdentity* identity = shownIdentity();
    if (identity == nullptr) return;
    change(*identity);
    Q_EMIT changed();
}

QVariantList IdentitiesEditorModel::rows() const {
    QVariantList list;
    if (!editor_) return list;
    for (const auto& row : editor_->rows()) {
        QVariantMap item;
        item.insert(QStringLiteral("id"), identityText(row.id.string()));
        item.insert(QStringLiteral("title"), identityText(row.title));
        item.insert(QStringLiteral("placeholder"), row.placeholder);
        item.insert(QStringLiteral("caption"), identityText(row.caption));
        item.insert(QStringLiteral("tooltip"), identityText(row.tooltip));
        list.push_back(item);
    }
    return list;
}

QString IdentitiesEditorModel::selection() const {
    return editor_ && editor_->selection ? identityText(editor_->selection->string()) : QString();
}
void IdentitiesEditorModel::setSelection(const QString& id) {
    if (!editor_) return;
    editor_->selection = Uuid::parse(id.toStdString());
    Q_EMIT changed();
}
bool IdentitiesEditorModel::primarySelected() const { return editor_ && editor_->primarySelected(); }
bool IdentitiesEditorModel::aliasSelected() const { return editor_ && editor_->selectedAlias() != nullptr; }
bool IdentitiesEditorModel::removeEnabled() const { return editor_ && editor_->removeEnabled(); }
bool IdentitiesEditorModel::doneEnabled() const { return editor_ && editor_->doneEnabled(); }
QString IdentitiesEditorModel::accountEmail() const { return editor_ ? identityText(editor_->account.email) : QString(); }
QString IdentitiesEditorModel::aliasFooter() const { return editor_ ? identityText(editor_->aliasFooter()) : QString(); }
bool IdentitiesEditorModel::remember() const { return editor_ && editor_->remember; }
void IdentitiesEditorModel::setRemember(bool on) {
    if (!editor_ || editor_->remember == on) return;
    editor_->remember = on;
    Q_EMIT changed();
}

QString IdentitiesEditorModel::name() const {
    const auto* identity = shownIdentity();
    return identity ? identityText(identity->name) : QString();
}
void IdentitiesEditorModel::setName(const QString& text) {
    edit([&](MailIdentity& identity) { identity.name = text.toStdString(); });
}
QString IdentitiesEditorModel::email() const {
    const auto* identity = shownIdentity();
    return identity ? identityText(identity->email) : QString();
}
void IdentitiesEditorModel::setEmail(const QString& text) {
    if (primarySelected()) return;  // the own address is read-only here
    edit([&](MailIdentity& identity) { identity.email = text.toStdString(); });
}
QString IdentitiesEditorModel::addressNote() const {
    const auto* identity = shownIdentity();
    if (identity == nullptr || primarySelected()) return {};
    const auto note = IdentitiesEditor::addressNote(*identity);
    return note ? identityText(*note) : QString();
}
bool IdentitiesEditorModel::catchAll() const {
    const auto* identity = shownIdentity();
    return identity && identity->catchAll;
}
void IdentitiesEditorModel::setCatchAll(bool on) {
    if (primarySelected()) return;
    edit([&](MailIdentity& identity) { identity.catchAll = on; });
}
QString IdentitiesEditorModel::replyTo() const {
    const auto* identity = shownIdentity();
    return identity ? identityText(identity->replyTo) : QString();
}
void IdentitiesEditorModel::setReplyTo(const QString& text) {
    edit([&](MailIdentity& identity) { identity.replyTo = text.toStdString(); });
}
QString IdentitiesEditorModel::alwaysBcc() const {
    const auto* identity = shownIdentity();
    return identity ? identityText(identity->alwaysBcc) : QString();
}
void IdentitiesEditorModel::setAlwaysBcc(const QString& text) {
    edit([&](MailIdentity& identity) { identity.alwaysBcc = text.toStdString(); });
}
QString IdentitiesEditorModel::signature() const {
    if (!editor_) return {};
    if (editor_->primarySelected()) return identityText(editor_->primarySignature);
    const auto* alias = editor_->selectedAlias();
    return alias ? identityText(alias->signature.value_or(std::string())) : QString();
}
void IdentitiesEditorModel::setSignature(const QString& text) {
    if (!editor_) return;
    if (editor_->primarySelected()) {
        editor_->primarySignature = text.toStdString();
        Q_EMIT changed();
        return;
    }
    edit([&](MailIdentity& identity) { IdentitiesEditor::setSignature(identity, text.toStdString()); });
}

void IdentitiesEditorModel::add() {
    if (!editor_) return;
    editor_->add();
    Q_EMIT changed();
}
void IdentitiesEditorModel::remove() {
    if (!editor_) return;
    editor_->remove();
    Q_EMIT changed();
}
void IdentitiesEditorModel::done() {
    if (editor_ && editor_->doneEnabled()) editor_->done();
}
void IdentitiesEditorModel::cancel() {
    if (editor_) editor_->cancel();
}

}  // namespace corvane
