#include "Organizer/qt/ActionListModel.h"

#include <algorithm>

namespace corvane {

namespace {

QString viewText(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

}  // namespace

ActionListModel::ActionListModel(RuleDraft& draft, std::vector<ActionDraft::FolderEntry> folders,
                                 TabChoices tabs, QObject* parent)
    : QAbstractListModel(parent), draft_(draft), folders_(std::move(folders)), tabs_(std::move(tabs)) {}

int ActionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(draft_.actions.size());
}

QVariant ActionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !hasRow(index.row())) return {};
    const ActionDraft& action = draft_.actions[static_cast<std::size_t>(index.row())];
    switch (role) {
        case draftIDRole:
            return QString::fromStdString(action.id.string());
        case kindRole:
            return viewText(action.kind.rawValue());
        case kindIndexRole:
            return static_cast<int>(action.kind);
        case secondControlRole:
            if (action.kind == RuleAction::Kind::moveTo) return QStringLiteral("folder");
            if (action.kind == RuleAction::Kind::moveToTab) return QStringLiteral("tab");
            return QStringLiteral("none");
        case folderChoicesRole: {
            QStringList titles;
            for (const auto& entry : ActionDraft::folderEntries(action.folder, folders_))
                titles << QString::fromStdString(entry.title);
            return titles;
        }
        case folderIndexRole: {
            const auto entries = ActionDraft::folderEntries(action.folder, folders_);
            const auto found = std::ranges::find(entries, action.folder, &ActionDraft::FolderEntry::path);
            return static_cast<int>(found - entries.begin());
        }
        case tabChoicesRole: {
            QStringList titles;
            for (const auto& [target, title] : tabs_) titles << QString::fromStdString(title);
            return titles;
        }
        case tabIndexRole: {
            const auto found = std::ranges::find(tabs_, action.tab, &TabChoices::value_type::first);
            return found == tabs_.end() ? -1 : static_cast<int>(found - tabs_.begin());
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> ActionListModel::roleNames() const {
    return {{draftIDRole, "draftID"},
            {kindRole, "kind"},
            {kindIndexRole, "kindIndex"},
            {secondControlRole, "secondControl"},
            {folderChoicesRole, "folderChoices"},
            {folderIndexRole, "folderIndex"},
            {tabChoicesRole, "tabChoices"},
            {tabIndexRole, "tabIndex"}};
}

QStringList ActionListModel::kindChoices() const {
    QStringList titles;
    for (const RuleAction::Kind kind : RuleAction::Kind::allCases()) titles << viewText(kind.title());
    return titles;
}

void ActionListModel::addAction() {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    draft_.addAction();
    endInsertRows();
    Q_EMIT changed();
}

void ActionListModel::removeAction(int row) {
    // The last row stays: a rule needs an action.
    if (!hasRow(row) || !canRemove()) return;
    const Uuid id = at(row).id;
    beginRemoveRows({}, row, row);
    draft_.removeAction(id);
    endRemoveRows();
    Q_EMIT changed();
}

void ActionListModel::chooseKind(int row, int kindIndex) {
    const auto kinds = RuleAction::Kind::allCases();
    if (!hasRow(row) || kindIndex < 0 || kindIndex >= static_cast<int>(kinds.size())) return;
    at(row).kind = kinds[static_cast<std::size_t>(kindIndex)];
    rowChanged(row);
}

void ActionListModel::chooseFolder(int row, int folderIndex) {
    if (!hasRow(row)) return;
    const auto entries = ActionDraft::folderEntries(at(row).folder, folders_);
    if (folderIndex < 0 || folderIndex >= static_cast<int>(entries.size())) return;
    at(row).folder = entries[static_cast<std::size_t>(folderIndex)].path;
    rowChanged(row);
}

void ActionListModel::chooseTab(int row, int tabIndex) {
    if (!hasRow(row) || tabIndex < 0 || tabIndex >= static_cast<int>(tabs_.size())) return;
    at(row).tab = tabs_[static_cast<std::size_t>(tabIndex)].first;
    rowChanged(row);
}

void ActionListModel::rowChanged(int row) {
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT changed();
}

}  // namespace corvane
