#include "Platform/Logger.h"

#include <gtest/gtest.h>

// Messages are data: conversion specifiers in them must be written, not interpreted (a "%n" or
// "%s" taken as a format would read or write through garbage pointers).
TEST(Logger, WritesMessagesWithFormatSpecifiersAsData) {
    const corvane::Logger log("tests");
    EXPECT_EQ(log.category(), "tests");
    log.info("100% done %s %n %x %%");
    log.error(std::string_view("embedded\0nul", 12));
    log.debug("");
}

// Tests read what was logged through a capture; the newest capture collects, and lines logged
// after it ends go to the one before it again.
TEST(Logger, CapturesLinesForTheNewestCaptureOnly) {
    using Level = corvane::Logger::Level;
    const corvane::Logger log("tests");
    corvane::Logger::Capture outer;
    log.info("first");
    {
        corvane::Logger::Capture inner;
        log.error("second %s");
        const auto lines = inner.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, Level::error);
        EXPECT_EQ(lines[0].category, "tests");
        EXPECT_EQ(lines[0].message, "second %s");
        EXPECT_FALSE(inner.contains("first"));
    }
    log.debug("third");
    const auto lines = outer.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Level::info);
    EXPECT_EQ(lines[1].message, "third");
    EXPECT_TRUE(outer.contains("third"));
    EXPECT_FALSE(outer.contains("second"));
}
