#include <gtest/gtest.h>

#include <string>

#include "Codes/OneTimeCode.h"

namespace corvane {
namespace {

// Whether the first candidate of the text that carries `code` is excluded.
bool excluded(std::string_view text, std::string_view code) {
    const MailCharacters t(text);
    const MailCharacters folded = OneTimeCode::foldCharacters(t);
    for (const auto& c : OneTimeCode::candidates(t))
        if (c.code == code) return OneTimeCode::isExcluded(c, t, folded);
    ADD_FAILURE() << "no candidate " << code << " in " << text;
    return false;
}

TEST(OneTimeCodeExclusions, RulesInOrder) {
    struct Case {
        const char* text;
        const char* code;
        bool excluded;
    };
    const Case cases[] = {
        {"pi is 3.14159", "14159", true},
        {"file 12/345678", "345678", true},
        {"on 2024-05-01", "2024", true},
        {"call +49301234", "49301234", true},
        {"call + 49301234", "49301234", true},
        {"(0301) 55", "0301", true},
        {"12345) done", "12345", true},
        {"up 12345% today", "12345", true},
        {"Order #123456", "123456", true},
        {"Order # 123456", "123456", true},
        {"account 12 345678", "345678", true},
        {"account 345678 12", "345678", true},
        {"total $123456", "123456", true},
        {"total 123456 €", "123456", true},
        {"total 123456 USD", "123456", true},
        {"total 123456 dollars", "123456", true},
        {"total 123456 USDT", "123456", true},
        {"wait 123456 minutes.", "123456", true},
        {"wait 123456 minutesXX.", "123456", false},
        {"in 2024 we", "2024", true},
        {"in 1899 we", "1899", false},
        {"in 2100 we", "2100", false},
        {"Order no. 123456", "123456", true},
        {"Your ref: 123456", "123456", true},
        {"Href: 123456", "123456", false},  // "ref" ends a longer word
        {"Preference: 123456", "123456", true},  // ...but "reference" is a label of its own
        {"+1 555 123456", "123456", true},
        {"Bestellnummer: 123456", "123456", true},
        {"+1 (555) 123456", "123456", true},
        {"Meeting ID: see below\n\ncode 123456", "123456", true},
        {"ISO9001 certified", "ISO9001", true},
        {"订单号：123456", "123456", true},
        {"Get 20% off your order 123456\ncode 654321", "123456", true},
        {"Get 20% off your order 123456\ncode 654321", "654321", false},
        {"Your flight code AB12C3", "AB12C3", true},
        {"Your flight code 482913", "482913", false},
        {"123456 is your code", "123456", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(excluded(c.text, c.code), c.excluded) << c.text;
    }
}

}  // namespace
}  // namespace corvane
