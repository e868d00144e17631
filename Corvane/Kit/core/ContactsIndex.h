#pragma once
// What the contacts directory publishes from one read of the address books: one entry per contact
// with an e-mail address (addresses as stored, in stored order), and which contact's photo stands
// for each normalised address (the first contact read that has a photo and lists it).
#include <map>
#include <string>
#include <vector>

#include "MessageList/ContactEntry.h"

namespace corvane {

// One contact as an address book hands it out.
struct DirectoryContact {
    // Unique across the address books read together (the book's uid and the contact's).
    std::string id;
    // The formatted full name; empty when the contact has none.
    std::string fullName;
    std::string organization;
    std::vector<std::string> emails;
    // An inline photo or one in a local file: a URI photo is never fetched and does not count.
    bool hasPhoto = false;
};

struct ContactsIndex {
    std::vector<ContactEntry> entries;
    // Normalised address to the id of the contact whose photo shows for it.
    std::map<std::string, std::string> photoOwners;

    static ContactsIndex build(const std::vector<DirectoryContact>& contacts);
};

}  // namespace corvane
