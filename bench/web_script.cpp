// Hostile page scripts whose work happens inside the engine's own natives (string searches,
// sort's comparisons, the generic Array methods over a typed array) or its collector (a finalizer
// that throws, chains of objects as deep as memory allows, a chain of prototypes kept or dropped),
// each run by a fresh page script as a page's scripts are. Goal: each stops within 100 ms of the
// page's 500 ms limit, the engine's teardown included. The figure is the median CPU time of three
// runs on this thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Goal.h"
#include "platform/ui/web/PageScript.h"
#include "platform/ui/web/ScriptPage.h"
#include "tests/support/BlankScriptPage.h"

namespace {

struct Script {
    const char* name;
    const char* source;
};

const Script kScripts[] = {
    {"includes_undefined_key",
     "var s = 'a'.repeat(1 << 21), p = 'a'.repeat(1 << 20) + 'b';"
     "s.includes({ undefined: 1, toString: function () { return p; } })"},
    {"sort_long_texts",
     "var s = 'x'.repeat(1 << 20), a = []; for (var i = 0; i < 20000; i++) a.push(s); a.sort()"},
    {"reverse_typed", "Array.prototype.reverse.call(new Uint8Array(31e6))"},
    {"unshift_typed", "Array.prototype.unshift.call(new Uint8Array(31e6), 1)"},
    {"shift_typed", "Array.prototype.shift.call(new Uint8Array(31e6))"},
    {"last_index_of_typed", "Array.prototype.lastIndexOf.call(new Uint8Array(31e6), 1)"},
    {"finalizer_throws",
     "Duktape.fin(Object.prototype, function () { throw new Error('x'); });"
     "for (var i = 0; i < 1000; i++) ({});"},
    {"deep_array_chain", "var o = []; try { for (;;) o = [o]; } catch (e) {}"},
    {"deep_object_chain", "var o = {}; try { for (;;) o = { a: o }; } catch (e) {}"},
    {"deep_forward_chain", "var head = {}, tail = head; for (;;) { tail.a = {}; tail = tail.a; }"},
    {"deep_prototype_chain", "var o = {}; for (;;) o = Object.create(o);"},
    {"dropped_prototype_chain",
     "var o = {}; for (var i = 0; i < 200000; i++) o = Object.create(o); o = null;"},
};

void BM_HostileScript(benchmark::State& state) {
    const Script& script = kScripts[state.range(0)];
    state.SetLabel(script.name);
    testsupport::BlankScriptPage page;
    std::vector<double> samples;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            auto engine = std::make_unique<ui::web::PageScript>(page);
            double start = benchgoal::threadCpuSeconds();
            benchmark::DoNotOptimize(engine->evaluate(script.source));
            engine.reset();
            samples.push_back((benchgoal::threadCpuSeconds() - start) * 1e3);
        }
    }
    benchgoal::record(state, std::string("script_") + script.name + "_ms",
                      benchgoal::median(samples), 600, "ms");
}
BENCHMARK(BM_HostileScript)
    ->DenseRange(0, std::size(kScripts) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return benchgoal::runAndSummarise(argc, argv);
}
