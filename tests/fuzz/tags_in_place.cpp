// A large tags file as the editor searches it where it lies (a binary search
// over a sorted file's bytes in the order its header gives, or a worker's index
// of any other): the lookups and the suggestion list of the same bytes read
// whole are the reference wherever they must agree (any file without a sorted
// header, and a sorted one whose lines are in its header's order). The part of
// the list the component gets holds the word's names.
#include "languages/TagsFileCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <wx/log.h>

#include <algorithm>
#include <cctype>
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
// its text) never go down in the order the file's header gives.
bool LinesInOrder(const std::string& bytes, TagsOrder order)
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
            if (CompareInOrder(key, last, order) < 0)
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

    const bool mustAgree = !search->IsSorted() || LinesInOrder(bytes, search->Order());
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

    // A part of at most three names of the list: from the first that begins
    // with the word, when one does.
    std::vector<std::string> listed;
    for (size_t p = 0; !list.empty() && p <= list.size();) {
        const size_t end = std::min(list.find('\n', p), list.size());
        listed.push_back(list.substr(p, end - p));
        p = end + 1;
    }
    auto begins = [](const std::string& item, const std::string& word) {
        if (item.size() < word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(item[i])) != std::tolower(static_cast<unsigned char>(word[i])) ||
                ((item[i] & 0x80) && item[i] != word[i]))
                return false;
        return true;
    };
    for (const std::string& word : names) {
        bool cut = false;
        const std::string part = SuggestionWindow(list, listed.size(), word, '\n', 3, &cut);
        FUZZ_CHECK(cut == (listed.size() > 3));
        FUZZ_CHECK(list.find(part) != std::string::npos);
        const size_t count = part.empty() && listed.size() > 0 && !cut ? 0 : 1 + std::count(part.begin(), part.end(), '\n');
        FUZZ_CHECK(cut ? count == 3 : part == list);
        if (cut) {
            // The first name that begins with the word leads the part, or is
            // in it when the part is the list's last names.
            const auto match = std::find_if(listed.begin(), listed.end(), [&](const std::string& n) { return begins(n, word); });
            if (match != listed.end())
                FUZZ_CHECK(part.rfind(*match + "\n", 0) == 0 || part == *match ||
                           (listed.end() - match < 3 && ("\n" + part + "\n").find("\n" + *match + "\n") != std::string::npos));
        }
    }
    FUZZ_CHECK(static_cast<CtagsFile*>(inPlace.ref.file)->GetCount() == wholeFile->GetCount());
    whole.ref.Release();
    inPlace.ref.Release();
    TagsFileCache::Instance().Clear();
    return 0;
}
