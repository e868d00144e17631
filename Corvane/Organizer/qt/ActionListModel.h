#pragma once
// The rule editor's action rows: each row's kind and, by kind, its folder or tab with the menus
// they choose from. It edits the rows of the editor's working copy in place.
#include <utility>
#include <vector>

#include <QAbstractListModel>
#include <QStringList>

#include "Organizer/core/RuleDraft.h"

namespace corvane {

class ActionListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY changed)
    Q_PROPERTY(QStringList kindChoices READ kindChoices CONSTANT)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
public:
    enum Role {
        draftIDRole = Qt::UserRole + 1,
        kindRole,           // the raw kind name
        kindIndexRole,      // in kindChoices
        secondControlRole,  // "folder", "tab" or "none"
        folderChoicesRole,  // the titles of the row's folder menu
        folderIndexRole,
        tabChoicesRole,
        tabIndexRole,  // -1 when the row's tab is not among the choices
    };
    using TabChoices = std::vector<std::pair<TabTarget, std::string>>;

    ActionListModel(RuleDraft& draft, std::vector<ActionDraft::FolderEntry> folders, TabChoices tabs,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList kindChoices() const;
    bool canRemove() const { return draft_.actions.size() > 1; }

    Q_INVOKABLE void addAction();
    Q_INVOKABLE void removeAction(int row);
    Q_INVOKABLE void chooseKind(int row, int kindIndex);
    Q_INVOKABLE void chooseFolder(int row, int folderIndex);
    Q_INVOKABLE void chooseTab(int row, int tabIndex);

Q_SIGNALS:
    void changed();

private:
    bool hasRow(int row) const { return row >= 0 && row < static_cast<int>(draft_.actions.size()); }
    ActionDraft& at(int row) { return draft_.actions[static_cast<std::size_t>(row)]; }
    void rowChanged(int row);

    RuleDraft& draft_;
    std::vector<ActionDraft::FolderEntry> folders_;
    TabChoices tabs_;
};

}  // namespace corvane
