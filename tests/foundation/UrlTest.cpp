/*
 * Table tests for Url::parse, its decoded query items, the percent-encoding helpers and
 * resolveUrl. The parse cases show several rules: the scheme is lowercased while the host keeps
 * its case, a fragment is dropped, and the host is empty when no "//" follows the colon. Parsing
 * fails with no scheme, with an empty scheme, or with a port that is out of range or not all
 * digits.
 */
#include "platform/foundation/Url.h"

#include <gtest/gtest.h>

using foundation::Url;

// One row holds the text, whether parse succeeds and, for successes, the expected parts; the parts
// of failing rows are never compared.
struct ParseCase {
    const char* text;
    bool ok;
    const char* scheme;
    const char* host;
    int port;  // -1: none
    const char* path;
    const char* query;
};

TEST(Url, ParseTable) {
    const ParseCase cases[] = {
        {"http://127.0.0.1:11227/dovrel/servapi/login?uid=a&pwd=b", true, "http", "127.0.0.1", 11227,
         "/dovrel/servapi/login", "uid=a&pwd=b"},
        {"HTTP://Example.com", true, "http", "Example.com", -1, "", ""},
        {"wxabc123://oauth?code=C&state=S", true, "wxabc123", "oauth", -1, "", "code=C&state=S"},
        {"telprompt://0571%2088", true, "telprompt", "0571%2088", -1, "", ""},
        {"dovrelapp201512://safepay/?%7B%22a%22%7D", true, "dovrelapp201512", "safepay", -1, "/",
         "%7B%22a%22%7D"},
        {"http://h/a//b?x=1#frag", true, "http", "h", -1, "/a//b", "x=1"},
        {"mailto:someone", true, "mailto", "", -1, "someone", ""},
        {"no scheme here", false, "", "", -1, "", ""},
        {"://x", false, "", "", -1, "", ""},
        {"http://h:99999/", false, "", "", -1, "", ""},
        {"http://h:12x/", false, "", "", -1, "", ""},
    };
    for (const auto& c : cases) {
        auto u = Url::parse(c.text);
        ASSERT_EQ(u.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(u->scheme, c.scheme) << c.text;
        EXPECT_EQ(u->host, c.host) << c.text;
        // value_or(-1) lets a row's -1 stand for a URL without a port.
        EXPECT_EQ(u->port.value_or(-1), c.port) << c.text;
        EXPECT_EQ(u->path, c.path) << c.text;
        EXPECT_EQ(u->query, c.query) << c.text;
    }
}

TEST(Url, QueryItemsAreDecoded) {
    // There are five items, because "a" appears twice and queryValue returns the first; "+"
    // decodes to a space, and an item without "=" has an empty value.
    auto u = Url::parse("x://h?a=1&b=%E4%B8%AD+x&empty=&flag&a=2");
    ASSERT_TRUE(u);
    ASSERT_EQ(u->queryItems.size(), 5u);
    EXPECT_EQ(u->queryValue("a"), "1");
    EXPECT_EQ(u->queryValue("b"), "中 x");
    EXPECT_EQ(u->queryValue("empty"), "");
    EXPECT_EQ(u->queryValue("flag"), "");
    EXPECT_EQ(u->queryValue("none"), std::nullopt);
}

TEST(Url, PercentEncodeTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"中", "%E4%B8%AD"},
        {"+/?#%", "%2B%2F%3F%23%25"},
        {"", ""},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(foundation::percentEncode(in), out) << in;
    EXPECT_EQ(foundation::percentEncodeExcept("+86 138*#", "+*#"), "+86%20138*#");
    // The malformed escapes "%zz" and the trailing "%4" are kept as they stand rather than failing
    // the whole decode.
    EXPECT_EQ(foundation::percentDecode("%E4%B8%AD%zz%4"), "中%zz%4");
    EXPECT_EQ(foundation::encodeQuery({{"k", "a b"}, {"id", "5"}}), "k=a%20b&id=5");
}

// The cases cover a relative name under a folder base, a root path, "..", and an empty reference.
// They also cover a scheme-relative reference that keeps the base scheme but drops its port, and a
// query-only one that replaces the base query.
TEST(Url, ResolveTable) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"http://127.0.0.1:11227/dovrel/servapi/", "login", "http://127.0.0.1:11227/dovrel/servapi/login"},
        {"http://h/dovrel/servapi/", "/about.html", "http://h/about.html"},
        {"http://h/a/b/c", "../d?x=1", "http://h/a/d?x=1"},
        {"http://h/a/b/", "./", "http://h/a/b/"},
        {"http://h/a/b", "", "http://h/a/b"},
        {"http://h/a/", "https://other/x", "https://other/x"},
        {"http://h:8/a/", "//cdn/x.png", "http://cdn/x.png"},
        {"http://h/a/?q=1", "?z=2", "http://h/a/?z=2"},
    };
    for (auto& [base, rel, out] : cases) EXPECT_EQ(foundation::resolveUrl(base, rel), out) << base << " + " << rel;
}
