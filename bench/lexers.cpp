// Colouring plus folding a whole document of several megabytes through a real
// control, our lexer modules against the packaged lexer of the same language:
//   C     system headers (/usr/include) - packaged C++ colouriser + our folder
//         against the packaged C++ lexer with its own folding
//   Java  generated Java source - our Java lexer and folder against the packaged
//         C++ lexer with its folding
//   PHP   generated HTML with PHP blocks - ours against the packaged HTML lexer
//   JSP   generated HTML with JSP blocks - ours against the packaged HTML lexer
// Keyword lists are the shipped ones (keywords.xml beside the program). Both
// sides do the same job: colour and fold the whole text, with the control's
// fold-level and line-state notifications held back (as our host does),
// so that neither side pays for handlers that have nothing to do with lexing.
// After a warm-up of each side, the sides run alternately on fresh controls;
// each pair of runs gives one ratio (ours / packaged time: at most 1.00 is the
// goal), and the minimum, median and maximum of those ratios are printed.
//   QUILLET_BENCH_MB    document size in MB (default 8)
//   QUILLET_BENCH_RUNS  runs per side (default 7)
//   QUILLET_BENCH_ONLY  one of c, java, php, jsp
#include "BenchSupport.h"
#include "component/ScintillaCtrl.h"
#include "component/lexers/StcLexerHost.h"

#include <tinyxml.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Words = std::map<int, std::string>;  // keyword set -> list

std::string ProgramDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    return fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().string();
}

// Keyword sets of a language in the shipped keywords.xml.
Words ShippedWords(int languageId) {
    Words words;
    TiXmlDocument doc((ProgramDir() + "/keywords.xml").c_str());
    if (!doc.LoadFile()) {
        std::fprintf(stderr, "keywords.xml not found beside the program\n");
        return words;
    }
    const TiXmlElement* root = doc.RootElement();
    for (const TiXmlElement* lang = root ? root->FirstChildElement("Lang") : nullptr; lang;
         lang = lang->NextSiblingElement("Lang")) {
        int id = -1;
        if (lang->QueryIntAttribute("id", &id) != TIXML_SUCCESS || id != languageId) continue;
        for (const TiXmlElement* w = lang->FirstChildElement("wordlist"); w; w = w->NextSiblingElement("wordlist")) {
            int index = 0;
            w->QueryIntAttribute("index", &index);
            words[index] = w->GetText() ? w->GetText() : "";
        }
    }
    return words;
}

// System headers one after another until `bytes` are collected.
std::string SystemHeaders(size_t bytes) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/include", fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && it->path().extension() == ".h") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string text;
    text.reserve(bytes + (1 << 20));
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text += s.str();
        if (text.size() >= bytes) break;
    }
    // Not enough headers: repeat what there is.
    const std::string once = text;
    while (!once.empty() && text.size() < bytes) text += once;
    return text;
}

std::string JavaClass(int n) {
    std::string s;
    s += "/**\n * Keeps the accounts of branch " + std::to_string(n) + ".\n * @author nobody\n * @since 1.2\n */\n";
    s += "public class Ledger" + std::to_string(n) + " extends Base implements Runnable {\n";
    s += "    private static final int LIMIT = " + std::to_string(n * 7 + 3) + ";\n";
    s += "    private final java.util.List<String> names = new java.util.ArrayList<>();\n";
    s += "    /* running total, in cents */\n    private long total = 0L;\n\n";
    s += "    public Ledger" + std::to_string(n) + "(String owner) {\n        super(owner);\n    }\n\n";
    s += "    @Override\n    public void run() {\n";
    s += "        for (int i = 0; i < LIMIT; ++i) {\n";
    s += "            if (i % 3 == 0) {\n                total += i * 2;  // even share\n";
    s += "            } else {\n                names.add(\"entry \" + i + \" of \\\"" + std::to_string(n) + "\\\"\");\n";
    s += "            }\n        }\n    }\n\n";
    s += "    protected String describe(Object other, char mark) {\n";
    s += "        String text = String.valueOf(total) + ':' + mark;\n";
    s += "        return other == null ? text : text + other.toString();\n    }\n";
    s += "}\n\n";
    return s;
}

std::string MakeJava(size_t bytes) {
    std::string text = "package org.example.ledger;\n\nimport java.util.List;\nimport java.util.ArrayList;\n"
                       "import java.io.IOException;\n\n";
    for (int n = 0; text.size() < bytes; ++n) text += JavaClass(n);
    return text;
}

std::string PhpBlock(int n) {
    std::string s;
    s += "<div class=\"row\" id=\"r" + std::to_string(n) + "\">\n  <p>Item <b>" + std::to_string(n) + "</b></p>\n";
    s += "<?php\n/* totals of row " + std::to_string(n) + " */\n";
    s += "function total_" + std::to_string(n) + "($items, $rate = 0.5) {\n";
    s += "    $sum = 0;\n    foreach ($items as $key => $value) {\n";
    s += "        if ($value > 10) {\n            $sum += $value * $rate; // scaled\n";
    s += "        } else {\n            echo \"small $key: {$value}\\n\";\n        }\n    }\n";
    s += "    return array('sum' => $sum, 'name' => 'row " + std::to_string(n) + "');\n}\n";
    s += "# done\n?>\n  <ul>\n    <li><a href=\"/item/" + std::to_string(n) + "\">link</a></li>\n  </ul>\n</div>\n";
    return s;
}

std::string MakePhp(size_t bytes) {
    std::string text = "<!DOCTYPE html>\n<html>\n<head><title>Rows</title></head>\n<body>\n";
    for (int n = 0; text.size() < bytes; ++n) text += PhpBlock(n);
    return text + "</body>\n</html>\n";
}

std::string JspBlock(int n) {
    std::string s;
    s += "<tr class=\"line\">\n  <td>" + std::to_string(n) + "</td>\n";
    s += "<%\n  // rows of block " + std::to_string(n) + "\n";
    s += "  for (int i = 0; i < " + std::to_string(n % 50 + 2) + "; i++) {\n";
    s += "      if (request.getParameter(\"p\" + i) != null) {\n";
    s += "          out.println(\"<td>\" + i * 2.5 + \"</td>\");\n";
    s += "      } else {\n          String name = \"none\"; /* empty */\n      }\n  }\n%>\n";
    s += "  <td><%= bean.getName() %></td>\n</tr>\n";
    return s;
}

std::string MakeJsp(size_t bytes) {
    std::string text = "<%@ page contentType=\"text/html\" %>\n<html>\n<body>\n<table>\n";
    for (int n = 0; text.size() < bytes; ++n) text += JspBlock(n);
    return text + "</table>\n</body>\n</html>\n";
}

struct Case {
    const char* name;
    std::string text;
    int ourLanguage;          // language id of our module
    Words ourWords;
    int packagedLexer;        // the packaged lexer of the same language
    Words packagedWords;
    std::vector<std::pair<const char*, const char*>> properties;  // both sides
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One whole-document colouring and folding; the control is made and filled
// outside the timed part.
double TimeOurs(wxFrame* frame, const Case& c) {
    auto ctrl = std::make_unique<CScintillaCtrl>();
    ctrl->Create(frame);
    wxStyledTextCtrl* stc = ctrl->GetControl();
    stc->AddTextRaw(c.text.data(), static_cast<int>(c.text.size()));
    lexers::StcLexerHost* host = lexers::AttachLexer(*stc, c.ourLanguage);
    for (const auto& w : c.ourWords) host->SetKeyWords(w.first, w.second);
    for (const auto& p : c.properties) host->SetProperty(p.first, p.second);
    const auto t0 = std::chrono::steady_clock::now();
    host->StyleTo(-1);
    const double s = Seconds(t0);
    if (stc->GetEndStyled() < stc->GetLength()) std::fprintf(stderr, "%s: ours did not style to the end\n", c.name);
    return s;
}

double TimePackaged(wxFrame* frame, const Case& c) {
    auto ctrl = std::make_unique<CScintillaCtrl>();
    ctrl->Create(frame);
    wxStyledTextCtrl* stc = ctrl->GetControl();
    stc->AddTextRaw(c.text.data(), static_cast<int>(c.text.size()));
    stc->SetLexer(c.packagedLexer);
    for (const auto& w : c.packagedWords) stc->SetKeyWords(w.first, wxString::FromUTF8(w.second));
    for (const auto& p : c.properties) stc->SetProperty(p.first, p.second);
    const auto t0 = std::chrono::steady_clock::now();
    const int mask = stc->GetModEventMask();
    stc->SetModEventMask(mask & ~(wxSTC_MOD_CHANGEFOLD | wxSTC_MOD_CHANGEMARKER | wxSTC_MOD_CHANGELINESTATE));
    stc->Colourise(0, -1);
    stc->SetModEventMask(mask);
    return Seconds(t0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");

    const size_t bytes = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_MB", 8)) << 20;
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_RUNS", 7));
    const char* only = std::getenv("QUILLET_BENCH_ONLY");

    const std::vector<std::pair<const char*, const char*>> cFold = {{"fold", "1"}, {"fold.comment", "1"}};
    const std::vector<std::pair<const char*, const char*>> htmlFold = {{"fold", "1"}, {"fold.html", "1"}};
    const Words htmlWords = ShippedWords(4);
    std::vector<Case> cases;
    auto wanted = [&](const char* name) { return !only || !*only || std::string(only) == name; };
    if (wanted("c"))
        cases.push_back({"c", SystemHeaders(bytes), 3, ShippedWords(3), wxSTC_LEX_CPP, ShippedWords(3), cFold});
    if (wanted("java"))
        cases.push_back({"java", MakeJava(bytes), 89, ShippedWords(89), wxSTC_LEX_CPP, ShippedWords(89), cFold});
    if (wanted("php"))
        cases.push_back({"php", MakePhp(bytes), 30, ShippedWords(30), wxSTC_LEX_HTML, htmlWords, htmlFold});
    if (wanted("jsp"))
        cases.push_back({"jsp", MakeJsp(bytes), 91, ShippedWords(91), wxSTC_LEX_HTML, htmlWords, htmlFold});

    std::printf("Whole-document colouring and folding, %d alternating runs each after a warm-up, medians\n", runs);
    std::printf("reference: the packaged lexer and folder of the same language styling the same text in a control "
                "of their own\n");
    for (const Case& c : cases) {
        std::vector<double> ours, packaged, ratios;
        // Warm-up: page the text and the code of both sides in.
        TimePackaged(frame, c);
        TimeOurs(frame, c);
        for (int r = 0; r < runs; ++r) {
            // Alternate which side goes first, so that neither always runs on a
            // freshly freed heap.
            double p, o;
            if (r % 2) {
                o = TimeOurs(frame, c);
                p = TimePackaged(frame, c);
            } else {
                p = TimePackaged(frame, c);
                o = TimeOurs(frame, c);
            }
            packaged.push_back(p);
            ours.push_back(o);
            ratios.push_back(o / p);
        }
        const double o = bench::Median(ours), p = bench::Median(packaged);
        const double mb = static_cast<double>(c.text.size()) / (1 << 20);
        std::printf("%-5s %6.1f MB  ours %8.1f ms (%6.1f MB/s)  packaged %8.1f ms (%6.1f MB/s)\n", c.name, mb,
                    o * 1000, mb / o, p * 1000, mb / p);
        std::printf("%-5s ours / packaged time ratio: min %.2f  median %.2f  max %.2f "
                    "(at most 1.00 is the goal)\n",
                    c.name, *std::min_element(ratios.begin(), ratios.end()), bench::Median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    frame->Destroy();
    bench::PrintPeakMemory();
    wxEntryCleanup();
    return 0;
}
