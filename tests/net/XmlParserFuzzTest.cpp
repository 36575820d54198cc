// A bounded random loop over the XML parser: documents mutated from a few xmlSeeds (bytes flipped,
// cut, repeated, markup spliced in) must never crash it, run away or make it read past its
// input. The suite runs a fixed number of documents; DOVREL_FUZZ_SECONDS runs it for that long
// instead (under ASan, for a real search).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/net/XmlParser.h"

namespace {

class XmlCounter : public net::XmlParserDelegate {
  public:
    std::size_t events = 0;
    std::size_t textBytes = 0;
    void didStartElement(net::XmlParser&, const std::string&, const std::string&,
                         const std::string&, const Attributes& attributes) override {
        events += 1 + attributes.size();
    }
    void foundCharacters(net::XmlParser&, const std::string& text) override {
        ++events;
        textBytes += text.size();
    }
    void foundCDATA(net::XmlParser&, const std::string& text) override {
        ++events;
        textBytes += text.size();
    }
    void didEndElement(net::XmlParser&, const std::string&, const std::string&,
                       const std::string&) override {
        ++events;
    }
};

const std::vector<std::string>& xmlSeeds() {
    static const std::vector<std::string> list = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<article><title>标题</title>"
        "<item type=\"text\">a &amp; b\n c</item><item type=\"img\">http://x/y.png</item>"
        "</article>",
        "<a><item type=\"text\">a<b>b</b>c</item><title>T</title><!-- c --><?p i?>"
        "<![CDATA[<x>]]></a>",
        "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>",
        "<a xmlns:p=\"urn:x\" p:q=\"1\"><p:b>&#x10FFFF;&#0;</p:b></a>",
    };
    return list;
}

const std::vector<std::string>& xmlFragments() {
    static const std::vector<std::string> list = {
        "<",       ">",       "</",       "/>",        "&",        ";",
        "&amp;",   "&#",      "&#x",      "<![CDATA[", "]]>",      "<!--",
        "-->",     "<?",      "?>",       "<!DOCTYPE", "<!ENTITY", "\"",
        "'",       "=",       "\xff",     "\xc3",      "\x00",     "<item type=\"text\">",
        "</item>", "<title>", "</title>", "\n",        " "};
    return list;
}

std::string mutateXml(std::string doc, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    const int steps = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = doc.empty() ? 0 : rng() % (doc.size() + 1);
        switch (kind(rng)) {
            case 0:  // flip a byte
                if (!doc.empty())
                    doc[at % doc.size()] = static_cast<char>(rng() & 0xff);
                break;
            case 1:  // cut
                doc.erase(at, rng() % 16);
                break;
            case 2: {  // splice markup
                const auto& f = xmlFragments()[rng() % xmlFragments().size()];
                doc.insert(at, f);
                break;
            }
            case 3:  // repeat a piece
                if (!doc.empty()) {
                    const std::size_t from = rng() % doc.size();
                    doc.insert(at, doc.substr(from, rng() % 32));
                }
                break;
            default:  // join another seed
                doc.insert(at, xmlSeeds()[rng() % xmlSeeds().size()]);
                break;
        }
    }
    return doc;
}

TEST(XmlParserFuzz, MutatedDocumentsNeverBreakTheParser) {
    double seconds = 0;
    if (const char* s = std::getenv("DOVREL_FUZZ_SECONDS"); s && *s)
        seconds = std::atof(s);
    std::mt19937 rng(20151227);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto more = [&](std::size_t runs) {
        return seconds > 0 ? std::chrono::steady_clock::now() < end : runs < 3000;
    };
    std::size_t runs = 0;
    while (more(runs)) {
        std::string doc = mutateXml(xmlSeeds()[runs % xmlSeeds().size()], rng);
        auto counter = std::make_shared<XmlCounter>();
        auto parser = net::XmlParser::create(doc);
        parser->setDelegate(counter);
        parser->parse();
        // Nothing is expanded beyond the document: what is reported is bounded by its size.
        ASSERT_LE(counter->textBytes, doc.size() * 4 + 16) << doc;
        ++runs;
    }
    EXPECT_GT(runs, 0u);
}

}  // namespace
