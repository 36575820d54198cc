/*
 * Checks net::XmlParser through a delegate that writes each reported event as a line of text, so
 * whole parses compare as lists. xmlParse builds a parser, attaches the recorder, optionally
 * bounds the document size, and returns success, events and error text together. The cases cover
 * ordinary markup, references, CDATA and prefixes, stopping at the first error, refusing entity
 * declarations and external DTDs before any element is reported, the size bound, and a second
 * parse adding nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/net/XmlParser.h"

namespace {

// Writes down what the parser reports, one line per event.
class XmlRecorder : public net::XmlParserDelegate {
  public:
    // Starts appear as "<name k=v>", text as "text:...", CDATA as "cdata:..." and ends as
    // "</name>".
    std::vector<std::string> events;

    void didStartElement(net::XmlParser&, const std::string& name, const std::string&,
                         const std::string&, const Attributes& attributes) override {
        std::string line = "<" + name;
        for (const auto& [key, value] : attributes)
            line += " " + key + "=" + value;
        events.push_back(line + ">");
    }
    void foundCharacters(net::XmlParser&, const std::string& text) override {
        // Pieces of one run are joined, as a reader appending them sees them.
        if (!events.empty() && events.back().rfind("text:", 0) == 0)
            events.back() += text;
        else
            events.push_back("text:" + text);
    }
    void foundCDATA(net::XmlParser&, const std::string& text) override {
        events.push_back("cdata:" + text);
    }
    void didEndElement(net::XmlParser&, const std::string& name, const std::string&,
                       const std::string&) override {
        events.push_back("</" + name + ">");
    }
};

struct XmlParsed {
    bool ok;
    std::vector<std::string> events;
    std::string error;
};

XmlParsed xmlParse(const std::string& document, std::size_t maxSize = 0) {
    auto recorder = std::make_shared<XmlRecorder>();
    auto parser = net::XmlParser::create(document);
    parser->setDelegate(recorder);
    // A maxSize of 0 leaves the parser's own bound in place.
    if (maxSize)
        parser->setMaxDocumentSize(maxSize);
    bool ok = parser->parse();
    return {ok, recorder->events, parser->parserError()};
}

using XmlEvents = std::vector<std::string>;

TEST(XmlParserTest, ReportsStartsTextAndEndsInDocumentOrder) {
    struct Case {
        const char* name;
        std::string document;
        bool ok;
        XmlEvents events;
    };
    // Events reported before an error stay recorded: the mismatched </a> stops the parse after
    // text:two, and the unknown entity after the text before it.
    const std::vector<Case> cases = {
        {"elements and attributes",
         R"(<a><item type="text" x='1'>Hi</item><b/></a>)",
         true,
         {"<a>", "<item type=text x=1>", "text:Hi", "</item>", "<b>", "</b>", "</a>"}},
        {"spaces and line breaks kept", "<a> x\n  y </a>", true, {"<a>", "text: x\n  y ", "</a>"}},
        {"references resolved",
         "<a>&amp;&lt;&gt;&quot;&apos;&#65;&#x4e2d;</a>",
         true,
         {"<a>", "text:&<>\"'A中", "</a>"}},
        {"comments and processing instructions add nothing",
         "<?xml version=\"1.0\"?><a><!-- no --><?pi x?>b</a>",
         true,
         {"<a>", "text:b", "</a>"}},
        {"CDATA on its own", "<a><![CDATA[<x>&]]></a>", true, {"<a>", "cdata:<x>&", "</a>"}},
        {"prefixes kept, namespaces not processed",
         R"(<p:a xmlns:p="urn:x"><p:b/></p:a>)",
         true,
         {"<p:a xmlns:p=urn:x>", "<p:b>", "</p:b>", "</p:a>"}},
        {"stops at the first error",
         "<a><b>one</b><c>two</a><d/>",
         false,
         {"<a>", "<b>", "text:one", "</b>", "<c>", "text:two"}},
        {"unknown entity", "<a>x&nope;y</a>", false, {"<a>", "text:x"}},
        {"not XML", "hello", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = xmlParse(c.document);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.events, c.events);
        // An error message is expected exactly when the parse fails.
        EXPECT_EQ(got.error.empty(), c.ok);
    }
}

// Hostile documents: nothing is loaded from outside, nothing declared is expanded.
TEST(XmlParserTest, RefusesDeclarationsAndExternalEntities) {
    // If declarations were expanded, lol3 would become 100 copies of "lol".
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
        "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
        "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
        "<a>&lol3;</a>";
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<a>&x;</a>";
    const std::string externalDtd =
        "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"http://127.0.0.1:1/x.dtd\"><a>b</a>";
    for (const std::string& document : {laughs, external, externalDtd}) {
        SCOPED_TRACE(document);
        auto got = xmlParse(document);
        EXPECT_FALSE(got.ok);
        // No events at all: each document is refused before <a> is reported.
        EXPECT_TRUE(got.events.empty());
    }
}

TEST(XmlParserTest, ADocumentOverTheBoundIsRefusedUnread) {
    // The document is 3 + 100 + 4 = 107 bytes, so a bound of 64 is below its length and 107
    // matches it exactly.
    const std::string document = "<a>" + std::string(100, 'x') + "</a>";
    auto got = xmlParse(document, 64);
    EXPECT_FALSE(got.ok);
    EXPECT_TRUE(got.events.empty());
    EXPECT_TRUE(xmlParse(document, 107).ok) << "exactly at the bound";
}

TEST(XmlParserTest, ParsesOnce) {
    auto recorder = std::make_shared<XmlRecorder>();
    auto parser = net::XmlParser::create("<a/>");
    parser->setDelegate(recorder);
    EXPECT_TRUE(parser->parse());
    // The second parse still returns true but reports nothing more: the recorder holds one start
    // and one end.
    EXPECT_TRUE(parser->parse());
    EXPECT_EQ(recorder->events, (XmlEvents{"<a>", "</a>"}));
}

}  // namespace
