/*
 * Checks that HttpClient::urlFor agrees with foundation::resolveUrl on the client's base for
 * relative, rooted, scheme-relative, query-only, fragment and empty paths, on repeated asks, and
 * that parameters are percent-encoded and joined onto any existing query.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Url.h"
#include "platform/net/HttpClient.h"

namespace {

// Resolved paths are kept: a path asked again, or after many others, gives the same URL.
TEST(HttpClientUrl, PathsResolveAsTheUrlHelperDoesEveryTime) {
    const std::string base = "http://h.example:81/a/b/";
    auto client = net::HttpClient::create(base);
    const std::string paths[] = {"m",         "m?x=1", "m#f", "../up",          "./m",
                                 "/root",     "",      "?q",  "http://other/x", "//other/y",
                                 "a/../b/./c"};
    // Two rounds with 400 other paths between them, so the second round asks each path again after
    // many others.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            EXPECT_EQ(client->urlFor(path), foundation::resolveUrl(base, path));
        }
        for (int i = 0; i < 400; ++i) {
            const std::string path = "method" + std::to_string(i);
            ASSERT_EQ(client->urlFor(path), base + path);
        }
    }
    // A space becomes %20, and a query already in the path is extended with &.
    EXPECT_EQ(client->urlFor("m", {{"k", "a b"}}), base + "m?k=a%20b");
    EXPECT_EQ(client->urlFor("m?x=1", {{"k", "v"}}), base + "m?x=1&k=v");
}

}  // namespace
