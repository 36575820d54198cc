/*
 * Builds the server state from the data folder's JSON files, with one loader per file, all driven
 * by loadSampleData. users.json, addresses.json and catalogue.json must be present, while
 * venues.json, find.json and schedule.json are skipped when absent. The small readers text and
 * number turn a missing or null key into a default, coordinate requires its key, and any wrongly
 * typed value becomes a std::runtime_error. Each loader rewraps such errors with its file name
 * and, for list entries, a 1-based index. Loading order matters: addresses look up users already
 * added, the schedule reads the catalogue, and the seat samples walk the schedule.
 */
#include "devserver/SampleData.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "devserver/OrderSamples.h"
#include "devserver/PasswordDigest.h"
#include "devserver/PlayBook.h"
#include "devserver/SampleDays.h"
#include "devserver/SeatBook.h"
#include "devserver/ServerState.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

// Parsing runs with exceptions turned off, so malformed text gives a discarded value that becomes
// a runtime_error naming the file. A file that cannot be opened fails earlier, at the stream
// check.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("cannot read {}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded())
        throw std::runtime_error(fmt::format("{}: not JSON", file.string()));
    return doc;
}

// A missing or null key reads as an empty string, so callers need no checks for optional fields.
// Any other non-string value, a number included, throws with the key's name.
std::string text(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return {};
    if (!it->is_string())
        throw std::runtime_error(fmt::format("\"{}\" must be a string", key));
    return it->get<std::string>();
}

// Only JSON integers pass: 1.5 or the string "3" throw, while a missing or null key yields
// fallback.
int number(const nlohmann::json& record, const char* key, int fallback) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer()) {
        throw std::runtime_error(fmt::format("\"{}\" must be an integer", key));
    }
    return it->get<int>();
}

// fallbackId is the record's 1-based place in the list, so a third user without "id" gets id 3. A
// user without a password keeps an empty digest; otherwise the plain password is digested with
// suffix here. level defaults to 1 and sexual to 0.
User readUser(const nlohmann::json& record, int fallbackId, const std::string& suffix) {
    if (!record.is_object())
        throw std::runtime_error("a user must be an object");
    User u;
    u.id = number(record, "id", fallbackId);
    u.name = text(record, "name");
    u.mobile = text(record, "mobile");
    if (std::string password = text(record, "password"); !password.empty()) {
        u.pwdDigest = passwordDigest(password, suffix);
    }
    u.nickname = text(record, "nickname");
    u.avatar = text(record, "avatar");
    u.sexual = number(record, "sexual", 0);
    u.level = number(record, "level", 1);
    u.qqId = text(record, "qq");
    u.wxId = text(record, "wx");
    return u;
}

// Unlike text and number, a coordinate is required: a missing, null or non-numeric value throws.
// Integers are accepted and read as double.
double coordinate(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number())
        throw std::runtime_error(fmt::format("\"{}\" must be a number", key));
    return it->get<double>();
}

Venue readVenue(const nlohmann::json& record) {
    if (!record.is_object())
        throw std::runtime_error("a venue must be an object");
    Venue v;
    v.id = text(record, "id");
    v.name = text(record, "name");
    v.address = text(record, "address");
    v.tel = text(record, "tel");
    v.lat = coordinate(record, "lat");
    v.lng = coordinate(record, "lng");
    // Only id and address are required; name and tel may stay empty.
    if (v.id.empty() || v.address.empty())
        throw std::runtime_error("a venue needs \"id\" and \"address\"");
    return v;
}

// Optional: a data folder without venues has none.
void loadVenues(const fs::path& dataDir, ServerState& state) {
    const fs::path file = dataDir / "venues.json";
    if (!fs::exists(file))
        return;
    auto doc = readJson(file);
    // find() is called only on an object. For an array or scalar document, the iterator stays at
    // end and the check below throws.
    auto venues = doc.is_object() ? doc.find("venues") : doc.end();
    if (!doc.is_object() || venues == doc.end() || !venues->is_array()) {
        throw std::runtime_error(fmt::format("{}: expected {{\"venues\": [...]}}", file.string()));
    }
    // index counts from 1 so messages match the position a person reads in the file, and the inner
    // message follows it, as in "venue 2: "lat" must be a number".
    int index = 0;
    for (const auto& record : *venues) {
        ++index;
        try {
            state.venues().add(readVenue(record));
        } catch (const std::exception& e) {
            throw std::runtime_error(
                fmt::format("{}: venue {}: {}", file.string(), index, e.what()));
        }
    }
}

// Optional: a data folder without it has no Find feed.
void loadFind(const fs::path& dataDir, ServerState& state) {
    const fs::path file = dataDir / "find.json";
    if (!fs::exists(file))
        return;
    try {
        // Everything inside this try, including the comment copies and the body files, is
        // rewrapped with find.json's name, so a failing body file is reported against find.json.
        state.find().load(readJson(file));
        // Bodies from find/<id>.xml, comments into the comment lists.
        for (const auto& [id, comment] : state.find().sampleComments())
            state.comments().addSample(CommentBook::On::Find, id, comment);
        // Each .xml file's stem is the id its body goes to: find/12.xml sets the body of item
        // "12". Other extensions are skipped, and a missing folder leaves every body unset.
        const fs::path bodies = dataDir / "find";
        if (fs::is_directory(bodies)) {
            for (const auto& entry : fs::directory_iterator(bodies)) {
                if (entry.path().extension() != ".xml")
                    continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                state.find().setBodyText(entry.path().stem().string(), text.str());
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
    }
}

// Optional: a data folder without it has no cinema programme. A movie with showings to sell
// is listed at the price of its cheapest.
void loadSchedule(const fs::path& dataDir, ServerState& state, const SampleDays& days) {
    const fs::path file = dataDir / "schedule.json";
    if (!fs::exists(file))
        return;
    try {
        // This load needs both the catalogue and the sample days, which is why loadSampleData
        // calls it only after both exist.
        state.schedule().load(readJson(file), state.catalogue(), days);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
    }
    // The set holds each movie id once even when the movie has many showings, so each movie is
    // priced once. A movie for which lowestPriceCents gives nothing keeps its catalogue entry
    // untouched.
    std::set<std::string> movies;
    for (const auto& showing : state.schedule().all())
        movies.insert(showing.movie);
    for (const auto& movie : movies) {
        // The id is converted with std::stoi, so it must begin with an integer. This runs outside
        // the try above, so its exception carries no file name.
        if (auto cents = state.schedule().lowestPriceCents(movie))
            state.catalogue().setFromPrice(std::stoi(movie), *cents);
    }
}

// addresses.json: the areas and each sample user's addresses, by user name.
void loadAddresses(const fs::path& file, ServerState& state) {
    auto doc = readJson(file);
    // Unlike venues and find, this file is required: readJson throws when it is absent, and
    // "areas" must exist.
    if (!doc.is_object() || !doc.contains("areas"))
        throw std::runtime_error(fmt::format("{}: expected {{\"areas\": [...]}}", file.string()));
    try {
        state.addresses().setAreas(doc["areas"]);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), e.what()));
    }
    // A missing or non-object "addresses" ends loading here, leaving only the areas.
    auto owners = doc.find("addresses");
    if (owners == doc.end() || !owners->is_object())
        return;
    for (const auto& [name, records] : owners->items()) {
        // Keys are login names, resolved against users already added, which is why users.json
        // loads first. An unknown name or a non-array value throws.
        const User* user = state.findUserByLogin(name);
        if (!user || !records.is_array())
            throw std::runtime_error(fmt::format("{}: addresses of \"{}\"", file.string(), name));
        for (const auto& r : records) {
            // Each record's area is checked before the record is stored. Fields absent from the
            // record are stored as empty strings.
            if (!state.addresses().isKnownArea(r.value("area", "")))
                throw std::runtime_error(fmt::format("{}: an address of \"{}\" has an unknown area",
                                                     file.string(), name));
            state.addresses().add(user->id, {{"name", r.value("name", "")},
                                             {"tel", r.value("tel", "")},
                                             {"addr", r.value("addr", "")},
                                             {"area", r.value("area", "")}});
        }
    }
}

// The catalogue's sample comments, newest first under each item id.
void loadCatalogueComments(const nlohmann::json& catalogue, ServerState& state) {
    // A catalogue without "comments" adds none. When present, it must map each item id to an
    // array.
    auto comments = catalogue.find("comments");
    if (comments == catalogue.end())
        return;
    if (!comments->is_object())
        throw std::runtime_error("\"comments\" must be an object");
    for (const auto& [id, list] : comments->items()) {
        if (!list.is_array())
            throw std::runtime_error("the comments of an item must be an array");
        for (const auto& record : list)
            state.comments().addSample(CommentBook::On::Content, id, record);
    }
}

}  // namespace

void loadSampleData(const fs::path& dataDir, const std::string& pwdDigestSuffix,
                    ServerState& state) {
    // users.json is required: a missing file throws through readJson.
    const fs::path file = dataDir / "users.json";
    auto doc = readJson(file);
    auto users = doc.is_object() ? doc.find("users") : doc.end();
    if (!doc.is_object() || users == doc.end() || !users->is_array()) {
        throw std::runtime_error(fmt::format("{}: expected {{\"users\": [...]}}", file.string()));
    }
    int index = 0;
    for (const auto& record : *users) {
        ++index;
        try {
            // index is incremented before the call, so it is 1-based both as the fallback id and
            // in error messages.
            state.addUser(readUser(record, index, pwdDigestSuffix));
        } catch (const std::exception& e) {
            throw std::runtime_error(
                fmt::format("{}: user {}: {}", file.string(), index, e.what()));
        }
    }
    // The order of these calls matters. Addresses need the users, the schedule needs the catalogue
    // and the days, and the seat samples walk the schedule.
    loadAddresses(dataDir / "addresses.json", state);
    loadVenues(dataDir, state);
    loadFind(dataDir, state);

    const fs::path catalogueFile = dataDir / "catalogue.json";
    try {
        // catalogue.json is read once, and the same document feeds both the catalogue and its
        // comments. Any failure in either is reported under this file name.
        auto catalogue = readJson(catalogueFile);
        state.catalogue().load(catalogue);
        loadCatalogueComments(catalogue, state);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}: {}", catalogueFile.string(), e.what()));
    }
    // The samples' days, moved to fall on the day the server's clock reads now.
    const SampleDays days(SampleDays::localDay(state.orders().now()));
    loadSchedule(dataDir, state, days);
    loadOrderSamples(dataDir, state, days);
    loadSeatSamples(dataDir, state);
    loadPlaySamples(dataDir, state, days);
}

}  // namespace devserver
