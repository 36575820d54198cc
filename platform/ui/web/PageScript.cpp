/*
 * Runs a page's scripts in an embedded Duktape heap whose every allocation goes through this
 * PageScript. That PageScript keeps a running byte total against kMemoryLimit and refuses blocks
 * once a wall-clock deadline has passed. The heap gets a small page model (window, document,
 * location and element objects) whose natives reach the ScriptPage through the heap's user data.
 * String.prototype's searches are replaced by versions that refuse a search too long to finish.
 * Each entry point restarts the clock and runs its code inside a protected call, so a script error
 * ends only that call.
 */
#include "platform/ui/web/PageScript.h"

#include <duktape.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/foundation/Log.h"

extern "C" void dovrel_script_interrupt(duk_context* ctx);
extern "C" int dovrel_script_is_regexp(duk_context* ctx, duk_idx_t idx);

// Given the heap's user data, the PageScript passed to duk_create_heap; answers 1 once its
// deadline has passed.
extern "C" int dovrel_script_should_stop(void* heapData) {
    auto* script = static_cast<ui::web::PageScript*>(heapData);
    return script && script->shouldStop() ? 1 : 0;
}

namespace ui::web {

namespace {

// Each block carries its size in front, so the heap's total can be kept.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// A hidden symbol, absent from the object's listed keys, so scripts do not see the element's
// handle.
const char* const kHandle = DUK_HIDDEN_SYMBOL("element");

// The PageScript is recovered from the udata given with the memory functions when the heap was
// created.
PageScript& scriptOf(duk_context* ctx) {
    duk_memory_functions functions;
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<PageScript*>(functions.udata);
}

void* allocHook(void* udata, duk_size_t size) {
    return static_cast<PageScript*>(udata)->allocate(size);
}
void* reallocHook(void* udata, void* block, duk_size_t size) {
    return static_cast<PageScript*>(udata)->reallocate(block, size);
}
void freeHook(void* udata, void* block) {
    static_cast<PageScript*>(udata)->release(block);
}
// Only reached by an error outside any protected call, which this class never makes.
[[noreturn]] void fatalHook(void*, const char* message) {
    foundation::logLine(std::string("page script engine: ") + (message ? message : ""));
    std::abort();
}

void pushText(duk_context* ctx, const std::string& text) {
    // Length-counted, so text holding NUL bytes is kept whole.
    duk_push_lstring(ctx, text.data(), text.size());
}

std::string textAt(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    // Coerces the value in place; a toString that throws gives the error's text instead of an
    // error escaping.
    const char* text = duk_safe_to_lstring(ctx, index, &length);
    return std::string(text, length);
}

int handleOfThis(duk_context* ctx) {
    duk_push_this(ctx);
    duk_get_prop_string(ctx, -1, kHandle);
    // 0 when `this` is not an object made by pushElement, e.g. a method borrowed onto another
    // object.
    int handle = duk_get_int_default(ctx, -1, 0);
    duk_pop_2(ctx);
    return handle;
}

void defineGetter(duk_context* ctx, const char* name, duk_c_function getter) {
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, getter, 0);
    // The target object sits under the name and getter just pushed, at -3.
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE);
}

void defineMethod(duk_context* ctx, const char* name, duk_c_function method, duk_idx_t args) {
    duk_push_c_function(ctx, method, args);
    duk_put_prop_string(ctx, -2, name);
}

duk_ret_t getAttribute(duk_context* ctx) {
    auto value = scriptOf(ctx).page().attribute(handleOfThis(ctx), textAt(ctx, 0));
    // An absent attribute gives null, not "".
    if (value)
        pushText(ctx, *value);
    else
        duk_push_null(ctx);
    return 1;
}

duk_ret_t setAttribute(duk_context* ctx) {
    scriptOf(ctx).page().setAttribute(handleOfThis(ctx), textAt(ctx, 0), textAt(ctx, 1));
    return 0;
}

duk_ret_t setTextContent(duk_context* ctx) {
    scriptOf(ctx).page().setText(handleOfThis(ctx), textAt(ctx, 0));
    return 0;
}

// An element as scripts see it: its id and tag, its attributes, and its text to set.
void pushElement(duk_context* ctx, int handle) {
    // Handle 0 means no element, which scripts see as null.
    if (handle == 0) {
        duk_push_null(ctx);
        return;
    }
    ScriptPage& page = scriptOf(ctx).page();
    // A fresh object on each call: two lookups of one element give two objects that are not ===,
    // sharing only the handle.
    duk_push_object(ctx);
    duk_push_int(ctx, handle);
    duk_put_prop_string(ctx, -2, kHandle);
    pushText(ctx, page.attribute(handle, "id").value_or(""));
    duk_put_prop_string(ctx, -2, "id");
    pushText(ctx, page.tagName(handle));
    duk_put_prop_string(ctx, -2, "tagName");
    defineMethod(ctx, "getAttribute", getAttribute, 1);
    defineMethod(ctx, "setAttribute", setAttribute, 2);
    // Setters only, so reading either property gives undefined.
    for (const char* name : {"textContent", "innerText"}) {
        duk_push_string(ctx, name);
        duk_push_c_function(ctx, setTextContent, 1);
        duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE);
    }
}

duk_ret_t getElementById(duk_context* ctx) {
    pushElement(ctx, scriptOf(ctx).page().elementById(textAt(ctx, 0)));
    return 1;
}

duk_ret_t documentHeight(duk_context* ctx) {
    duk_push_number(ctx, scriptOf(ctx).page().documentHeight());
    return 1;
}

duk_ret_t documentTitle(duk_context* ctx) {
    pushText(ctx, scriptOf(ctx).page().documentTitle());
    return 1;
}

duk_ret_t innerWidth(duk_context* ctx) {
    duk_push_number(ctx, scriptOf(ctx).page().viewportWidth());
    return 1;
}

// location.href and its search and hash parts.
duk_ret_t locationPart(duk_context* ctx) {
    // The part's name was stored on the getter itself by defineLocationPart, so one native serves
    // all three.
    std::string href = scriptOf(ctx).page().locationHref();
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, "part");
    std::string part = textAt(ctx, -1);
    duk_pop_2(ctx);
    std::string value = href;
    if (part != "href") {
        auto hash = href.find('#');
        if (part == "hash") {
            value = hash == std::string::npos ? "" : href.substr(hash);
        } else {
            std::string beforeHash = href.substr(0, hash);
            auto query = beforeHash.find('?');
            value = query == std::string::npos ? "" : beforeHash.substr(query);
        }
    }
    pushText(ctx, value);
    return 1;
}

void defineLocationPart(duk_context* ctx, const char* name) {
    duk_push_string(ctx, name);
    duk_push_c_function(ctx, locationPart, 0);
    duk_push_string(ctx, name);
    duk_put_prop_string(ctx, -2, "part");
    duk_def_prop(ctx, -3, DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_SET_ENUMERABLE);
}

// What a bounded string search keeps of the engine's own: the search itself, and whether it
// hands a regular expression to the pattern matcher (whose steps are checked) rather than
// searching for its text.
const char* const kOriginal = DUK_HIDDEN_SYMBOL("original");
const char* const kTakesPatterns = DUK_HIDDEN_SYMBOL("takesPatterns");

// A property of the running search function.
void pushOwn(duk_context* ctx, const char* name) {
    // Leaves only the property on the stack, the function removed.
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, name);
    duk_remove(ctx, -2);
}

// String.prototype's searches, each bounded: the string and the text are made text here (once,
// as the search itself would), and a search that could compare more than kMaxSearchSteps bytes
// is refused before it starts.
duk_ret_t boundedSearch(duk_context* ctx) {
    // Counted before `this` is pushed; the same count is passed on to the original.
    duk_idx_t args = duk_get_top(ctx);
    duk_push_this(ctx);
    // With no argument, or a null or undefined `this`, nothing is checked and the original
    // decides, throwing as it would.
    if (!duk_is_null_or_undefined(ctx, -1) && args > 0) {
        duk_size_t length = 0, searched = 0;
        // `this` becomes text in place, so the original receives the converted string.
        duk_to_lstring(ctx, -1, &length);
        pushOwn(ctx, kTakesPatterns);
        // As the engine decides: only its own regular expressions are patterns (includes
        // refuses them); anything else is made text and searched for.
        bool pattern = duk_get_boolean(ctx, -1) && dovrel_script_is_regexp(ctx, 0);
        duk_pop(ctx);
        if (!pattern) {
            duk_to_lstring(ctx, 0, &searched);
            // The naive worst case: each of the length - searched + 1 start positions compares up
            // to `searched` bytes. A 1,000,000-byte string and a 1,000-byte text give 999,001 ×
            // 1,000, about 10^9 steps. An empty text or one longer than the string is never
            // refused, and doubles keep the product from wrapping.
            if (searched > 0 && searched <= length &&
                double(length - searched + 1) * double(searched) > PageScript::kMaxSearchSteps)
                return duk_error(ctx, DUK_ERR_RANGE_ERROR, "string search too long");
        }
    }
    pushOwn(ctx, kOriginal);
    duk_insert(ctx, 0);  // the search, its arguments, this
    duk_insert(ctx, 1);  // the search, this, its arguments
    // The original runs on the coerced values, and its result is the one left on top.
    duk_call_method(ctx, args);
    return 1;
}

void boundStringSearches(duk_context* ctx) {
    // The stack is restored to this height at the end.
    duk_idx_t top = duk_get_top(ctx);
    duk_get_global_string(ctx, "String");
    duk_get_prop_string(ctx, -1, "prototype");
    duk_idx_t stringPrototype = duk_get_top_index(ctx);
    const struct {
        const char* name;
        bool takesPatterns;
    } searches[] = {{"indexOf", false},
                    {"lastIndexOf", false},
                    {"includes", true},
                    {"split", true},
                    {"replace", true}};
    // Each replacement is writable, configurable and not enumerable, and carries its original and
    // flag as hidden properties of the function object, where pushOwn finds them.
    for (const auto& search : searches) {
        duk_push_string(ctx, search.name);
        duk_push_c_function(ctx, boundedSearch, DUK_VARARGS);
        duk_get_prop_string(ctx, stringPrototype, search.name);
        duk_put_prop_string(ctx, -2, kOriginal);
        duk_push_boolean(ctx, search.takesPatterns);
        duk_put_prop_string(ctx, -2, kTakesPatterns);
        duk_def_prop(ctx, stringPrototype,
                     DUK_DEFPROP_HAVE_VALUE | DUK_DEFPROP_SET_WRITABLE |
                         DUK_DEFPROP_CLEAR_ENUMERABLE | DUK_DEFPROP_SET_CONFIGURABLE);
    }
    duk_set_top(ctx, top);
}

// Run under duk_safe_call, so a failure while defining the globals is caught and logged by the
// constructor.
duk_ret_t defineGlobalsSafely(duk_context* ctx, void*) {
    boundStringSearches(ctx);
    duk_push_global_object(ctx);

    // Stack: global, location.
    duk_push_object(ctx);  // location
    defineLocationPart(ctx, "href");
    defineLocationPart(ctx, "search");
    defineLocationPart(ctx, "hash");
    duk_dup(ctx, -1);
    // The global's location; the same object becomes document.location below.
    duk_put_prop_string(ctx, -3, "location");

    duk_push_object(ctx);  // document
    defineGetter(ctx, "height", documentHeight);
    defineGetter(ctx, "title", documentTitle);
    defineMethod(ctx, "getElementById", getElementById, 1);
    // Stack: global, location, document, location.
    duk_dup(ctx, -2);
    duk_put_prop_string(ctx, -2, "location");
    duk_put_prop_string(ctx, -3, "document");
    duk_pop(ctx);  // location

    // Defined on the global object itself; since window is set to the global, window.innerWidth
    // reads it too.
    defineGetter(ctx, "innerWidth", innerWidth);
    duk_dup(ctx, -1);
    duk_put_prop_string(ctx, -2, "window");
    duk_pop(ctx);
    return 0;
}

struct Evaluation {
    const std::string* source;
    std::string result;
};

duk_ret_t evaluateSafely(duk_context* ctx, void* udata) {
    auto* evaluation = static_cast<Evaluation*>(udata);
    duk_eval_lstring(ctx, evaluation->source->data(), evaluation->source->size());
    // undefined and null give "" rather than their text.
    if (!duk_is_undefined(ctx, -1) && !duk_is_null(ctx, -1))
        evaluation->result = textAt(ctx, -1);
    return 0;
}

struct Handler {
    const std::string* body;
    int element;
    bool proceed = true;
};

duk_ret_t runHandlerSafely(duk_context* ctx, void* udata) {
    auto* handler = static_cast<Handler*>(udata);
    // Wrapped in a function so the body may `return false`.
    std::string source = "(function () {\n" + *handler->body + "\n})";
    duk_eval_lstring(ctx, source.data(), source.size());
    pushElement(ctx, handler->element);
    // Called with the element as `this` and no arguments.
    duk_call_method(ctx, 0);
    // Only an exact boolean false stops the default action; any other result, or none, lets it go
    // on.
    handler->proceed = !(duk_is_boolean(ctx, -1) && !duk_get_boolean(ctx, -1));
    return 0;
}

}  // namespace

PageScript::PageScript(ScriptPage& page) : page_(page) {
    // The allocator refuses every block once the deadline has passed, so the clock must be set
    // before the heap makes its first.
    startClock();
    ctx_ = duk_create_heap(allocHook, reallocHook, freeHook, this, fatalHook);
    if (!ctx_)
        return;
    // On failure the heap may lack some or all of the page objects; scripts still run against it.
    if (duk_safe_call(ctx_, defineGlobalsSafely, nullptr, 0, 1) != DUK_EXEC_SUCCESS)
        foundation::logLine("page script: no document for the page");
    // duk_safe_call leaves one result slot whether or not it succeeded.
    duk_pop(ctx_);
}

PageScript::~PageScript() {
    if (!ctx_)
        return;
    // The teardown runs no script and collects nothing: past the limit the engine calls no
    // finalizer and skips its collections, and frees each block of the heap once.
    deadline_ = std::chrono::steady_clock::time_point::min();
    duk_destroy_heap(ctx_);
}

void PageScript::startClock() {
    // Real time, not the run loop's clock: this bounds work actually done.
    deadline_ = std::chrono::steady_clock::now() + kTimeLimit;
}

bool PageScript::shouldStop() const {
    return std::chrono::steady_clock::now() > deadline_;
}

std::string PageScript::evaluate(const std::string& source) {
    startClock();
    return run(source);
}

std::size_t PageScript::runPageScripts(const std::vector<std::string>& sources) {
    startClock();
    // All scripts share the one time budget started here; once it passes no further script starts.
    // The count includes scripts that failed.
    std::size_t started = 0;
    for (const auto& source : sources) {
        if (shouldStop())
            break;
        // Each runs in the same heap, so globals one defines are seen by the next.
        run(source);
        ++started;
    }
    return started;
}

std::string PageScript::run(const std::string& source) {
    // No clock restart here; the callers set the deadline.
    if (!ctx_)
        return {};
    Evaluation evaluation{&source, {}};
    // A thrown error or refused allocation ends only this evaluation, which then gives "".
    bool ok = duk_safe_call(ctx_, evaluateSafely, &evaluation, 0, 1) == DUK_EXEC_SUCCESS;
    duk_pop(ctx_);
    return ok ? evaluation.result : std::string();
}

bool PageScript::runHandler(const std::string& body, int element) {
    // Without a heap the default action always proceeds.
    if (!ctx_)
        return true;
    startClock();
    Handler handler{&body, element};
    // A failing handler leaves proceed at its initial true.
    duk_safe_call(ctx_, runHandlerSafely, &handler, 0, 1);
    duk_pop(ctx_);
    return handler.proceed;
}

bool PageScript::refuseAfterDeadline() {
    if (!shouldStop())
        return false;
    // A native that allocates fails, and the script stops at its next instruction.
    if (ctx_)
        dovrel_script_interrupt(ctx_);
    return true;
}

void* PageScript::allocate(std::size_t size) {
    // A zero size gets null and no block. With used_ 100 bytes under the limit, a 200-byte request
    // is refused and a 100-byte one fits.
    if (size == 0 || used_ + size > kMemoryLimit || refuseAfterDeadline())
        return nullptr;
    // The header in front holds the requested size; kHeader is max_align_t's alignment, so the
    // returned pointer stays aligned for any type.
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    used_ += size;
    return block + kHeader;
}

void* PageScript::reallocate(void* block, std::size_t size) {
    // A null block is a plain allocation, and a zero size a release.
    if (!block)
        return allocate(size);
    if (size == 0) {
        release(block);
        return nullptr;
    }
    auto* start = static_cast<unsigned char*>(block) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, start, sizeof old);
    // Only growth is checked against the limit and deadline, so shrinking always goes through;
    // growing 100 bytes to 300 needs 200 more under the limit.
    if (size > old && (used_ + (size - old) > kMemoryLimit || refuseAfterDeadline()))
        return nullptr;
    auto* moved = static_cast<unsigned char*>(std::realloc(start, size + kHeader));
    // On failure the old block stays valid and still counted.
    if (!moved)
        return nullptr;
    std::memcpy(moved, &size, sizeof size);
    used_ = used_ - old + size;
    return moved + kHeader;
}

void PageScript::release(void* block) {
    if (!block)
        return;
    auto* start = static_cast<unsigned char*>(block) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, start, sizeof size);
    // The recorded size comes off the total, returning used_ to what it was before the block.
    used_ -= size;
    std::free(start);
}

}  // namespace ui::web
