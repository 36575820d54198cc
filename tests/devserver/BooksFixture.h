#pragma once

// The stand-in server with its sample books on a clock the test moves, and two users signed in.

#include <atomic>
#include <cstdint>
#include <string>

#include "tests/devserver/DevServerFixture.h"

namespace devservertest {

class BooksTest : public DevServerTest {
  protected:
    void SetUp() override {
        DevServerTest::SetUp();
        now = server->state().orders().now();
        server->state().orders().setClock([this] { return now.load(); });
        key = signIn("dovrel", "dovrel123");
        otherKey = signIn("lina", "lina2015");
    }
    // The server stops before the clock it reads goes.
    void TearDown() override { server.reset(); }

    static void expectFailure(const json& answer, const std::string& msg) {
        EXPECT_LT(answer.value("status", 0), 0) << answer.dump();
        EXPECT_EQ(answer.value("msg", ""), msg) << answer.dump();
    }

    // dovrel's order of that id as "order_list" lists it; null when it is not listed.
    json row(const std::string& id) {
        const json list = get("order_list", {{"key", key}});
        for (const auto& r : list["data"]) {
            if (r["id"] == id)
                return r;
        }
        return nullptr;
    }

    std::atomic<std::int64_t> now{0};  // the server's own clock at start
    std::string key;                   // dovrel's
    std::string otherKey;              // lina's
};

}  // namespace devservertest
