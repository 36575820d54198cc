// Hostile pages of about 1 MB of HTML and CSS, parsed and laid out as the web view does (goal:
// each in at most 1 s and 100 MB), and one of 16 MB without a break, which the page's bounds
// refuse (no more a megabyte than the 1 MB one). Each run happens in a child process, so that its
// peak memory can be read on its own: the counter peak_MB is the child's peak resident size (the
// parent's own, a few tens of megabytes, included) and cpu_ms its processor time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/ui/web/HtmlDocument.h"

namespace {

constexpr std::size_t kPageBytes = 1 << 20;
constexpr int kRefused = 3;
constexpr rlim_t kChildMemory = rlim_t(2) << 30;

std::string repeatedTo(const std::string& piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() + piece.size() <= bytes)
        out += piece;
    return out;
}

std::string styled(const std::string& css, const std::string& body) {
    return "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>";
}

std::string pageOf(int kind) {
    const std::size_t half = kPageBytes / 2;
    switch (kind) {
        case 0:  // one selector of very many descendant combinators
            return styled(repeatedTo("div ", kPageBytes - 64) + "{color:red}", "<div>x</div>");
        case 1:  // very many short paragraphs
            return styled("", repeatedTo("<p>段落 text</p>", kPageBytes));
        case 2:  // very many words in one paragraph
            return styled("", "<p>" + repeatedTo("a ", kPageBytes) + "</p>");
        case 3:  // very many rules against very many elements
            return styled(repeatedTo("div.c p span{color:red}", half),
                          repeatedTo("<div class='c'><p><span>x</span></p></div>", half));
        case 4: {  // deep nesting and long selectors that fail only at their left end
            std::string selector = "p" + repeatedTo(" div", 4 * 31);
            return styled(repeatedTo(selector + "{color:red}", half),
                          repeatedTo("<div>", 250) + "x");
        }
        case 5:  // a table of very many cells
            return styled("",
                          "<table><tr>" + repeatedTo("<td>x</td>", kPageBytes) + "</tr></table>");
        case 6:  // very long inline styles
            return styled("", "<p style='" + repeatedTo("color:red;", kPageBytes) + "'>x</p>");
        case 8:  // as many paragraphs as are still shown
            return styled("", repeatedTo("<p>段落 text</p>", 12000 * 18));
        case 9:  // deep, then closing tags that match nothing open
            return styled("", repeatedTo("<div>", half) + repeatedTo("</p>", half));
        case 10:  // a rule of very many parts behind a brace inside a declaration
            return styled("p{x:{} " + repeatedTo("a ", 20000) + "a{color:red}}", "<div>x</div>");
        case 11:  // a rule that fails only at its left end, behind a quoted brace, on a deep page
            return styled("p{content:\"} p" + repeatedTo(" div", 4 * 30) + "{color:red} \"}",
                          repeatedTo("<div>", 250) + "x");
        case 12:  // at-rule blocks nested very deep
            return styled(repeatedTo("@media{", 16000 * 7), "<p>x</p>");
        case 13: {  // formatting tags left open, reopened in every later block
            std::string open;
            for (int n = 0; n < 250; ++n)
                open += "<b class=c" + std::to_string(n) + ">";
            return styled("", "<div>" + open + "</div>" + repeatedTo("<div>x</div>", 12000));
        }
        case 14: {  // :not in :not, as deep as a selector may hold
            std::string rule = "div" + repeatedTo(":not(", 30 * 5) + "p" + repeatedTo(")", 30);
            return styled(repeatedTo(rule + "{color:red}", 200 * (rule.size() + 11)),
                          repeatedTo("<div>x</div>", 12000));
        }
        case 15: {  // many :not in one compound
            std::string rule = "div" + repeatedTo(":not(p)", 280 * 7) + "{color:red}";
            return styled(repeatedTo(rule, 107 * rule.size()), repeatedTo("<div>x</div>", 60000));
        }
        case 16:  // rules of many declarations against many elements
            return styled(repeatedTo("p{" + repeatedTo("color:red;", 1000) + "}", 131 * 1003),
                          repeatedTo("<p>x</p>", 80000));
        case 17: {  // one tag of very many attributes
            std::string tag = "<p";
            for (int n = 0; tag.size() < kPageBytes - 64; ++n)
                tag += " a" + std::to_string(n) + "=x";
            return styled("", tag + ">x</p>");
        }
        case 18:  // a megabyte without a break
            return styled("", "<p>" + std::string(kPageBytes, 'w') + "</p>");
        case 19:  // sixteen
            return styled("", "<p>" + std::string(16 * kPageBytes, 'w') + "</p>");
        case 20:  // a megabyte of flags, pairs of regional indicators, without a break
            return styled(
                "", "<p>" + repeatedTo("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", kPageBytes) + "</p>");
        case 21:  // four
            return styled(
                "",
                "<p>" + repeatedTo("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", 4 * kPageBytes) + "</p>");
        default:  // very many nested lists of siblings
            return styled("", repeatedTo("<ul><li>a<li>b</ul>", kPageBytes));
    }
}

const char* const kNames[] = {
    "long selector", "paragraphs",       "words",         "rules x elements", "deep selectors",
    "wide table",    "inline styles",    "lists",         "largest shown",    "unmatched ends",
    "hidden rule",   "hidden deep rule", "nested blocks", "open formatting",  "nested not",
    "many not",      "declarations",     "attributes",    "unbroken word",    "16 MB word",
    "flags",         "4 MB of flags"};

void BM_LayOutHostilePage(benchmark::State& state) {
    const std::string page = pageOf(static_cast<int>(state.range(0)));
    state.SetLabel(kNames[state.range(0)]);
    double peak = 0;
    bool shown = false;
    double cpu = 0;  // the child's processor time: the wall time of a busy machine says little
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            // A page that escapes its bounds fails here instead of taking the machine down.
            rlimit cap{kChildMemory, kChildMemory};
            setrlimit(RLIMIT_AS, &cap);
            ui::web::PageResources resources;
            ui::web::HtmlDocument document(page, "http://127.0.0.1/page.html", resources);
            document.layout(375, 667);
            benchmark::DoNotOptimize(document.height());
            std::_Exit(document.isEmpty() ? kRefused : 0);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        bool exited = WIFEXITED(status);
        if (!exited || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != kRefused))
            state.SkipWithError("the page took the process down");
        shown = exited && WEXITSTATUS(status) == 0;
        peak = std::max(peak, usage.ru_maxrss / 1024.0);
        cpu = std::max(cpu, (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    }
    state.counters["peak_MB"] = peak;
    state.counters["cpu_ms"] = cpu;
    state.counters["shown"] = shown ? 1 : 0;  // 0: refused, shown empty
}
BENCHMARK(BM_LayOutHostilePage)->DenseRange(0, 16)->Unit(benchmark::kMillisecond)->Iterations(1);
// Medians of three.
BENCHMARK(BM_LayOutHostilePage)
    ->DenseRange(17, 21)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
