// A long line switched to the text view where memory is short: the switch is
// refused with a message when the memory there is cannot take the text, and
// an allocation that fails on the way leaves the hex view and every other
// document as they were.
#include "tests/frame/FrameFixture.h"

#include "component/SciMessages.h"
#include "editor/TextFile.h"

#include <wx/eventfilter.h>
#include <wx/stc/stc.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

namespace {

// While armed, the allocation through operator new of at least kLarge bytes
// that comes after `g_largeAllowed` of them went through fails, as it does
// when the memory is gone; one fails, and the failure disarms.
constexpr size_t kLarge = 1 << 20;
std::atomic<bool> g_armed{false};
std::atomic<long> g_largeAllowed{0};

void* Allocate(size_t size)
{
    if (size >= kLarge && g_armed.load() && g_largeAllowed.fetch_sub(1) <= 0 && g_armed.exchange(false))
        return nullptr;
    return std::malloc(size ? size : 1);
}

}  // namespace

// The replacements allocate with malloc and free with free, in pairs.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Arms the failing allocations when the user answers the switch's question,
// and disarms them when the text has reached the new view's component (its
// insertion notice): the allocations that fail are those of the switch.
class ArmingPrompt : public FramePrompt {
public:
    int Ask(const wxString& message, const wxString& title, long style, const wxString& yes,
            const wxString& no) override
    {
        const int answerGiven = FramePrompt::Ask(message, title, style, yes, no);
        if (allowed >= 0) {
            g_largeAllowed = allowed;
            g_armed = true;
        }
        return answerGiven;
    }
    long allowed = -1;  // large allocations let through; -1: none fail
};

class DisarmOnInsert : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_STC_MODIFIED &&
            (static_cast<wxStyledTextEvent&>(event).GetModificationType() & wxSTC_MOD_INSERTTEXT))
            g_armed = false;
        return Event_Skip;
    }
};

// The address space this process may take, for a while (as `ulimit -v` does).
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }

private:
    rlimit m_old{};
};

// The address space in use now (VmSize), in bytes.
rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

class LongLineSwitchTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        SetDocumentPrompt(&m_arming);
        wxEvtHandler::AddFilter(&m_disarm);
    }
    void TearDown() override
    {
        g_armed = false;
        wxEvtHandler::RemoveFilter(&m_disarm);
        SetDocumentPrompt(&m_framePrompt);
        FrameTest::TearDown();
    }
    // View > Switch to Text View, as the menu sends it.
    void SwitchCommand()
    {
        wxCommandEvent command(wxEVT_MENU, cmd::ID_SWITCH_HEX_VIEW);
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    // A document edited and not saved, which must come through unchanged.
    TovDoc* OpenOtherDocument()
    {
        TovDoc* other = Open(WriteFile("other.c", "int main() {}\n"));
        EditorOf(other)->Send(SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("// edited\n"));
        return other;
    }
    static void ExpectOtherDocumentIntact(TovDoc* other)
    {
        ASSERT_NE(EditorOf(other), nullptr);
        EXPECT_EQ(EditorOf(other)->GetCtrl().GetTextBytes(), "// edited\nint main() {}\n");
        EXPECT_EQ(other->GetModifiedState(), 1);
    }
    // The document still shows its bytes in the hex view, unchanged.
    static void ExpectHexViewIntact(TovDoc* doc, const std::string& bytes)
    {
        ASSERT_NE(HexOf(doc), nullptr);
        EXPECT_EQ(FrameOf(doc)->GetView(), HexOf(doc));
        EXPECT_EQ(doc->GetHexView(), HexOf(doc));
        EXPECT_EQ(doc->GetViewsVector().size(), 1u);
        EXPECT_TRUE(doc->GetRawBytes() == bytes);  // (too long to print)
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(FrameOf(doc)->GetSwitchHexViewText(), "Switch to Text View");
    }

    ArmingPrompt m_arming;
    DisarmOnInsert m_disarm;
};

}  // namespace

TEST_F(LongLineSwitchTest, RefusedWithAMessageWhereTheMemoryCannotTakeIt)
{
    TovDoc* other = OpenOtherDocument();
    const std::string bytes = "start " + std::string(2 << 20, 'z') + "\n";
    TovDoc* doc = Open(WriteFile("long.txt", bytes));
    ASSERT_NE(HexOf(doc), nullptr);
    m_arming.reports.clear();
    m_arming.answer = wxID_NO;  // were it asked
    {
        // Room for the command's own work, not for the text view's.
        AddressSpaceLimit limit(AddressSpaceInUse() + (48u << 20));
        SwitchCommand();
    }
    EXPECT_TRUE(m_arming.questions.empty()) << m_arming.questions.front();
    ASSERT_EQ(m_arming.reports.size(), 1u);
    EXPECT_TRUE(m_arming.reports[0].Contains("long.txt")) << m_arming.reports[0];
    EXPECT_TRUE(m_arming.reports[0].Contains("a line of 2.0 MB")) << m_arming.reports[0];
    EXPECT_TRUE(m_arming.reports[0].Contains("stays in the hex view")) << m_arming.reports[0];
    ExpectHexViewIntact(doc, bytes);
    ExpectOtherDocumentIntact(other);

    // With the memory there, the same command asks and shows the text.
    m_arming.answer = wxID_YES;
    SwitchCommand();
    ASSERT_EQ(m_arming.questions.size(), 1u);
    ASSERT_NE(EditorOf(doc), nullptr);
    EXPECT_TRUE(EditorOf(doc)->GetCtrl().GetTextBytes() == bytes);
    EXPECT_EQ(m_arming.reports.size(), 1u);
}

// Each large allocation of the switch fails in turn, until the switch gets
// through.
TEST_F(LongLineSwitchTest, MemoryRunningOutOnTheWayLeavesTheHexViewAndTheOtherDocuments)
{
    TovDoc* other = OpenOtherDocument();
    const std::string bytes = "start " + std::string(3 << 20, 'z') + "\n";
    TovDoc* doc = Open(WriteFile("long.txt", bytes));
    ASSERT_NE(HexOf(doc), nullptr);
    m_arming.answer = wxID_YES;
    m_arming.reports.clear();
    long allowed = 0;
    for (;; ++allowed) {
        SCOPED_TRACE(allowed);
        ASSERT_LT(allowed, 40) << "the switch never got through";
        m_arming.allowed = allowed;
        SwitchCommand();
        g_armed = false;
        if (EditorOf(doc))
            break;
        ExpectHexViewIntact(doc, bytes);
        ExpectOtherDocumentIntact(other);
        ASSERT_EQ(m_arming.reports.size(), static_cast<size_t>(allowed + 1));
        EXPECT_TRUE(m_arming.reports.back().Contains("not enough memory")) << m_arming.reports.back();
        // The hex view still shows every line of the bytes.
        EXPECT_EQ(HexOf(doc)->GetTotalLines(), static_cast<int>((bytes.size() + 15) / 16));
    }
    EXPECT_GT(allowed, 0) << "no allocation of the switch failed";
    EXPECT_TRUE(EditorOf(doc)->GetCtrl().GetTextBytes() == bytes);
    EXPECT_FALSE(doc->HasRawBytes());
    EXPECT_EQ(doc->GetHexView(), nullptr);
    ExpectOtherDocumentIntact(other);
}
