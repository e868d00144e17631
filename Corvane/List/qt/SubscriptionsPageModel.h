#pragma once
// The subscriptions page for QML: one row per list or bulk sender in the chosen order and narrowed
// by the filter, the header's count, which content to show, and each row's actions: unsubscribe
// (the store asks first), show the latest message (the sheet closes), move the sender to
// Promotions, block the sender.
#include <QString>
#include <QVariantList>

#include "List/core/SubscriptionsPage.h"
#include "List/qt/ListPageModel.h"

namespace corvane {

class SubscriptionsPageModel : public ListPageModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "volume", "recent" or "name".
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    // -1 before the first load.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // "loading", "empty", "list" or "noMatch".
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(QString noMatchTitle READ noMatchTitle NOTIFY changed)
    // The id of the selected row; empty for none.
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY changed)

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        nameRole,
        addressRole,
        detailRole,
        summaryRole,
        unreadRole,
        canUnsubscribeRole,
        unsubscribeHelpRole,
        hasSenderRole,
        blockTitleRole,
        moreLabelRole,
        accessibleNameRole
    };

    explicit SubscriptionsPageModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString query() const;
    void setQuery(const QString& query);
    QString sort() const;
    void setSort(const QString& sort);
    QVariantList sortOptions() const;
    bool loaded() const { return page_.loaded(); }
    int count() const;
    QString content() const;
    QString noMatchTitle() const;
    QString selection() const { return selection_; }
    void setSelection(const QString& id);
    const SubscriptionsPage& page() const { return page_; }

    Q_INVOKABLE void unsubscribe(int row);
    Q_INVOKABLE void showLatest(int row);
    Q_INVOKABLE void moveToPromotions(int row);
    Q_INVOKABLE void block(int row);

Q_SIGNALS:
    void changed();

protected:
    std::function<Apply()> build(std::vector<MessageSummary> messages, Date now) override;

private:
    void refilter();
    const Subscription* at(int row) const;

    SubscriptionsPage page_;
    std::vector<Subscription> rows_;
    QString selection_;
};

}  // namespace corvane
