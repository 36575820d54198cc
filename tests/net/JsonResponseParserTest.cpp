/*
 * The tests drive JsonResponseParser::parse with 200 application/json responses built by
 * jsonResponse. Success is an empty optional error with the value written to the out parameter.
 * The first test compares that value with the library's own parse using the library's equality.
 * The second checks that texts too deep, cut short, followed by more text, not JSON or not UTF-8
 * give CannotParse and leave the out value null.
 */
#include "platform/net/JsonResponseParser.h"

#include <gtest/gtest.h>

#include <string>

using net::HttpError;
using net::JsonResponseParser;

namespace {

// nestedArrays(2, "1") gives "[[1]]". With the default inside, the innermost array is empty.
std::string nestedArrays(std::size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

// nestedObjects(2) gives {"a":{"a":1}}, with the 1 always at the bottom.
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    return text + std::string(depth, '}');
}

net::HttpResponse jsonResponse(std::string body) {
    net::HttpResponse response;
    response.statusCode = 200;
    response.contentType = "application/json";
    response.body = std::move(body);
    return response;
}

// The value built is the one the library's own parser builds.
TEST(JsonResponseParser, ReadsJsonAsTheLibraryDoes) {
    const char* texts[] = {
        R"({"status":0,"msg":"好","data":[1,-2,3.5,1e300,18446744073709551615,true,null]})",
        R"({"a":1,"a":2,"b":{"c":[{},[]],"d":"\u4e2d\ud83d\ude00"}})",
        R"([[[["deep"]]],{"k":[1,[2,[3]]]}])",
        "\"text\"",
        "7",
        " \n{\"x\" : [ 1 , 2 ] } \n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json answer;
        EXPECT_EQ(JsonResponseParser().parse(jsonResponse(text), answer), std::nullopt);
        // The library's equality, looser than jsonref::identical in the number types it tells
        // apart.
        EXPECT_EQ(answer, nlohmann::json::parse(text));
    }
}

TEST(JsonResponseParser, NotJsonOrTooDeepIsAnError) {
    const std::size_t limit = JsonResponseParser::kMaxDepth;
    struct Case {
        const char* name;
        std::string body;
        bool ok;
    };
    const Case cases[] = {
        {"arrays at the limit", nestedArrays(limit, "1"), true},
        {"objects at the limit", nestedObjects(limit), true},
        {"arrays past the limit", nestedArrays(limit + 1), false},
        {"objects past the limit", nestedObjects(limit + 1), false},
        // Would overflow the stack of whatever copies or prints it.
        {"a profile of 100,000 nested arrays",
         R"({"status":0,"data":)" + nestedArrays(100000) + "}", false},
        {"only opened", std::string(100000, '['), false},
        {"cut short", R"({"status":0,"data":[1,2)", false},
        {"trailing text", R"({"status":0} x)", false},
        {"not JSON", "<html>busy</html>", false},
        {"bytes that are not UTF-8", "{\"msg\":\"\xFF\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a string, so a failed parse is seen to reset it to null rather than leave it
        // untouched.
        nlohmann::json answer = "before";
        auto error = JsonResponseParser().parse(jsonResponse(c.body), answer);
        EXPECT_EQ(!error, c.ok);
        if (error) {
            EXPECT_EQ(error->code, HttpError::Code::CannotParse);
            EXPECT_TRUE(answer.is_null());
        }
    }
}

}  // namespace
