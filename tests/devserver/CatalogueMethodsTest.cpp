/*
 * Starts its own DevServer on a free loopback port for each test and calls the catalogue methods
 * over HTTP. It checks content_menu's layout, and that every menu id opens a list. It checks
 * content's paging, statuses and row fields, and how the list fails on bad parameters.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devserver/DevServer.h"

namespace {

using nlohmann::json;

class CatalogueMethodsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devserver::DevServerOptions options;
        // Port 0 lets the server take any free port; port() then tells the client where to
        // connect.
        options.port = 0;
        server = std::make_unique<devserver::DevServer>(options);
        server->start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    }

    // Sends a GET to /dovrel/servapi/<method>. When no answer arrives, it records a failure and
    // returns null so the test can go on. Parsing with exceptions off turns a malformed body into
    // a discarded value rather than throwing.
    json get(const std::string& method, const httplib::Params& params = {}) {
        auto res = client->Get("/dovrel/servapi/" + method, params, httplib::Headers{});
        if (!res) {
            ADD_FAILURE() << "no answer";
            return nullptr;
        }
        EXPECT_EQ(res->status, 200);
        return json::parse(res->body, nullptr, false);
    }
    json page(const std::string& id, int number) {
        return get("content", {{"id", id}, {"page", std::to_string(number)}});
    }

    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(CatalogueMethodsTest, TheMenuIsAPlainArrayOfTitleAndIdStrings) {
    json menu = get("content_menu");
    ASSERT_TRUE(menu.is_array());
    ASSERT_GE(menu.size(), 3u);
    bool withSub = false, withoutSub = false;
    for (const auto& entry : menu) {
        ASSERT_TRUE(entry["item"].is_string());
        // Each item text holds a colon separating its title from its category id.
        EXPECT_NE(entry["item"].get<std::string>().find(':'), std::string::npos);
        const bool hasSub = entry.contains("subitem") && !entry["subitem"].empty();
        (hasSub ? withSub : withoutSub) = true;
        // Every id the menu reports names a category the list answers (an entry with a
        // second row reports its sub-entries only).
        std::vector<std::string> texts;
        // An entry with a non-empty subitem row has its ids checked only through the sub-entries;
        // its own item text is skipped.
        if (hasSub) {
            for (const auto& s : entry["subitem"])
                texts.push_back(s.get<std::string>());
        } else {
            texts.push_back(entry["item"].get<std::string>());
        }
        for (const auto& text : texts) {
            SCOPED_TRACE(text);
            // The id is everything after the first colon; a text "title:31" gives "31". A
            // non-negative status means the list accepted it.
            EXPECT_GE(page(text.substr(text.find(':') + 1), 1)["status"].get<int>(), 0);
        }
    }
    EXPECT_TRUE(withSub);
    EXPECT_TRUE(withoutSub);
}

TEST_F(CatalogueMethodsTest, PagesOfACategoryEndWithStatusOne) {
    // "全部" of the performances: 24 items in pages of 10.
    std::vector<int> sizes, statuses;
    std::vector<json> rows;
    // Category 31 holds 24 items in pages of 10, so pages 1 to 4 hold 10, 10, 4 and 0 rows. The
    // status is 2 while more follow, and 1 on the last page and past the end.
    for (int n = 1; n <= 4; ++n) {
        json answer = page("31", n);
        statuses.push_back(answer["status"].get<int>());
        sizes.push_back(static_cast<int>(answer["data"].size()));
        for (auto& row : answer["data"])
            rows.push_back(row);
    }
    EXPECT_EQ(sizes, (std::vector<int>{10, 10, 4, 0}));
    EXPECT_EQ(statuses, (std::vector<int>{2, 2, 1, 1}));
    bool withPrice = false, withoutPrice = false;
    for (const auto& row : rows) {
        EXPECT_TRUE(row["id"].is_number_integer());
        EXPECT_EQ(row["type"], 1);
        for (const char* key : {"name", "desc", "showinfo", "img"})
            EXPECT_TRUE(row[key].is_string()) << key;
        // List rows never carry the detail text that content_info gives.
        EXPECT_FALSE(row.contains("detail"));
        (row.contains("price") && row["price"].is_number() ? withPrice : withoutPrice) = true;
        // Pictures are served with the web pages.
        std::string img = row["img"];
        // img is an absolute address on this server; cutting from /dovrel/web/ gives the path the
        // client can fetch.
        auto res = client->Get(img.substr(img.find("/dovrel/web/")));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << img;
    }
    EXPECT_TRUE(withPrice);
    EXPECT_TRUE(withoutPrice) << "an item whose price is not a number";
}

TEST_F(CatalogueMethodsTest, ListFailures) {
    struct Case {
        httplib::Params params;
        int status;
    };
    // A missing id, or a page that is zero, non-numeric or missing, fails with -4. An unknown
    // category fails with -3. Every failure carries a message.
    const Case cases[] = {
        {{{"id", "999"}, {"page", "1"}}, -3},  // a category that is not offered
        {{{"id", "1"}, {"page", "0"}}, -4},
        {{{"id", "1"}, {"page", "x"}}, -4},
        {{{"page", "1"}}, -4},
    };
    for (const Case& c : cases) {
        json answer = get("content", c.params);
        EXPECT_EQ(answer["status"], c.status) << answer.dump();
        EXPECT_FALSE(answer["msg"].get<std::string>().empty());
    }
    // An empty category answers like the end of a list: an empty array with status 1.
    EXPECT_EQ(page("4", 1)["data"], json::array()) << "an empty category";
    EXPECT_EQ(page("4", 1)["status"], 1);
}

}  // namespace
