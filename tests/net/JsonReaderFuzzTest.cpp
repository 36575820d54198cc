// The reader held against the library's parser over the stand-in server's sample answers and
// many texts mutated from them (bytes flipped, cut, repeated, JSON pieces spliced in), with a
// fixed seed: both must accept the same texts and build identical values. DOVREL_FUZZ_SECONDS
// runs it for that long instead (under ASan, for a real search).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/JsonResponseParser.h"
#include "tests/net/JsonLibraryReference.h"
#include "tests/support/FuzzBudget.h"
#include "tests/support/TextMutator.h"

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
    testsupport::TextMutator mutator(20151227, jsonPieces(), {.maxSteps = 4, .maxRepeat = 64});
    const testsupport::FuzzBudget budget(3000);
    std::size_t runs = 0, accepted = 0;
    while (budget.more(runs)) {
        std::string text = mutator.mutate(samples[runs % samples.size()]);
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
