// A large tags file as the editor searches it where it lies (a binary search
// over a sorted file's bytes, or a worker's index of any other): the lookups and
// the suggestion list of the same bytes read whole are the reference wherever
// they must agree (any file without a sorted header, and a sorted one whose
// lines are in order).
#include "languages/TagsFileCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <wx/log.h>

#include <chrono>
#include <thread>

namespace {

std::string Definitions(ProjectTags& project, const std::string& name)
{
    std::vector<TagDefinition*> found;
    FUZZ_CHECK(FindDefinitions(project, name, found));
    std::string text;
    for (TagDefinition* d : found) {
        text += d->path + "|" + d->pattern + "|" + d->kindLetter + "|" + d->line + "\n";
        delete d;
    }
    return text;
}

// Whether the lines' names (what a line without a TAB keys the search with:
// its text) never go down.
bool LinesInOrder(const std::string& bytes)
{
    std::string last;
    size_t p = 0;
    while (p < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", p);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > p) {
            std::string key = bytes.substr(p, end - p);
            key = key.substr(0, key.find('\t'));
            key = key.substr(0, key.find('\0'));
            if (key < last)
                return false;
            last = key;
        }
        p = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    wxLog::EnableLogging(false);
    const std::string bytes = fuzz::Bytes(data, size);
    ProjectTags whole, inPlace;
    CtagsFile::SetInPlaceBytes(uint64_t(1) << 40);
    const bool read = OpenTagsFile(wxString::FromUTF8(fuzz::WriteSandboxFile("whole/tags", bytes)), whole.ref);
    CtagsFile::SetInPlaceBytes(0);
    const bool opened = OpenTagsFile(wxString::FromUTF8(fuzz::WriteSandboxFile("in-place/tags", bytes)), inPlace.ref);
    FUZZ_CHECK(read && opened);
    auto* wholeFile = static_cast<CtagsFile*>(whole.ref.file);
    TagsFileSearch* search = static_cast<CtagsFile*>(inPlace.ref.file)->InPlace();
    FUZZ_CHECK(search != nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!search->IsIndexed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FUZZ_CHECK(search->IsIndexed());

    const bool mustAgree = !search->IsSorted() || LinesInOrder(bytes);
    std::vector<std::string> names{"", "a", "~"};
    for (TagEntry& e : *wholeFile) {
        if (names.size() > 64)
            break;
        names.push_back(e.name);
    }
    for (const std::string& name : names) {
        const std::string expected = Definitions(whole, name);
        const std::string got = Definitions(inPlace, name);
        if (mustAgree)
            FUZZ_CHECK(got == expected);
    }

    bool preparing = true;
    std::string list;
    while (preparing && std::chrono::steady_clock::now() < deadline) {
        list = CollectScopeMembers(inPlace, "", '\n', &preparing);
        if (preparing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FUZZ_CHECK(!preparing);
    FUZZ_CHECK(list == CollectScopeMembers(whole, "", '\n'));
    FUZZ_CHECK(static_cast<CtagsFile*>(inPlace.ref.file)->GetCount() == wholeFile->GetCount());
    whole.ref.Release();
    inPlace.ref.Release();
    TagsFileCache::Instance().Clear();
    return 0;
}
