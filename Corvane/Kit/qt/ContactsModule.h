#pragma once
// What the contacts directory asks of its address-book module. Evolution Data Server's client
// library (and the chain it pulls in: camel, NSS, libsoup, libxml2, libphonenumber) lives in that
// module, loaded the first time the address books are read or watched. Plain function pointers
// and header-only records, so the boundary needs no shared symbols of ours.
#include <string>
#include <vector>

#include "Kit/core/ContactsIndex.h"

namespace corvane {

// A contact's photo as its book keeps it: inline bytes, or the path of a local file (a photo
// given as a web address is never handed out). Both empty when there is none.
struct ContactsPhoto {
    std::string inlined;
    std::string file;
};

// Run on the main thread's GLib context, which Qt's event loop runs.
struct ContactsWatchHooks {
    void* context = nullptr;
    // Something in the address books changed.
    void (*changed)(void* context) = nullptr;
    // Every book's change view is up (or has failed): the first read misses no change.
    void (*ready)(void* context) = nullptr;
};

struct ContactsModule {
    // Every enabled address book's contacts, in the registry's order; a book that can't be opened
    // or read is left out. Any thread; each call connects afresh.
    std::vector<DirectoryContact> (*readContacts)();
    // The photo of the contact `id` (DirectoryContact::id), read again from its book.
    ContactsPhoto (*readPhoto)(const std::string& id);
    // Starts watching the registry's book list and every enabled book; ends with stopWatch.
    void* (*watch)(ContactsWatchHooks hooks);
    void (*stopWatch)(void* watch);
};

}  // namespace corvane

extern "C" const corvane::ContactsModule* corvane_contacts_module();
