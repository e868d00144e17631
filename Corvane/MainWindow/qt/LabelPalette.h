#pragma once
// The Gmail label picker, shown while the store holds a label request: the account's labels with
// their state on the selected messages, narrowed by the typed text, a row to create a new label,
// and adding or removing the highlighted label on all the messages. It stays open for more.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "MailStore/core/GmailLabelRequest.h"
#include "MainWindow/core/PaletteCursor.h"
#include "MessageList/GmailLabelChoice.h"

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;

class LabelPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    // Label rows (name, leaf, parent, state, symbol, slot) and, last, the create row (create, title).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
public:
    explicit LabelPalette(StoreObject& store, QObject* parent = nullptr);
    ~LabelPalette() override;

    bool shown() const { return request_.has_value(); }
    QString placeholder() const;
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int index() const { return cursor_.index; }
    QVariantList rows() const;
    QString emptyText() const;
    QString footer() const;

    // The account's labels with the ones created here, sorted.
    std::vector<std::string> allLabels() const;
    std::vector<GmailLabelChoice> choices() const;
    std::optional<std::string> newName() const;

    Q_INVOKABLE void move(int delta);
    // Return: the highlighted label goes on all the messages, or off them when all carry it; on
    // the create row, the typed label is made and put on them.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    void follow();
    void apply(const std::string& name, bool adding);
    void create(const std::string& name);

    MailStore& store_;
    std::unique_ptr<StoreWatch> watch_;
    std::optional<GmailLabelRequest> request_;  // with the labels as changed here
    QString query_;
    PaletteCursor cursor_;
    std::vector<std::string> created_;
};

}  // namespace corvane
