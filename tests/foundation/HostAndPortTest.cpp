/*
 * Checks two functions and the settings built on them. hostForAddress accepts text only if it is a
 * bare host name or IP address, and returns it in the form it takes inside an address. portNumber
 * accepts only plain decimal ports from 1 to 65535. Both give nullopt when they refuse. The last
 * test drives Settings::host and Settings::port through the shared Settings: a refused value falls
 * back to the given default, and the warning for it is logged by its key only once.
 */
#include "platform/foundation/HostAndPort.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

using foundation::hostForAddress;
using foundation::portNumber;
using foundation::Settings;

namespace {

// An IPv6 address comes back in brackets, whether it was given bare or already bracketed, so a
// port can follow it; a label that starts with a digit, such as "3com", is still accepted as a
// name.
TEST(HostAndPort, HostNamesAndAddressesAreTakenAsTheyGoIntoAnAddress) {
    const struct {
        const char* text;
        const char* host;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"localhost", "localhost"},
        {"api.dovrel-test.example", "api.dovrel-test.example"},
        {"10.0.0.2", "10.0.0.2"},
        {"::1", "[::1]"},
        {"[fe80::1]", "[fe80::1]"},
        {"3com.example", "3com.example"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostForAddress(c.text), c.host) << c.text;
}

// Text that could carry a port, path, query, fragment, credentials or whitespace is refused. So
// are malformed labels, out-of-range or short IPv4 forms, non-IPv6 text in brackets, and non-ASCII
// names.
TEST(HostAndPort, AnythingMoreThanAHostIsRefused) {
    for (const char* text : {
             "",
             "127.0.0.1:8080/evil?x=",
             "user:pw@host:1/elsewhere/x#",
             "host/path",
             "host?q",
             "host#f",
             "host:80",
             "a b",
             "-host",
             "host-",
             "a..b",
             ".host",
             "999.1.1.1",
             "1.2.3",
             "[::1",
             "[not-an-address]",
             "[127.0.0.1]",
             "例子.com",
             "host\n",
         }) {
        EXPECT_EQ(hostForAddress(text), std::nullopt) << testing::PrintToString(text);
    }
    // One label may have 63 characters at most.
    std::string label(64, 'a');
    // 64 'a's before ".example" puts one label one character over the limit; after pop_back the
    // label is exactly 63 characters and is accepted.
    EXPECT_EQ(hostForAddress(label + ".example"), std::nullopt);
    label.pop_back();
    EXPECT_TRUE(hostForAddress(label + ".example"));
    std::string longName;
    for (int i = 0; i < 64; ++i)
        longName += "abc.";
    // 64 repetitions of "abc." make 256 characters, so the trailing "x" pushes the whole name past
    // what is allowed.
    EXPECT_EQ(hostForAddress(longName + "x"), std::nullopt);  // 257 in all
}

TEST(HostAndPort, PortsFromOneTo65535InDigitsOnly) {
    EXPECT_EQ(portNumber("1"), 1);
    EXPECT_EQ(portNumber("11227"), 11227);
    EXPECT_EQ(portNumber("65535"), 65535);
    // Signs, surrounding spaces, decimal points, hex prefixes, zero, and values past 65535
    // (including ones too large for an int) are all refused.
    for (const char* text :
         {"", "0", "-1", "+80", "abc", "65536", "99999999999", "80 ", " 80", "8080.0", "0x50"}) {
        EXPECT_EQ(portNumber(text), std::nullopt) << text;
    }
}

// A wrong setting names itself in the log once, and the default is used.
TEST(HostAndPort, AWrongSettingIsLoggedByItsKeyAndTheDefaultUsed) {
    // reset clears the shared Settings, so no value set by another test is seen here; it is reset
    // again at the end so nothing set here leaks out.
    Settings::reset();
    auto& s = Settings::shared();
    EXPECT_EQ(s.host("serverHost", "127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(s.port("serverPort", 11227), 11227);
    s.set("serverHost", "10.0.0.2");
    s.set("serverPort", "8080");
    EXPECT_EQ(s.host("serverHost", "127.0.0.1"), "10.0.0.2");
    EXPECT_EQ(s.port("serverPort", 11227), 8080);

    s.set("serverHost", "127.0.0.1:9/evil?x=");
    s.set("serverPort", "-1");
    // The capture starts after the valid reads, so only warnings about the refused values are
    // collected.
    foundation::LogCapture log;
    // Each refused setting is read twice; the two expected lines show each one is logged only on
    // its first read.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.host("serverHost", "127.0.0.1"), "127.0.0.1");
        EXPECT_EQ(s.port("serverPort", 11227), 11227);
    }
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Settings: serverHost \"127.0.0.1:9/evil?x=\" is not a host name or address; "
                  "using 127.0.0.1",
                  "Settings: serverPort \"-1\" is not a port from 1 to 65535; using 11227"}));
    Settings::reset();
}

}  // namespace
