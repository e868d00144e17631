/*
 * Checks the JSON form of the bridge's messages, the limits on their fields, their descriptions,
 * and the socket path and peer requirement. Encoding is compared with exact strings, then messages
 * are sent through encode and decode and must come back equal. Decoding is also fed payloads that
 * each have a specific expected error, which fixes the order of the checks as well as the rules.
 * The sample messages are valid, so a test can spoil one field and know what caused the refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Codes/BridgeCodec.h"
#include "Codes/BridgeProtocol.h"

namespace corvane {
namespace {

// Longer than the eight characters that descriptions show, so the tests of descriptions can see it
// being cut.
const std::string kUUID = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";

// Sets all the optional fields, and gives the two flags different values so that swapping them
// would show. The colour mixes cases because it must be written out unchanged.
BridgeCode sampleCode() {
    return BridgeCode{kUUID, "A1B2C3", "A1B 2C3", "Bank", "Work", "#0a84FF", 1'800'000'000, true, false, 90};
}

// Leaves the account out while giving a colour, so the round trip covers one without the other.
BridgeLink sampleLink() {
    return BridgeLink{"0123abcd", "Shop", "login.shop.example", std::nullopt, "#123456", true, 1'800'000'600};
}

// A failed encoding is recorded but does not end the test; the empty string returned then fails
// the caller's comparison, or is refused by decode, instead of reading a missing value.
std::string encoded(const BridgeMessage& message) {
    auto payload = BridgeCodec::encode(message);
    EXPECT_TRUE(payload) << payload.error();
    return payload.value_or("");
}

// Keys are in alphabetical order without spaces, so equal messages give equal bytes. An absent
// optional is left out, while an empty feature list is still written as "[]". The slash in "2.1/3"
// must stay unescaped.
TEST(BridgeCodec, WritesCompactSortedJson) {
    EXPECT_EQ(encoded({BridgeMessage::Status{BridgeState::off}}), R"({"state":"off","type":"status","v":1})");
    EXPECT_EQ(encoded({BridgeHello{"corvane", std::nullopt, {}, std::nullopt}}),
              R"({"app":"corvane","features":[],"type":"hello","v":1})");
    EXPECT_EQ(
        encoded({BridgeHello{"corvane", "2.1/3", {"code", "link"}, BridgeState::paired}}),
        R"({"app":"corvane","appVersion":"2.1/3","features":["code","link"],"state":"paired","type":"hello","v":1})");
    EXPECT_EQ(
        encoded({sampleCode()}),
        R"({"account":"Work","accountColor":"#0a84FF","clearAfter":90,"code":"A1B2C3","display":"A1B 2C3",)"
        R"("expiresAt":1800000000,"id":")" +
            kUUID +
            R"(","newSender":false,"sender":"Bank","type":"code",)"
            R"("v":1,"verified":true})");
    EXPECT_EQ(encoded({BridgeMessage::Event{"0123abcd", BridgeEvent::copied}}),
              R"({"event":"copied","id":"0123abcd","type":"event","v":1})");
}

TEST(BridgeCodec, EveryMessageComesBackEqual) {
    // The same code without its optional fields, to show that absent values come back absent and
    // not as empty strings or zero.
    BridgeCode bare = sampleCode();
    bare.account.reset();
    bare.accountColor.reset();
    bare.clearAfter.reset();
    const std::vector<BridgeMessage> messages = {
        {BridgeHello{"pellory", "1.0", {"code"}, BridgeState::pending}},
        {BridgeHello{"corvane", std::nullopt, {}, std::nullopt}},
        {sampleCode()},
        {bare},
        {sampleLink()},
        {BridgeMessage::Revoke{kUUID}},
        {BridgeMessage::Event{kUUID, BridgeEvent::expired}},
        {BridgeMessage::Status{BridgeState::paired}},
    };
    for (const auto& message : messages) {
        const auto back = BridgeCodec::decode(encoded(message));
        // Stops the test here on failure, since the next line reads the decoded message.
        ASSERT_TRUE(back) << message.description() << ": " << back.error();
        EXPECT_EQ(*back, message) << message.description();
    }

    // Defaults on decode: display from the code, flags false, no features.
    const auto code = BridgeCodec::decode(
        R"({"v":1,"type":"code","id":"0123abcd","code":"9911","sender":"X","expiresAt":5,"unknown":[1]})");
    ASSERT_TRUE(code);
    // The display is taken from the code "9911", and the key "unknown" is ignored whatever its
    // value, so a sender may add keys.
    EXPECT_EQ(*code,
              (BridgeMessage{BridgeCode{"0123abcd", "9911", "9911", "X", {}, {}, 5, false, false, {}}}));
    // A version written as 1.0 is the whole number 1 and passes, while 1.5 is refused in the next
    // test. A null state counts as absent.
    const auto hello = BridgeCodec::decode(R"({"v":1.0,"type":"hello","app":"pellory","state":null})");
    ASSERT_TRUE(hello);
    EXPECT_EQ(*hello, (BridgeMessage{BridgeHello{"pellory", {}, {}, {}}}));
}

// Where several checks could fail, the expected error shows which comes first. The version is
// judged before the type, and JSON types before field rules, so "verified" as a string is invalid
// JSON even in a status message, which does not use it. A missing version names the field "v", but
// a missing type is reported as invalid JSON.
TEST(BridgeCodec, DecodingRefusesWithTheFirstFailingCheck) {
    const std::string id = R"("id":"0123abcd",)";
    // The heads already hold a valid id, sender and expiry and end in a comma, so a case adds just
    // the fields it is about. Some cases repeat a key from the head, such as a sender of 121
    // characters after "S", and expect the later value to be the one checked.
    const std::string codeHead = R"({"v":1,"type":"code",)" + id + R"("sender":"S","expiresAt":1,)";
    const std::string linkHead = R"({"v":1,"type":"link",)" + id + R"("sender":"S","expiresAt":1,)";
    // Several values lie just past a limit: 17 features, an id of seven digits, a code of three
    // characters, 3601 seconds. The host starting with U+212A, the Kelvin sign, matters because
    // Unicode lower-casing turns it into a plain "k"; it must be refused, not folded into a valid
    // name.
    const struct {
        std::string payload;
        BridgeError expected;
    } cases[] = {
        {"", BridgeError::invalidJSON()},
        {"[1]", BridgeError::invalidJSON()},
        {R"({"v":1,"type":"status","state":"off")", BridgeError::invalidJSON()},
        {R"({"v":2,"type":"status","state":"off"})", BridgeError::unsupportedVersion(2)},
        {R"({"type":"status","state":"off"})", BridgeError::invalidField("v")},
        {R"({"v":"1","type":"status","state":"off"})", BridgeError::invalidField("v")},
        {R"({"v":1.5,"type":"status","state":"off"})", BridgeError::invalidField("v")},
        {R"({"v":1,"state":"off"})", BridgeError::invalidJSON()},
        {R"({"v":1,"type":"ping"})", BridgeError::unknownType("ping")},
        {R"({"v":1,"type":"Hello","app":"x"})", BridgeError::unknownType("Hello")},
        // A known key of the wrong JSON type fails even where the type does not use it.
        {R"({"v":1,"type":"status","state":"off","verified":"yes"})", BridgeError::invalidJSON()},
        {R"({"v":1,"type":"hello","app":"x","features":["code",1]})", BridgeError::invalidJSON()},
        {R"({"v":1,"type":"hello"})", BridgeError::invalidField("app")},
        {R"({"v":1,"type":"hello","app":"x","state":"gone"})", BridgeError::invalidField("state")},
        {R"({"v":1,"type":"hello","app":"x","features":["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q"]})",
         BridgeError::invalidField("features")},
        {R"({"v":1,"type":"code","sender":"S","expiresAt":1})", BridgeError::invalidField("id")},
        {R"({"v":1,"type":"code",)" + id + R"("sender":"S","code":"1234"})",
         BridgeError::invalidField("expiresAt")},
        {codeHead + R"("code":"1234","verified":"true"})", BridgeError::invalidJSON()},
        {codeHead + R"("code":"1234","expiresAt":1.5})", BridgeError::invalidJSON()},
        {R"({"v":1,"type":"code","id":"0123abc","code":"1234","sender":"S","expiresAt":1})",
         BridgeError::invalidField("id")},
        {R"({"v":1,"type":"code","id":"0123abcg","code":"1234","sender":"S","expiresAt":1})",
         BridgeError::invalidField("id")},
        {codeHead + R"("code":"123"})", BridgeError::invalidField("code")},
        {codeHead + R"("code":"12-34"})", BridgeError::invalidField("code")},
        {codeHead + R"("code":"1234","display":"12 34 56 78 90 12"})", BridgeError::invalidField("display")},
        {codeHead + R"("code":"1234","display":"12-34"})", BridgeError::invalidField("display")},
        {codeHead + R"("code":"1234","accountColor":"#12345"})", BridgeError::invalidField("accountColor")},
        {codeHead + R"("code":"1234","accountColor":"123456"})", BridgeError::invalidField("accountColor")},
        {codeHead + R"("code":"1234","accountColor":"red"})", BridgeError::invalidField("accountColor")},
        {codeHead + R"("code":"1234","clearAfter":3601})", BridgeError::invalidField("clearAfter")},
        {codeHead + R"("code":"1234","clearAfter":-1})", BridgeError::invalidField("clearAfter")},
        {codeHead + R"("code":"1234","sender":")" + std::string(121, 'x') + R"("})",
         BridgeError::invalidField("sender")},
        {linkHead + R"("host":"a_b.example"})", BridgeError::invalidField("host")},
        {linkHead + R"("host":"bänk.example"})", BridgeError::invalidField("host")},
        {linkHead + R"("host":"\u212Aelvin.example"})", BridgeError::invalidField("host")},
        {linkHead + R"("host":""})", BridgeError::invalidField("host")},
        {R"({"v":1,"type":"event",)" + id + R"("event":"clicked"})", BridgeError::invalidField("event")},
        {R"({"v":1,"type":"status"})", BridgeError::invalidField("state")},
        {R"({"v":1,"type":"revoke","id":"xyz"})", BridgeError::invalidField("id")},
    };
    for (const auto& c : cases) {
        const auto result = BridgeCodec::decode(c.payload);
        EXPECT_FALSE(result) << c.payload;
        // Reading the error of a result that holds a message is not allowed, so a payload wrongly
        // accepted is reported above and skipped here.
        if (!result) {
            EXPECT_EQ(result.error(), c.expected) << c.payload;
        }
    }
}

TEST(BridgeCodec, LimitsAndCleaning) {
    // A sender of spaces, a right-to-left override, a name and a line feed decodes to the name;
    // a host in capitals to lower case.
    const auto link = BridgeCodec::decode(
        R"({"v":1,"type":"link","id":"0123abcd","sender":"  \u202eMallory\n","host":"LOGIN.Shop.example","account":"\u2066Me\t","expiresAt":1})");
    ASSERT_TRUE(link);
    // The variant throws if the message is not a link, which also fails the test.
    const auto& decoded = std::get<BridgeLink>(link->value);
    EXPECT_EQ(decoded.sender, "Mallory");
    EXPECT_EQ(decoded.host, "login.shop.example");
    EXPECT_EQ(decoded.account, "Me");
    // Cleaning removes direction marks, control characters and line separators and trims the ends.
    // U+0085 between the letters vanishes without leaving a space, hence "xy".
    EXPECT_EQ(BridgeCodec::clean("\u200f\u00a0x\u0085y\u2028"), "xy");

    // 120 user-perceived characters pass however many bytes they take.
    std::string sender;
    // Each round adds a letter and a combining accent: three bytes but one character, so the
    // sender has 360 bytes and 120 characters. The single "e" added later makes 121 and is
    // refused.
    for (int i = 0; i < 120; ++i) sender += "e\u0301";
    BridgeCode code = sampleCode();
    code.sender = sender;
    EXPECT_TRUE(BridgeCodec::encode({code}));
    code.sender += "e";
    EXPECT_EQ(BridgeCodec::encode({code}).error(), BridgeError::invalidField("sender"));

    // The size check comes first, on both sides; a payload of exactly 2048 bytes passes.
    BridgeHello hello{"x", "", {}, {}};
    // Measured with an empty version string present, so its key and quotes are already counted and
    // each "v" added makes the payload exactly one byte longer.
    const std::size_t overhead = encoded({hello}).size();
    hello.appVersion = std::string(BridgeProtocol::maxFrameBytes - overhead, 'v');
    EXPECT_EQ(encoded({hello}).size(), 2048u);
    hello.appVersion->push_back('v');
    EXPECT_EQ(BridgeCodec::encode({hello}).error(), BridgeError::frameTooLarge(2049));
    hello.app = std::string(200, 'a');  // also invalid: the size still wins
    // The app name grows from 1 to 200 bytes, so 2049 becomes 2248. Getting the size error and not
    // one for the app shows which check runs first.
    EXPECT_EQ(BridgeCodec::encode({hello}).error(), BridgeError::frameTooLarge(2248));
    // Spaces alone are not valid JSON either, yet the size is reported, so an oversized payload is
    // refused before it is parsed.
    EXPECT_EQ(BridgeCodec::decode(std::string(2049, ' ')).error(), BridgeError::frameTooLarge(2049));
}

// Descriptions can end up in logs, so they carry a shortened id and never the code itself.
TEST(BridgeCodec, DescriptionsNeverShowTheCode) {
    const BridgeCode code = sampleCode();
    EXPECT_EQ(code.description(), "BridgeCode(id: 3F2504E0\u2026, code: <redacted>)");
    EXPECT_EQ(BridgeMessage{code}.description(), "code(3F2504E0\u2026)");
    EXPECT_EQ(BridgeMessage{code}.description().find("A1B2C3"), std::string::npos);
    // The id is cut to eight characters followed by an ellipsis: "0123abcd99" shows as "0123abcd".
    EXPECT_EQ((BridgeMessage{BridgeMessage::Event{"0123abcd99", BridgeEvent::dismissed}}.description()),
              "event(0123abcd\u2026, dismissed)");
    EXPECT_EQ((BridgeMessage{BridgeHello{"pellory", {}, {}, {}}}.description()), "hello(pellory)");
    EXPECT_EQ((BridgeMessage{BridgeMessage::Status{BridgeState::pending}}.description()), "status(pending)");
    // The expiry is a count of whole seconds from the epoch of Date.
    EXPECT_EQ(code.expiryDate(), Date() + std::chrono::seconds(1'800'000'000));
}

TEST(BridgeProtocol, SocketPathAndPeerRequirement) {
    EXPECT_EQ(BridgeProtocol::socketURL("/home/a/.local/share"), "/home/a/.local/share/Pellory/bridge.sock");
    EXPECT_EQ(BridgeProtocol::peerRequirement("app.tandrel.pellory", std::nullopt),
              R"(identifier "app.tandrel.pellory")");
    // An empty team identifier is treated like an absent one; otherwise the requirement would
    // demand a certificate with an empty unit, which a locally signed build could not meet.
    EXPECT_EQ(BridgeProtocol::peerRequirement("app.tandrel.pellory", ""),
              R"(identifier "app.tandrel.pellory")");
    // With a team identifier, the peer must also be signed through Apple's certificate chain, with
    // that team as the organisational unit of the leaf certificate. The identifier alone is a name
    // that the signer chooses.
    EXPECT_EQ(
        BridgeProtocol::peerRequirement("app.tandrel.pellory", "AB12CD34EF"),
        R"(anchor apple generic and certificate leaf[subject.OU] = "AB12CD34EF" and identifier "app.tandrel.pellory")");
}

}  // namespace
}  // namespace corvane
