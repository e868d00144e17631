#include <gtest/gtest.h>

#include "Reading/core/InertImageSources.h"

namespace corvane {
namespace {

TEST(InertImageSources, DropsEverySourceTheBlockedPageWouldAskForAndKeepsTheRest) {
    const struct {
        const char* name;
        const char* html;
        const char* expected;
    } table[] = {
        {"remote image", R"(<p>Hi</p><img src="https://cdn.example.test/a.png" width="10" alt="Logo">)",
         R"(<p>Hi</p><img width="10" alt="Logo">)"},
        {"data image stays", R"(<img src="data:image/gif;base64,R0lG" alt="">)",
         R"(<img src="data:image/gif;base64,R0lG" alt="">)"},
        {"data image in capitals, spaced", R"(<img src=" DATA:image/png;base64,AA">)",
         R"(<img src=" DATA:image/png;base64,AA">)"},
        {"single quotes, unquoted, capital names",
         R"(<IMG SRC='//t.example.test/o.gif' SrcSet=x.png height=1>)", R"(<IMG height=1>)"},
        {"cid image", R"(<img src="cid:logo@x">)", R"(<img>)"},
        {"table background and video poster",
         R"(<td background="http://x.test/b.jpg" style="color:red"><video poster="https://x.test/p.jpg">)",
         R"(<td style="color:red"><video>)"},
        {"a '>' inside a quoted value", R"(<img alt="a > b" src="https://x.test/i.png">)",
         R"(<img alt="a > b">)"},
        {"self-closing", R"(<img src="https://x.test/i.png"/>)", R"(<img/>)"},
        {"a link's href is no image", R"(<a href="https://x.test/src">src="https://x.test/q"</a>)",
         R"(<a href="https://x.test/src">src="https://x.test/q"</a>)"},
        {"text, comments and end tags untouched", R"(<!-- <img src="https://x.test/c"> --></p>)",
         R"(<!-- <img src="https://x.test/c"> --></p>)"},
        {"style element untouched", R"(<style>td { background: url(https://x.test/s.png) }</style>)",
         R"(<style>td { background: url(https://x.test/s.png) }</style>)"},
        {"an unclosed quote keeps the tag", R"(<img alt="open src="https://x.test/i.png">)",
         R"(<img alt="open src="https://x.test/i.png">)"},
        {"attribute without a value", R"(<img ismap src="https://x.test/i.png">)", R"(<img ismap>)"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InertImageSources::strip(c.html), c.expected);
    }
}

}  // namespace
}  // namespace corvane
