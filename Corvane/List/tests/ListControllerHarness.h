#pragma once
// What the tests of the message list's controllers share: a store with accounts signed in and
// their mailboxes cached, and readers for the model's columns and the menus' titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QVariantList>

#include "Kit/tests/QtTestApp.h"
#include "List/qt/ListRowsModel.h"
#include "MailStore/tests/StoreHarness.h"

// Texts print as text when a check fails.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvane::testing {

class ListControllerHarness : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");

    void SetUp() override { test::qtApp(); }

    // The store with `accounts` signed in, each with an inbox, a Trash and a Junk mailbox, and
    // the first account's inbox selected.
    MailStore& startWith(const std::vector<MailAccount>& accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) {
            givePassword(account);
            writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Trash", SpecialUse::trash),
                                              folder("Junk", SpecialUse::junk), folder("Archive", SpecialUse::archive)});
        }
        auto& store = start();
        store.setSelectedMailbox(MailboxRef{accounts.front().id, "INBOX"});
        settle();
        return store;
    }
    void flush() {
        settle();
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> column(const ListRowsModel& model, int role) {
        std::vector<std::string> out;
        for (int i = 0; i < model.rowCount(); ++i) out.push_back(model.data(model.index(i), role).toString().toStdString());
        return out;
    }
    static std::vector<std::string> titles(const QVariantList& menu) {
        std::vector<std::string> out;
        for (const auto& entry : menu) out.push_back(entry.toMap().value("title").toString().toStdString());
        return out;
    }
    // Menu titles with "# " before a section heading and "*" before the checked entry.
    static std::vector<std::string> markedTitles(const QVariantList& menu) {
        std::vector<std::string> out;
        for (const auto& item : menu) {
            const auto map = item.toMap();
            const auto title = map.value("title").toString().toStdString();
            out.push_back(map.value("heading").toBool()   ? "# " + title
                          : map.value("checked").toBool() ? "*" + title
                                                          : title);
        }
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& text) {
        return std::ranges::find(list, text) != list.end();
    }
    MessageSummary mail(std::uint32_t uid, const std::string& mailbox, const MailAccount& account, std::string subject,
                        std::vector<std::string> flags = {"\\Seen"}) {
        auto summary = message(uid, mailbox, account.id, std::move(flags), std::move(subject));
        summary.messageID = "<" + account.email + "-" + mailbox + "-" + std::to_string(uid) + "@example.test>";
        return summary;
    }
};

}  // namespace corvane::testing
