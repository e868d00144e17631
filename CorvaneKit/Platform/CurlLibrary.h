#pragma once
// libcurl, loaded when the first HTTP request needs it rather than linked: the processes that
// never make one (the helper's sync passes, most of the app's sessions) don't map and relocate
// it and the dozen libraries it pulls in. Only the entry points the HTTP client calls.
#include <curl/curl.h>

#include <expected>
#include <string>

namespace corvane {

struct CurlLibrary {
    // The library the HTTP client is built against (the OpenSSL flavour's ABI).
    static constexpr const char* soname = "libcurl.so.4";

    // The process's library, loaded and initialised on the first call; on failure, why (the same
    // answer on every later call).
    static const std::expected<CurlLibrary, std::string>& shared();
    // Loads `name` and finds the entry points; a missing library or entry point is an error
    // naming it. Doesn't initialise the library.
    static std::expected<CurlLibrary, std::string> load(const char* name);

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_setopt) multi_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_socket_action) multi_socket_action = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_free) free = nullptr;
};

}  // namespace corvane
