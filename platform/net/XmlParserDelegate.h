#pragma once

#include <map>
#include <string>

namespace net {

class XmlParser;

// Hears a streaming XML parse, in document order. The parser holds it weakly.
class XmlParserDelegate {
  public:
    using Attributes = std::map<std::string, std::string>;

    virtual ~XmlParserDelegate() = default;

    virtual void didStartElement(XmlParser& /*parser*/, const std::string& /*elementName*/,
                                 const std::string& /*namespaceURI*/,
                                 const std::string& /*qualifiedName*/,
                                 const Attributes& /*attributes*/) {}
    // Character data as the parser reports it: a run of text may come in several pieces;
    // spaces and line breaks are kept, references arrive as their characters.
    virtual void foundCharacters(XmlParser& /*parser*/, const std::string& /*text*/) {}
    // The text of a CDATA section, reported on its own.
    virtual void foundCDATA(XmlParser& /*parser*/, const std::string& /*text*/) {}
    virtual void didEndElement(XmlParser& /*parser*/, const std::string& /*elementName*/,
                               const std::string& /*namespaceURI*/,
                               const std::string& /*qualifiedName*/) {}
};

}  // namespace net
