/*
 * Keeps one recipient line as token strings beside the text still being typed, and reports both
 * through model rows and signals. Text becomes tokens through a separator in the input, a commit
 * or a picked suggestion, and these ways meet in append, which also announces the new chips. New
 * typed text is looked up for suggestions, leaving out addresses that already have a token. The
 * lookup is a replaceable function, built by usePeople from the store and the contacts; until it
 * is set, no suggestions appear.
 */
#include "Writing/qt/RecipientFieldModel.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>

#include <QtQml>

#include "Kit/qt/ContactsDirectory.h"
#include "Kit/qt/StoreObject.h"
#include "MIME/MailAddress.h"
#include "MailStore/core/MailStore.h"
#include "Writing/core/RecipientSuggestionProvider.h"
#include "Writing/core/RecipientTokens.h"

namespace corvane {

RecipientFieldModel::RecipientFieldModel(QObject* parent) : QAbstractListModel(parent) {
    // lineWithTyped is made of both parts but has one notify signal, so a change of either is
    // passed on.
    connect(this, &RecipientFieldModel::lineChanged, this, &RecipientFieldModel::contentChanged);
    connect(this, &RecipientFieldModel::typedChanged, this, &RecipientFieldModel::contentChanged);
}

void RecipientFieldModel::registerType() {
    qmlRegisterType<RecipientFieldModel>("Corvane.Writing", 1, 0, "RecipientFieldModel");
}

int RecipientFieldModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a token, and tokens have no rows below them.
    return parent.isValid() ? 0 : static_cast<int>(tokens_.size());
}

QVariant RecipientFieldModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(tokens_.size())) return {};
    const std::string& token = tokens_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case TextRole: return QString::fromStdString(token);
        case Qt::DisplayRole:
        case NameRole: {
            const auto found = MailAddress::parseList(token);
            // A token that yields no address shows its raw text; one without a name shows its
            // address.
            if (found.empty()) return QString::fromStdString(token);
            return QString::fromStdString(found.front().name.value_or(found.front().email));
        }
        case BadRole: return RecipientTokens::isBad(token);
        default: return {};
    }
}

QHash<int, QByteArray> RecipientFieldModel::roleNames() const {
    return {{TextRole, "tokenText"}, {NameRole, "name"}, {BadRole, "bad"}};
}

QString RecipientFieldModel::line() const { return QString::fromStdString(RecipientTokens::line(tokens_)); }

QString RecipientFieldModel::lineWithTyped() const {
    auto tokens = tokens_;
    if (!typed_.trimmed().isEmpty()) tokens.push_back(typed_.trimmed().toStdString());
    return QString::fromStdString(RecipientTokens::line(tokens));
}

void RecipientFieldModel::setLine(const QString& text) {
    // A binding that hands back the line just reported causes no model reset.
    if (text == line()) return;
    beginResetModel();
    tokens_ = RecipientTokens::fromLine(text.toStdString());
    endResetModel();
    Q_EMIT lineChanged();
}

void RecipientFieldModel::append(std::vector<std::string> tokens) {
    if (tokens.empty()) return;
    const int first = count();
    // The last row is inclusive: with 2 tokens present and 3 added, the rows are 2 to 4.
    beginInsertRows({}, first, first + static_cast<int>(tokens.size()) - 1);
    for (std::string& token : tokens) tokens_.push_back(std::move(token));
    endInsertRows();
    Q_EMIT lineChanged();
    QStringList chips;
    // Read through data() after the insert, so the announcement says what the rows show.
    for (int row = first; row < count(); ++row) {
        const QModelIndex at = index(row);
        chips << (data(at, BadRole).toBool()
                      ? QStringLiteral("\u201C") + data(at, TextRole).toString() +
                            QStringLiteral("\u201D, which isn't an email address")
                      : data(at, NameRole).toString());
    }
    Q_EMIT added(QStringLiteral("Added ") + chips.join(QStringLiteral(", ")));
}

void RecipientFieldModel::setTyped(const QString& text) {
    auto split = RecipientTokens::split(text.toStdString());
    append(std::move(split.tokens));
    const QString rest = QString::fromStdString(split.rest);
    // Told also when only the field's own text changes (what turned into tokens leaves it), even
    // if what is left equals what was typed before: else the field keeps the tokens' text too.
    if (rest != typed_ || rest != text) {
        typed_ = rest;
        Q_EMIT typedChanged();
    }
    updateSuggestions();
}

QStringList RecipientFieldModel::suggestionTexts() const {
    QStringList texts;
    for (const RecipientSuggestion& s : suggestions_) texts << QString::fromStdString(RecipientTokens::tokenText(s.address));
    return texts;
}

QVariantList RecipientFieldModel::suggestionRows() const {
    QVariantList rows;
    for (const RecipientSuggestion& s : suggestions_) {
        // An empty name counts as none; otherwise the title would be blank.
        const bool named = s.address.name && !s.address.name->empty();
        const QString email = QString::fromStdString(s.address.email);
        const auto color = accountColor ? accountColor(s.accountID) : std::nullopt;
        rows.append(
            QVariantMap{{QStringLiteral("title"), named ? QString::fromStdString(*s.address.name) : email},
                        {QStringLiteral("email"), email},
                        {QStringLiteral("detail"), named ? email : QString()},
                        {QStringLiteral("colorIndex"), color.value_or(-1)}});
    }
    return rows;
}

void RecipientFieldModel::highlight(int index) {
    // A row already selected is ignored, so moving the pointer within it emits nothing.
    if (index < 0 || index >= static_cast<int>(suggestions_.size()) || index == selected_) return;
    selected_ = index;
    Q_EMIT suggestionsChanged();
}

void RecipientFieldModel::updateSuggestions() {
    const std::string query = typed_.trimmed().toStdString();
    // Also closes a list left over from earlier text.
    if (query.empty() || !suggest) return hideSuggestions();
    std::set<std::string> excluding;
    for (const std::string& token : tokens_) {
        std::string address = RecipientTokens::addressOf(token);
        // A token without an address excludes nobody.
        if (!address.empty()) excluding.insert(std::move(address));
    }
    suggestions_ = suggest(query, excluding, suggestionLimit);
    // The first suggestion starts out selected, so Return picks it right after typing.
    selected_ = 0;
    Q_EMIT suggestionsChanged();
}

void RecipientFieldModel::hideSuggestions() {
    if (suggestions_.empty()) return;
    suggestions_.clear();
    selected_ = 0;
    Q_EMIT suggestionsChanged();
}

// False leaves the key to the caller. Down and Up stop at the ends instead of wrapping: with 6
// suggestions the index stays within 0 to 5.
bool RecipientFieldModel::handleKey(int key) {
    const bool shown = !suggestions_.empty();
    switch (key) {
        case Qt::Key_Down:
            if (!shown) return false;
            selected_ = std::min(selected_ + 1, static_cast<int>(suggestions_.size()) - 1);
            Q_EMIT suggestionsChanged();
            return true;
        case Qt::Key_Up:
            if (!shown) return false;
            selected_ = std::max(selected_ - 1, 0);
            Q_EMIT suggestionsChanged();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            if (shown) {
                pick(selected_);
                return true;
            }
            // With nothing to pick or commit, Return and Tab are not taken.
            if (typed_.trimmed().isEmpty()) return false;
            commitTyped();
            return true;
        case Qt::Key_Escape:
            if (!shown) return false;
            hideSuggestions();
            return true;
        case Qt::Key_Backspace: {
            if (!typed_.isEmpty() || tokens_.empty()) return false;
            // Copied first, because removeToken erases the string it comes from.
            const QString reopened = QString::fromStdString(tokens_.back());
            removeToken(count() - 1);
            typed_ = reopened;
            Q_EMIT typedChanged();
            updateSuggestions();
            return true;
        }
        default: return false;
    }
}

void RecipientFieldModel::pick(int index) {
    if (index < 0 || index >= static_cast<int>(suggestions_.size())) return;
    // Taken before hideSuggestions clears the list it comes from. The typed text is cleared before
    // append, so the change append reports doesn't have the half-typed query behind the new token.
    std::string token = RecipientTokens::tokenText(suggestions_[static_cast<std::size_t>(index)].address);
    hideSuggestions();
    typed_.clear();
    Q_EMIT typedChanged();
    append({std::move(token)});
}

void RecipientFieldModel::commitTyped() {
    hideSuggestions();
    // The token is made before typed_ is cleared. If it comes out empty, the typed text goes all
    // the same and no chip is added.
    std::string token = RecipientTokens::fromTyped(typed_.toStdString());
    if (!typed_.isEmpty()) {
        typed_.clear();
        Q_EMIT typedChanged();
    }
    if (!token.empty()) append({std::move(token)});
}

void RecipientFieldModel::setStore(QObject* store) {
    if (store == store_) return;
    store_ = store;
    refreshPeople();
    Q_EMIT storeChanged();
}

// Updates the lookup twice: at once from what the store holds now, and again when the Sent lists
// have been refreshed. Without a store, or after it was destroyed, nothing happens and the earlier
// lookup stays.
void RecipientFieldModel::refreshPeople() {
    auto* object = qobject_cast<StoreObject*>(store_.data());
    if (!object) return;
    // The contacts come in once the directory has read the address books (the first field of a run
    // may open before), and again after every change there.
    if (!contactsWatched_) {
        // Connected once only; a second connection would rebuild the index twice for every change.
        contactsWatched_ = true;
        connect(&ContactsDirectory::shared(), &ContactsDirectory::entriesChanged, this, &RecipientFieldModel::usePeople);
    }
    usePeople();
    // The Sent lists read again from the cache (when stale) bring the people the user writes to.
    QPointer<RecipientFieldModel> self(this);
    // The coroutine can outlast this model and the StoreObject: the shared pointer keeps the mail
    // store alive, and self turns null when the model is destroyed.
    auto mail = object->store().shared_from_this();
    asio::co_spawn(
        mail->environment().main,
        [self, mail]() -> asio::awaitable<void> {
            auto refreshing = mail->refreshSentLists();
            co_await std::move(refreshing);
            if (self) self->usePeople();
        },
        asio::detached);
}

void RecipientFieldModel::usePeople() {
    auto* object = qobject_cast<StoreObject*>(store_.data());
    if (!object) return;
    // Both functions share one constant index, so suggestions and colours come from the same
    // state. Suggestions already on show stay as they are until the next lookup.
    auto provider = std::make_shared<const RecipientSuggestionProvider>(
        RecipientSuggestionProvider::fromStore(object->store(), ContactsDirectory::shared().entries()));
    suggest = [provider](std::string_view query, const std::set<std::string>& excluding, std::size_t limit) {
        return provider->suggestions(query, excluding, limit);
    };
    accountColor = [provider](const std::optional<Uuid>& id) { return provider->colorIndex(id); };
}

void RecipientFieldModel::removeToken(int index) {
    if (index < 0 || index >= count()) return;
    beginRemoveRows({}, index, index);
    tokens_.erase(tokens_.begin() + index);
    endRemoveRows();
    Q_EMIT lineChanged();
}

}  // namespace corvane
