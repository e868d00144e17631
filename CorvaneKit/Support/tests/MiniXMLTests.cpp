#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Support/MiniXML.h"

using namespace corvane;
using MiniXML::Element;

TEST(MiniXML, ReadsElementsAttributesAndText) {
    const auto root = MiniXML::parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- settings -->\n"
        "<!DOCTYPE clientConfig>\n"
        "<ns:root a=\"1\" b = 'two' flag>\n"
        "  t<b/>u<![CDATA[ <x> &amp; ]]>\n"
        "  <c k='v &amp; w'>inner</c >\n"
        "</ns:root>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "ns:root");
    EXPECT_EQ(root->attributes, (std::map<std::string, std::string>{{"a", "1"}, {"b", "two"}}));
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0], (Element{"b", {}, {}, ""}));
    EXPECT_EQ(root->children[1].attributes.at("k"), "v & w");
    EXPECT_EQ(root->children[1].rawText, "inner");
    // Text of the element only, CDATA kept as written, white space kept.
    EXPECT_EQ(root->rawText, "\n  tu <x> &amp; \n  \n");

    ASSERT_NE(root->firstChild("c"), nullptr);
    EXPECT_EQ(root->firstChild("C"), nullptr);
    EXPECT_EQ(root->childrenNamed("b").size(), 1u);
    EXPECT_TRUE(root->childrenNamed("inner").empty());
}

TEST(MiniXML, StructureRules) {
    struct Case {
        const char* text;
        std::optional<std::string> rootName;  // nothing: the parse gives nothing
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"<!-- only a comment -->", std::nullopt},
        {"just text", std::nullopt},
        {"<a>t</a>", "a"},
        {"<a/><b/>", "b"},  // the last top-level element wins
        {"<a></a>trailing <!-- x --> text", "a"},
        {"<a><b></a>", std::nullopt},         // b closed by a's tag
        {"<a>", std::nullopt},                // left open
        {"</a><a/>", std::nullopt},           // closing tag before any start tag
        {"<a></a\n>", std::nullopt},          // a line break is part of the closing name
        {"<a></a  \t>", "a"},                 // spaces and tabs are not
        {"<a x=1></a>", std::nullopt},        // unquoted value
        {"<a x=></a>", std::nullopt},         // "=" without a value
        {"<a x=\"1></a>", std::nullopt},      // value never closed
        {"<a x=\"1>2\"></a>", std::nullopt},  // ">" ends the tag inside the value
        {"<a b c></a>", "a"},                 // words without "=" ignored
        {"< a></a>", "a"},                    // start tag text is trimmed
        {"<></>", std::nullopt},              // empty name
        {"<a><!--x</a>", std::nullopt},       // unterminated comment
        {"<a><![CDATA[x</a>", std::nullopt},
        {"<?xml version='1.0'", std::nullopt},
        {"<a", std::nullopt},
        {"<!-->", std::nullopt},  // a complete comment, but no element
        {"<a><!--></a>", "a"},    // "<!-->" is a whole comment
    };
    for (const Case& c : cases) {
        const auto root = MiniXML::parse(c.text);
        if (c.rootName) {
            ASSERT_TRUE(root) << c.text;
            EXPECT_EQ(root->name, *c.rootName) << c.text;
        } else {
            EXPECT_FALSE(root) << c.text;
        }
    }
}

TEST(MiniXML, StartTags) {
    const auto twice = MiniXML::parseStartTag("a x='first' x=\"second\"");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->attributes.at("x"), "second");

    // The attribute name is the text before "=", trimmed of spaces and tabs only; it may be empty.
    const auto odd = MiniXML::parseStartTag("\n a\tone two ='1' ='2' q=\"'\" r='\"'\n");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->name, "a");
    EXPECT_EQ(odd->attributes,
              (std::map<std::string, std::string>{{"one two", "1"}, {"", "2"}, {"q", "'"}, {"r", "\""}}));

    // Any Unicode white space ends the name.
    const auto wide = MiniXML::parseStartTag("a\u3000b='1'");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->name, "a");
    EXPECT_EQ(wide->attributes.at("b"), "1");

    EXPECT_FALSE(MiniXML::parseStartTag("   "));
    EXPECT_FALSE(MiniXML::parseStartTag("a b=  "));
    EXPECT_FALSE(MiniXML::parseStartTag("a b=`x`"));
}

TEST(MiniXML, Entities) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    const Case cases[] = {
        {"no references", "no references"},
        {"fish &amp; chips", "fish & chips"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"&#x41;&#65;&#x1F600;",
         "A"
         "A"
         "\xF0\x9F\x98\x80"},
        {"&#xd800;&#x110000;&#55296;", "&#xd800;&#x110000;&#55296;"},  // not scalar values
        {"&#X41;&AMP;&#x;&#;&#12a;", "&#X41;&AMP;&#x;&#;&#12a;"},      // case-sensitive; no digits
        {"&;&nbsp;&unknown;", "&;&nbsp;&unknown;"},
        {"&abcdefghi;|&abcdefghij;", "&abcdefghi;|&abcdefghij;"},  // nine and ten letters, both unknown
        {"&#000000065;", "&#000000065;"},                          // a ten-character name is never read
        {"&#00000065;", "A"},                                      // nine characters
        {"& lone; &amp", "& lone; &amp"},
        {"&&amp;;", "&&;"},
        {"&#99999999;&#x7FFFFFF;", "&#99999999;&#x7FFFFFF;"},
    };
    for (const Case& c : cases) EXPECT_EQ(MiniXML::decodeEntities(c.text), c.decoded) << c.text;

    const auto root = MiniXML::parse("<a>fish &amp; chips<![CDATA[ &amp; ]]></a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->rawText, "fish & chips &amp; ");
}

TEST(MiniXML, EqualityAndHashCoverEveryField) {
    const Element base{"a", {{"k", "v"}}, {Element{"b", {}, {}, "x"}}, "t"};
    std::vector<Element> variants(4, base);
    variants[0].name = "A";
    variants[1].attributes["k"] = "w";
    variants[2].children[0].rawText = "y";
    variants[3].rawText = "T";
    for (const Element& other : variants) EXPECT_NE(other, base);
    EXPECT_EQ(std::hash<Element>{}(Element(base)), std::hash<Element>{}(base));
}

// The parser's searches never pass a byte twice; the time the other readers take on these
// inputs is measured by bench_xml.
TEST(MiniXML, HugeAndDeepInputIsSearchedOnceOrRefused) {
    // Nesting within the limit is read; one level more is refused instead of risking the stack.
    std::string nested;
    for (std::size_t i = 0; i < MiniXML::maxDepth; ++i) nested += "<e>";
    for (std::size_t i = 0; i < MiniXML::maxDepth; ++i) nested += "</e>";
    EXPECT_TRUE(MiniXML::parse(nested));
    EXPECT_FALSE(MiniXML::parse("<e>" + nested + "</e>"));
    EXPECT_FALSE(MiniXML::parse(nested.substr(0, 3 * MiniXML::maxDepth) + "<e/>" +
                                nested.substr(3 * MiniXML::maxDepth)));

    // A million levels of opening tags: refused at the limit, no recursion.
    std::string deep;
    for (int i = 0; i < 1'000'000; ++i) deep += "<e>";
    std::size_t searched = 0;
    EXPECT_FALSE(MiniXML::parse(deep, &searched));
    EXPECT_LE(searched, 3 * (MiniXML::maxDepth + 1));

    // Wide documents, long runs of ampersands, many attributes and unterminated constructs.
    std::string wide = "<r>";
    for (int i = 0; i < 200'000; ++i) wide += "<c a='1'>x &amp; y</c>";
    wide += "</r>";
    const auto wideRoot = MiniXML::parse(wide, &searched);
    ASSERT_TRUE(wideRoot);
    EXPECT_EQ(wideRoot->children.size(), 200'000u);
    EXPECT_LE(searched, wide.size());

    EXPECT_EQ(MiniXML::decodeEntities(std::string(2'000'000, '&')).size(), 2'000'000u);
    std::string attributes = "a";
    for (int i = 0; i < 100'000; ++i) attributes += " n" + std::to_string(i) + "='v'";
    EXPECT_EQ(MiniXML::parseStartTag(attributes)->attributes.size(), 100'000u);
    // Unterminated constructs, and runs of openings that each close at once.
    const std::string unterminated[] = {
        "<a>" + std::string(2'000'000, 'x') + "<!--" + std::string(2'000'000, '-'),
        "<a " + std::string(4'000'000, ' '),
        "<a>" + std::string(2'000'000, 'x') + "<![CDATA[" + std::string(2'000'000, ']'),
    };
    for (const auto& text : unterminated) {
        EXPECT_FALSE(MiniXML::parse(text, &searched));
        EXPECT_LE(searched, text.size());
    }
    std::string openings = "<r>";
    for (int i = 0; i < 200'000; ++i) openings += "<!-->x<?p?><![CDATA[<]]>";
    openings += "</r>";
    EXPECT_TRUE(MiniXML::parse(openings, &searched));
    EXPECT_LE(searched, openings.size());
}
