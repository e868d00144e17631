/*
 * Opens libcurl at run time and fills a table of typed function pointers, through which the HTTP
 * code calls it. load() opens the library and looks up the symbols; shared() does so once for the
 * process, starts libcurl through the table and keeps the outcome, a failure's text included. A
 * table is handed out only when all its entry points were found.
 */
#include "Platform/CurlLibrary.h"

#include <dlfcn.h>

namespace corvane {

std::expected<CurlLibrary, std::string> CurlLibrary::load(const char* name) {
    // Never unloaded: the library's handles and callbacks may live until the process ends.
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        return std::unexpected(std::string("HTTP requests need ") + name + ", which couldn't be loaded" +
                               (why != nullptr ? std::string(": ") + why : std::string()));
    }
    CurlLibrary library;
    std::string missing;
    // The cast takes its type from the table's own field, so a symbol gets the signature curl's
    // header declares. Only the first missing name is kept: with curl_url and curl_free both
    // absent, the message names curl_url.
    const auto find = [&](auto& entry, const char* symbol) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(::dlsym(handle, symbol));
        if (entry == nullptr && missing.empty()) missing = symbol;
    };
    find(library.global_init, "curl_global_init");
    find(library.easy_strerror, "curl_easy_strerror");
    find(library.easy_init, "curl_easy_init");
    find(library.easy_setopt, "curl_easy_setopt");
    find(library.easy_getinfo, "curl_easy_getinfo");
    find(library.easy_cleanup, "curl_easy_cleanup");
    find(library.multi_init, "curl_multi_init");
    find(library.multi_setopt, "curl_multi_setopt");
    find(library.multi_add_handle, "curl_multi_add_handle");
    find(library.multi_remove_handle, "curl_multi_remove_handle");
    find(library.multi_socket_action, "curl_multi_socket_action");
    find(library.multi_info_read, "curl_multi_info_read");
    find(library.multi_cleanup, "curl_multi_cleanup");
    find(library.slist_append, "curl_slist_append");
    find(library.slist_free_all, "curl_slist_free_all");
    find(library.url, "curl_url");
    find(library.url_set, "curl_url_set");
    find(library.url_get, "curl_url_get");
    find(library.url_cleanup, "curl_url_cleanup");
    find(library.free, "curl_free");
    // Nothing in the library has been called yet, so it can be closed again.
    if (!missing.empty()) {
        ::dlclose(handle);
        return std::unexpected(std::string("HTTP requests need ") + name + ", which lacks " + missing);
    }
    return library;
}

const std::expected<CurlLibrary, std::string>& CurlLibrary::shared() {
    // A function-local static: the first caller runs the lambda while other threads wait, so
    // curl_global_init runs at most once here.
    static const std::expected<CurlLibrary, std::string> library =
        []() -> std::expected<CurlLibrary, std::string> {
        auto loaded = load(soname);
        if (!loaded) return loaded;
        if (const CURLcode code = loaded->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            return std::unexpected(std::string("HTTP requests need ") + soname +
                                   ", which couldn't start: " + loaded->easy_strerror(code));
        return loaded;
    }();
    return library;
}

}  // namespace corvane
