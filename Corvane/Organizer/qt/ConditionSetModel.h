#pragma once
// The working copy of one condition set that an editor sheet edits, as the condition set editor
// shows it: one row per condition (field, operator and value with their menus), the match mode,
// and whether the set holds a usable condition. Every edit changes the copy at once and signals
// changed(); the sheet reads conditions() back when it saves.
#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include "Organize/ConditionSet.h"

namespace corvane {

class ConditionSetModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY changed)
    Q_PROPERTY(QString match READ match WRITE setMatch NOTIFY changed)
    Q_PROPERTY(bool showsMatchHeader READ showsMatchHeader NOTIFY changed)
    Q_PROPERTY(bool hasUsableConditions READ hasUsableConditions NOTIFY changed)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY changed)
    // The accounts an Account condition may name: a list model with "accountID" and "email" roles
    // (the store's account list).
    Q_PROPERTY(QObject* accounts READ accounts WRITE setAccounts NOTIFY accountsChanged)
    Q_PROPERTY(QStringList fieldChoices READ fieldChoices NOTIFY accountsChanged)
    Q_PROPERTY(QStringList accountChoices READ accountChoices NOTIFY accountsChanged)
public:
    enum Role {
        conditionIDRole = Qt::UserRole + 1,
        fieldRole,            // the raw field name
        fieldIndexRole,       // in fieldChoices; -1 when the menu does not offer the field
        operatorRole,         // the raw operator name
        operatorIndexRole,    // in operatorChoices
        operatorChoicesRole,  // the words of the field's operators
        valueRole,
        valueKindRole,  // "text", "account" or "none"
        placeholderRole,
        fieldTitleRole,
        accountIndexRole,  // in accountChoices; -1 when the value names no account of the list
    };

    explicit ConditionSetModel(QObject* parent = nullptr);
    ~ConditionSetModel() override;

    void setConditions(ConditionSet conditions);
    const ConditionSet& conditions() const { return set_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString match() const;
    void setMatch(const QString& match);
    bool showsMatchHeader() const { return set_.conditions.size() >= 2; }
    bool hasUsableConditions() const { return set_.hasUsableConditions(); }
    bool canRemove() const { return set_.conditions.size() > 1; }
    QObject* accounts() const;
    void setAccounts(QObject* accounts);
    QStringList fieldChoices() const;
    QStringList accountChoices() const;

    Q_INVOKABLE void addCondition();
    Q_INVOKABLE void removeCondition(int row);
    Q_INVOKABLE void chooseField(int row, int fieldIndex);
    Q_INVOKABLE void chooseOperator(int row, int operatorIndex);
    Q_INVOKABLE void chooseAccount(int row, int accountIndex);
    Q_INVOKABLE void setValue(int row, const QString& value);

    static void registerType();

Q_SIGNALS:
    void changed();
    void accountsChanged();

private:
    struct Account {
        QString id;
        QString email;
    };
    void readAccounts();
    void rowChanged(int row);
    bool hasRow(int row) const { return row >= 0 && row < static_cast<int>(set_.conditions.size()); }

    ConditionSet set_;
    QPointer<QAbstractItemModel> accountModel_;
    std::vector<Account> accounts_;
    std::vector<QMetaObject::Connection> accountConnections_;
};

}  // namespace corvane
