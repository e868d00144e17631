/*
 * Feeds small HTML snippets to InertImageSources::strip and compares the whole text that comes
 * back, so the order, spacing, quoting and letter case of the kept markup are checked along with
 * what is removed. Two tables share one case type: the first covers which attributes and which
 * parts of the markup are touched, the second which img tags get the empty picture kEmpty after
 * losing a source. Input and output are plain strings; nothing is fetched or drawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "Reading/core/InertImageSources.h"

namespace corvane {
namespace {

// What an image that would show nothing gets in place of its source.
const std::string kEmpty =
    R"(src="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/%3E")";

// expected must match the result byte for byte; name has no part in the check and only labels a
// failing row.
struct StripCase {
    const char* name;
    std::string html;
    std::string expected;
};

// Remote, protocol-relative and cid: sources go, and so do srcset, background and poster, while a
// data: source stays whatever its letter case or leading space. Text that merely looks like a
// source, in a comment, a style element or a link, has to come back unchanged.
TEST(InertImageSources, DropsEverySourceTheBlockedPageWouldAskForAndKeepsTheRest) {
    // In the unclosed quote row the value of alt runs up to the quote after src=, so no src
    // attribute is left there to drop. In the last row kEmpty stands before ismap although the
    // removed src came after it: the picture goes in right after the tag name, not where the
    // source was.
    const StripCase table[] = {
        {"remote image", R"(<p>Hi</p><img src="https://cdn.example.test/a.png" width="10" alt="Logo">)",
         R"(<p>Hi</p><img width="10" alt="Logo">)"},
        {"data image stays", R"(<img src="data:image/gif;base64,R0lG" alt="">)",
         R"(<img src="data:image/gif;base64,R0lG" alt="">)"},
        {"data image in capitals, spaced", R"(<img src=" DATA:image/png;base64,AA">)",
         R"(<img src=" DATA:image/png;base64,AA">)"},
        {"single quotes, unquoted, capital names",
         R"(<IMG SRC='//t.example.test/o.gif' SrcSet=x.png height=1>)", "<IMG " + kEmpty + " height=1>"},
        {"cid image", R"(<img src="cid:logo@x">)", "<img " + kEmpty + ">"},
        {"table background and video poster",
         R"(<td background="http://x.test/b.jpg" style="color:red"><video poster="https://x.test/p.jpg">)",
         R"(<td style="color:red"><video>)"},
        {"a '>' inside a quoted value", R"(<img alt="a > b" src="https://x.test/i.png">)",
         R"(<img alt="a > b">)"},
        {"self-closing", R"(<img src="https://x.test/i.png"/>)", "<img " + kEmpty + "/>"},
        {"a link's href is no image", R"(<a href="https://x.test/src">src="https://x.test/q"</a>)",
         R"(<a href="https://x.test/src">src="https://x.test/q"</a>)"},
        {"text, comments and end tags untouched", R"(<!-- <img src="https://x.test/c"> --></p>)",
         R"(<!-- <img src="https://x.test/c"> --></p>)"},
        {"style element untouched", R"(<style>td { background: url(https://x.test/s.png) }</style>)",
         R"(<style>td { background: url(https://x.test/s.png) }</style>)"},
        {"an unclosed quote keeps the tag", R"(<img alt="open src="https://x.test/i.png">)",
         R"(<img alt="open src="https://x.test/i.png">)"},
        {"attribute without a value", R"(<img ismap src="https://x.test/i.png">)", "<img " + kEmpty + " ismap>"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch.
        EXPECT_EQ(InertImageSources::strip(c.html), c.expected);
    }
}

// A blocked image that would show nothing (a tracking pixel, a spacer) takes an empty picture of
// no size instead of a broken-image stand-in; one a person could see (alt text, a box larger than a
// pixel, a size in its style) keeps the engine's stand-in.
TEST(InertImageSources, ABlockedImageThatShowsNothingTakesAnEmptyPicture) {
    const StripCase table[] = {
        {"one pixel, empty alt", R"(<img src="https://t.test/o.gif?u=1" height="1" width="1" alt="">)",
         "<img " + kEmpty + R"( height="1" width="1" alt="">)"},
        {"no pixel at all, capitals, unquoted", R"(<IMG WIDTH=0 HEIGHT=0 SRC=https://t.test/p>)",
         "<IMG " + kEmpty + " WIDTH=0 HEIGHT=0>"},
        {"a picture's source too", R"(<img srcset="https://t.test/a 2x" src="cid:x" width=" 1 " height=1 />)",
         "<img " + kEmpty + R"( width=" 1 " height=1 />)"},
        {"one side only, a style without a size", R"(<img src="https://t.test/s.gif" width="600" style="opacity:0">)",
         "<img " + kEmpty + R"( width="600" style="opacity:0">)"},
        {"alt text shows", R"(<img src="https://t.test/o.gif" width="1" height="1" alt="Open">)",
         R"(<img width="1" height="1" alt="Open">)"},
        {"a box larger than a pixel", R"(<img src="https://t.test/o.gif" width="2" height="1">)",
         R"(<img width="2" height="1">)"},
        {"a size in its style", R"(<img src="https://t.test/o.gif" style="display:block;HEIGHT:20px">)",
         R"(<img style="display:block;HEIGHT:20px">)"},
        {"its own data: image stays",
         R"(<img src="data:image/gif;base64,R0lG" srcset="https://t.test/b 2x" width="1" height="1">)",
         R"(<img src="data:image/gif;base64,R0lG" width="1" height="1">)"},
        {"not an image", R"(<td background="https://t.test/b.jpg" width="1" height="1">)",
         R"(<td width="1" height="1">)"},
        {"an element named like one", R"(<imgx src="https://t.test/o.gif" width="1" height="1">)",
         R"(<imgx width="1" height="1">)"},
        {"nothing blocked, nothing added", R"(<img width="1" height="1">)", R"(<img width="1" height="1">)"},
        {"the first of a repeated attribute counts", R"(<img src="https://t.test/o.gif" alt="Open" alt="" width="1" height="1">)",
         R"(<img alt="Open" alt="" width="1" height="1">)"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InertImageSources::strip(c.html), c.expected);
    }
}

}  // namespace
}  // namespace corvane
