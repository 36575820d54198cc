// A bounded random loop over the XML parser: documents mutated from a few xmlSeeds (bytes flipped,
// cut, repeated, markup spliced in) must never crash it, run away or make it read past its
// input. The suite runs a fixed number of documents; DOVREL_FUZZ_SECONDS runs it for that long
// instead (under ASan, for a real search).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/XmlParser.h"
#include "tests/support/FuzzBudget.h"
#include "tests/support/TextMutator.h"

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

// The markup pieces and the other seeds, spliced into a document.
std::vector<std::string> xmlPieces() {
    std::vector<std::string> pieces = xmlFragments();
    pieces.insert(pieces.end(), xmlSeeds().begin(), xmlSeeds().end());
    return pieces;
}

TEST(XmlParserFuzz, MutatedDocumentsNeverBreakTheParser) {
    testsupport::TextMutator mutator(20151227, xmlPieces(), {.maxSteps = 6, .maxRepeat = 32});
    const testsupport::FuzzBudget budget(3000);
    std::size_t runs = 0;
    while (budget.more(runs)) {
        std::string doc = mutator.mutate(xmlSeeds()[runs % xmlSeeds().size()]);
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
