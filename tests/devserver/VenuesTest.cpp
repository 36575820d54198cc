/*
 * Checks the venue list the server loads against the map's known places and against the sample
 * orders, and checks that a venues.json of the wrong shape stops the server at bind.
 */
#include "platform/services/map/KnownPlaces.h"
#include "tests/devserver/DevServerFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

// The map finds every venue the server names, at the venue's place.
TEST_F(DevServerTest, EveryVenueIsAKnownPlaceOfTheMap) {
    const auto& venues = server->state().venues().all();
    ASSERT_FALSE(venues.empty());
    for (const auto& venue : venues) {
        SCOPED_TRACE(venue.name);
        auto place = services::map::KnownPlaces::find(venue.address);
        ASSERT_TRUE(place);
        // The map's place for the address must sit at the venue's own latitude and longitude,
        // compared as one coordinate.
        EXPECT_EQ(place->location, (services::Coordinate{venue.lat, venue.lng}));
        EXPECT_FALSE(venue.name.empty());
        EXPECT_FALSE(venue.tel.empty());
        // Lookup by id returns the very element of the list, not an equal one.
        EXPECT_EQ(server->state().venues().find(venue.id), &venue);
    }
    EXPECT_EQ(server->state().venues().find("no-such-venue"), nullptr);
}

// The sample orders name venues of the list, with their addresses, so the map finds them.
TEST_F(DevServerTest, SampleOrdersAreAtVenuesOfTheList) {
    const auto& state = server->state();
    for (int user : {1, 2}) {
        for (const auto* order : state.orders().ordersOf(user)) {
            SCOPED_TRACE(order->id);
            // An order names its venue by place, or by cinema name when place is empty. The venue
            // is then matched by name, and the last match wins.
            const std::string name = order->place.empty() ? order->cinemaname : order->place;
            const devserver::Venue* venue = nullptr;
            for (const auto& v : state.venues().all()) {
                if (v.name == name)
                    venue = &v;
            }
            ASSERT_TRUE(venue) << name;
            EXPECT_EQ(order->venueAddr, venue->address);
            EXPECT_EQ(order->venueTel, venue->tel);
        }
    }
}

}  // namespace

namespace {

TEST(DevServerSetup, MalformedVenuesAreReported) {
    namespace fs = std::filesystem;
    testsupport::TempFolder folder;
    fs::create_directories(folder.path() / "web");
    // Only users.json is copied, beside an empty web folder, so the venues file written below is
    // the one thing wrong in each run.
    fs::copy_file(DevServer::defaultDataDir() / "users.json", folder.path() / "users.json");
    // The four texts are: no JSON at all, venues as an object, a latitude as text with no
    // longitude, and an empty id.
    const char* files[] = {
        "not json",
        R"({"venues": {}})",
        R"({"venues": [{"id": "1", "address": "甲", "lat": "39"}]})",
        R"({"venues": [{"id": "", "address": "甲", "lat": 39, "lng": 116}]})",
    };
    for (const char* text : files) {
        std::ofstream(folder.path() / "venues.json") << text;
        DevServerOptions options;
        options.port = 0;
        options.dataDir = folder.path();
        DevServer server(options);
        EXPECT_THROW(server.bind(), std::runtime_error) << text;
    }
}

}  // namespace
