#pragma once
// The Gmail label picker, shown while the store holds a label request: the account's labels with
// their state on the selected messages, narrowed by the typed text, a row to create a new label,
// and adding or removing the highlighted label on all the messages. It stays open for more.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QVariantList>

#include "MailStore/core/GmailLabelRequest.h"
#include "MainWindow/qt/KeyboardPalette.h"
#include "MessageList/GmailLabelChoice.h"

namespace corvane {

class MailStore;
class StoreObject;
class StoreWatch;

class LabelPalette : public KeyboardPalette {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // Label rows (name, leaf, parent, state, symbol, slot) and, last, the create row (create, title).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
public:
    explicit LabelPalette(StoreObject& store, QObject* parent = nullptr);
    ~LabelPalette() override;

    bool shown() const { return request_.has_value(); }
    QString placeholder() const;
    QVariantList rows() const;
    QString emptyText() const;
    QString footer() const;

    // The account's labels with the ones created here, sorted.
    std::vector<std::string> allLabels() const;
    std::vector<GmailLabelChoice> choices() const;
    std::optional<std::string> newName() const;

    // The highlighted label goes on all the messages, or off them when all carry it; on the
    // create row, the typed label is made and put on them.
    void submit() override;
    void close() override;

private:
    int rowCount() const override;
    void follow();
    void apply(const std::string& name, bool adding);
    void create(const std::string& name);

    MailStore& store_;
    std::unique_ptr<StoreWatch> watch_;
    std::optional<GmailLabelRequest> request_;  // with the labels as changed here
    std::vector<std::string> created_;
};

}  // namespace corvane
