/*
 * Runs one expat parse over the held document and turns expat's callbacks into delegate calls. A
 * session struct on the stack, passed to expat as user data, joins the two. The handlers set the
 * entity rules: a doctype or entity declaration stops the parser and records why, and an external
 * entity reference returns an error. parse() keeps its outcome in ok_, error_ and errorLine_ and
 * returns it on later calls.
 */
#include "platform/net/XmlParser.h"

#include <expat.h>

#include <limits>

namespace net {

namespace {

// One parse: expat's callbacks land here and go on to the delegate.
struct XmlSession {
    XmlParser* owner = nullptr;
    std::shared_ptr<XmlParserDelegate> delegate;
    XML_Parser expat = nullptr;
    bool inCData = false;
    std::string cdata;
    std::string refusal;  // why we stopped the parser ourselves

    // Keeps only the first reason. A non-resumable stop makes XML_Parse return an error.
    void stop(const char* why) {
        if (refusal.empty())
            refusal = why;
        XML_StopParser(expat, XML_FALSE);
    }
};

void XMLCALL xmlOnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* s = static_cast<XmlSession*>(data);
    if (!s->delegate)
        return;
    XmlParserDelegate::Attributes attrs;
    // Walks expat's null-ended list of name and value pairs two entries at a time.
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
        attrs[attributes[i]] = attributes[i + 1];
    // Names as written, prefixes included: namespaces are not processed.
    s->delegate->didStartElement(*s->owner, name, {}, name, attrs);
}

void XMLCALL xmlOnEnd(void* data, const XML_Char* name) {
    auto* s = static_cast<XmlSession*>(data);
    if (!s->delegate)
        return;
    s->delegate->didEndElement(*s->owner, name, {}, name);
}

void XMLCALL xmlOnText(void* data, const XML_Char* text, int length) {
    auto* s = static_cast<XmlSession*>(data);
    // Text inside a CDATA section is gathered and later reported once through foundCDATA, not
    // through foundCharacters.
    if (s->inCData) {
        s->cdata.append(text, static_cast<std::size_t>(length));
        return;
    }
    if (s->delegate)
        s->delegate->foundCharacters(*s->owner,
                                     std::string(text, static_cast<std::size_t>(length)));
}

void XMLCALL xmlOnCDataStart(void* data) {
    auto* s = static_cast<XmlSession*>(data);
    s->inCData = true;
    s->cdata.clear();
}

void XMLCALL xmlOnCDataEnd(void* data) {
    auto* s = static_cast<XmlSession*>(data);
    s->inCData = false;
    if (s->delegate)
        s->delegate->foundCDATA(*s->owner, s->cdata);
    s->cdata.clear();
}

// A document type declaration is where entities would be declared: refused outright.
void XMLCALL xmlOnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<XmlSession*>(data)->stop("document type declarations are not read");
}

void XMLCALL xmlOnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    static_cast<XmlSession*>(data)->stop("entity declarations are not read");
}

// Never loads anything: a reference to an external entity is an error.
int XMLCALL xmlOnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                const XML_Char*) {
    return XML_STATUS_ERROR;
}

}  // namespace

std::shared_ptr<XmlParser> XmlParser::create(std::string data) {
    return std::shared_ptr<XmlParser>(new XmlParser(std::move(data)));
}

XmlParser::XmlParser(std::string data) : data_(std::move(data)) {}

bool XmlParser::parse() {
    if (parsed_)
        return ok_;
    parsed_ = true;
    // Keeps this parser alive while delegate callbacks run, even if one drops the last other
    // reference; create ensures it is owned by a shared_ptr.
    auto keep = shared_from_this();
    // The int bound is needed because XML_Parse takes its length as an int. The check runs before
    // any parsing, so a refused document reaches no delegate.
    if (data_.size() > maxSize_ ||
        data_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error_ = "document too large";
        return ok_ = false;
    }

    XmlSession session;
    session.owner = this;
    // Locked once, so the delegate stays alive for the whole parse.
    session.delegate = delegate_.lock();
    XML_Parser expat = XML_ParserCreate(nullptr);
    if (!expat) {
        error_ = "out of memory";
        return ok_ = false;
    }
    session.expat = expat;
    XML_SetUserData(expat, &session);
    // Parameter entities are never parsed, so no external DTD subset is read.
    XML_SetParamEntityParsing(expat, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(expat, xmlOnStart, xmlOnEnd);
    XML_SetCharacterDataHandler(expat, xmlOnText);
    XML_SetCdataSectionHandler(expat, xmlOnCDataStart, xmlOnCDataEnd);
    XML_SetStartDoctypeDeclHandler(expat, xmlOnDoctype);
    XML_SetEntityDeclHandler(expat, xmlOnEntityDecl);
    XML_SetExternalEntityRefHandler(expat, xmlOnExternalEntity);

    // Parses the whole document in one call marked final, so a truncated document is an error.
    const auto status = XML_Parse(expat, data_.data(), static_cast<int>(data_.size()), XML_TRUE);
    if (status == XML_STATUS_OK) {
        ok_ = true;
    } else {
        ok_ = false;
        // A refusal by the handlers here wins over expat's own message for the stop.
        error_ = !session.refusal.empty() ? session.refusal
                                          : std::string(XML_ErrorString(XML_GetErrorCode(expat)));
        errorLine_ = XML_GetCurrentLineNumber(expat);
    }
    XML_ParserFree(expat);
    return ok_;
}

}  // namespace net
