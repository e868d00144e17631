// What the contacts directory makes of one read of the address books: which contacts become
// entries, under which name, and which contact's photo stands for an address.
#include "Kit/core/ContactsIndex.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ContactsIndex, KeepsContactsWithAddressesUnderTheirNameOrOrganisation) {
    const auto index = ContactsIndex::build({
        {"a", "Cleo Park", "Acme", {"Cleo@Example.test", "<cleo@example.test>", "Cleo@Example.test"}, false},
        {"b", "", "Acme Supplies", {"orders@acme.test"}, false},
        {"c", "", "", {"who@nowhere.test"}, false},
        {"d", "Nobody Mailable", "", {}, true},
    });
    // Addresses as stored, duplicates and all; a contact without any is left out.
    EXPECT_EQ(index.entries, (std::vector<ContactEntry>{
                                 {"Cleo Park", {"Cleo@Example.test", "<cleo@example.test>", "Cleo@Example.test"}},
                                 {"Acme Supplies", {"orders@acme.test"}},
                                 {"", {"who@nowhere.test"}},
                             }));
    EXPECT_TRUE(index.photoOwners.empty());
}

TEST(ContactsIndex, TheFirstContactWithAPhotoOwnsEachNormalisedAddress) {
    const auto index = ContactsIndex::build({
        {"plain", "Dana Without Photo", "", {"dana@example.test"}, false},
        {"first", "Dana Reyes", "", {" <DANA@example.test> ", "not-an-address", "dana.home@example.test"}, true},
        {"second", "Dana R.", "", {"dana@example.test", "reyes@example.test"}, true},
    });
    EXPECT_EQ(index.photoOwners, (std::map<std::string, std::string>{
                                     {"dana@example.test", "first"},
                                     {"dana.home@example.test", "first"},
                                     {"reyes@example.test", "second"},
                                 }));
}

}  // namespace
}  // namespace corvane
