/*
 * Checks that loading libcurl at run time says which library was missing or which entry point it
 * lacked, and that the system's own copy loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/CurlLibrary.h"

using namespace corvane;

TEST(CurlLibrary, SaysWhyItCouldNotBeLoaded) {
    struct Case {
        const char* library;
        std::string why;
    };
    const Case cases[] = {
        {"libcurl-absent.so.0", "HTTP requests need libcurl-absent.so.0, which couldn't be loaded: "},
        // A library that loads but isn't libcurl.
        {"libc.so.6", "HTTP requests need libc.so.6, which lacks curl_global_init"},
    };
    for (const Case& c : cases) {
        const auto loaded = CurlLibrary::load(c.library);
        ASSERT_FALSE(loaded) << c.library;
        // The first expected text ends in a colon, so just the start is compared and the reason
        // after it may vary.
        EXPECT_TRUE(loaded.error().starts_with(c.why)) << loaded.error();
    }
}

TEST(CurlLibrary, TheSystemsLibraryHasEveryEntryPoint) {
    const auto& shared = CurlLibrary::shared();
    ASSERT_TRUE(shared) << shared.error();
    EXPECT_STREQ(shared->easy_strerror(CURLE_OK), "No error");
}
