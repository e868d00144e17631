/*
 * Pins down the JSON-RPC reader and writers by exact results: which message or error each line
 * becomes, that equal results hash alike, and the precise text of each reply. Parsed results are
 * compared whole, so a changed error text or id fails a test as surely as a changed code.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "MCP/JSONRPC.h"

using corvane::MCPJSON;
namespace JSONRPC = corvane::JSONRPC;

namespace {

// Both helpers return the full ParseResult, so errors and messages can sit in one table and be
// compared with parse's result directly.
JSONRPC::ParseResult invalid(std::optional<MCPJSON> id, std::int64_t code, std::string message) {
    return JSONRPC::Invalid{std::move(id), code, std::move(message)};
}

JSONRPC::ParseResult message(JSONRPC::Message m) { return m; }

}  // namespace

TEST(JSONRPC, ParsesLinesIntoMessagesOrTheirExactErrors) {
    const MCPJSON params = MCPJSON::object({{"a", 1}});
    struct Case {
        std::string line;
        JSONRPC::ParseResult expected;
    };
    // The rows also fix the order of the checks. {"id":true} lacks jsonrpc yet reports the id, so
    // the id is judged before the version; a usable id, such as 7 with version "1.0", is carried
    // into the error. A method wins over result and error. A null params is refused, not taken as
    // absent, while a null result counts as a result. Ids such as 1e20 and -2.0 keep their
    // original spelling beside the value, and of two id keys the last one counts: 2E+1 gives 20.0.
    const Case cases[] = {
        {"not json", invalid(std::nullopt, -32700, "Parse error")},
        {"", invalid(std::nullopt, -32700, "Parse error")},
        {"[]", invalid(std::nullopt, -32600, "Expected a JSON-RPC object")},
        {R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])",
         invalid(std::nullopt, -32600, "Expected a JSON-RPC object")},
        {"\"text\"", invalid(std::nullopt, -32600, "Expected a JSON-RPC object")},
        {"null", invalid(std::nullopt, -32600, "Expected a JSON-RPC object")},
        {"{}", invalid(std::nullopt, -32600, "jsonrpc must be \"2.0\"")},
        {R"({"id":true})", invalid(std::nullopt, -32600, "Invalid id")},
        {R"({"jsonrpc":"2.0","id":null,"method":"m"})", invalid(std::nullopt, -32600, "Invalid id")},
        {R"({"jsonrpc":"2.0","id":3.5,"method":"m"})", invalid(std::nullopt, -32600, "Invalid id")},
        {R"({"jsonrpc":"2.0","id":[1],"method":"m"})", invalid(std::nullopt, -32600, "Invalid id")},
        {R"({"id":7,"jsonrpc":"1.0"})", invalid(MCPJSON(7), -32600, "jsonrpc must be \"2.0\"")},
        {R"({"id":"a","jsonrpc":2.0,"method":"m"})",
         invalid(MCPJSON("a"), -32600, "jsonrpc must be \"2.0\"")},
        {R"({"method":"m"})", invalid(std::nullopt, -32600, "jsonrpc must be \"2.0\"")},
        {R"({"jsonrpc":"2.0","id":1,"method":""})", invalid(MCPJSON(1), -32600, "Invalid method")},
        {R"({"jsonrpc":"2.0","id":1,"method":5})", invalid(MCPJSON(1), -32600, "Invalid method")},
        {R"({"jsonrpc":"2.0","method":null})", invalid(std::nullopt, -32600, "Invalid method")},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":"x"})",
         invalid(MCPJSON(1), -32600, "params must be an object or array")},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":3})",
         invalid(MCPJSON(1), -32600, "params must be an object or array")},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":null})",
         invalid(MCPJSON(1), -32600, "params must be an object or array")},
        {R"({"jsonrpc":"2.0"})", invalid(std::nullopt, -32600, "Not a request, notification or response")},
        {R"({"jsonrpc":"2.0","result":1})",
         invalid(std::nullopt, -32600, "Not a request, notification or response")},
        {R"({"jsonrpc":"2.0","id":4})",
         invalid(MCPJSON(4), -32600, "Not a request, notification or response")},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":{"a":1}})",
         message(JSONRPC::Request{MCPJSON(1), "m", params})},
        {R"({"params":[],"method":" ","id":"x","jsonrpc":"2.0"})",
         message(JSONRPC::Request{MCPJSON("x"), " ", MCPJSON(MCPJSON::Array{})})},
        {R"({"jsonrpc":"2.0","id":1e20,"method":"m"})",
         message(JSONRPC::Request{MCPJSON(1e20), "m", std::nullopt, "1e20"})},
        {R"({"jsonrpc":"2.0","id":-2.0,"method":"m"})",
         message(JSONRPC::Request{MCPJSON(-2.0), "m", std::nullopt, "-2.0"})},
        {R"({"jsonrpc":"2.0","id":18446744073709551616,"id":2E+1,"method":"m"})",
         message(JSONRPC::Request{MCPJSON(20.0), "m", std::nullopt, "2E+1"})},
        {R"({"jsonrpc":"2.0","method":"n","result":1})", message(JSONRPC::Notification{"n", std::nullopt})},
        {R"({"jsonrpc":"2.0","id":1,"method":"m","result":1,"error":2})",
         message(JSONRPC::Request{MCPJSON(1), "m", std::nullopt})},
        {R"({"jsonrpc":"2.0","id":1,"result":null})",
         message(JSONRPC::Response{MCPJSON(1), MCPJSON(nullptr), std::nullopt})},
        {R"({"jsonrpc":"2.0","id":"r","error":{"code":1}})",
         message(JSONRPC::Response{MCPJSON("r"), std::nullopt, MCPJSON::object({{"code", 1}})})},
    };
    // Printing the line shows which row failed.
    for (const auto& c : cases) EXPECT_EQ(JSONRPC::parse(c.line), c.expected) << c.line;
}

TEST(JSONRPC, ResultsHashConsistentlyWithEquality) {
    std::unordered_set<JSONRPC::ParseResult> seen;
    seen.insert(JSONRPC::parse(R"({"jsonrpc":"2.0","id":1,"method":"m"})"));
    seen.insert(JSONRPC::parse(R"({"method":"m","id":1,"jsonrpc":"2.0"})"));
    seen.insert(JSONRPC::parse(R"({"jsonrpc":"2.0","id":1.0,"method":"m"})"));
    seen.insert(JSONRPC::parse("oops"));
    // Four inserts leave three entries. Key order makes no difference, so the first two are one;
    // id 1.0 stays apart from id 1, and the parse error is the third.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(JSONRPC, WritesSortedCompactLines) {
    // Keys come out sorted at every level, whatever order they were given in: path before z here.
    // The slashes stay unescaped.
    EXPECT_EQ(JSONRPC::response(MCPJSON("a/b"), MCPJSON::object({{"z", 1}, {"path", "x/y"}})),
              R"({"id":"a/b","jsonrpc":"2.0","result":{"path":"x/y","z":1}})");
    // An error with no usable id still writes the id key, as null.
    EXPECT_EQ(JSONRPC::errorResponse(std::nullopt, -32600, "Message too large"),
              R"({"error":{"code":-32600,"message":"Message too large"},"id":null,"jsonrpc":"2.0"})");
    // The data key appears only when a value is passed; the error above has none.
    EXPECT_EQ(JSONRPC::errorResponse(MCPJSON(3), -32602, "bad", MCPJSON::array({1})),
              R"({"error":{"code":-32602,"data":[1],"message":"bad"},"id":3,"jsonrpc":"2.0"})");
    // Without params the key is left out altogether, which matters because the reader refuses a
    // null params.
    EXPECT_EQ(JSONRPC::notification("notifications/tools/list_changed"),
              R"({"jsonrpc":"2.0","method":"notifications/tools/list_changed"})");
    EXPECT_EQ(JSONRPC::notification("n", MCPJSON::object({{"a", true}})),
              R"({"jsonrpc":"2.0","method":"n","params":{"a":true}})");
    // JSON has no NaN, and one inside the result turns the whole line into null, not just that
    // value, so the id is lost as well.
    EXPECT_EQ(JSONRPC::response(MCPJSON(1), MCPJSON(std::numeric_limits<double>::quiet_NaN())), "null");
}
