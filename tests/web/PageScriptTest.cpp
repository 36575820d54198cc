#include "platform/ui/web/PageScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/web/ScriptPage.h"
#include "tests/support/BlankScriptPage.h"

using ui::web::PageScript;

namespace {

class PageScriptTest : public ::testing::Test {
  protected:
    testsupport::BlankScriptPage page;
    PageScript script{page};
};

TEST_F(PageScriptTest, ThePagesOwnScriptsShareOneTimeLimit) {
    // Each would run until stopped: the first spends the page's time, the others never start.
    std::vector<std::string> sources(20,
                                     "ran = (typeof ran == 'number' ? ran : 0) + 1; for (;;) {}");
    sources.push_back("var last = true");
    EXPECT_EQ(script.runPageScripts(sources), 1u);
    EXPECT_EQ(script.evaluate("ran"), "1");
    EXPECT_EQ(script.evaluate("typeof last"), "undefined");
    // What the application asks afterwards has its own limit.
    EXPECT_EQ(script.evaluate("ran + 1"), "2");

    PageScript quick(page);
    EXPECT_EQ(quick.runPageScripts({"var a = 1", "var b = a + 1", "var c = b + 1"}), 3u);
    EXPECT_EQ(quick.evaluate("c"), "3");
}

// The engine's string search compares the text at every place: a long text searched in a long
// string takes their lengths' product, with no clock checked. Those are refused outright, with an
// error of their own (the time limit's is a RangeError too). The strings are kept small, so that
// no run comes near its time limit however slow or loaded the machine: what is checked is the
// refusal, which goes by the lengths alone.
TEST_F(PageScriptTest, AStringSearchTooLongToFinishIsRefused) {
    script.evaluate(
        "var s = 'a'.repeat(1 << 16), p = 'a'.repeat(1 << 15) + 'b';"
        "var big = { toString: function () { return p; } };"
        "var fake = Object.create(RegExp.prototype); fake.toString = big.toString;"
        "fake[Symbol.toStringTag] = 'RegExp';");
    auto refusal = [&](const std::string& search) {
        return script.evaluate("try { " + search +
                               "; 'searched' } catch (e) { e.name + ': ' + e.message }");
    };
    const std::string refused = "RangeError: string search too long";
    const char* searches[] = {
        // 4,097 places of 4,096 bytes: one place over the bound
        "'a'.repeat(8192).indexOf('a'.repeat(4095) + 'b')",
        "s.indexOf(p)",
        "s.lastIndexOf(p)",
        "s.includes(p)",
        "s.split(p)",
        "s.replace(p, 'x')",
        "s.indexOf(big)",
        "String.prototype.indexOf.call({ toString: function () { return s; } }, p)",
        "s.split(fake)",
        "s.replace(fake, 'x')",
    };
    for (const char* search : searches)
        EXPECT_EQ(refusal(search), refused) << search;
    EXPECT_EQ(refusal("RegExp.prototype.toString = big.toString; s.split(RegExp.prototype)"),
              refused);
    // The engine has no Symbol.match: a property of that name is not what makes a pattern.
    EXPECT_EQ(refusal("s.includes({ undefined: 1, toString: big.toString })"), refused);
    EXPECT_EQ(refusal("Object.prototype.undefined = 1; s.includes(big)"), refused);
}

TEST_F(PageScriptTest, StringSearchesWithinBoundsAnswerAsBefore) {
    script.evaluate("var s = 'a'.repeat(1 << 21) + 'b'");
    struct Case {
        std::string script, answer;
    } cases[] = {
        {"'abcabc'.indexOf('ca')", "2"},
        {"'abcabc'.indexOf('c', 3)", "5"},
        {"'abcabc'.lastIndexOf('ab')", "3"},
        {"'abc'.includes('bc') + ' ' + 'abc'.includes('d')", "true false"},
        {"'a,b,,c'.split(',').join('|')", "a|b||c"},
        {"'a,b,c'.split(',', 2).join('|')", "a|b"},
        {"'a1b22c'.split(/\\d+/).join('|')", "a|b|c"},
        {"'x-y-z'.replace('-', '+')", "x+y-z"},
        {"'x-y-z'.replace(/-/g, function (m) { return '+'; })", "x+y+z"},
        {"'price: 5'.replace('5', '$&0')", "price: 50"},
        {"String.prototype.indexOf.call(12345, 34)", "2"},
        {"'abc'.indexOf()", "-1"},
        {"'undefined'.indexOf()", "0"},
        {"s.indexOf('b')", "2097152"},  // a long string, a short text: quick
        {"s.split('b').length", "2"},
        {"try { String.prototype.indexOf.call(null, 'a') } catch (e) { e.name }", "TypeError"},
        {"try { 'abc'.includes(/a/) } catch (e) { e.name }", "TypeError"},
        {"'abc'.indexOf(/b/)", "-1"},
        {"'a/b/c'.indexOf(/b/)", "1"},
        {"'abc'.includes({ undefined: 1, toString: function () { return 'bc'; } })", "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script.evaluate(c.script), c.answer) << c.script;
}

// The engine's generic Array methods and sort's own comparison run natively over whatever
// length the object claims, with no instruction between elements: each is still stopped at the
// time limit, and the page's script engine answers afterwards.
TEST_F(PageScriptTest, NativeLoopsOverElementsStopAtTheTimeLimit) {
    const char* loops[] = {
        // 20,000 references to one 1 MB text, each comparison a 1 MB compare
        "var s = 'x'.repeat(1 << 20), a = []; for (var i = 0; i < 20000; i++) a.push(s); a.sort()",
        "Array.prototype.reverse.call(new Uint8Array(31e6))",
        "Array.prototype.lastIndexOf.call(new Uint8Array(31e6), 1)",
    };
    for (const char* loop : loops) {
        PageScript fresh(page);
        fresh.evaluate("var reached = 'started'; " + std::string(loop) + "; reached = 'finished'");
        EXPECT_EQ(fresh.evaluate("reached"), "started") << loop;
        EXPECT_EQ(fresh.evaluate("1 + 1"), "2") << loop;
    }
}

// The engine's collector checks no clock. A finalizer that throws makes garbage whose finalizer
// throws in turn; a chain of objects as long as the heap allows makes each allocation refused at
// the limit collect the whole heap, again and again, and marking a chain postponed every 256 links
// until the next scan of the heap. Each run still stops at the limit.
TEST_F(PageScriptTest, ScriptsThatKeepTheCollectorBusyStopAtTheTimeLimit) {
    const char* scripts[] = {
        "Duktape.fin(Object.prototype, function () { throw new Error('x'); });"
        "for (var i = 0; i < 1000; i++) ({})",
        "var o = []; try { for (;;) o = [o]; } catch (e) {}",
        "var o = {}; try { for (;;) o = { a: o }; } catch (e) {}",
        "var head = {}, tail = head; for (;;) { tail.a = {}; tail = tail.a; }",
    };
    for (const char* script : scripts) {
        PageScript fresh(page);
        EXPECT_EQ(fresh.evaluate(std::string(script) + "; 'finished'"), "") << script;
    }
}

// The engine looks for a finalizer up to 10,000 prototypes up from each object it frees, and from
// each object still held as it is torn down: a chain of 300,000 prototypes, dropped by the script
// or left to the teardown, kept it busy for seconds past the limit (bench_web_script measures it).
// The walk checks the clock on the way; within a run it still finds a finalizer inherited from
// thousands of prototypes up, and a long chain dropped or torn down leaves the engine answering.
TEST(PageScriptPrototypeChainTest, FinalizersAreFoundUpLongChainsThatStillGoQuietly) {
    testsupport::BlankScriptPage page;
    {
        PageScript script(page);
        script.evaluate(
            "var found = 0, base = {}, o = base;"
            "Duktape.fin(base, function () { found++; });"
            "for (var i = 0; i < 3000; i++) o = Object.create(o);"
            "o = null");
        EXPECT_EQ(script.evaluate("found"), "3000");
    }
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<PageScript>&)> end;
    } cases[] = {
        {"dropped by the script",
         [](auto& script) {
             script->evaluate("o = null");
             EXPECT_EQ(script->evaluate("1 + 1"), "2");
         }},
        {"torn down with the page", [](auto& script) { script.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = std::make_unique<PageScript>(page);
        // Built in steps, each well within a run's limit, to the same length on any machine.
        script->evaluate("var n = 0, o = {}");
        for (int step = 0; step < 1000 && script->evaluate("n") != "300000"; ++step)
            script->evaluate(
                "for (var i = 0; i < 10000 && n < 300000; i++, n++) "
                "o = Object.create(o)");
        ASSERT_EQ(script->evaluate("n"), "300000");
        c.end(script);
    }
}

// Finalizers run within a run, but not as the engine is torn down: the page is going, and each
// object still held would run one.
TEST(PageScriptTeardownTest, RunsNoFinalizer) {
    struct TextsPage : testsupport::BlankScriptPage {
        std::vector<std::string> texts;
        int elementById(const std::string&) override { return 1; }
        void setText(int, const std::string& text) override { texts.push_back(text); }
    } page;
    {
        PageScript script(page);
        script.evaluate(
            "function note(text) { return function () {"
            "  document.getElementById('t').textContent = text; }; }"
            "Duktape.fin({}, note('collected'));"
            "var kept = {}; Duktape.fin(kept, note('torn down'));");
        EXPECT_EQ(page.texts, std::vector<std::string>{"collected"});
    }
    EXPECT_EQ(page.texts, std::vector<std::string>{"collected"});
}

TEST_F(PageScriptTest, ArrayMethodsWithinBoundsAnswerAsBefore) {
    struct Case {
        std::string script, answer;
    } cases[] = {
        {"[3, 1, 10, 2].sort().join()", "1,10,2,3"},
        {"[3, 1, 10, 2].sort(function (a, b) { return a - b; }).join()", "1,2,3,10"},
        {"var u = [2, undefined, , 1].sort(); u.length + ':' + u.join() + ':' + (2 in u)",
         "4:1,2,,:true"},
        {"[].join.call([].reverse.call(new Uint8Array([1, 2, 3])))", "3,2,1"},
        {"Array.prototype.lastIndexOf.call(new Uint8Array([1, 2, 1]), 1)", "2"},
        {"var o = { length: 3, 0: 'a', 2: 'c' }; Array.prototype.reverse.call(o); "
         "o[0] + (1 in o) + o[2]",
         "cfalsea"},
        {"var q = [1, 2, 3]; q.shift() + ':' + q.join()", "1:2,3"},
        {"var w = [1, 2]; w.unshift(0) + ':' + w.join()", "3:0,1,2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script.evaluate(c.script), c.answer) << c.script;
}

}  // namespace
