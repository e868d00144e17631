/*
 * Pins down the exact text that values are written as and the exact wording of failures. A record
 * codec pairs a write, which sets keys on a JsonWriter, with a read, which fills a default-made
 * value through a JsonObjectReader and lets result return that value or the failure. encodeJson
 * and decodeJson reach the codecs through the specialisations of JsonCodec, nested ones included.
 * The tests share no state; sampleAccount, dateAt and failureOf supply common input and turn a
 * result into text to compare.
 */
#include "Support/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

using namespace corvane;

// A small account-like record in the shape the record codecs use: a nested record, optionals,
// a plain enumeration, an enumeration with payloads, dates, a map with enumeration keys, data.
namespace sample {

enum class Kind { imap, pop };

struct Server {
    std::string host;
    std::uint16_t port = 0;
    // Three states: unset leaves the key out of the text, while false is written as false, so the
    // two stay apart over a round trip.
    std::optional<bool> useTLS;
    friend bool operator==(const Server&, const Server&) = default;
};

struct MoveTo {
    std::string folder;
    friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
// With no fields, its text is an empty object under the case name: {"archive":{}}.
struct Archive {
    friend bool operator==(const Archive&, const Archive&) = default;
};
// Its value is stored under the key _0, not under the field's name, so renaming the field would
// leave the text unchanged.
struct Notify {
    bool on = false;
    friend bool operator==(const Notify&, const Notify&) = default;
};
using Action = std::variant<MoveTo, Archive, Notify>;

// The defaulted comparison covers every field, which lets the round-trip tests compare whole
// records. A field added here but forgotten in the codec would go unnoticed as long as the sample
// leaves it at its default.
struct Account {
    Uuid id;
    std::string name;
    Kind kind = Kind::imap;
    Server imap;
    std::optional<std::string> signature;
    Date created;
    std::optional<Date> lastSync;
    std::vector<Action> actions;
    std::map<Kind, std::vector<std::string>> folders;
    std::vector<std::byte> avatar;
    int retries = 3;  // a field with a default when absent
    friend bool operator==(const Account&, const Account&) = default;
};

// The table is a template argument of the codec for Kind, so it has to be a constant with static
// storage.
inline constexpr JsonEnumName<Kind> kKindNames[] = {{Kind::imap, "imap"}, {Kind::pop, "pop"}};

}  // namespace sample

namespace corvane {

// A specialisation must be declared before the code that first needs it, so the codecs for Kind,
// Server and Action come ahead of the one for Account, which contains all three.
template <>
struct JsonCodec<sample::Kind> : JsonEnumCodec<sample::Kind, sample::kKindNames> {};

template <>
struct JsonCodec<sample::Server> {
    static void write(const JsonWriter& out, const sample::Server& s) {
        out.object().set("host", s.host).set("port", s.port).set("useTLS", s.useTLS);
    }
    static JsonResult<sample::Server> read(const JsonReader& in) {
        JsonObjectReader o(in);
        sample::Server s;
        // No check is needed between the calls: if a field fails, result returns that failure in
        // place of the record.
        o.required("host", s.host).required("port", s.port).optional("useTLS", s.useTLS);
        return o.result(std::move(s));
    }
};

template <>
struct JsonCodec<sample::Action> {
    static void write(const JsonWriter& out, const sample::Action& action) {
        if (const auto* move = std::get_if<sample::MoveTo>(&action))
            out.oneOf("moveTo").set("folder", move->folder);
        else if (std::holds_alternative<sample::Archive>(action))
            out.oneOf("archive");
        else
            out.oneOf("notify").set("_0", std::get<sample::Notify>(action).on);
    }
    static JsonResult<sample::Action> read(const JsonReader& in) {
        // The index is the position in this list, so the list and the cases of the switch below
        // must change together.
        auto c = in.oneOf({"moveTo", "archive", "notify"});
        if (!c) return std::unexpected(c.error());
        switch (c->index) {
            case 0: {
                sample::MoveTo move;
                c->payload.required("folder", move.folder);
                return c->payload.result(sample::Action{move});
            }
            case 1:
                // Nothing is read from the payload here, yet {"archive":true} is still refused,
                // because oneOf has already failed on a payload that is no object.
                return sample::Action{sample::Archive{}};
            default: {
                sample::Notify notify;
                c->payload.required("_0", notify.on);
                return c->payload.result(sample::Action{notify});
            }
        }
    }
};

template <>
struct JsonCodec<sample::Account> {
    static void write(const JsonWriter& out, const sample::Account& a) {
        // The order of this chain doesn't show, since the text comes out sorted by key. The format
        // entry is a fixed text that read never asks for; that works because unknown keys are
        // ignored.
        out.object()
            .set("id", a.id)
            .set("name", a.name)
            .set("kind", a.kind)
            .set("imap", a.imap)
            .set("signature", a.signature)
            .set("created", a.created)
            .set("lastSync", a.lastSync)
            .set("actions", a.actions)
            .set("folders", a.folders)
            .set("avatar", a.avatar)
            .set("retries", a.retries)
            .set("format", "sample-v1");
    }
    static JsonResult<sample::Account> read(const JsonReader& in) {
        JsonObjectReader o(in);
        sample::Account a;
        // A missing key fails under required. Under optional, a missing key or null gives nullopt.
        // Under ifPresent both leave the field alone, so retries keeps the 3 it was made with.
        o.required("id", a.id)
            .required("name", a.name)
            .required("kind", a.kind)
            .required("imap", a.imap)
            .optional("signature", a.signature)
            .required("created", a.created)
            .optional("lastSync", a.lastSync)
            .required("actions", a.actions)
            .required("folders", a.folders)
            .required("avatar", a.avatar)
            .ifPresent("retries", a.retries);
        return o.result(std::move(a));
    }
};

}  // namespace corvane

namespace {

using namespace std::chrono;

Date dateAt(std::int64_t secs, std::int64_t millis = 0) {
    // The milliseconds are added, also before 1970: dateAt(-2, 750) is -2 + 0.75, or 1.25 seconds
    // before the epoch.
    return Date{duration_cast<Date::duration>(seconds{secs} + milliseconds{millis})};
}

// Leaves signature, lastSync, useTLS and retries at their defaults, and includes a slash in the
// name, a map entry with an empty list and one action of each kind, so that one record covers
// these cases.
sample::Account sampleAccount() {
    sample::Account a;
    // Parsed from lower case, while the expected texts hold the same UUID in upper case.
    a.id = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    a.name = "Work/Home";
    a.kind = sample::Kind::pop;
    a.imap = {"imap.example.com", 993, std::nullopt};
    a.created = dateAt(1741064767);
    a.actions = {sample::MoveTo{"Archive/2025"}, sample::Archive{}, sample::Notify{true}};
    a.folders = {{sample::Kind::imap, {"INBOX"}}, {sample::Kind::pop, {}}};
    a.avatar = {std::byte{0x00}, std::byte{0xFF}, std::byte{0x10}, std::byte{0x80}};
    return a;
}

// Decodes `json` and returns the failure's "path: reason", or "ok".
template <class T>
std::string failureOf(std::string_view json, JsonOptions options = {}) {
    // A failure of the document as a whole has no path, so its text is the reason alone.
    const auto result = decodeJson<T>(json, options);
    return result ? "ok" : result.error().description();
}

}  // namespace

TEST(Json, WritesCompactSortedAndOmitsAbsentOptionals) {
    const sample::Account account = sampleAccount();
    const auto text = encodeJson(account);
    ASSERT_TRUE(text) << text.error().description();
    // A map keyed by an enumeration is written as a flat array of key, value, key, value. The four
    // avatar bytes 00 FF 10 80 give "AP8Q" for the first three and "gA==" for the last.
    EXPECT_EQ(*text,
              R"({"actions":[{"moveTo":{"folder":"Archive/2025"}},{"archive":{}},{"notify":{"_0":true}}],)"
              R"("avatar":"AP8QgA==","created":"2025-03-04T05:06:07Z","folders":["imap",["INBOX"],"pop",[]],)"
              R"("format":"sample-v1",)"
              R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","imap":{"host":"imap.example.com","port":993},)"
              R"("kind":"pop","name":"Work/Home","retries":3})");
    // Comparing the result with the record also covers failure: a result that holds an error
    // equals no record.
    EXPECT_EQ(decodeJson<sample::Account>(*text), account);
}

TEST(Json, EscapesSlashesOnlyWhenAsked) {
    const std::map<std::string, std::string> value{{"a/b", "http://x/"}};
    EXPECT_EQ(encodeJson(value), R"({"a/b":"http://x/"})");
    const JsonOptions escaping{.escapeSlashes = true};
    // The option applies to keys as well as to values.
    EXPECT_EQ(encodeJson(value, escaping), R"({"a\/b":"http:\/\/x\/"})");
    using TextMap = std::map<std::string, std::string>;
    // Reading needs no option, because \/ is an ordinary JSON escape for a slash.
    EXPECT_EQ(decodeJson<TextMap>(R"({"a\/b":"http:\/\/x\/"})"), value);
}

TEST(Json, WritesPrettyWithTwoSpaceIndentAndSecondsSince1970) {
    sample::Server server{"h", 25, false};
    const JsonOptions pretty{.pretty = true};
    // The false here is a value that was set, so it is written. There is no line break after the
    // closing brace.
    EXPECT_EQ(encodeJson(server, pretty), "{\n  \"host\": \"h\",\n  \"port\": 25,\n  \"useTLS\": false\n}");

    sample::Account account = sampleAccount();
    // This is -1.25 seconds, which a double holds exactly, so the round trip below can compare for
    // equality.
    account.created = dateAt(-2, 750);
    account.lastSync = dateAt(1741064767);
    account.signature = "--\nMe";
    const JsonOptions seconds{.dates = JsonDateCoding::secondsSince1970};
    const auto text = encodeJson(account, seconds);
    ASSERT_TRUE(text);
    // Whole seconds are written without a fraction, and fractions before 1970 stay exact.
    EXPECT_NE(text->find(R"("created":-1.25,)"), std::string::npos) << *text;
    EXPECT_NE(text->find(R"("lastSync":1741064767,)"), std::string::npos) << *text;
    EXPECT_EQ(decodeJson<sample::Account>(*text, seconds), account);
    // The date coding is the file's: ISO text does not read as seconds, nor the reverse.
    EXPECT_EQ(failureOf<sample::Account>(*text), "created: expected a string, found a number");
}

TEST(Json, ReadsNullAsAbsentAndKeepsDefaults) {
    // The members come without the outer braces, so each decode below can add its own. Nested
    // null, an unknown key and an empty avatar are part of the base.
    const std::string base =
        R"("actions":[],"avatar":"","created":"2025-03-04T06:06:07.5+01:00","folders":[],)"
        R"("id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","imap":{"host":"h","port":1,"useTLS":null},"kind":"imap",)"
        R"("name":"n","extra":{"ignored":[1,2]})";
    const auto account =
        decodeJson<sample::Account>("{" + base + R"(,"signature":null,"lastSync":null,"retries":null})");
    ASSERT_TRUE(account) << account.error().description();
    EXPECT_FALSE(account->signature);
    EXPECT_FALSE(account->lastSync);
    EXPECT_FALSE(account->imap.useTLS);
    EXPECT_EQ(account->retries, 3);
    // 06:06:07.5 at an offset of +01:00 is 05:06:07.5 in UTC, which is 1741064767 seconds and 500
    // milliseconds.
    EXPECT_EQ(account->created, dateAt(1741064767, 500));
    EXPECT_EQ(decodeJson<sample::Account>("{" + base + R"(,"retries":7})")->retries, 7);
}

TEST(Json, ReportsFailuresWithTheirPath) {
    // A valid account, with one member replaced per case.
    const auto account = [](std::string_view key, std::string_view json) {
        // Holds each required key with its value as raw JSON text, so strings carry their own
        // quotes.
        std::map<std::string, std::string> members{{"actions", "[]"},
                                                   {"avatar", R"("")"},
                                                   {"created", R"("2025-03-04T05:06:07Z")"},
                                                   {"folders", "[]"},
                                                   {"id", R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")"},
                                                   {"imap", R"({"host":"h","port":993})"},
                                                   {"kind", R"("imap")"},
                                                   {"name", R"("n")"}};
        if (json.empty())
            members.erase(std::string(key));
        else
            members[std::string(key)] = json;
        std::string out = "{";
        // While out is just the opening brace, its size is 1 and no comma is written; each later
        // member starts with one.
        for (const auto& [k, v] : members) out += (out.size() > 1 ? ",\"" : "\"") + k + "\":" + v;
        return out + "}";
    };
    // The unchanged account must read well first; otherwise a failure below might come from the
    // base and not from the replaced member.
    ASSERT_EQ(failureOf<sample::Account>(account("name", R"("n")")), "ok");

    struct Case {
        const char* key;
        const char* json;  // empty: the key is left out
        const char* failure;
    };
    // The key count for actions takes in known case names: {"delete":{}} has none and fails, just
    // as two known names do. Indexes in folders are places in the flat array, so in ["pop",[1]]
    // the key is [0], its list is [1] and the number is [1][0]. 2025-02-30 has the right form but
    // names no real day. "AP8QgA=" is seven characters long, while padded base64 comes in groups
    // of four.
    const Case cases[] = {
        {"name", "", "name: missing required key"},
        {"name", "null", "name: expected a string, found null"},
        {"name", "7", "name: expected a string, found a number"},
        {"imap", R"({"host":"h"})", "imap.port: missing required key"},
        {"imap", R"({"host":"h","port":5.5})", "imap.port: expected an integer, found a number with a fraction"},
        {"imap", R"({"host":"h","port":70000})",
         "imap.port: expected an integer from 0 to 65535"},
        {"imap", R"({"host":"h","port":-1})", "imap.port: expected an integer from 0 to 65535"},
        {"imap", R"({"host":"h","port":"993"})", "imap.port: expected an integer, found a string"},
        {"imap", R"({"host":"h","port":1,"useTLS":1})", "imap.useTLS: expected a boolean, found a number"},
        {"imap", "[]", "imap: expected an object, found an array"},
        {"actions", R"([{"archive":{}},{"archive":{},"notify":{"_0":true}}])",
         "actions[1]: Invalid number of keys found, expected one."},
        {"actions", R"([{}])", "actions[0]: Invalid number of keys found, expected one."},
        {"actions", R"([{"delete":{}}])", "actions[0]: Invalid number of keys found, expected one."},
        {"actions", R"([{"moveTo":{}}])", "actions[0].moveTo.folder: missing required key"},
        {"actions", R"([{"notify":{"_0":"yes"}}])",
         "actions[0].notify._0: expected a boolean, found a string"},
        {"actions", R"([{"archive":true}])", "actions[0].archive: expected an object, found a boolean"},
        {"actions", R"([{"archive":null}])", "actions[0].archive: expected an object, found null"},
        {"actions", R"({})", "actions: expected an array, found an object"},
        {"id", R"("E621E1F8-C36C-495A-93FC")", "id: expected a UUID"},
        {"created", R"("2025-02-30T00:00:00Z")",
         "created: expected an ISO 8601 date"},
        {"kind", R"("smtp")", "kind: unknown case"},
        {"folders", R"(["imap"])", "folders: expected an even number of elements (key, value, ...)"},
        {"folders", R"(["smtp",[]])", "folders[0]: unknown case"},
        {"folders", R"(["pop",[1]])", "folders[1][0]: expected a string, found a number"},
        {"avatar", R"("AP8QgA=")", "avatar: expected base64 data"},
        {"avatar", R"("AP8Q gA==")", "avatar: expected base64 data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf<sample::Account>(account(c.key, c.json)), c.failure) << c.key << " " << c.json;

    // An extra key beside one case name is ignored.
    EXPECT_EQ(failureOf<sample::Account>(account("actions", R"([{"archive":{},"note":1}])")), "ok");
    EXPECT_EQ(failureOf<sample::Account>("[]"), "expected an object, found an array");
    // The first 15 characters are exactly "not valid JSON:"; the detail after them is left open
    // here.
    EXPECT_EQ(failureOf<sample::Account>("{\"name\":").substr(0, 15), "not valid JSON:");
}

// Failures reach logs and error texts, so they say where and what went wrong but never quote
// what the document holds: a damaged file may carry message text or a secret. (Values that fail
// a codec are covered by the table of decoding failures above.)
TEST(Json, FailuresNeverQuoteTheDocument) {
    // Bytes are counted from 1: '[' is 1, '1' is 2, ',' is 3 and the stray x is 4.
    EXPECT_EQ(failureOf<std::vector<int>>("[1,x]"), "not valid JSON: syntax error at byte 4");
    const std::string secret = "hunter2";
    // Each document breaks the syntax at a different point next to the secret: an unclosed string,
    // a bare word, a raw control character, an unknown escape, text after the end, and digits
    // running into letters, once after a number too large for a double.
    const std::string documents[] = {
        "[\"" + secret,
        "[" + secret + "]",
        "[\"" + secret + "\x01\"]",
        "[\"" + secret + "\\q\"]",
        "[1] " + secret,
        "[2" + secret + "]",
        "[1e999" + secret + "]",
    };
    for (const std::string& document : documents) {
        const std::string failure = failureOf<std::vector<int>>(document);
        EXPECT_TRUE(failure.starts_with("not valid JSON: ")) << failure;
        EXPECT_EQ(failure.find(secret), std::string::npos) << failure;
    }
    // These are valid JSON, so the codec refuses them: a fraction, a number beyond 64 bits, a
    // negative one and one above 255. Searching for the first four digits also catches a number
    // quoted in part or rounded.
    for (const char* number : {"[86753.5]", "[867530900000000000000000]", "[-8675309]", "[8675309]"}) {
        const std::string failure = failureOf<std::vector<std::uint8_t>>(number);
        EXPECT_NE(failure, "ok");
        EXPECT_EQ(failure.find("8675"), std::string::npos) << failure;
    }
}

TEST(Json, IntegersAreExact) {
    struct Case {
        const char* json;
        std::string int64, uint64, uint32, int8;  // "ok" or the start of the failure
    };
    const std::string ok = "ok", notInteger = "expected an integer, found",
                      range = "expected an integer from";
    // What counts is the value, not the spelling: 5.0 and 1e3 are integers, and 1e3 fails just for
    // int8, which ends at 127. The rows step over each type's limits, such as -128 and -129.
    // 9223372036854775808 is 2^63, one too many for int64 but fine for uint64.
    // 18446744073709551616 is 2^64, which fits no column and is reported as not an integer instead
    // of out of range.
    const Case cases[] = {
        {"0", ok, ok, ok, ok},
        {"-0", ok, ok, ok, ok},
        {"5.0", ok, ok, ok, ok},
        {"1e3", ok, ok, ok, range},
        {"5.5", notInteger, notInteger, notInteger, notInteger},
        {"1.5e0", notInteger, notInteger, notInteger, notInteger},
        {"-1", ok, range, range, ok},
        {"-128", ok, range, range, ok},
        {"-129", ok, range, range, range},
        {"4294967295", ok, ok, ok, range},
        {"4294967296", ok, ok, range, range},
        {"9223372036854775807", ok, ok, range, range},
        {"9223372036854775808", range, ok, range, range},
        {"-9223372036854775808", ok, range, range, range},
        {"18446744073709551615", range, ok, range, range},
        {"18446744073709551616", notInteger, notInteger, notInteger, notInteger},
        {"9007199254740991.0", ok, ok, range, range},
        {"9007199254740993.0", notInteger, notInteger, notInteger, notInteger},  // read as a double, inexact
        {"true", "expected an integer, found a boolean", "expected an integer, found a boolean",
         "expected an integer, found a boolean", "expected an integer, found a boolean"},
        {"\"1\"", "expected an integer, found a string", "expected an integer, found a string",
         "expected an integer, found a string", "expected an integer, found a string"},
    };
    const auto check = [](const std::string& got, const std::string& want) {
        // rfind with position 0 tests for a prefix, which is enough because the rest of a range
        // failure names limits that differ by type. Success must match in full.
        return want == "ok" ? got == "ok" : got.rfind(want, 0) == 0;
    };
    for (const Case& c : cases) {
        EXPECT_PRED2(check, failureOf<std::int64_t>(c.json), c.int64) << c.json;
        EXPECT_PRED2(check, failureOf<std::uint64_t>(c.json), c.uint64) << c.json;
        EXPECT_PRED2(check, failureOf<std::uint32_t>(c.json), c.uint32) << c.json;
        EXPECT_PRED2(check, failureOf<std::int8_t>(c.json), c.int8) << c.json;
    }
    EXPECT_EQ(decodeJson<std::int64_t>("1e3"), 1000);
    EXPECT_EQ(decodeJson<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The nearest double to this number is 2^64, so an exact result shows that large integers
    // don't pass through a double.
    EXPECT_EQ(decodeJson<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(encodeJson(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(encodeJson(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Json, BooleansStringsAndNumbersAreStrict) {
    EXPECT_EQ(decodeJson<bool>("true"), true);
    EXPECT_EQ(failureOf<bool>("1"), "expected a boolean, found a number");
    EXPECT_EQ(failureOf<bool>("\"true\""), "expected a boolean, found a string");
    EXPECT_EQ(failureOf<std::string>("null"), "expected a string, found null");
    // There are two layers here: the decode succeeds, and the optional it returns is empty. Each
    // is checked on its own.
    const auto absent = decodeJson<std::optional<std::string>>("null");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);
    EXPECT_EQ(decodeJson<double>("5"), 5.0);
    EXPECT_EQ(failureOf<double>("\"5\""), "expected a number, found a string");
    EXPECT_EQ(decodeJson<std::string>(R"("caf\u00e9 \ud83d\ude00")"), "caf\u00E9 \U0001F600");

    EXPECT_EQ(encodeJson(2.5), "2.5");
    EXPECT_EQ(encodeJson(-3.0), "-3");
    EXPECT_EQ(encodeJson(std::string("caf\u00E9\n\x01")), "\"caf\u00E9\\n\\u0001\"");
    EXPECT_EQ(encodeJson(std::string("bad \xFF")), "\"bad \uFFFD\"");  // written, repaired
    // An absent element of an array becomes null, since leaving it out would shift the elements
    // after it. An absent member of an object is left out instead.
    EXPECT_EQ(encodeJson((std::vector<std::optional<int>>{1, std::nullopt})), "[1,null]");

    // JSON has no way to write NaN, so encoding fails and names the element, counted from 0.
    const std::vector<double> values{1.0, std::nan("")};
    const auto failed = encodeJson(values);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().path, "[1]");
}

TEST(Json, CodesBase64DataAndMaps) {
    // Lengths 0 to 6 go twice through the three ways base64 can end: no padding, two signs after
    // one spare byte, one sign after two.
    for (const std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        std::vector<std::byte> data;
        for (const char c : text) data.push_back(static_cast<std::byte>(c));
        const auto json = encodeJson(data);
        ASSERT_TRUE(json);
        EXPECT_EQ(decodeJson<std::vector<std::byte>>(*json), data) << *json;
    }
    EXPECT_EQ(encodeJson((std::vector<std::byte>{std::byte{'f'}, std::byte{'o'}})), "\"Zm8=\"");
    // In order: padding missing, padding in the middle, too much padding, more data after the
    // padding, a line break, and a character outside the alphabet.
    for (const char* bad : {"\"Zm8\"", "\"Zm=8\"", "\"Z===\"", "\"Zm8=Zm8=\"", "\"Zm9v\\n\"", "\"Zm*v\""})
        EXPECT_EQ(failureOf<std::vector<std::byte>>(bad), "expected base64 data") << bad;

    // Keys that aren't text can't be member names, so the map is written as a flat array, in key
    // order and not in the order listed here.
    const std::map<int, std::string> numbered{{2, "b"}, {1, "a"}};
    EXPECT_EQ(encodeJson(numbered), R"([1,"a",2,"b"])");
    using NumberedMap = std::map<int, std::string>;
    EXPECT_EQ(decodeJson<NumberedMap>(R"([1,"a",2,"b"])"), numbered);
    EXPECT_EQ(encodeJson((std::map<std::string, int>{{"b", 2}, {"a", 1}})), R"({"a":1,"b":2})");
    using CountMap = std::map<std::string, int>;
    // Places count from 0, so {1} is the second entry, b.
    EXPECT_EQ(failureOf<CountMap>(R"({"a":1,"b":"x"})"), "{1}: expected an integer, found a string");
}

// The keys of text-keyed maps are user data (addresses, Message-IDs): a failure names a map's
// entry by its place in key order, at any depth, and never by its key.
TEST(Json, AFailureInAMapNamesTheEntryByItsPlaceNeverByItsKey) {
    using Dates = std::map<std::string, Date>;
    using Nested = std::map<std::string, std::map<std::string, std::vector<int>>>;
    struct Case {
        std::string json;
        std::string failure;
    };
    const std::vector<Case> dates{
        {R"({"alice@secret.example":"2025-01-01T00:00:00Z","zed@secret.example":"soon"})",
         "{1}: expected an ISO 8601 date"},
        {R"({"<id@secret.example>":7})", "{0}: expected a string, found a number"},
    };
    for (const Case& c : dates) EXPECT_EQ(failureOf<Dates>(c.json), c.failure) << c.json;
    // Read from the outside in: b-secret is the second entry of the outer map, y-secret the second
    // of the inner one, and "4" the second element of its list.
    EXPECT_EQ(failureOf<Nested>(R"({"a-secret":{},"b-secret":{"x-secret":[1,2],"y-secret":[3,"4"]}})"),
              "{1}{1}[1]: expected an integer, found a string");
    EXPECT_EQ(failureOf<std::vector<Dates>>(R"([{},{"id@secret.example":null}])"),
              "[1]{0}: expected a string, found null");
    // Writing names them the same way.
    const std::map<std::string, double> numbers{{"a-secret", 1}, {"b-secret", std::nan("")}};
    const auto written = encodeJson(numbers);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().path, "{1}");
    // What reads well still reads whole.
    EXPECT_EQ(decodeJson<Dates>(R"({"b@x":"2025-01-01T00:00:00Z"})")->count("b@x"), 1u);
}

TEST(Json, UuidsAreWrittenUpperCaseAndReadInEitherCase) {
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(encodeJson(id), "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\"");
    // Files that hold lower-case UUIDs stay readable, but writing them again changes the case.
    EXPECT_EQ(decodeJson<Uuid>("\"e621e1f8-c36c-495a-93fc-0c247a3e6e5f\""), id);
}
