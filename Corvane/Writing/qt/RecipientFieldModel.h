#pragma once
// The suggestion list's state (SuggestionModel) is held here too.
// One recipient line (To, Cc or Bcc) as the token field shows it: the committed tokens as a list
// model (text, shown name, marked when not a usable recipient), the text still being typed, and
// the suggestions for it with their keys. The line is written back as the tokens joined ", ".
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include "MessageRows/RecipientSuggestion.h"

namespace corvane {

class RecipientFieldModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString line READ line WRITE setLine NOTIFY lineChanged)
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY typedChanged)
    Q_PROPERTY(QStringList suggestions READ suggestionTexts NOTIFY suggestionsChanged)
    // {title, email, detail, colorIndex} per suggestion: the name (or the address), the address,
    // the address again under a name (else empty), and the account's colour slot or -1.
    Q_PROPERTY(QVariantList suggestionRows READ suggestionRows NOTIFY suggestionsChanged)
    Q_PROPERTY(int suggestionIndex READ suggestionIndex NOTIFY suggestionsChanged)
    Q_PROPERTY(int count READ count NOTIFY lineChanged)
    // The line with the text still being typed at its end: what a send takes.
    Q_PROPERTY(QString lineWithTyped READ lineWithTyped NOTIFY contentChanged)
    // The app's store (StoreObject): suggestions come from the people in its mail.
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, NameRole, BadRole };
    using Suggest = std::function<std::vector<RecipientSuggestion>(std::string_view query,
                                                                   const std::set<std::string>& excluding,
                                                                   std::size_t limit)>;
    static constexpr std::size_t suggestionLimit = 6;

    explicit RecipientFieldModel(QObject* parent = nullptr);
    static void registerType();
    Suggest suggest;
    // The colour slot shown beside a suggestion from that account, if any.
    std::function<std::optional<int>(const std::optional<Uuid>&)> accountColor;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString line() const;
    // Replaces the tokens by those of the line (unless it is what they already say).
    void setLine(const QString& line);
    QString typed() const { return typed_; }
    QString lineWithTyped() const;
    // Typed or pasted text: everything before its last comma, semicolon or line break becomes
    // tokens, the rest stays typed and is looked up.
    void setTyped(const QString& text);
    int count() const { return static_cast<int>(tokens_.size()); }
    QStringList suggestionTexts() const;
    QVariantList suggestionRows() const;
    // The pointer over a suggestion highlights it.
    Q_INVOKABLE void highlight(int index);
    int suggestionIndex() const { return selected_; }
    const std::vector<std::string>& tokens() const { return tokens_; }

    // Down, Up, Return, Tab and Escape while suggestions show; Return or Tab commits typed text;
    // Backspace with nothing typed reopens the last token as text. True when taken.
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void pick(int index);
    // The typed text as a token, as when the field loses focus.
    Q_INVOKABLE void commitTyped();
    Q_INVOKABLE void removeToken(int index);
    // Rebuilds the people index from the store's current lists: when the field starts editing.
    Q_INVOKABLE void refreshPeople();
    QObject* store() const { return store_; }
    void setStore(QObject* store);

Q_SIGNALS:
    void lineChanged();
    void typedChanged();
    void contentChanged();
    void suggestionsChanged();
    void storeChanged();
    // What the person typed, pasted or picked became chips, said as one line ("Added Ann Lee,
    // “no-at-sign”, which isn't an email address"); a line set from outside says nothing.
    void added(const QString& spoken);

private:
    void append(std::vector<std::string> tokens);
    void updateSuggestions();
    // The suggestions drawn from the store's people as they are now.
    void usePeople();
    void hideSuggestions();

    std::vector<std::string> tokens_;
    QString typed_;
    std::vector<RecipientSuggestion> suggestions_;
    int selected_ = 0;
    QPointer<QObject> store_;
    bool contactsWatched_ = false;
};

}  // namespace corvane
