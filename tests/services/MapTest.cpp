/*
 * Covers the map manager's start, geocoding, and the known-places file that geocoding looks
 * addresses up in. Manager::start checks the key and allows one start per manager. It records the
 * manager as lastStarted and reports the network state set with setNetworkState to the delegate
 * from the loop. Geocoder::geocode refuses blank text and otherwise queues an answer for whatever
 * delegate is set when the loop delivers it. KnownPlaces::load reads a venues file and keeps only
 * entries with a usable address, latitude and longitude.
 */
#include "ServicesFixture.h"

#include "platform/services/map/Geocoder.h"
#include "platform/services/map/KnownPlaces.h"
#include "tests/support/TempFolder.h"

#include <fstream>

namespace map = services::map;

namespace {

class NetworkListener : public map::GeneralDelegate {
  public:
    void networkStateReported(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

// One geocoder callback: the result together with its error code.
struct Answer {
    map::GeocodeResult result;
    int errorCode;
};

class GeoListener : public map::GeocoderDelegate {
  public:
    void geocodeResult(map::Geocoder&, const map::GeocodeResult& result, int errorCode) override {
        answers.push_back({result, errorCode});
    }
    std::vector<Answer> answers;
};

}  // namespace

TEST_F(ServicesTest, MapManagerStartReportsTheNetworkStateFromTheLoop) {
    // Each round must report exactly the state set before start, once, and only after the loop
    // runs.
    for (int state : {0, 3}) {
        map::Manager::setNetworkState(state);
        auto listener = std::make_shared<NetworkListener>();
        auto manager = map::Manager::create();
        ASSERT_TRUE(manager->start("Rk3mQ8pL2xVb7NcT", listener));
        EXPECT_TRUE(listener->codes.empty());
        runLoop();
        EXPECT_EQ(listener->codes, std::vector<int>{state});
        // The started manager becomes lastStarted and keeps the delegate it was given.
        EXPECT_EQ(map::Manager::lastStarted(), manager);
        EXPECT_EQ(manager->delegate(), listener);
    }
}

TEST_F(ServicesTest, MapManagerStartFailsForABadKeyOrASecondStart) {
    auto listener = std::make_shared<NetworkListener>();
    // An empty key, a key with spaces and a key with a slash are each refused.
    for (const char* key : {"", "key with spaces", "k/1"})
        EXPECT_FALSE(map::Manager::create()->start(key, listener)) << key;
    auto manager = map::Manager::create();
    ASSERT_TRUE(manager->start("abc123", listener));
    // A second start on the same manager is refused and adds no second report.
    EXPECT_FALSE(manager->start("abc123", listener));
    runLoop();
    EXPECT_EQ(listener->codes.size(), 1u);
}

TEST_F(ServicesTest, MapManagerFreedOrWithFreedDelegateTellsNobody) {
    auto listener = std::make_shared<NetworkListener>();
    auto manager = map::Manager::create();
    ASSERT_TRUE(manager->start("abc123", listener));
    manager.reset();
    runLoop();
    EXPECT_TRUE(listener->codes.empty());
    // lastStarted does not keep a freed manager alive, and the freed manager's queued report is
    // dropped.
    EXPECT_FALSE(map::Manager::lastStarted());

    auto gone = std::make_shared<NetworkListener>();
    auto kept = map::Manager::create();
    ASSERT_TRUE(kept->start("abc123", gone));
    gone.reset();
    // A delegate freed before delivery is skipped without throwing.
    EXPECT_NO_THROW(runLoop());
}

TEST_F(ServicesTest, GeocodingAnswersKnownAndUnknownAddresses) {
    auto listener = std::make_shared<GeoListener>();
    auto geocoder = map::Geocoder::create();
    geocoder->setDelegate(listener);

    // Two addresses are queued, and their answers arrive only from the loop, in request order. The
    // spaces around the first address are trimmed before lookup.
    ASSERT_TRUE(geocoder->geocode({" 北京市朝阳区三里屯路19号 "}));
    ASSERT_TRUE(geocoder->geocode({"火星市不存在路1号"}));
    EXPECT_TRUE(listener->answers.empty());
    runLoop();

    ASSERT_EQ(listener->answers.size(), 2u);
    EXPECT_EQ(listener->answers[0].errorCode, map::kGeocodeOk);
    EXPECT_NEAR(listener->answers[0].result.location.latitude, 39.9368, 1e-9);
    EXPECT_NEAR(listener->answers[0].result.location.longitude, 116.4551, 1e-9);
    // The component's own wording, not the text sent.
    EXPECT_EQ(listener->answers[0].result.address, "北京市朝阳区三里屯路19号院");
    // An address with no known place answers not-found with an empty address.
    EXPECT_EQ(listener->answers[1].errorCode, map::kGeocodeNotFound);
    EXPECT_EQ(listener->answers[1].result.address, "");
}

TEST_F(ServicesTest, GeocodingEveryKnownPlaceFindsIt) {
    // The file path is printed if no places loaded, because an empty list would let the loop below
    // pass without checking anything.
    ASSERT_FALSE(map::KnownPlaces::all().empty()) << map::KnownPlaces::file();
    for (const auto& entry : map::KnownPlaces::all()) {
        // Looking up each entry's own text must return the location loaded for that entry.
        auto found = map::KnownPlaces::find(entry.text);
        ASSERT_TRUE(found) << entry.text;
        EXPECT_EQ(found->location, entry.place.location);
    }
}

TEST_F(ServicesTest, GeocodingAnEmptyAddressIsNotSent) {
    auto listener = std::make_shared<GeoListener>();
    auto geocoder = map::Geocoder::create();
    geocoder->setDelegate(listener);
    // Empty and all-space addresses are refused and queue no answer.
    EXPECT_FALSE(geocoder->geocode({""}));
    EXPECT_FALSE(geocoder->geocode({"  "}));
    runLoop();
    EXPECT_TRUE(listener->answers.empty());
}

TEST_F(ServicesTest, GeocodingAnswerGoesToTheDelegateOfAnswerTimeAndToNobodyOnceFreed) {
    auto first = std::make_shared<GeoListener>();
    auto second = std::make_shared<GeoListener>();
    auto geocoder = map::Geocoder::create();
    geocoder->setDelegate(first);
    ASSERT_TRUE(geocoder->geocode({"上海市黄浦区人民大道300号"}));
    // The delegate is swapped after the request; only the one set at delivery time hears the
    // answer.
    geocoder->setDelegate(second);
    runLoop();
    EXPECT_TRUE(first->answers.empty());
    EXPECT_EQ(second->answers.size(), 1u);

    ASSERT_TRUE(geocoder->geocode({"上海市黄浦区人民大道300号"}));
    // Freeing the geocoder drops its queued answer.
    geocoder.reset();
    runLoop();
    EXPECT_EQ(second->answers.size(), 1u);
}

TEST(KnownPlacesFile, UnusableFilesAndEntriesGiveNoPlaces) {
    testsupport::TempFolder folder;
    struct Case {
        const char* text;
        std::size_t places;
    };
    // Non-JSON text, a top-level array and a non-array venues field each give nothing. In the
    // fourth case every entry fails: one lacks a longitude, one has a blank address, one a numeric
    // address, and one is a bare string. Only the last case has a usable entry, whose padded
    // address is trimmed.
    const Case cases[] = {
        {"not json", 0},
        {"[]", 0},
        {R"({"venues": {}})", 0},
        {R"({"venues": [{"address": "甲", "lat": 1}, {"address": " ", "lat": 1, "lng": 2},
                        {"address": 5, "lat": 1, "lng": 2}, "乙"]})",
         0},
        {R"({"venues": [{"address": " 甲 ", "lat": 1.5, "lng": 2.5}]})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = folder.path() / "venues.json";
        // The temporary stream closes at the end of the statement, so the text is flushed before
        // load reads it. Each case overwrites the same file.
        std::ofstream(file) << c.text;
        auto entries = map::KnownPlaces::load(file);
        ASSERT_EQ(entries.size(), c.places);
        if (c.places) {
            EXPECT_EQ(entries[0].text, "甲");
            // An entry has no separate wording, so the place's address is the trimmed text.
            EXPECT_EQ(entries[0].place.address, "甲") << "no own wording: the text itself";
            EXPECT_EQ(entries[0].place.location, (services::Coordinate{1.5, 2.5}));
        }
    }
    // A missing file gives no places rather than failing.
    EXPECT_TRUE(map::KnownPlaces::load(folder.path() / "missing.json").empty());
}
