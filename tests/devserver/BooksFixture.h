#pragma once

// The stand-in server with its sample books on a clock the test moves, and two users signed in.

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

#include "tests/devserver/DevServerFixture.h"

namespace devservertest {

class BooksTest : public DevServerTest {
  protected:
    void SetUp() override {
        DevServerTest::SetUp();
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

    std::atomic<std::int64_t> now{static_cast<std::int64_t>(std::time(nullptr))};
    std::string key;       // dovrel's
    std::string otherKey;  // lina's
};

}  // namespace devservertest
