// The global tags file at its largest: opening a document (which looks at the
// tags file) and Go To Definition's lookup with a tags file of about 1.9 GB,
// against no tags file and a small one, measured in the same run inside the
// editor's own application and main window.
//
// The large files keep their disk use small with holes: a sorted file whose
// 2,000 padding lines hold holes of 950 KB (searched where it lies), and a
// hole of 1.9 GB followed by the lines (no sorted header: indexed by a worker
// thread, which starts as the document opens and is not waited for). Goals: a
// document opens in at most 1.2x the time without a tags file (the sorted
// file; the unsorted one's open includes starting its index), a lookup in the
// large sorted file takes at most 50 ms, and the peak memory stays far below
// the file's size.
//
// Indexing a large unsorted file (shuffled lines of a real-looking ctags file,
// header "!_TAG_FILE_SORTED 0") from its load until Go To Definition finds a
// name in it, against `LC_ALL=C sort` of the same file, in alternating runs:
// goal, at most twice the time of the sort.
//
// Ctags Object Suggestion with a tags file of 10 M names (sorted, as ctags
// writes it, searched where it lies), its name list built beforehand: the
// command (Alt+/ as the main window gets it) on a typed word until the list is
// shown and the window idle, then two more characters typed into the list,
// against the same with the small tags file, in alternating runs. Besides the
// time to the list, the longest the window's event loop goes without
// answering (a timer due every 10 ms, the largest gap between its ticks)
// while the list is shown and the two characters are typed: goal, at most 100
// ms.
//   QUILLET_BENCH_RUNS        runs per side (default 9)
//   QUILLET_BENCH_TAGS_MB     size of the unsorted file (default 200)
//   QUILLET_BENCH_TAGS_NAMES  names in the suggestion's file (default 10000000)
#include "BenchSupport.h"

#include "component/AutoCompletion.h"
#include "component/ScintillaCtrl.h"
#include "component/TovListBoxX.h"
#include "core/CommandIds.h"
#include "core/Paths.h"
#include "languages/TagsFileCache.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <wx/timer.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A real ctags run over generated C sources (200 files of 50 functions and a
// structure each, some names defined in several files): the small file.
std::string SmallTags(const fs::path& sandbox) {
    const fs::path sources = sandbox / "sources";
    fs::create_directories(sources);
    for (int f = 0; f < 200; ++f) {
        std::ofstream out(sources / ("file" + std::to_string(f) + ".c"));
        out << "struct record_" << f << " { int size; int count; };\n";
        for (int i = 0; i < 50; ++i)
            out << "static int helper_" << (f * 50 + i) % 7000 << "(int a) { return a + " << i << "; }\n";
    }
    const fs::path tags = sandbox / "small-tags";
    const std::string command = "ctags -R --fields=+n -f '" + tags.string() + "' '" + sources.string() + "'";
    if (std::system(command.c_str()) != 0) return std::string();
    std::ifstream in(tags, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteLarge(const fs::path& path, const std::string& small, bool sorted) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (sorted) {
        out << small;
        char name[32];
        for (int i = 0; i < 2000; ++i) {
            std::snprintf(name, sizeof name, "zz_filler_%05d", i);
            out << name << "\tnone.c\t1;\"\tv\tpad:";
            out.seekp(950 * 1024, std::ios::cur);
            out << "\n";
        }
    } else {
        out.seekp(std::streamoff(1900) * 1024 * 1024);
        out << "\n" << small;
    }
}

// Shuffled lines of `count` distinct names (a bijection of the line number
// spreads them over the name space), in ctags' extended format.
void WriteShuffled(const fs::path& path, uint64_t bytes, uint64_t* lines, std::string* someName) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "!_TAG_FILE_FORMAT\t2\t/extended format/\n!_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted, 2=foldcase/\n";
    std::string block;
    char line[256];
    uint64_t written = 0, n = 0;
    while (written < bytes) {
        const uint32_t key = static_cast<uint32_t>(n * 2654435761u);
        const int length = std::snprintf(line, sizeof line,
                                         "%s_%08x\tsrc/module_%u/file_%u.c\t/^static int %s_%08x(int a)$/;\"\tf\tline:%u\n",
                                         n % 3 ? "handle_request" : "Parse", key, key % 97, key % 1013,
                                         n % 3 ? "handle_request" : "Parse", key, key % 5000 + 1);
        block.append(line, static_cast<size_t>(length));
        if (n == 12345) *someName = std::string(line, std::strchr(line, '\t'));
        ++n;
        written += static_cast<uint64_t>(length);
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
    *lines = n;
}

// A sorted tags file of `count` names in ctags' format, a fifth of them
// beginning with "helper_".
void WriteManyNames(const fs::path& path, uint64_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "!_TAG_FILE_FORMAT\t2\t/extended format/\n!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n";
    std::string block;
    char line[128];
    static const char* const kPrefixes[] = {"Parse_", "get_value_", "handle_request_", "helper_", "set_value_"};
    const uint64_t each = count / 5 + 1;
    for (const char* prefix : kPrefixes) {
        for (uint64_t i = 0; i < each; ++i) {
            const int length = std::snprintf(line, sizeof line, "%s%08llu\tsrc/file_%llu.c\t%llu;\"\tf\n", prefix,
                                             static_cast<unsigned long long>(i),
                                             static_cast<unsigned long long>(i % 1013),
                                             static_cast<unsigned long long>(i % 5000 + 1));
            block.append(line, static_cast<size_t>(length));
            if (block.size() > (1 << 20)) {
                out << block;
                block.clear();
            }
        }
    }
    out << block;
}

// The longest the event loop goes between two ticks of a timer due every 10
// ms, while watching.
class LoopWatch : public wxTimer {
public:
    void Begin() {
        m_last = std::chrono::steady_clock::now();
        m_longest = 0;
        Start(10);
    }
    double End() {
        Stop();
        Tick();
        return m_longest;
    }
    void Notify() override { Tick(); }

private:
    void Tick() {
        const auto now = std::chrono::steady_clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }
    std::chrono::steady_clock::time_point m_last;
    double m_longest = 0;
};

// Runs the event loop (window system events, timers, pending and idle work)
// until `done` holds once the idle handlers have run with nothing pending
// (the editor's idle work may ask for more rounds as long as a list is open);
// false after `seconds`.
bool LoopUntil(const std::function<bool()>& done, double seconds = 120) {
    const auto t0 = std::chrono::steady_clock::now();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending()) loop->Dispatch();
        const bool more = wxTheApp->ProcessIdle();
        if (!wxTheApp->HasPendingEvents() && !loop->Pending() && done()) return true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > seconds) return false;
        if (!more) loop->DispatchTimeout(1);
    }
}

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path sandbox = bench::Sandbox("tags-file", "<?xml version=\"1.0\"?><options openblankdoc=\"0\"/>");
    if (!bench::StartWx(argc, argv)) return 1;
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_RUNS", 9));
    const std::string small = SmallTags(sandbox);
    if (small.empty()) {
        std::fprintf(stderr, "ctags wrote no tags file\n");
        return 1;
    }
    const fs::path doc = sandbox / "doc.c";
    std::ofstream(doc) << "int main(void) { return 0; }\n";
    const fs::path sortedLarge = sandbox / "sorted-large", unsortedLarge = sandbox / "unsorted-large";
    const fs::path smallPath = sandbox / "small";
    WriteLarge(sortedLarge, small, true);
    WriteLarge(unsortedLarge, small, false);
    std::ofstream(smallPath, std::ios::binary) << small;

    bench::RunningEditor editor;
    if (!editor.Start()) return 1;
    GetAppDataFolder(true);
    const std::string tagsPath = GetTagsFilePath().utf8_string();

    // Opening the document with the tags file in place (each open sees it anew).
    auto openWith = [&](const fs::path* tags) {
        fs::remove(tagsPath);
        if (tags) fs::create_symlink(*tags, tagsPath);
        DestroyProjectTagsRef();
        TagsFileCache::Instance().Clear();
        const double s = Seconds([&] {
            editor.App().OpenDocumentFile(wxString::FromUTF8(doc.string()));
            bench::UntilIdle();
        });
        editor.App().GetDocManager()->CloseDocuments(true);
        bench::UntilIdle();
        return s;
    };
    for (const auto& [name, tags] : {std::pair<const char*, const fs::path*>{"sorted", &sortedLarge},
                                     {"unsorted", &unsortedLarge}}) {
        const bench::Paired p = bench::Alternate(runs, [&] { return openWith(tags); }, [&] { return openWith(nullptr); });
        const bench::Spread sa = bench::Stats(p.a), sb = bench::Stats(p.b), sr = bench::Stats(p.ratio);
        std::printf("Opening a document, tags file of 1.9 GB (%s) against none, %d alternating runs\n", name, runs);
        std::printf("  with      min %.1f  median %.1f  max %.1f ms\n", sa.min * 1000, sa.median * 1000, sa.max * 1000);
        std::printf("  without   min %.1f  median %.1f  max %.1f ms\n", sb.min * 1000, sb.median * 1000, sb.max * 1000);
        std::printf("  ratio of pairs: min %.2f median %.2f max %.2f%s\n", sr.min, sr.median, sr.max,
                    tags == &sortedLarge ? " (goal <= 1.2)" : "");
    }

    // Go To Definition's lookup of every name of the small file, in the large
    // sorted file and in the small one.
    std::vector<std::string> names;
    for (size_t p = 0; p < small.size();) {
        const size_t end = small.find('\n', p);
        const std::string line = small.substr(p, end - p);
        if (!line.empty() && line[0] != '!') names.push_back(line.substr(0, line.find('\t')));
        p = end == std::string::npos ? small.size() : end + 1;
    }
    auto lookups = [&](const fs::path& tags) {
        ProjectTags& project = GetProjectTags();
        OpenTagsFile(wxString::FromUTF8(tags.string()), project.ref);
        std::vector<double> each;
        for (const std::string& name : names) {
            std::vector<TagDefinition*> found;
            each.push_back(Seconds([&] { FindDefinitions(project, name, found); }));
            for (TagDefinition* d : found) delete d;
        }
        DestroyProjectTagsRef();
        return bench::Stats(each);
    };
    const bench::Spread large = lookups(sortedLarge), little = lookups(smallPath);
    std::printf("Lookup of each of %zu names\n", names.size());
    std::printf("  sorted 1.9 GB  min %.3f  median %.3f  max %.3f ms (goal max <= 50)\n", large.min * 1000,
                large.median * 1000, large.max * 1000);
    std::printf("  small, whole   min %.3f  median %.3f  max %.3f ms\n", little.min * 1000, little.median * 1000,
                little.max * 1000);

    // Ctags Object Suggestion over 10 M names against the small file.
    {
        const uint64_t count = static_cast<uint64_t>(bench::EnvCount("QUILLET_BENCH_TAGS_NAMES", 10000000));
        const fs::path many = sandbox / "many-names";
        WriteManyNames(many, count);
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        fs::remove(tagsPath);
        fs::create_symlink(smallPath, tagsPath);   // the command asks whether a tags file exists
        DestroyProjectTagsRef();
        TagsFileCache::Instance().Clear();
        // Both files held open, so that each keeps its name list between runs.
        IncludeFileRef holdMany, holdSmall;
        OpenTagsFile(wxString::FromUTF8(many.string()), holdMany);
        OpenTagsFile(wxString::FromUTF8(smallPath.string()), holdSmall);
        wxDocument* document = editor.App().OpenDocumentFile(wxString::FromUTF8(doc.string()));
        auto* view = document ? dynamic_cast<CQuilletEditorView*>(document->GetFirstView()) : nullptr;
        if (!view) {
            std::fprintf(stderr, "the document did not open\n");
            return 1;
        }
        wxStyledTextCtrl* stc = view->GetStc();
        stc->SetFocus();
        LoopUntil([] { return true; });
        auto use = [&](const fs::path& tags) {
            DestroyProjectTagsRef();
            OpenTagsFile(wxString::FromUTF8(tags.string()), GetProjectTags().ref);
        };
        // The name list is built by a worker on the first ask; a show asked
        // meanwhile says so in the status bar and shows nothing.
        const double built = Seconds([&] {
            for (const fs::path* tags : {&many, &smallPath}) {
                use(*tags);
                bool preparing = true;
                const bool ready = LoopUntil([&] {
                    CollectSuggestions(GetProjectTags(), "", '\n', 10, &preparing, nullptr);
                    return !preparing;
                }, 900);
                if (!ready) {
                    std::fprintf(stderr, "the name list of %s was not built\n", tags->c_str());
                    return;
                }
            }
        });
        AutoCompletion* completion = view->GetCtrl().GetAutoCompletion();
        auto listShown = [&] {
            TovListBoxX* list = completion ? completion->GetList() : nullptr;
            return completion && completion->Active() && list && list->IsShown();
        };
        CScintillaCtrl& ctrl = view->GetCtrl();
        auto current = [&] {
            char text[256] = {};
            ctrl.SendMessage(SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(text));
            return std::string(text);
        };
        auto key = [&](char c) {
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            down.m_uniChar = static_cast<wxChar>(c);
            down.SetEventObject(stc);
            if (!stc->GetEventHandler()->ProcessEvent(down) || down.GetSkipped()) {
                wxKeyEvent ch(wxEVT_CHAR);
                ch.m_keyCode = c;
                ch.m_uniChar = static_cast<wxChar>(c);
                ch.SetEventObject(stc);
                stc->GetEventHandler()->ProcessEvent(ch);
            }
        };
        std::vector<double> gaps[2];
        std::string failure;
        LoopWatch watch;
        auto suggest = [&](const fs::path& tags, std::vector<double>& longest) {
            use(tags);
            stc->SetText("int value = help");
            stc->EmptyUndoBuffer();
            stc->GotoPos(stc->GetLength());
            LoopUntil([] { return true; });
            watch.Begin();
            const double shown = Seconds([&] {
                wxCommandEvent command(wxEVT_MENU, cmd::ID_CTAGS_SUGGESTION);
                view->ProcessEvent(command);
                if (!LoopUntil(listShown, 5) && failure.empty()) {
                    wxStatusBar* status = GetMainFrame()->GetStatusBar();
                    failure = "the suggestion list was not shown (status: \"" +
                              (status ? status->GetStatusText(0).utf8_string() : std::string()) + "\")";
                }
            });
            for (char c : {'e', 'r'}) {
                key(c);
                LoopUntil([] { return true; });
            }
            longest.push_back(watch.End());
            if (!listShown() && failure.empty()) failure = "the suggestion list closed on typing";
            else if (current().rfind("helper_", 0) != 0 && failure.empty())
                failure = "the list does not follow the typed word: " + current();
            ctrl.SendMessage(SCI_AUTOCCANCEL);
            LoopUntil([] { return true; });
            return shown;
        };
        // A first run of each side shows whether the road works at all.
        suggest(many, gaps[0]);
        suggest(smallPath, gaps[1]);
        gaps[0].clear();
        gaps[1].clear();
        const bench::Paired p = failure.empty() ? bench::Alternate(runs, [&] { return suggest(many, gaps[0]); },
                                                                   [&] { return suggest(smallPath, gaps[1]); })
                                                : bench::Paired();
        if (!failure.empty()) std::printf("Ctags Object Suggestion: %s\n", failure.c_str());
        else {
            const bench::Spread sa = bench::Stats(p.a), sb = bench::Stats(p.b), sr = bench::Stats(p.ratio);
            const bench::Spread ga = bench::Stats(gaps[0]), gb = bench::Stats(gaps[1]);
            std::printf("Ctags Object Suggestion, %llu names (%llu MB, list built in %.1f s) against the small file, "
                        "%d alternating runs\n",
                        static_cast<unsigned long long>(count), static_cast<unsigned long long>(fs::file_size(many) >> 20),
                        built, runs);
            std::printf("  command until the list is shown, idle: %s  min %.1f  median %.1f  max %.1f ms\n", "many ",
                        sa.min * 1000, sa.median * 1000, sa.max * 1000);
            std::printf("                                         %s  min %.1f  median %.1f  max %.1f ms\n", "small",
                        sb.min * 1000, sb.median * 1000, sb.max * 1000);
            std::printf("  ratio of pairs: min %.2f median %.2f max %.2f\n", sr.min, sr.median, sr.max);
            std::printf("  longest the window does not answer (shown, two keys typed): many   min %.1f  median %.1f  "
                        "max %.1f ms (goal max <= 100)\n",
                        ga.min * 1000, ga.median * 1000, ga.max * 1000);
            std::printf("                                                              small  min %.1f  median %.1f  "
                        "max %.1f ms\n",
                        gb.min * 1000, gb.median * 1000, gb.max * 1000);
        }
        stc->SetSavePoint();
        editor.App().GetDocManager()->CloseDocuments(true);
        LoopUntil([] { return true; });
        DestroyProjectTagsRef();
        holdMany.Release();
        holdSmall.Release();
        TagsFileCache::Instance().Clear();
        fs::remove(many);
    }

    // Indexing a large unsorted file against sorting it.
    {
        const fs::path shuffled = sandbox / "shuffled-tags";
        uint64_t lines = 0;
        std::string someName;
        WriteShuffled(shuffled, static_cast<uint64_t>(bench::EnvCount("QUILLET_BENCH_TAGS_MB", 200)) << 20, &lines,
                      &someName);
        const std::string sortCommand = "LC_ALL=C sort -o /dev/null '" + shuffled.string() + "'";
        const bench::Paired p = bench::Alternate(
            runs,
            [&] {
                return Seconds([&] {
                    ProjectTags project;
                    OpenTagsFile(wxString::FromUTF8(shuffled.string()), project.ref);
                    for (;;) {
                        std::vector<TagDefinition*> found;
                        const bool ready = FindDefinitions(project, someName, found);
                        for (TagDefinition* d : found) delete d;
                        if (ready) {
                            if (found.empty()) std::fprintf(stderr, "%s not found\n", someName.c_str());
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                    project.ref.Release();
                    TagsFileCache::Instance().Clear();
                });
            },
            [&] { return Seconds([&] { (void)std::system(sortCommand.c_str()); }); });
        const bench::Spread sa = bench::Stats(p.a), sb = bench::Stats(p.b), sr = bench::Stats(p.ratio);
        std::printf("Indexing an unsorted tags file of %llu MB (%llu lines) against LC_ALL=C sort, %d alternating runs\n",
                    static_cast<unsigned long long>(fs::file_size(shuffled) >> 20),
                    static_cast<unsigned long long>(lines), runs);
        std::printf("  index     min %.2f  median %.2f  max %.2f s\n", sa.min, sa.median, sa.max);
        std::printf("  sort      min %.2f  median %.2f  max %.2f s\n", sb.min, sb.median, sb.max);
        std::printf("  ratio of pairs: min %.2f median %.2f max %.2f (goal <= 2)\n", sr.min, sr.median, sr.max);
        fs::remove(shuffled);
    }

    editor.Stop();
    std::error_code ec;
    fs::remove_all(sandbox, ec);
    bench::PrintPeakMemory();
    return 0;
}
