#pragma once

// The shape every request class shares: a parameter record `p` of optional text fields `m_<key>`
// in the server's key order, and the server method name set when the request is made.
//
//   DOVREL_REQUEST(ReqLogin, "login", uid, pwd);
// declares ReqLoginParam { m_uid, m_pwd } and ReqLogin with `p` and action "login". A field that
// holds a value is sent under its key (an empty text too); an absent field is left out; nothing
// else is added.

#include <memory>
#include <optional>
#include <string>

#include "request/ReqBase.h"

inline void addParam(net::Params& params, const char* key,
                     const std::optional<std::string>& value) {
    if (value)
        params.emplace_back(key, *value);
}

template <class Req, class Param>
class ReqOf : public ReqBase {
  public:
    std::shared_ptr<Param> p = std::make_shared<Param>();

    static std::shared_ptr<Req> create() { return std::make_shared<Req>(); }

    void prepareRequest() override {
        ReqBase::prepareRequest();
        if (p)
            p->addTo(params);
    }

  protected:
    explicit ReqOf(const char* serverMethod) { action = serverMethod; }
};

// Applies a macro to each argument (none included).
#define DOVREL_PARENS ()
#define DOVREL_EXPAND(...) DOVREL_EXPAND2(DOVREL_EXPAND2(DOVREL_EXPAND2(__VA_ARGS__)))
#define DOVREL_EXPAND2(...) DOVREL_EXPAND1(DOVREL_EXPAND1(DOVREL_EXPAND1(__VA_ARGS__)))
#define DOVREL_EXPAND1(...) __VA_ARGS__
#define DOVREL_FOR_EACH(macro, ...) \
    __VA_OPT__(DOVREL_EXPAND(DOVREL_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define DOVREL_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(DOVREL_FOR_EACH_AGAIN DOVREL_PARENS(macro, __VA_ARGS__))
#define DOVREL_FOR_EACH_AGAIN() DOVREL_FOR_EACH_STEP

#define DOVREL_REQ_FIELD(key) std::optional<std::string> m_##key;
#define DOVREL_REQ_ADD(key) addParam(params, #key, m_##key);

#define DOVREL_REQUEST(Name, serverMethod, ...)                  \
    struct Name##Param {                                         \
        DOVREL_FOR_EACH(DOVREL_REQ_FIELD, __VA_ARGS__)           \
        void addTo([[maybe_unused]] net::Params& params) const { \
            DOVREL_FOR_EACH(DOVREL_REQ_ADD, __VA_ARGS__)         \
        }                                                        \
    };                                                           \
    class Name : public ReqOf<Name, Name##Param> {               \
      public:                                                    \
        Name() : ReqOf(serverMethod) {}                          \
    }
