#include "MainWindow/qt/MovePalette.h"

#include <QVariantMap>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "MainWindow/core/FolderSymbol.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/FolderChoice.h"
#include "MessageList/FolderPicker.h"

namespace corvane {


MovePalette::MovePalette(StoreObject& store, QObject* parent) : QObject(parent), store_(store.store()) {
    watch_ = std::make_unique<StoreWatch>(
        store_, std::initializer_list<StoreGroup>{StoreGroup::requests, StoreGroup::accounts, StoreGroup::mailboxes,
                                                  StoreGroup::books},
        [this] { follow(); });
    follow();
}

MovePalette::~MovePalette() = default;

// A new request starts a fresh palette: empty text, first row.
void MovePalette::follow() {
    const auto& request = store_.listUI().moveRequest;
    const auto id = request ? std::optional<Uuid>(request->id) : std::nullopt;
    if (id != requestID_) {
        requestID_ = id;
        query_.clear();
        cursor_.reset();
    }
    Q_EMIT changed();
}

bool MovePalette::shown() const { return store_.listUI().moveRequest.has_value(); }

QString MovePalette::symbol() const {
    const auto& request = store_.listUI().moveRequest;
    return request && request->copy ? QStringLiteral("plus.square.on.square") : QStringLiteral("folder");
}

QString MovePalette::placeholder() const {
    const auto& request = store_.listUI().moveRequest;
    return request ? QString::fromStdString(request->title) + QStringLiteral(" to…") : QString();
}

QString MovePalette::accessibleName() const {
    const auto& request = store_.listUI().moveRequest;
    return request ? QString::fromStdString(request->title) + QStringLiteral(" to folder") : QString();
}

void MovePalette::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    cursor_.reset();
    Q_EMIT changed();
}

std::vector<FolderChoice> MovePalette::shownChoices() const {
    const auto& request = store_.listUI().moveRequest;
    if (!request) return {};
    return FolderPicker::filter(store_.moveChoices(*request), query_.toStdString());
}

QVariantList MovePalette::rows() const {
    const auto shown = shownChoices();
    const bool typed = !query_.isEmpty();
    const bool showAccount = typed && store_.accounts().size() > 1;
    QVariantList rows;
    QString previousSection;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& choice = shown[i];
        const auto name = QString::fromStdString(choice.name);
        const auto fullPath = QString::fromStdString(choice.fullPath);
        const auto account = QString::fromStdString(choice.accountLabel);
        // Sections only while nothing is typed: Recent, then one per account.
        QString header;
        if (!typed) {
            const auto section = choice.isRecent ? QStringLiteral("Recent") : account;
            if (i == 0 || section != previousSection) header = section;
            previousSection = section;
        }
        QStringList subtitle;
        if (fullPath != name) subtitle << fullPath;
        if (showAccount || choice.isRecent) subtitle << account;
        rows.append(QVariantMap{{"id", QString::fromStdString(choice.id())},
                                {"name", name},
                                {"subtitle", subtitle.join(QStringLiteral(" · "))},
                                {"symbol", QString::fromUtf8(folderSymbol(choice.specialUse))},
                                {"tooltip", fullPath + QStringLiteral(" · ") + account},
                                {"header", header}});
    }
    return rows;
}

QString MovePalette::emptyText() const {
    const auto& request = store_.listUI().moveRequest;
    if (request && !store_.moveChoices(*request).empty())
        return QStringLiteral("No folder matches “") + query_ + QStringLiteral("”.");
    return QStringLiteral("No other folders.");
}

void MovePalette::move(int delta) {
    cursor_.move(delta, int(shownChoices().size()));
    Q_EMIT changed();
}

void MovePalette::commit() {
    const auto& request = store_.listUI().moveRequest;
    if (!request) return;
    const auto shown = shownChoices();
    if (!cursor_.inside(int(shown.size()))) return;
    store_.performMove(*request, shown[std::size_t(cursor_.index)]);
}

void MovePalette::choose(int row) {
    cursor_.index = row;
    commit();
}

void MovePalette::close() {
    store_.changeListUI([](ListUIState& ui) { ui.moveRequest.reset(); });
}

}  // namespace corvane
