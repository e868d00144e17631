#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Accounts/ListHeaders.h"
#include "Codes/CodeFinding.h"
#include "Codes/OneTimeCode.h"
#include "Codes/SignInLink.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

const Date now{seconds(1'800'000'000)};

SenderAuthentication dkimPass(std::string domain) {
    SenderAuthentication auth;
    auth.dkim.push_back(AuthResult{"dkim", "pass", std::nullopt, {{"header.d", std::move(domain)}}});
    return auth;
}

struct Message {
    std::string subject = "Welcome";
    std::string body;
    std::optional<std::string> from = "no-reply@bank.com";
    std::optional<SenderAuthentication> auth = dkimPass("bank.com");
    Date date = now - minutes(1);
    std::optional<Date> received;
    std::optional<std::string> html;
    std::optional<ListHeaders> headers;

    std::optional<CodeFinding> find(Date at = now) const {
        CodeFinding::Input in;
        in.subject = subject;
        in.body = body;
        if (from) in.sender = MailAddress(std::nullopt, *from);
        in.authentication = auth ? &*auth : nullptr;
        in.date = date;
        in.now = at;
        in.received = received;
        if (html) in.html = *html;
        in.listHeaders = headers ? &*headers : nullptr;
        return CodeFinding::find(in);
    }
};

TEST(CodeFinder, ScoresAVerifiedFreshCode) {
    Message m;
    m.body = "Your code:\n483920\n";
    const auto f = m.find();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code(), "483920");
    EXPECT_EQ(f->score, 7);  // fresh 1 + verified 2, keyword 3, alone 1
    EXPECT_TRUE(f->verified);
    EXPECT_FALSE(f->ambiguous);
    EXPECT_EQ(f->senderDomain, "bank.com");
    EXPECT_EQ(f->issuedAt, m.date);
    EXPECT_EQ(f->expiresAt, m.date + seconds(600));
    EXPECT_FALSE(f->expiryFromText);
    EXPECT_TRUE(f->isUsable(now));

    EXPECT_EQ(m.find(m.date + minutes(11)), std::nullopt);  // expired after the default 600 s
}

TEST(CodeFinder, TimesAndStatedLifetimes) {
    Message m;
    m.body = "Your code:\n483920\n";
    m.date = now + minutes(10);  // a date in the future is not believed
    EXPECT_EQ(m.find()->issuedAt, now);

    m.date = now - minutes(1);
    m.body = "Your code:\n483920\nIt is valid for 30 minutes.";
    const auto f = m.find();
    EXPECT_EQ(f->expiresAt, m.date + seconds(900));
    EXPECT_TRUE(f->expiryFromText);
    EXPECT_EQ(f->score, 8);
}

TEST(CodeFinder, SubjectUrlsAndAmbiguity) {
    Message m;
    m.subject = "123 456 is your code";
    m.body = "Use 123456 to continue.";
    EXPECT_EQ(m.find()->code(), "123456");
    EXPECT_EQ(m.find()->score, 3 + 3 + 1);  // in the subject once its spaces are removed

    m.subject = "Welcome";
    m.body = "Your code 111111 or code 222222";
    auto f = m.find();
    EXPECT_EQ(f->code(), "111111");
    EXPECT_TRUE(f->ambiguous);
    EXPECT_EQ(f->score, 3 + 3 - 2);
    EXPECT_FALSE(f->isUsable(now));

    m.body = "Your code:\n111111\nor code 222222";  // one more point for standing alone
    f = m.find();
    EXPECT_EQ(f->code(), "111111");
    EXPECT_FALSE(f->ambiguous);

    m.body = "Verify with code https://bank.com/v/483920";
    EXPECT_EQ(m.find()->score, 3 + 3 - 3);
    m.body = "Verify with code https://bank.com/v/483920 or type 483920";
    EXPECT_EQ(m.find()->score, 3 + 3);
}

TEST(CodeFinder, SenderTrust) {
    Message m;
    m.body = "Your code:\n483920\n";
    m.auth = std::nullopt;
    EXPECT_FALSE(m.find()->verified);
    EXPECT_EQ(m.find()->score, 5);

    m.auth = dkimPass("mailer.example.net");  // signed by another domain
    EXPECT_FALSE(m.find()->verified);
    m.auth->dmarc = AuthResult{"dmarc", "pass", std::nullopt, {}};
    EXPECT_TRUE(m.find()->verified);

    m.auth = dkimPass("mail.bank.com");  // same registrable domain
    EXPECT_TRUE(m.find()->verified);

    // An unverified newsletter without a code word in its subject loses 2.
    m.auth = std::nullopt;
    ListHeaders list{};
    list.setListUnsubscribe("<https://bank.com/u>");
    m.headers = list;
    m.body = "Your code is 483920 today";
    EXPECT_EQ(m.find()->score, 1 - 2 + 3);
    EXPECT_FALSE(m.find()->isUsable(now));
}

TEST(CodeFinder, SignInLinks) {
    Message m;
    m.subject = "Your sign-in link";
    m.body = "Hello";
    m.html = "<a href=\"https://app.bank.com/login?token=abc\">Sign in</a>";
    auto f = m.find();
    ASSERT_TRUE(f && f->link());
    EXPECT_TRUE(std::get<CodeFinding::Link>(f->kind).trusted);
    EXPECT_EQ(f->score, 3 + 3 + 1);
    EXPECT_EQ(f->expiresAt, m.date + seconds(900));

    m.auth = std::nullopt;
    f = m.find();
    EXPECT_FALSE(std::get<CodeFinding::Link>(f->kind).trusted);
    EXPECT_EQ(f->score, 1 + 3 + 1);  // the domain still matches

    m.subject = "Hello";
    m.from = "hello@other.org";
    f = m.find();
    EXPECT_EQ(f->score, 1 + 2);

    // A link whose text names another domain yields nothing, even with a good link further down.
    m.subject = "Sign in to Bank";
    m.html =
        "<a href=\"https://evil.example.net/login\">https://www.bank.com/login</a>"
        "<a href=\"https://bank.com/login\">Sign in</a>";
    EXPECT_EQ(m.find(), std::nullopt);
    m.html = "<a href=\"https://bank.com/login\">https://www.bank.com/login</a>";
    EXPECT_TRUE(m.find());

    // Without a stated lifetime a link message is dropped after 600 s.
    m.html = "<a href=\"https://bank.com/login\">Sign in</a>";
    EXPECT_TRUE(m.find(m.date + seconds(599)));
    EXPECT_FALSE(m.find(m.date + seconds(600)));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(CodeFinder, SurvivesBrokenText) {
    // Invalid UTF-8, stray combining marks, CR without LF and tags left open: no crash, and the
    // code after them is still found.
    Message m;
    m.subject = "\xff\xfe code \xcc\x81";
    m.body = std::string("\xe2\x82 \x80\r\xcc\x81\xcc\x81 <a href=\"https://x.com/login") + "\nYour code: 918273\n";
    m.html = "<a href='https://x.com/login><a <a href=\"\xff\">\xc3";
    const auto f = m.find();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code(), "918273");
    m.body = std::string(5000, '9') + " code " + std::string(3000, '\xe9');
    EXPECT_NO_FATAL_FAILURE((void)m.find());
}

// Subjects and list rows are read on the window's thread: a hostile text of any length costs time
// in proportion to it. A text search that compared each code with every keyword, or each "<a"
// that scanned to the end for its ">", took tens of seconds on these.
TEST(CodeFinder, HostileTextsCostTimeInProportionToTheirLength) {
    using Clock = std::chrono::steady_clock;
    const auto secondsFor = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::string repeated;
    std::string distinct;
    for (int k = 0; k < 16000; ++k) {
        repeated += "code 1234 ";
        distinct += "code " + std::to_string(100000 + k) + " ";
    }
    std::string unclosed;
    for (int k = 0; k < 350000; ++k) unclosed += "<a ";
    constexpr double kBound = 4.0;  // the quadratic scans took 15 to 110 s

    for (const std::string* subject : {&repeated, &distinct}) {
        std::optional<std::string> code;
        EXPECT_LT(secondsFor([&] { code = OneTimeCode::best("", *subject); }), kBound);
        EXPECT_TRUE(code);
        std::vector<OneTimeCode::Ranked> ranked;
        EXPECT_LT(secondsFor([&] { ranked = OneTimeCode::rank(*subject, ""); }), kBound);
        EXPECT_EQ(ranked.size(), 16000u);
        Message m;
        m.subject = *subject;
        std::optional<CodeFinding> found;
        EXPECT_LT(secondsFor([&] { found = m.find(); }), kBound);
        EXPECT_TRUE(found);
    }
    std::vector<SignInLink::Candidate> anchors;
    EXPECT_LT(secondsFor([&] { anchors = SignInLink::candidates(unclosed); }), kBound);
    EXPECT_TRUE(anchors.empty());
    Message m;
    m.subject = "Sign in";
    m.html = unclosed;
    m.body = "Sign in: https://bank.com/login";
    std::optional<CodeFinding> found;
    EXPECT_LT(secondsFor([&] { found = m.find(); }), kBound);
    EXPECT_TRUE(found && found->link());
}

}  // namespace
}  // namespace corvane
