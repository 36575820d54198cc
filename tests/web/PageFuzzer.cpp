/*
 * Drives one fuzz round: splits the input at its first NUL into page markup and an extra script,
 * lays the page out, runs its scripts, the extra one and tapped handlers, then paints and reads
 * the text once the script engine's scope has closed.
 */
#include "tests/web/PageFuzzer.h"

#include <string>

#include "platform/graphics/Canvas.h"
#include "platform/ui/web/HtmlDocument.h"
#include "platform/ui/web/PageScript.h"

namespace webfuzz {

void fuzzPage(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    auto split = input.find('\0');
    std::string html = input.substr(0, split);
    // With no NUL, the whole input is markup and the script is empty.
    std::string script = split == std::string::npos ? std::string() : input.substr(split + 1);
    // Width runs from 40 to 439; a 500-byte input gives 140.
    double width = 40 + (size % 400);

    ui::web::PageResources resources;
    ui::web::HtmlDocument document(html, "http://127.0.0.1/page.html", resources);
    document.layout(width, 300);
    {
        ui::web::PageScript engine(document);
        for (const auto& source : document.scripts())
            engine.evaluate(source);
        if (!script.empty())
            engine.evaluate(script);
        engine.evaluate("document.height");
        // Taps down the centre every 37 units, stopping at 600 however tall the page is.
        for (double y = 0; y < document.height() && y < 600; y += 37) {
            auto target = document.tapTargetAt({width / 2, y});
            if (!target.onclick.empty())
                engine.runHandler(target.onclick, target.element);
        }
    }
    gfx::Canvas canvas({width, 200}, 1);
    document.paint(canvas, {0, 0}, {0, 0, width, 200});
    document.textLines();
}

}  // namespace webfuzz

#ifdef DOVREL_LIBFUZZER_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    webfuzz::fuzzPage(data, size);
    return 0;
}
#endif
