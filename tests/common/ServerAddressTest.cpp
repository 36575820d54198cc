#include <gtest/gtest.h>

#include <string>

#include "common/ComDefine.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

namespace {

class ServerAddressTest : public ::testing::Test {
  protected:
    void SetUp() override { foundation::Settings::reset(); }
    void TearDown() override { foundation::Settings::reset(); }
};

TEST_F(ServerAddressTest, TheSettingsPointTheApplicationAtAnotherServer) {
    auto& s = foundation::Settings::shared();
    s.set(def::kSettingServerHost, "10.0.0.2");
    s.set(def::kSettingServerPort, "8080");
    EXPECT_EQ(def::serverBaseAddress(), "http://10.0.0.2:8080/dovrel/servapi/");
    EXPECT_EQ(def::webBaseAddress(), "http://10.0.0.2:8080/dovrel/web/");
}

// A host that carries a path, a user or a port of its own would send every request elsewhere;
// a port out of range gives only failures. Each falls back to the default, named in the log.
TEST_F(ServerAddressTest, AWrongHostOrPortFallsBackToTheDefault) {
    const struct {
        const char* key;
        const char* value;
        const char* address;
    } cases[] = {
        {def::kSettingServerHost,
         "127.0.0.1:1234/evil?x=", "http://127.0.0.1:11227/dovrel/servapi/"},
        {def::kSettingServerHost, "user:pw@host:1234/elsewhere/x#",
         "http://127.0.0.1:11227/dovrel/servapi/"},
        {def::kSettingServerPort, "-1", "http://127.0.0.1:11227/dovrel/servapi/"},
        {def::kSettingServerPort, "abc", "http://127.0.0.1:11227/dovrel/servapi/"},
        {def::kSettingServerPort, "99999999999", "http://127.0.0.1:11227/dovrel/servapi/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        foundation::Settings::reset();
        foundation::Settings::shared().set(c.key, c.value);
        foundation::LogCapture log;
        EXPECT_EQ(def::serverBaseAddress(), c.address);
        EXPECT_TRUE(log.contains(std::string(c.key) + " \"" + c.value + "\" is not"));
    }
}

}  // namespace
