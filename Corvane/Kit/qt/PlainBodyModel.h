#pragma once
// A message's plain body as a list a view shows a block at a time (PlainBodyBlocks; the reader's
// body and the junk reader's, in a PlainBlockList): the visible text's blocks, then, when the
// message has quoted history, the fold's row and, while it is unfolded, the quoted text's blocks. Only the rows on screen are ever turned into text items,
// so a body of any size opens at once. Roles: `text` (the block as shown), `kind` ("body", "fold"
// or "quoted") and `opens` (the first row of the fold or of the quoted text, which stands apart).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>

namespace corvane {

class PlainBodyModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { textRole = Qt::UserRole + 1, kindRole, opensRole };

    explicit PlainBodyModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // What the rows show now, named by whoever gave them: the same name is the same texts.
    const std::string& identity() const { return identity_; }
    // New texts, which `owner` keeps (they are read where they lie, never copied): the rows start
    // again.
    void show(std::string identity, std::shared_ptr<const void> owner, std::string_view visible,
              std::optional<std::string_view> quoted);
    // The quoted text's rows come or go; the others stay.
    void setQuotesShown(bool shown);

    // The whole text the rows show (the quoted history too while it is unfolded), as Select All
    // and Copy hand it on: a selection never reaches past the rows on screen.
    Q_INVOKABLE QString wholeText() const;
    // It onto the clipboard.
    Q_INVOKABLE void copyAll() const;

private:
    struct Part {
        std::string_view text;
        std::vector<std::size_t> starts;
        QString block(std::size_t index) const;
    };
    int quotedRowsStart() const;

    std::string identity_;
    std::shared_ptr<const void> owner_;
    Part visible_;
    std::optional<Part> quoted_;
    bool quotesShown_ = false;
};

}  // namespace corvane
