// The expand and collapse buttons of the tree controls, drawn from pictures
// kept in the cache folder: the same pixels as the toolkit's own drawing.
#include "mainframe/TreeButtonRenderer.h"
#include "tests/support/TestSupport.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> CacheFiles(const std::string& cacheHome)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheHome + "/Quillet Editor", ec))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A button of `flags` drawn by `renderer` at (5, 6) on a 20 x 20 square of
// `background`.
wxImage DrawButton(wxRendererNative& renderer, wxWindow* tree, int flags, const wxColour& background)
{
    wxBitmap bmp(20, 20, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        renderer.DrawTreeItemButton(tree, dc, wxRect(5, 6, 9, 9), flags);
    }
    return bmp.ConvertToImage();
}

// The largest difference of one colour channel between two pictures of one size.
int LargestDifference(const wxImage& a, const wxImage& b)
{
    int most = 0;
    const int n = a.GetWidth() * a.GetHeight() * 3;
    for (int i = 0; i < n; ++i)
        most = std::max(most, std::abs(int(a.GetData()[i]) - int(b.GetData()[i])));
    return most;
}

int PixelsUnlike(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetRed(x, y) != colour.Red() || image.GetGreen(x, y) != colour.Green() ||
                     image.GetBlue(x, y) != colour.Blue();
    return count;
}

class TreeButtonsTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        qtest::SandboxTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "trees", wxPoint(0, 0), wxSize(300, 200));
        m_tree = new wxTreeCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxTR_NO_LINES);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        qtest::PumpEvents();
        qtest::SandboxTest::TearDown();
    }

    wxFrame* m_frame = nullptr;
    wxTreeCtrl* m_tree = nullptr;
};

const int kStates[] = {0, wxCONTROL_EXPANDED, wxCONTROL_CURRENT, wxCONTROL_EXPANDED | wxCONTROL_CURRENT};

}  // namespace

TEST_F(TreeButtonsTest, KeptPicturesDrawLikeTheToolkitInEveryState)
{
    wxRendererNative& native = wxRendererNative::GetDefault();
    // A first start draws the pictures and keeps them, replacing those of another look.
    const std::string first = Path("cache-a");
    WriteFile("cache-a/Quillet Editor/tree-buttons-25x25-0123456789abcdef-2e3436-1.png", "old look");
    ::setenv("XDG_CACHE_HOME", first.c_str(), 1);
    {
        TreeButtonRenderer drawing(native);
        for (int flags : kStates)
            EXPECT_TRUE(drawing.ButtonPicture(m_tree, wxSize(9, 9), flags).IsOk()) << flags;
        qtest::PumpEvents();
    }
    const std::vector<std::string> files = CacheFiles(first);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("tree-buttons-25x25-", 0), 0u) << files[0];
    EXPECT_NE(files[0], "tree-buttons-25x25-0123456789abcdef-2e3436-1.png");

    // A later start reads them; on the tree's background (and a selected
    // row's) each state gives the toolkit's own pixels. The pictures are kept
    // without premultiplied alpha, so a half-transparent pixel may come back
    // one step off.
    const std::string second = Path("cache-b");
    WriteFile("cache-b/Quillet Editor/" + files[0], ReadFile(first + "/Quillet Editor/" + files[0]));
    ::setenv("XDG_CACHE_HOME", second.c_str(), 1);
    TreeButtonRenderer reading(native);
    const wxColour backgrounds[] = {m_tree->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT),
                                    wxColour(37, 120, 201)};
    for (int flags : kStates) {
        for (const wxColour& background : backgrounds) {
            SCOPED_TRACE(wxString::Format("flags %d on %s", flags, background.GetAsString(wxC2S_HTML_SYNTAX)));
            const wxImage expected = DrawButton(native, m_tree, flags, background);
            const wxImage drawn = DrawButton(reading, m_tree, flags, background);
            EXPECT_GT(PixelsUnlike(expected, background), 4) << "the toolkit drew no button";
            EXPECT_LE(LargestDifference(drawn, expected), 1);
        }
    }
    EXPECT_EQ(CacheFiles(second), std::vector<std::string>{files[0]});

    // Whatever is not kept (another state, a right-to-left window) is the toolkit's drawing.
    EXPECT_FALSE(reading.ButtonPicture(m_tree, wxSize(9, 9), wxCONTROL_DISABLED).IsOk());
    m_tree->SetLayoutDirection(wxLayout_RightToLeft);
    EXPECT_EQ(LargestDifference(DrawButton(reading, m_tree, 0, *wxWHITE), DrawButton(native, m_tree, 0, *wxWHITE)), 0);
}
