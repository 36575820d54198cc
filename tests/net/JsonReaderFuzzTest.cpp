// The reader held against the library's parser over the stand-in server's sample answers and
// many texts mutated from them (bytes flipped, cut, repeated, JSON pieces spliced in), with a
// fixed seed: both must accept the same texts and build identical values. DOVREL_FUZZ_SECONDS
// runs it for that long instead (under ASan, for a real search).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/JsonResponseParser.h"
#include "tests/net/JsonLibraryReference.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> sampleJsonAnswers() {
    const char* source = std::getenv("DOVREL_SOURCE_DIR");
    if (!source || !*source)
        return {};
    std::vector<std::string> texts;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(source) / "devserver/data")) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

const std::vector<std::string>& jsonPieces() {
    static const std::vector<std::string> list = {
        "\"",
        "\\",
        "\\u",
        "\\uD83D",
        "\\uDE00",
        "\\u00e9",
        "{",
        "}",
        "[",
        "]",
        ",",
        ":",
        "-",
        "0",
        ".5",
        "e400",
        "e-400",
        "1e",
        "99999999999999999999",
        "-9223372036854775809",
        "true",
        "nul",
        "\xff",
        "\xc3",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\0"s,
        "\x01",
        " ",
        "\t",
        "\f",
        "\xEF\xBB\xBF",
        "{\"a\":1,\"a\":2}",
        "[[[[[[[[",
    };
    return list;
}

std::string mutateJson(std::string text, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = text.empty() ? 0 : rng() % (text.size() + 1);
        switch (kind(rng)) {
            case 0:  // flip a byte
                if (!text.empty())
                    text[at % text.size()] = static_cast<char>(rng() & 0xff);
                break;
            case 1:  // cut
                text.erase(at, rng() % 16);
                break;
            case 2:  // cut the end off
                text.resize(at);
                break;
            case 3: {  // repeat a piece
                if (!text.empty()) {
                    const std::size_t from = rng() % text.size();
                    text.insert(at, text.substr(from, rng() % 64));
                }
                break;
            }
            default:  // splice in a piece of JSON
                text.insert(at, jsonPieces()[rng() % jsonPieces().size()]);
                break;
        }
    }
    return text;
}

void expectMutantReadAsLibrary(const std::string& text) {
    nlohmann::json ours = net::JsonResponseParser::parseText(text);
    nlohmann::json library = jsonref::parseWithLibrary(text, net::JsonResponseParser::kMaxDepth);
    ASSERT_TRUE(jsonref::identical(ours, library))
        << testing::PrintToString(text) << "\nours: " << ours.dump()
        << "\nlibrary: " << library.dump();
}

TEST(JsonReaderFuzz, SampleAnswersReadAsTheLibraryReadsThem) {
    const auto samples = sampleJsonAnswers();
    ASSERT_FALSE(samples.empty()) << "DOVREL_SOURCE_DIR must name the source tree";
    for (const auto& text : samples) {
        ASSERT_FALSE(net::JsonResponseParser::parseText(text).is_discarded());
        expectMutantReadAsLibrary(text);
    }
}

TEST(JsonReaderFuzz, MutatedAnswersReadAsTheLibraryReadsThem) {
    const auto samples = sampleJsonAnswers();
    ASSERT_FALSE(samples.empty()) << "DOVREL_SOURCE_DIR must name the source tree";
    double seconds = 0;
    if (const char* s = std::getenv("DOVREL_FUZZ_SECONDS"); s && *s)
        seconds = std::atof(s);
    std::mt19937 rng(20151227);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto more = [&](std::size_t runs) {
        return seconds > 0 ? std::chrono::steady_clock::now() < end : runs < 3000;
    };
    std::size_t runs = 0, accepted = 0;
    while (more(runs)) {
        std::string text = mutateJson(samples[runs % samples.size()], rng);
        expectMutantReadAsLibrary(text);
        if (HasFatalFailure())
            return;
        accepted += !net::JsonResponseParser::parseText(text).is_discarded();
        ++runs;
    }
    // Some mutations keep the text valid, so values are compared, not only refusals.
    EXPECT_GT(accepted, 0u);
}

}  // namespace
