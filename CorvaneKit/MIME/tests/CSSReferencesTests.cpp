#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIME/CSSReferences.h"
#include "MIME/URLPlace.h"

namespace corvane {
namespace {

// Each reference as "place:address", in order.
std::vector<std::string> foundAddresses(std::string_view css) {
    std::vector<std::string> found;
    for (const auto& reference : CSSReferences::find(css).references)
        found.push_back(std::string(reference.place->name) + ":" + reference.address);
    return found;
}

TEST(CSSReferences, FindsWhatABrowserLoads) {
    struct Case {
        std::string_view css;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a{background:url(x.png)} b{background:URL( 'y.png' )}", {"url:x.png", "url:y.png"}},
        {R"(a{background:u\72l(x.png)})", {"url:x.png"}},
        {"a{background:url(x.png", {"url:x.png"}},  // unclosed: still loaded
        // image-set's strings are addresses, but not those of functions inside it.
        {"a{background:image-set('a.png' 1x, url(b.png) 2x, \"c.png\" type('image/avif'))}",
         {"image-set:a.png", "url:b.png", "image-set:c.png"}},
        {"a{background:-WEBKIT-image-set('a.png' 1x)} b{content:'d.png'}", {"-webkit-image-set:a.png"}},
        // @import names a sheet by a string or a url().
        {"@import 'a.css'; @import url(b.css) screen; @\\69mport \"c.css\";", {"import:a.css", "url:b.css", "import:c.css"}},
        // What a browser drops, or what isn't loaded at all.
        {"/* url(x.png) */ a{content:'url(y.png)'} #url(z.png) b{background:url(a b.png)}", {}},
        {"a{background:url('x\n.png')}", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(foundAddresses(c.css), c.expected) << c.css;
}

TEST(CSSReferences, ImportRulesAndBlocks) {
    // An @import rule runs to its ";", to the end of its own block, or up to the "}" of the block
    // it stands in.
    const std::string_view css = "@import 'a.css' screen;p{color:red}@import url(b.css){x}@media s{@import 'c.css'}@import 'd";
    const CSSReferences found = CSSReferences::find(css);
    std::vector<std::string> rules;
    for (const auto& rule : found.removedRules) rules.emplace_back(css.substr(rule.begin, rule.end - rule.begin));
    EXPECT_EQ(rules, (std::vector<std::string>{"@import 'a.css' screen;", "@import url(b.css){x}", "@import 'c.css'",
                                               "@import 'd"}));

    // A reference knows its innermost block; a block's own text leaves out the blocks inside it.
    const std::string_view nested = "@media s{.a{width:1px;height:1px;background:url(a.png)} .b{x:y}} c{url(c.png)";
    const CSSReferences blocks = CSSReferences::find(nested);
    ASSERT_EQ(blocks.references.size(), 2u);
    ASSERT_TRUE(blocks.references[0].block);
    EXPECT_EQ(blocks.ownText(nested, *blocks.references[0].block), "width:1px;height:1px;background:url(a.png)");
    ASSERT_TRUE(blocks.references[1].block);
    EXPECT_EQ(blocks.ownText(nested, *blocks.references[1].block), "url(c.png)");
    EXPECT_EQ(blocks.ownText(nested, 0), ".a .b");
}

}  // namespace
}  // namespace corvane
