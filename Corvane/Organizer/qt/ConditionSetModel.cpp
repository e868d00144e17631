#include "Organizer/qt/ConditionSetModel.h"

#include <algorithm>
#include <string>

#include <QQmlEngine>

#include "Organizer/core/ConditionEdits.h"

namespace corvane {

namespace {

QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString valueKind(ConditionField field) {
    if (field == ConditionField::account) return QStringLiteral("account");
    if (field == ConditionField::hasAttachment) return QStringLiteral("none");
    return QStringLiteral("text");
}

}  // namespace

ConditionSetModel::ConditionSetModel(QObject* parent) : QAbstractListModel(parent) {}

ConditionSetModel::~ConditionSetModel() = default;

void ConditionSetModel::registerType() {
    qmlRegisterUncreatableType<ConditionSetModel>("Corvane.Organizer", 1, 0, "ConditionSetModel",
                                                  QStringLiteral("an editor model holds it"));
}

void ConditionSetModel::setConditions(ConditionSet conditions) {
    beginResetModel();
    set_ = std::move(conditions);
    endResetModel();
    Q_EMIT changed();
}

int ConditionSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(set_.conditions.size());
}

QVariant ConditionSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const MailCondition& condition = set_.conditions[static_cast<std::size_t>(index.row())];
    const auto operators = condition.field.operators();
    switch (role) {
        case conditionIDRole:
            return QString::fromStdString(condition.id.string());
        case fieldRole:
            return text(condition.field.rawValue());
        case fieldIndexRole: {
            const auto fields = ConditionEdits::offeredFields(accounts_.size());
            const auto found = std::ranges::find(fields, condition.field);
            return found == fields.end() ? -1 : static_cast<int>(found - fields.begin());
        }
        case operatorRole:
            return text(condition.op.rawValue());
        case operatorIndexRole: {
            const auto found = std::ranges::find(operators, condition.op);
            return found == operators.end() ? -1 : static_cast<int>(found - operators.begin());
        }
        case operatorChoicesRole: {
            QStringList words;
            for (const ConditionOperator op : operators)
                words << text(ConditionEdits::operatorWords(condition.field, op));
            return words;
        }
        case valueRole:
            return QString::fromStdString(condition.value);
        case valueKindRole:
            return valueKind(condition.field);
        case placeholderRole:
            return text(condition.field.placeholder());
        case fieldTitleRole:
            return text(condition.field.title());
        case accountIndexRole: {
            const QString value = QString::fromStdString(condition.value);
            const auto found =
                std::ranges::find_if(accounts_, [&](const Account& account) { return account.id == value; });
            return found == accounts_.end() ? -1 : static_cast<int>(found - accounts_.begin());
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> ConditionSetModel::roleNames() const {
    return {{conditionIDRole, "conditionID"},
            {fieldRole, "field"},
            {fieldIndexRole, "fieldIndex"},
            {operatorRole, "op"},
            {operatorIndexRole, "operatorIndex"},
            {operatorChoicesRole, "operatorChoices"},
            {valueRole, "value"},
            {valueKindRole, "valueKind"},
            {placeholderRole, "placeholder"},
            {fieldTitleRole, "fieldTitle"},
            {accountIndexRole, "accountIndex"}};
}

QString ConditionSetModel::match() const {
    return set_.match == ConditionSet::Match::any ? QStringLiteral("any") : QStringLiteral("all");
}

void ConditionSetModel::setMatch(const QString& match) {
    const auto mode = match == QLatin1String("any") ? ConditionSet::Match::any : ConditionSet::Match::all;
    if (mode == set_.match) return;
    set_.match = mode;
    Q_EMIT changed();
}

QObject* ConditionSetModel::accounts() const { return accountModel_.data(); }

void ConditionSetModel::setAccounts(QObject* accounts) {
    auto* model = qobject_cast<QAbstractItemModel*>(accounts);
    if (model == accountModel_) return;
    for (const auto& connection : accountConnections_) disconnect(connection);
    accountConnections_.clear();
    accountModel_ = model;
    if (model) {
        const auto reread = [this] { readAccounts(); };
        accountConnections_ = {
            connect(model, &QAbstractItemModel::modelReset, this, reread),
            connect(model, &QAbstractItemModel::rowsInserted, this, reread),
            connect(model, &QAbstractItemModel::rowsRemoved, this, reread),
            connect(model, &QAbstractItemModel::rowsMoved, this, reread),
            connect(model, &QAbstractItemModel::dataChanged, this, reread),
        };
    }
    readAccounts();
}

void ConditionSetModel::readAccounts() {
    accounts_.clear();
    if (accountModel_) {
        const auto roles = accountModel_->roleNames();
        const int idRole = roles.key("accountID", -1);
        const int emailRole = roles.key("email", -1);
        for (int row = 0; row < accountModel_->rowCount(); ++row) {
            const QModelIndex index = accountModel_->index(row, 0);
            accounts_.push_back({accountModel_->data(index, idRole).toString(),
                                 accountModel_->data(index, emailRole).toString()});
        }
    }
    Q_EMIT accountsChanged();
    if (!set_.conditions.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {fieldIndexRole, accountIndexRole});
}

QStringList ConditionSetModel::fieldChoices() const {
    QStringList titles;
    for (const ConditionField field : ConditionEdits::offeredFields(accounts_.size()))
        titles << text(field.title());
    return titles;
}

QStringList ConditionSetModel::accountChoices() const {
    QStringList emails;
    for (const Account& account : accounts_) emails << account.email;
    return emails;
}

void ConditionSetModel::addCondition() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    ConditionEdits::append(set_);
    endInsertRows();
    Q_EMIT changed();
}

void ConditionSetModel::removeCondition(int row) {
    if (!hasRow(row)) return;
    const Uuid id = set_.conditions[static_cast<std::size_t>(row)].id;
    beginRemoveRows({}, row, row);
    ConditionEdits::remove(set_, id);
    endRemoveRows();
    Q_EMIT changed();
}

void ConditionSetModel::chooseField(int row, int fieldIndex) {
    const auto fields = ConditionEdits::offeredFields(accounts_.size());
    if (!hasRow(row) || fieldIndex < 0 || fieldIndex >= static_cast<int>(fields.size())) return;
    MailCondition& condition = set_.conditions[static_cast<std::size_t>(row)];
    const ConditionField field = fields[static_cast<std::size_t>(fieldIndex)];
    if (field == condition.field) return;
    const std::string firstAccount = accounts_.empty() ? std::string() : accounts_.front().id.toStdString();
    condition = ConditionEdits::withField(condition, field, firstAccount);
    rowChanged(row);
}

void ConditionSetModel::chooseOperator(int row, int operatorIndex) {
    if (!hasRow(row)) return;
    MailCondition& condition = set_.conditions[static_cast<std::size_t>(row)];
    const auto operators = condition.field.operators();
    if (operatorIndex < 0 || operatorIndex >= static_cast<int>(operators.size())) return;
    if (condition.op == operators[static_cast<std::size_t>(operatorIndex)]) return;
    condition.op = operators[static_cast<std::size_t>(operatorIndex)];
    rowChanged(row);
}

void ConditionSetModel::chooseAccount(int row, int accountIndex) {
    if (accountIndex < 0 || accountIndex >= static_cast<int>(accounts_.size())) return;
    setValue(row, accounts_[static_cast<std::size_t>(accountIndex)].id);
}

void ConditionSetModel::setValue(int row, const QString& value) {
    if (!hasRow(row)) return;
    std::string typed = value.toStdString();
    MailCondition& condition = set_.conditions[static_cast<std::size_t>(row)];
    if (condition.value == typed) return;
    condition.value = std::move(typed);
    rowChanged(row);
}

void ConditionSetModel::rowChanged(int row) {
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

}  // namespace corvane
