/*
 * Rows are maps keyed by role name, and a role number is Qt::UserRole plus the name's position in
 * roles_. data() turns the number back into the name and looks it up, so the names given to the
 * constructor must match the keys in the rows passed to replace().
 */
#include "qt/WidgetListModel.h"

#include "core/NoAccountsNotice.h"

namespace corvane {

WidgetListModel::WidgetListModel(WidgetFamily family, std::string_view title, QList<QByteArray> roles,
                                 QObject* parent)
    : QAbstractListModel(parent),
      family_(family),
      title_(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()))),
      roles_(std::move(roles)) {}

int WidgetListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant WidgetListModel::data(const QModelIndex& index, int role) const {
    const int column = role - Qt::UserRole;
    // Qt's built-in roles lie below Qt::UserRole, so Qt::DisplayRole gives a negative column and
    // an empty value.
    if (!index.isValid() || index.row() >= rows_.size() || column < 0 || column >= roles_.size()) return {};
    return rows_[index.row()].value(QString::fromLatin1(roles_[column]));
}

QHash<int, QByteArray> WidgetListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

QString WidgetListModel::noticeText() const {
    return QString::fromUtf8(NoAccountsNotice::text.data(), static_cast<qsizetype>(NoAccountsNotice::text.size()));
}

void WidgetListModel::replace(bool showsNotice, const std::string& link, QVector<QVariantMap> rows) {
    beginResetModel();
    showsNotice_ = showsNotice;
    link_ = QString::fromStdString(link);
    rows_ = std::move(rows);
    endResetModel();
    // Sent after the reset has ended, so listeners that read count or link get the new values.
    emit changed();
}

}  // namespace corvane
