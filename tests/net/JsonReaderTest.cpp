/*
 * Tables of texts, each marked with whether it must be accepted, are read both by
 * JsonResponseParser::parseText and by the library's strict parse through
 * jsonref::parseWithLibrary, with the same depth limit. Each row checks that both accept or refuse
 * as the table says, and that the two values are identical down to their types. Small helpers
 * build nested texts and run a table under a trace of each text. The rows cover numbers, strings
 * and escapes, UTF-8, structure and whitespace, the byte-order mark and NUL, depth, and a text
 * that is only a view into a longer buffer.
 */
#include "platform/net/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/net/JsonResponseParser.h"
#include "tests/net/JsonLibraryReference.h"

using namespace std::string_literals;
using net::JsonResponseParser;

namespace {

// The reader and the reference get the same limit, so a depth one accepts and the other refuses
// shows up as a mismatch.
constexpr std::size_t kReaderDepthLimit = JsonResponseParser::kMaxDepth;

// Puts depth copies of open, then inside, then depth copies of close, so nestedJson(2, "[", "1",
// "]") gives "[[1]]". The closers are repeated whole rather than reversed, so a multi-container
// opener needs its close piece already in reverse order, as "[{" pairs with "}]".
std::string nestedJson(std::size_t depth, const std::string& open, const std::string& inside,
                       const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += inside;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Three checks per text. Our acceptance must match the table. The library's acceptance must match
// too, and a failure there means the row is wrong, not the reader. Refused texts also go through
// the identity check, so both refusals must come back alike.
void expectReadAsLibrary(std::string_view text, bool accepted) {
    nlohmann::json ours = JsonResponseParser::parseText(text);
    nlohmann::json library = jsonref::parseWithLibrary(text, kReaderDepthLimit);
    EXPECT_EQ(!ours.is_discarded(), accepted);
    EXPECT_EQ(!library.is_discarded(), accepted) << "the table is wrong";
    EXPECT_TRUE(jsonref::identical(ours, library))
        << "ours: " << ours.dump() << "\nlibrary: " << library.dump();
}

// One row: the text and whether both readers must accept it.
struct ReaderCase {
    std::string text;
    bool accepted;
};

void runReaderTable(const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& c : cases) {
        // The trace shows at most the first 80 characters, since some texts run to a hundred
        // thousand bytes.
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 80)));
        expectReadAsLibrary(c.text, c.accepted);
    }
}

// The library keeps a number as a signed or unsigned integer while it fits in 64 bits and as a
// double past that. identical makes the reader pick the same kind: 18446744073709551615 stays
// unsigned, while 18446744073709551616 becomes a double.
TEST(JsonReader, NumbersKeepTheLibrarysTypesAndValues) {
    runReaderTable({
        {"0", true},
        {"-0", true},  // an integer 0, not a negative zero
        {"-0.0", true},
        {"0.0", true},
        {"7", true},
        {"-7", true},
        {"9223372036854775807", true},
        {"9223372036854775808", true},
        {"18446744073709551615", true},
        {"18446744073709551616", true},  // past 64 bits: a double
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},
        {"123456789012345678901234567890", true},
        {"1e2", true},
        {"1E2", true},
        {"1e+2", true},
        {"1e-2", true},
        {"-1.5e-3", true},
        {"0.1", true},
        {"0.30000000000000004", true},
        {"3.14159265358979323846264338327950288419716939937510", true},
        {"1.7976931348623157e308", true},
        {"2.2250738585072011e-308", true},
        {"4.9e-324", true},
        {"1e-400", true},   // underflows to zero
        {"-1e-400", true},  // and to a negative zero
        {"1e400", false},   // overflows: refused
        {"-1e400", false},
        {"1" + std::string(400, '0'), false},
        {"01", false},
        {"-01", false},
        {"1.", false},
        {".5", false},
        {"-", false},
        {"+1", false},
        {"1e", false},
        {"1e+", false},
        {"1.e5", false},
        {"0x10", false},
        {"--1", false},
        {"NaN", false},
        {"Infinity", false},
        {"[1,-0,2.5e3,18446744073709551616]", true},
    });
}

// Numbers whose digits or exponent look too large before conversion, though some are finite.
TEST(JsonReader, NumbersThatLookTooLargeAsTheLibraryReadsThem) {
    // Seventeen significant digits and 292 zeros make 309 digits with no exponent. The one extra
    // zero in a later row pushes it past the largest double, so that row is refused.
    const std::string longMax = "17976931348623157" + std::string(292, '0');  // the largest double
    // A zero mantissa stays zero whatever its exponent, so the 0e400 rows are accepted though the
    // same exponent on 1 overflows. The rows with a BOM, a NUL, a bad escape and nesting check
    // that this case still goes through the usual paths.
    runReaderTable({
        {"0e400", true},
        {"-0e400", true},
        {"0.000E+999", true},
        {"[0e309,1]", true},
        {longMax, true},
        {"-" + longMax, true},
        {longMax + "0", false},
        {"1e309", false},
        {"1e-2147483649", true},
        {"\xEF\xBB\xBF[0e400]", true},
        {"[0e400]\0x"s, true},
        {"[0e400,\"\\uDC00\"]", false},
        {"[0e400,[0e400]]", true},
        {nestedJson(kReaderDepthLimit, "[", "0e400", "]"), true},
        {nestedJson(kReaderDepthLimit + 1, "[", "0e400", "]"), false},
    });
}

// Surrogate escapes must come as a high one directly followed by a low one. Any other neighbour,
// or a low one standing alone, is refused.
TEST(JsonReader, StringsAndEscapesAsTheLibraryReadsThem) {
    runReaderTable({
        {R"("")", true},
        {R"("plain")", true},
        {R"("\"\\\/\b\f\n\r\t")", true},
        {R"("a\u0000b")", true},
        {R"("\u00e9\u4E2D\u0041")", true},
        {R"("\uD83D\uDE00 \ud83d\ude00")", true},
        {R"("\uDBFF\uDFFF")", true},
        {R"("\uD83D")", false},  // a high surrogate alone
        {R"("\uD83Dx")", false},
        {R"("\uD83D\u0041")", false},
        {R"("\uD83D\n")", false},
        {R"("\uDE00")", false},  // a low one first
        {R"({"\uDC00":1})", false},
        {R"(["\uDFFF\u0041"])", false},
        {R"("\u12")", false},
        {R"("\u12G4")", false},
        {R"("\x")", false},
        {R"("\a")", false},
        {R"("\)", false},
        {R"("open)", false},
        {"\"a\x01z\"", false},  // control characters must be escaped
        {"\"a\x1fz\"", false},
        {"\"a\tz\"", false},
        {"\"a\nz\"", false},
        {"\"a\0z\""s, false},
        {"\"\x7f\"", true},
        {R"("a very long text that crosses several eight-byte words \" and ends")", true},
    });
}

// A byte that matters in a string is found wherever it stands, and its neighbours in value (space
// and '!', '!' and '#' around the quote, '[' and ']' around the backslash, DEL) are not taken for
// it: what a string loop that reads several bytes at once would get wrong.
TEST(JsonReader, EveryByteThatMattersIsFoundWhereverItStands) {
    // Escapes, control bytes, a multibyte character whole and cut short, and the bytes next in
    // value to the quote and the backslash.
    const std::string pieces[] = {"\\\"",     "\\\\", "\\n", "\x1f", "\x01", "\xE4\xB8\xAD",
                                  "\xE4\xB8", " ",    "!",   "#",    "[",    "]",
                                  "\x7f",     "\xFF", "\"",  "\\"};
    for (const std::string& piece : pieces) {
        // The text stays 22 bytes plus the piece while the piece's start moves through every
        // offset from 1 to 18.
        for (std::size_t at = 0; at <= 17; ++at) {
            std::string text =
                "\"" + std::string(at, 'a') + piece + std::string(20 - at, 'b') + "\"";
            SCOPED_TRACE(testing::PrintToString(text));
            // No table here: the library's own answer is taken as the expectation, so only
            // agreement with it is tested.
            const bool ok = !jsonref::parseWithLibrary(text, kReaderDepthLimit).is_discarded();
            expectReadAsLibrary(text, ok);
        }
    }
}

// Strings must be well-formed UTF-8: no overlong forms, surrogates, code points past U+10FFFF,
// stray continuation bytes or characters cut short.
TEST(JsonReader, Utf8InStringsIsCheckedAsTheLibraryDoes) {
    // The strings hold no escapes, so each row tests raw bytes alone. The last row puts multibyte
    // bytes outside any string, where they cannot start a token.
    runReaderTable({
        {"\"é中😀\"", true},
        {"\"\xC2\x80\xDF\xBF\"", true},
        {"\"\xC1\xBF\"", false},
        {"\"\xC0\x80\"", false},
        {"\"\xE0\xA0\x80\"", true},
        {"\"\xE0\x9F\xBF\"", false},
        {"\"\xED\x9F\xBF\"", true},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xEF\xBF\xBF\"", true},
        {"\"\xF0\x90\x80\x80\"", true},
        {"\"\xF0\x8F\xBF\xBF\"", false},
        {"\"\xF4\x8F\xBF\xBF\"", true},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xF5\x80\x80\x80\"", false},
        {"\"\xFF\"", false},
        {"\"\x80\"", false},
        {"\"\xE4\xB8\"", false},
        {"\"\xE4\xB8", false},
        {"\"\xE4\x41\x80\"", false},
        {"\"\xF0\x90\x80\"", false},
        {"\xE4\xB8\xAD", false},  // outside a string
    });
}

// Duplicate keys are accepted and a later one replaces the earlier, including keys written with
// escapes. identical compares the whole objects, so which duplicate survives must match the
// library.
TEST(JsonReader, StructureLiteralsAndWhitespace) {
    runReaderTable({
        {"true", true},
        {"false", true},
        {"null", true},
        {"tru", false},
        {"nul", false},
        {"truex", false},
        {"True", false},
        {"[]", true},
        {"{}", true},
        {" \t\r\n[ 1 , { \"a\" : [ ] } ]\n", true},
        {R"({"":1,"b":{"c":[{},[null]]}})", true},
        {R"({"a":1,"a":[2]})", true},  // the last equal key wins
        {R"({"a":{"x":1},"a":{"y":2}})", true},
        {R"({"\u0061":1,"a":2,"b":3,"a\u0000":4})", true},
        {R"({"z":1,"y":2,"x":3})", true},
        {"[1,2,]", false},
        {"[,1]", false},
        {"[1 2]", false},
        {"[1,,2]", false},
        {"[", false},
        {"]", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({"a":})", false},
        {R"({1:2})", false},
        {R"({"a":1 "b":2})", false},
        {R"({"a",1})", false},
        {"{'a':1}", false},
        {R"({"a":1])", false},
        {R"([1})", false},
        {"1 2", false},
        {"{} x", false},
        {"", false},
        {"   ", false},
        {"\f1", false},  // only space, tab, CR and LF are whitespace
        {"\v1", false},
        {"\xC2\xA0"
         "1",
         false},
        {"// note\n1", false},
    });
}

// A byte-order mark is skipped at the very start only; a NUL byte where the next token would
// start ends the text.
TEST(JsonReader, ByteOrderMarkAndNulAsTheLibraryTreatsThem) {
    // A NUL after a complete value ends the text, and what follows is ignored. A NUL before any
    // value, or where a value or closer is still owed, leaves the text incomplete, and it is
    // refused.
    runReaderTable({
        {"\xEF\xBB\xBF{\"a\":1}", true},
        {"\xEF\xBB\xBF", false},
        {"\xEF\xBB{}", false},
        {"\xEF{}", false},
        {" \xEF\xBB\xBF{}", false},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", false},
        {"{}\0garbage"s, true},
        {"1\0"s, true},
        {"1 \0 2"s, true},
        {"\0"s, false},
        {" \0 1"s, false},
        {"[1,\0]"s, false},
        {"{\"a\":\0}"s, false},
    });
}

// Arrays and objects each count one level. The rows built from "[{" pieces reach the limit
// exactly, and one inner [] passes it, which needs kMaxDepth to be even. A hundred thousand
// openers are refused whether or not they are closed.
TEST(JsonReader, DepthLimitAsTheBuilderHadIt) {
    runReaderTable({
        {nestedJson(kReaderDepthLimit, "[", "1", "]"), true},
        {nestedJson(kReaderDepthLimit + 1, "[", "1", "]"), false},
        {nestedJson(kReaderDepthLimit, "{\"a\":", "1", "}"), true},
        {nestedJson(kReaderDepthLimit + 1, "{\"a\":", "1", "}"), false},
        {nestedJson(kReaderDepthLimit / 2, "[{\"k\":", "1", "}]"), true},
        {nestedJson(kReaderDepthLimit / 2, "[{\"k\":", "[]", "}]"), false},
        {nestedJson(kReaderDepthLimit - 1, "[", "\"deep\"", "]"), true},
        {std::string(100000, '['), false},
        {nestedJson(100000, "[", "", "]"), false},
    });
}

// A text handed over as a part of a larger buffer is read only up to its end.
TEST(JsonReader, ReadsNothingPastTheEndOfTheText) {
    // Every prefix, from empty to whole, is handed over as a view into this same storage. Only the
    // whole one is valid, so a shorter prefix that reads past its end to complete the value would
    // be accepted and fail.
    const std::string buffer = R"([1,"ab\u00e9",true,12345,{"k":null}])";
    for (std::size_t length = 0; length <= buffer.size(); ++length) {
        std::string_view text(buffer.data(), length);
        SCOPED_TRACE(std::string(text));
        expectReadAsLibrary(text, length == buffer.size());
    }
    // A view of "123" that is two long must read as 12, because the third digit lies past its end.
    expectReadAsLibrary(std::string_view("123", 2), true);
}

}  // namespace
