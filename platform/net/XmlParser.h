#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/XmlParserDelegate.h"

namespace net {

// A streaming XML parser over a document held in memory: element starts with their attributes,
// character data and element ends go to the delegate in document order, and parsing stops at
// the first error (what was reported before it stays reported).
//
// Documents come from outside: no DTD is read, a document that declares entities is refused at
// the declaration, no external entity is ever loaded, only the predefined and character
// references are expanded, and documents above maxDocumentSize are refused unread.
class XmlParser : public std::enable_shared_from_this<XmlParser> {
  public:
    static constexpr std::size_t kDefaultMaxDocumentSize = 4 * 1024 * 1024;

    static std::shared_ptr<XmlParser> create(std::string data);

    std::shared_ptr<XmlParserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<XmlParserDelegate> delegate) { delegate_ = std::move(delegate); }

    std::size_t maxDocumentSize() const { return maxSize_; }
    void setMaxDocumentSize(std::size_t bytes) { maxSize_ = bytes; }

    // True when the whole document was read without error. Parses once; later calls answer the
    // same without telling the delegate again.
    bool parse();
    // Why parsing stopped; empty after a successful parse.
    const std::string& parserError() const { return error_; }
    // The line of the error (1-based); 0 when there is none.
    std::size_t errorLine() const { return errorLine_; }

  private:
    explicit XmlParser(std::string data);

    std::string data_;
    std::weak_ptr<XmlParserDelegate> delegate_;
    std::size_t maxSize_ = kDefaultMaxDocumentSize;
    bool parsed_ = false;
    bool ok_ = false;
    std::string error_;
    std::size_t errorLine_ = 0;
};

}  // namespace net
