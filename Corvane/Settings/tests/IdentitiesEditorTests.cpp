/*
 * Drives the identities editor with recording ports in place of a store: a test builds an account,
 * opens an editor on it, changes the editor's fields or its selected alias, and reads the rows and
 * flags back. What done() or cancel() sent out is then read from the recorder. The recorder is
 * declared before the editor, because the port callbacks point back into it.
 */
#include <gtest/gtest.h>

#include "Settings/core/IdentitiesEditor.h"

namespace corvane {
namespace {

// The optionals tell a port that was never called from one called with an empty or false value: an
// empty identity list still engages `identities`.
struct EditorPorts {
    std::optional<std::vector<MailIdentity>> identities;
    std::vector<std::optional<std::string>> signatures;
    std::vector<std::string> calls;
    std::optional<bool> remember;
    int done = 0;

    // The callbacks capture `this`, so the recorder must stay in place and outlive every editor
    // built from them. A second call gives another set that writes into the same record.
    IdentitiesEditor::Ports ports() {
        IdentitiesEditor::Ports p;
        p.setIdentities = [this](std::vector<MailIdentity> list, const Uuid&) {
            identities = std::move(list);
            calls.push_back("identities");
        };
        p.setSignature = [this](std::optional<std::string> text, const Uuid&) {
            signatures.push_back(std::move(text));
            calls.push_back("signature");
        };
        p.flushPendingSave = [this] { calls.push_back("flush"); };
        p.writeRemember = [this](bool on) { remember = on; };
        p.done = [this] { ++done; };
        return p;
    }
};

MailAccount owner(std::optional<std::string> preset = {}) {
    return MailAccount(Uuid::random(), "mona@example.org", "Mona", "mona", {"imap.example.org", 993, ConnectionSecurity::tls},
                       {"smtp.example.org", 465, ConnectionSecurity::tls}, false, std::move(preset));
}

TEST(IdentitiesEditor, OpensOnTheOwnAddressAlone) {
    EditorPorts ports;
    const MailAccount account = owner();
    IdentitiesEditor editor(ports.ports(), account, false);
    const auto rows = editor.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "mona@example.org");
    EXPECT_EQ(rows[0].caption, "Account address");
    EXPECT_TRUE(editor.primarySelected());
    EXPECT_FALSE(editor.removeEnabled());
    EXPECT_TRUE(editor.doneEnabled());
}

TEST(IdentitiesEditor, AStoredOwnAddressRecordFillsTheOwnFormAndIsReplacedOrDropped) {
    for (const bool keepReplyTo : {true, false}) {
        EditorPorts ports;
        MailAccount account = owner();
        // The address differs from the account's only in case, and the record still counts as the
        // account's own: it gets no second row, and its reply-to fills the primary form.
        const MailIdentity stored(Uuid::random(), "Old", "MONA@example.org", std::string("sig"), "desk@example.org",
                                  "", true);
        account.identities = std::vector<MailIdentity>{stored};
        IdentitiesEditor editor(ports.ports(), account, false);
        EXPECT_EQ(editor.rows().size(), 1u);
        EXPECT_EQ(editor.primary.replyTo, "desk@example.org");
        // Blanks alone count as no reply-to. With nothing left to keep, done() still calls the
        // port, but with an empty list, so the old record is dropped.
        if (!keepReplyTo) editor.primary.replyTo = " \t";
        editor.done();
        ASSERT_TRUE(ports.identities);
        if (!keepReplyTo) {
            EXPECT_TRUE(ports.identities->empty());
            continue;
        }
        ASSERT_EQ(ports.identities->size(), 1u);
        const MailIdentity& fresh = ports.identities->front();
        // Only the reply-to survives. The record is built anew, with a new id and the account's
        // own spelling of the address; the old name, signature and catch-all mark aren't carried
        // over.
        EXPECT_NE(fresh.id, stored.id);
        EXPECT_EQ(fresh.name, "");
        EXPECT_EQ(fresh.email, "mona@example.org");
        EXPECT_FALSE(fresh.signature);
        EXPECT_FALSE(fresh.catchAll);
        EXPECT_EQ(fresh.replyTo, "desk@example.org");
    }
}

TEST(IdentitiesEditor, ANewAddressKeepsDoneOffUntilItIsAnAddress) {
    EditorPorts ports;
    IdentitiesEditor editor(ports.ports(), owner(), false);
    editor.add();
    ASSERT_TRUE(editor.selectedAlias());
    EXPECT_EQ(editor.selectedAlias()->name, "Mona");
    EXPECT_EQ(editor.rows()[1].title, "New Address");
    EXPECT_TRUE(editor.rows()[1].placeholder);
    // An address that is still empty gets no note, though it already keeps Done off.
    EXPECT_FALSE(IdentitiesEditor::addressNote(*editor.selectedAlias()));
    EXPECT_FALSE(editor.doneEnabled());
    // Edited fields keep the text as typed.
    for (const auto& [typed, valid] : std::vector<std::pair<std::string, bool>>{
             {" sales@example.org", false}, {"sales@example", false}, {"sales", false}, {"sales@example.org", true}}) {
        editor.selectedAlias()->email = typed;
        EXPECT_EQ(editor.doneEnabled(), valid) << typed;
        EXPECT_EQ(IdentitiesEditor::addressNote(*editor.selectedAlias()).has_value(), !valid) << typed;
    }
    editor.remove();
    EXPECT_TRUE(editor.primarySelected());
    EXPECT_EQ(editor.rows().size(), 1u);
}

TEST(IdentitiesEditor, CatchAllCaptionsAndTheProviderFooter) {
    EditorPorts ports;
    MailAccount account = owner("gmail");
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "", "any@Example.ORG", std::nullopt, "", "", true),
        MailIdentity(Uuid::random(), "", "nodomain", std::nullopt, "", "", true),
        MailIdentity(Uuid::random(), "", "plain@example.org", std::nullopt, "", "", false)};
    IdentitiesEditor editor(ports.ports(), account, false);
    const auto rows = editor.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].caption, "Catch-all for @example.org");
    EXPECT_EQ(rows[2].caption, "Catch-all for @");
    EXPECT_EQ(rows[3].caption, "");
    EXPECT_NE(editor.aliasFooter().find("Send mail as"), std::string::npos);
    EXPECT_EQ(IdentitiesEditor(ports.ports(), owner(), false).aliasFooter(),
              "Your provider must allow sending as this address.");
}

TEST(IdentitiesEditor, SignaturesOfOnlyBlanksAreNone) {
    MailIdentity alias(Uuid::random(), "", "a@example.org", std::nullopt, "", "", false);
    IdentitiesEditor::setSignature(alias, " \n\t");
    EXPECT_FALSE(alias.signature);
    IdentitiesEditor::setSignature(alias, " Best,\n");
    EXPECT_EQ(alias.signature, " Best,\n");

    EditorPorts ports;
    MailAccount account = owner();
    account.signature = "old";
    IdentitiesEditor editor(ports.ports(), account, false);
    editor.primarySignature = "  \n";
    editor.done();
    ASSERT_EQ(ports.signatures.size(), 1u);
    EXPECT_EQ(ports.signatures[0], "  \n");  // the store turns blanks into none
    // The flush comes after both writes, so that it can cover them.
    EXPECT_EQ(ports.calls, (std::vector<std::string>{"identities", "signature", "flush"}));
}

TEST(IdentitiesEditor, DoneWritesTheRememberSettingAndCancelWritesNothing) {
    EditorPorts ports;
    MailAccount account = owner();
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "", "twin@example.org", std::nullopt, "", "", false),
        MailIdentity(Uuid::random(), "", "twin@example.org", std::nullopt, "", "", false)};
    IdentitiesEditor cancelled(ports.ports(), account, false);
    cancelled.remember = true;
    cancelled.add();
    cancelled.cancel();
    // This tests whether the optional is set at all, so a written false would fail here as well.
    EXPECT_FALSE(ports.remember);
    EXPECT_FALSE(ports.identities);
    // Cancel reports through the done port too: the call means that the editor is finished, not
    // that anything was saved.
    EXPECT_EQ(ports.done, 1);

    IdentitiesEditor editor(ports.ports(), account, false);
    editor.remember = true;
    editor.done();
    EXPECT_EQ(ports.remember, true);
    ASSERT_TRUE(ports.identities);
    EXPECT_EQ(ports.identities->size(), 2u);  // duplicates are stored as typed
    // The signature wasn't edited, so its port isn't called, while the identity list goes out even
    // though nothing in it changed.
    EXPECT_TRUE(ports.signatures.empty());
}

}  // namespace
}  // namespace corvane
