#pragma once
// The strip of piles under an inbox: Reply Later, Set Aside and the follow-ups still waiting for a
// reply, as the bar's groups, its spoken summary and the open list's sections. Rebuilt from the
// store's published books whenever they change; rows act through the store.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <array>
#include <cstddef>
#include <vector>

#include "Accounts/FollowUp.h"
#include "Accounts/PileEntry.h"

namespace corvane {

class MailStore;
class StoreObject;

class PileStackModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // False while all three piles are empty: the strip then draws nothing.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // {key, title, symbol, count, tint} per pile with items, in the bar's order.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // {key, header, tint, rows} per pile with items; a row is {subject, tooltip, detail, alert,
    // actionSymbol, actionTip, actionName, opens}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
public:
    explicit PileStackModel(QObject* parent = nullptr);
    ~PileStackModel() override;

    QObject* store() const;
    void setStore(QObject* store);
    // For tests, which hold the store itself.
    void setMailStore(MailStore* store);

    bool shown() const {
        return !piles_[PileKind::replyLater].empty() || !piles_[PileKind::setAside].empty() || !waiting_.empty();
    }
    QVariantList groups() const;
    QVariantList sections() const;
    QString accessibleName() const;

    // Opens the message of a Reply Later or Set Aside row.
    Q_INVOKABLE void open(const QString& section, int row);
    // Takes the row off its pile, or stops waiting for a reply to it (the store offers Undo).
    Q_INVOKABLE void remove(const QString& section, int row);

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    void reload();
    const PileEntry* entry(const QString& section, int row) const;

    QPointer<StoreObject> storeObject_;
    MailStore* store_ = nullptr;
    std::size_t token_ = 0;
    // The entries of each pile, by `PileKind`, oldest first.
    std::array<std::vector<PileEntry>, 2> piles_;
    std::vector<FollowUp> waiting_;
};

}  // namespace corvane
