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
