/*
 * Checks the rewrite that strips a sender's colours from message HTML, and beside it the setting
 * that chooses how dark mode treats mail. The rewrite runs on single tags, on input it must hand
 * back unchanged, on a whole mail and on a large hostile string whose scanning is counted.
 */
#include "Reader/DarkModeReformatter.h"

#include <gtest/gtest.h>

#include <string>

#include "Reader/DarkMailMode.h"
#include "Reader/HTMLDesignDetector.h"
#include "Trust/ScanWork.h"

using namespace corvane;
using DarkModeReformatter::neutralize;

TEST(DarkModeReformatter, RewritesOnlyTagsWithColours) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // A rewritten tag comes out in one form: lower-case tag and attribute names, values in double
    // quotes, an inner double quote as &quot;. A style attribute left without declarations
    // disappears, while a border shorthand or a picture background stays, even with a colour in
    // it.
    const Case cases[] = {
        {"<font color=\"#333\">Hi</font>", "<font>Hi</font>"},
        {"<BODY bgcolor=black text=white link=#09f vlink=#90f alink=red>", "<body>"},
        {"<td width=100 bgcolor=\"#eee\">", "<td width=\"100\">"},
        {"<p style=\"color:#222;;margin:0 0 8px\">", "<p style=\"margin:0 0 8px\">"},
        {"<p style=\"COLOR: red; Background-Color:#fff\">x", "<p>x"},
        {"<div style=\"background-image:url(a.png); border:1px solid #ccc; border-color:#ddd\">",
         "<div style=\"background-image:url(a.png); border:1px solid #ccc\">"},
        {"<span style='font-family:\"Segoe UI\";color:red'>", "<span style=\"font-family:&quot;Segoe UI&quot;\">"},
        {"<input disabled value=\"\" style=\"color:red\">", "<input disabled value=\"\">"},
        {"<br style=\"color:red\"/>", "<br />"},
        {"<P Class=Note STYLE=\"color:red\">", "<p class=\"Note\">"},
    };
    for (const Case& c : cases) EXPECT_EQ(neutralize(c.input), c.expected) << c.input;
}

TEST(DarkModeReformatter, LeavesEverythingElseByteForByte) {
    const std::string untouched[] = {
        "plain text with < and > in it",
        "<P Class=Note>Upper-case tags that are not rewritten keep their case</P>",
        "<!-- color: red --><!DOCTYPE html></font>",
        "<style>p { color: red }</style>",
        "<p style=\"color:red",  // unterminated start tag
        "",
    };
    for (const std::string& html : untouched) EXPECT_EQ(neutralize(html), html) << html;
}

TEST(DarkModeReformatter, SimpleMailLosesItsColoursKeepingItsText) {
    // A personal mail written in a desktop client's rich-text editor.
    const std::string mail =
        "<html><body bgcolor=\"#FFFFFF\" text=\"#000000\"><div style=\"font-family:Calibri;color:#1F497D\">"
        "Hi Ann,<br>the figures are <b style=\"color:red\">attached</b>.</div></body></html>";
    // The neutral variant is shown for simple mail alone, so the sample must first count as
    // simple.
    ASSERT_EQ(HTMLDesignDetector::classify(mail), HTMLDesign::simple);
    EXPECT_EQ(neutralize(mail),
              "<html><body><div style=\"font-family:Calibri\">Hi Ann,<br>the figures are <b>attached</b>.</div>"
              "</body></html>");
}

TEST(DarkModeReformatter, StrayOpeningsStayLinear) {
    // Every "<p title='" opens a quote that never closes; each must not rescan the rest.
    std::string hostile;
    // Each piece is 11 bytes, 220,000 in all. Reading on to the end from every opening would cost
    // about 2.2 billion bytes; the limit below is 2.2 million.
    for (int i = 0; i < 20000; ++i) hostile += "<p title='x";
    ScanWork::Counting work;
    EXPECT_EQ(neutralize(hostile), hostile);
    EXPECT_LT(work.bytes(), 10 * hostile.size());
}

TEST(DarkMailMode, RawValuesTitlesAndOrder) {
    ASSERT_EQ(DarkMailMode::allCases().size(), 3u);
    EXPECT_EQ(DarkMailMode::allCases()[0], DarkMailMode::adapt);
    EXPECT_EQ(DarkMailMode(DarkMailMode::adapt).title(), "Adapt Simple Mail");
    EXPECT_EQ(DarkMailMode(DarkMailMode::alwaysLight).title(), "Always Light");
    EXPECT_EQ(DarkMailMode(DarkMailMode::alwaysDark).title(), "Always Dark");
    EXPECT_EQ(DarkMailMode::fromRawValue("alwaysDark"), DarkMailMode::alwaysDark);
    EXPECT_EQ(DarkMailMode(DarkMailMode::alwaysLight).id(), "alwaysLight");
    // A raw value must match in full: "dark" is part of none of the lookups' shortcuts and gives
    // no mode.
    EXPECT_EQ(DarkMailMode::fromRawValue("dark"), std::nullopt);
}
