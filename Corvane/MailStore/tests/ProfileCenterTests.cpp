// The profile book on disk: read once at start, changes made before that applied over what was
// read, every later change saved, and a file that can't be read reported instead of lost.
#include <fstream>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class ProfileCenterFile : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
    }
    std::filesystem::path file() { return support() / "Profiles.json"; }
    void writeBook(const ProfileBook& book) {
        ASSERT_TRUE(LocalJSONStore<ProfileBook>(file(), context.get_executor()).save(book));
    }
    std::optional<ProfileBook> bookOnDisk() {
        settle();
        return LocalJSONStore<ProfileBook>(file(), context.get_executor()).load();
    }
    MailProfile profileOf(std::string name, std::vector<Uuid> accounts) {
        MailProfile profile;
        profile.id = Uuid::random();
        profile.name = std::move(name);
        profile.accountIDs = std::move(accounts);
        return profile;
    }
    MailAccount first, second;
};

TEST_F(ProfileCenterFile, ChangesBeforeTheFileIsReadApplyOverTheSavedBook) {
    ProfileBook saved;
    const auto work = profileOf("Work", {second.id});
    saved.save(work);
    saved.selectedProfileID = work.id;
    writeBook(saved);

    // The store is made, but its start-up tasks have not run: the file is not read yet.
    store = MailStore::create(environment());
    ASSERT_FALSE(store->profileCenter().isLoaded());
    store->profileCenter().update([](ProfileBook& book) { book.expansion.setSection("favorites", false); });
    settle();

    const ProfileBook& book = store->profileCenter().book();
    ASSERT_TRUE(store->profileCenter().isLoaded());
    ASSERT_EQ(book.profiles.size(), 1u);
    EXPECT_EQ(book.profiles[0].name, "Work");
    EXPECT_EQ(book.selectedProfileID, work.id);
    EXPECT_FALSE(book.expansion.isSectionExpanded("favorites"));
    // The saved profile opens with the window: only its account is shown.
    EXPECT_EQ(store->visibleAccountIDs(), std::vector<Uuid>{second.id});

    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->profiles.size(), 1u);
    EXPECT_FALSE(onDisk->expansion.isSectionExpanded("favorites"));
}

TEST_F(ProfileCenterFile, EveryLaterChangeIsSaved) {
    start();
    const auto home = profileOf("Home", {first.id});
    store->profileCenter().update([&](ProfileBook& book) { book.save(home); });
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->profiles.size(), 1u);
    EXPECT_EQ(onDisk->profiles[0].name, "Home");
}

TEST_F(ProfileCenterFile, AnUnreadableFileIsReportedAndKept) {
    std::filesystem::create_directories(support());
    std::ofstream(file()) << "{\"schemaVersion\": 1, \"profiles\": [";  // cut short
    start();
    const std::string notice = store->errorMessage().value_or("");
    EXPECT_NE(notice.find("Corvane couldn't fully read your profiles."), std::string::npos) << notice;
    EXPECT_TRUE(store->profileCenter().isLoaded());
    // Profiles made from here on are kept and saved.
    store->profileCenter().update([&](ProfileBook& book) { book.save(profileOf("Home", {first.id})); });
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->profiles.size(), 1u);
}

}  // namespace
}  // namespace corvane::testing
