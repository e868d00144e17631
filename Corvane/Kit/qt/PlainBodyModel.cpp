/*
 * Presents a plain-text message as a flat list of blocks: the body, then a fold row when there is
 * quoted text, then the quoted blocks while they are unfolded. A part keeps its text and the
 * offsets where its blocks start, and a block's string is made only when a view asks for it. The
 * owner passed to show() is held for as long as its text is in use.
 */
#include "Kit/qt/PlainBodyModel.h"

#include <QClipboard>
#include <QGuiApplication>

#include "Kit/core/PlainBodyBlocks.h"

namespace corvane {

PlainBodyModel::PlainBodyModel(QObject* parent) : QAbstractListModel(parent) {}

QString PlainBodyModel::Part::block(std::size_t index) const {
    // A block runs to the next start, the last one to the end of the text. With starts 0, 12 and
    // 30 in 45 bytes, block 1 is bytes 12 to 29 and block 2 is 30 to 44. The index must be below
    // the number of starts.
    const std::size_t start = starts[index];
    const std::size_t end = index + 1 < starts.size() ? starts[index + 1] : text.size();
    const auto shown = PlainBodyBlocks::shown(text.substr(start, end - start));
    return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
}

// One past the fold row. With 3 body blocks and 2 quoted ones, rows 0 to 2 are body, row 3 is the
// fold and rows 4 and 5 are quoted, so this gives 4.
int PlainBodyModel::quotedRowsStart() const { return int(visible_.starts.size()) + 1; }

int PlainBodyModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    if (parent.isValid()) return 0;
    if (!quoted_) return int(visible_.starts.size());
    // The fold row counts even while the quotes are hidden: in the example above, 4 rows folded
    // and 6 unfolded.
    return quotedRowsStart() + (quotesShown_ ? int(quoted_->starts.size()) : 0);
}

QHash<int, QByteArray> PlainBodyModel::roleNames() const {
    return {{textRole, "text"}, {kindRole, "kind"}, {opensRole, "opens"}};
}

QVariant PlainBodyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto row = std::size_t(index.row());
    const bool body = row < visible_.starts.size();
    const bool fold = !body && int(row) + 1 == quotedRowsStart();
    switch (role) {
    case textRole:
        if (body) return visible_.block(row);
        if (fold) return QString();
        return quoted_->block(row - std::size_t(quotedRowsStart()));
    case kindRole:
        return body ? QStringLiteral("body") : fold ? QStringLiteral("fold") : QStringLiteral("quoted");
    // True for the fold row and the first quoted row, the two places where a new section begins.
    case opensRole: return !body && (fold || int(row) == quotedRowsStart());
    default: return {};
    }
}

void PlainBodyModel::show(std::string identity, std::shared_ptr<const void> owner, std::string_view visible,
                          std::optional<std::string_view> quoted) {
    // The same text of the same message from another source (its rendering, once it is ready,
    // after its parsed text: names that differ only after their last unit separator) keeps the
    // blocks as they are: a reset would drop a selection being made, and the keys with it.
    const auto source = [](std::string_view name) { return name.substr(0, std::min(name.rfind('\x1F'), name.size())); };
    if (!identity_.empty() && source(identity_) == source(identity) && visible_.text == visible &&
        quoted_.has_value() == quoted.has_value() && (!quoted || quoted_->text == *quoted)) {
        identity_ = std::move(identity);
        // The texts are equal but belong to different owners, so the views move to the new one
        // along with it; the block offsets still fit.
        owner_ = std::move(owner);
        visible_.text = visible;
        if (quoted) quoted_->text = *quoted;
        return;
    }
    beginResetModel();
    identity_ = std::move(identity);
    owner_ = std::move(owner);
    visible_ = Part{visible, PlainBodyBlocks::starts(visible)};
    quoted_.reset();
    if (quoted) quoted_ = Part{*quoted, PlainBodyBlocks::starts(*quoted)};
    endResetModel();
}

void PlainBodyModel::setQuotesShown(bool shown) {
    if (shown == quotesShown_) return;
    // With no quoted blocks there are no rows to add or remove, but the choice is kept for the
    // next message shown.
    if (!quoted_ || quoted_->starts.empty()) {
        quotesShown_ = shown;
        return;
    }
    const int first = quotedRowsStart();
    const int last = first + int(quoted_->starts.size()) - 1;
    if (shown) beginInsertRows({}, first, last);
    else beginRemoveRows({}, first, last);
    // rowCount() depends on this flag, so it has to change between the begin and end calls for
    // views to see matching counts.
    quotesShown_ = shown;
    if (shown) endInsertRows();
    else endRemoveRows();
}

QString PlainBodyModel::wholeText() const {
    const auto text = [](std::string_view part) { return QString::fromUtf8(part.data(), qsizetype(part.size())); };
    QString out = text(visible_.text);
    // Folded quotes are left out, so a copy holds only what is unfolded. The text comes from the
    // parts themselves, not from the blocks as shown.
    if (quoted_ && quotesShown_) out += QStringLiteral("\n") + text(quoted_->text);
    return out;
}

void PlainBodyModel::copyAll() const {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(wholeText());
}

}  // namespace corvane
