// The Outline's reading of a markup file whose one element carries 80,000
// attributes (849 KB), against the same attributes spread over elements of ten:
// TinyXML looks every new attribute up in its element's list, so the one wide
// element would cost n*n. Goal: the wide file takes no longer than the floor.
#include "BenchSupport.h"
#include "bench/BenchSupport.h"
#include "core/XmlFile.h"

#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::string Attributes(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += " attribute" + std::to_string(i) + "=\"v\"";
    return text;
}

double ParseSeconds(const std::string& text) {
    const auto t0 = std::chrono::steady_clock::now();
    TiXmlDocument doc;
    app::ParseXmlPrefix(text, doc, 100);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
    const int count = static_cast<int>(bench::EnvCount("XML_ATTRIBUTES", 80000));
    const int runs = static_cast<int>(bench::EnvCount("XML_ATTRIBUTES_RUNS", 5));
    const std::string wide = "<?xml version=\"1.0\"?>\n<root>\n<wide" + Attributes(0, count) + "/>\n</root>\n";
    std::string spread = "<?xml version=\"1.0\"?>\n<root>\n";
    for (int i = 0; i < count; i += 10) spread += "<e" + Attributes(i, 10) + "/>\n";
    spread += "</root>\n";
    std::printf("%d attributes on one element (%zu bytes), %d alternating runs\n", count, wide.size(), runs);
    std::printf("reference: the same attributes on elements of ten (%zu bytes), read the same way\n", spread.size());
    const bench::Paired p = bench::Alternate(runs, [&] { return ParseSeconds(wide); }, [&] { return ParseSeconds(spread); });
    const bench::Spread t = bench::Stats(p.a), f = bench::Stats(p.b), r = bench::Stats(p.ratio);
    std::printf("one element: min %.1f median %.1f max %.1f ms; floor: min %.1f median %.1f max %.1f ms; "
                "ratio min %.2f median %.2f max %.2f (goal <= 1)\n",
                t.min * 1000, t.median * 1000, t.max * 1000, f.min * 1000, f.median * 1000, f.max * 1000, r.min,
                r.median, r.max);
    bench::PrintPeakMemory();
    return 0;
}
