#include "MainWindow/qt/CommandPalette.h"

#include <tuple>

#include <QMetaObject>
#include <QVariantMap>

#include "Accounts/MailboxRef.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Kit/core/MailboxGlyph.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/MainToolbar.h"
#include "MainWindow/qt/StoreWatch.h"
#include "MessageList/CommandSearch.h"
#include "Support/LinuxWording.h"

namespace corvane {

namespace {

constexpr std::string_view kSearchRowID = "search-mail";

// Spaces and tabs off both ends; line breaks stay.
QString paletteTrimmed(const QString& text) {
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

std::optional<std::string> paletteHint(const QString& hint) {
    return hint.isEmpty() ? std::nullopt : std::optional<std::string>(hint.toStdString());
}

}  // namespace

CommandPalette::CommandPalette(StoreObject& store, KeymapStore& keymaps, MainToolbar& toolbar, Services services,
                               QObject* parent)
    : KeyboardPalette(parent), store_(store.store()), keymaps_(keymaps), toolbar_(toolbar), services_(std::move(services)) {
    watch_ = std::make_unique<StoreWatch>(
        store_,
        std::initializer_list<StoreGroup>{StoreGroup::requests, StoreGroup::accounts, StoreGroup::mailboxes,
                                          StoreGroup::selection, StoreGroup::reader, StoreGroup::books},
        [this] { follow(); });
    connect(&keymaps_, &KeymapStore::changed, this, &CommandPalette::changed);
    follow();
}

CommandPalette::~CommandPalette() = default;

// Each opening starts empty, on the first row.
void CommandPalette::follow() {
    const bool nowShown = shown();
    if (nowShown && !wasShown_) restart();
    wasShown_ = nowShown;
    Q_EMIT changed();
}

bool CommandPalette::shown() const { return store_.requests().showCommandBar; }

std::vector<CommandPalette::Entry> CommandPalette::entries() const {
    std::vector<Entry> list;
    const auto add = [&](std::string id, std::string title, std::optional<std::string> subtitle,
                         std::vector<std::string> keywords, std::optional<std::string> shortcut, std::string symbol,
                         std::string section, std::function<void()> run) {
        list.push_back({CommandItem{std::move(id), std::move(title), std::move(subtitle), std::move(keywords),
                                    std::move(shortcut), std::move(symbol), std::move(section)},
                        std::move(run)});
    };

    // What the toolbar can do to the selection now; a disabled command is not offered.
    for (const auto& item : toolbar_.current()) {
        if (!item.enabled || item.id == "commands" || item.id == "refresh") continue;
        add("toolbar." + item.id.toStdString(), item.title.toStdString(), std::nullopt, {}, paletteHint(item.hint),
            item.symbol.toStdString(), "Message", [this, id = item.id] { toolbar_.trigger(id); });
    }

    if (toolbar_.canCompose()) {
        const auto key = keymaps_.displayKey(QStringLiteral("compose"));
        add("compose", "New Message", std::nullopt, {"compose", "write"},
            key.isEmpty() ? LinuxWording::menuKeys("⌘N") : key.toStdString(),
            "square.and.pencil", "Mail", [this] { toolbar_.newMessage(); });
        add("refresh", "Get New Mail", std::nullopt, {"check", "fetch", "sync"}, std::nullopt, "arrow.clockwise",
            "Mail", [this] { store_.checkForNewMail(); });
    }

    // Every folder of every account, then the Outbox and the Screener.
    for (const auto& account : store_.accounts()) {
        const auto found = store_.mailboxes().find(account.id);
        if (found == store_.mailboxes().end()) continue;
        for (const auto& mailbox : found->second) {
            if (!mailbox.isSelectable()) continue;
            const MailboxRef ref{account.id, mailbox.path};
            add("mailbox." + account.id.string() + "\x1f" + mailbox.path, mailbox.displayName(), account.email,
                {"go to", mailbox.path}, std::nullopt, std::string(MailboxGlyph::fromSpecialUse(mailbox.specialUse).symbolName()), "Go To",
                [this, ref] { store_.setSelectedMailbox(ref); });
        }
    }
    if (!store_.accounts().empty()) {
        for (const auto& [id, glyph, ref, keywords] :
             {std::tuple{"outbox", MailboxGlyph(MailboxGlyph::outbox), MailboxRef::outbox(),
                         std::vector<std::string>{"go to", "queued", "send later"}},
              std::tuple{"screener", MailboxGlyph(MailboxGlyph::screener), MailboxRef::screener(),
                         std::vector<std::string>{"go to", "new senders"}}}) {
            add(id, std::string(glyph.title()), std::nullopt, keywords, std::nullopt, std::string(glyph.symbolName()),
                "Go To", [this, ref] { store_.setSelectedMailbox(ref); });
        }
    }

    const auto& hooks = MailStore::navigationHooks();
    if (hooks.profiles && hooks.selectProfile) {
        for (const auto& profile : hooks.profiles(store_)) {
            add("profile." + profile.id, profile.name, std::nullopt, {"profile", "switch"}, std::nullopt,
                profile.symbol.value_or("person.crop.circle"), "Profiles",
                [this, profile] { MailStore::navigationHooks().selectProfile(store_, profile); });
        }
    }

    add("shortcuts", "Keyboard Shortcuts", std::nullopt, {"keys", "cheat sheet", "help"}, std::nullopt, "keyboard",
        "App", [this] {
            if (services_.showShortcuts) services_.showShortcuts();
        });
    add("settings", "Settings…", std::nullopt, {"preferences", "options"}, std::nullopt, "gearshape", "App", [this] {
        if (services_.openSettings) services_.openSettings();
    });
    return list;
}

QString CommandPalette::trimmedQuery() const { return paletteTrimmed(query_); }

std::vector<CommandItem> CommandPalette::results() const {
    std::vector<CommandItem> items;
    for (auto& entry : entries()) items.push_back(std::move(entry.item));
    auto ranked = CommandSearch::search(query_.toStdString(), items, rankedLimit);
    const auto trimmed = trimmedQuery();
    if (trimmed.isEmpty()) return ranked;
    const auto searchKey = keymaps_.displayKey(QStringLiteral("search"));
    ranked.insert(ranked.begin(),
                  CommandItem{std::string(kSearchRowID),
                              "Search Mail for “" + trimmed.toStdString() + "”",
                              std::nullopt,
                              {},
                              paletteHint(searchKey),
                              "magnifyingglass",
                              "Search"});
    return ranked;
}

QVariantList CommandPalette::rows() const {
    QVariantList rows;
    if (!shown()) return rows;
    std::string previous;
    bool first = true;
    for (const auto& item : results()) {
        // Rows keep their ranked order; a heading wherever the section changes.
        const auto header = first || item.section != previous ? QString::fromStdString(item.section) : QString();
        previous = item.section;
        first = false;
        rows.append(QVariantMap{{"id", QString::fromStdString(item.id)},
                                {"title", QString::fromStdString(item.title)},
                                {"subtitle", QString::fromStdString(item.subtitle.value_or(""))},
                                {"shortcut", QString::fromStdString(item.shortcut.value_or(""))},
                                {"symbol", QString::fromStdString(item.symbol)},
                                {"header", header}});
    }
    return rows;
}

QString CommandPalette::emptyText() const {
    return QStringLiteral("No command matches “") + query_ + QStringLiteral("”.");
}

QString CommandPalette::footer() const { return keymaps_.presetName() + QStringLiteral(" keys"); }

void CommandPalette::submit() {
    const auto shownRows = results();
    if (!cursor_.inside(int(shownRows.size()))) return;
    const auto id = shownRows[std::size_t(cursor_.index)].id;
    const auto search = trimmedQuery();
    std::function<void()> action;
    if (id == kSearchRowID) {
        action = [this, search] { store_.setSearchText(search.toStdString() + " "); };
    } else {
        // The first entry of an id wins.
        for (auto& entry : entries())
            if (entry.item.id == id) {
                action = std::move(entry.run);
                break;
            }
    }
    close();
    // The palette is gone before the command changes the store or opens a window.
    if (action) QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void CommandPalette::close() {
    store_.changeRequests([](StoreRequests& requests) { requests.showCommandBar = false; });
}

int CommandPalette::rowCount() const { return int(results().size()); }

}  // namespace corvane
