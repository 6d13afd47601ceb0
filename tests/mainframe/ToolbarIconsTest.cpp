// The pictures of the toolbar buttons and of the About box.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "mainframe/DlgAboutBox.h"
#include "mainframe/Icons.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/mstream.h>
#include <wx/statbmp.h>

#include <cstdlib>
#include <filesystem>

namespace {

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    const size_t n = static_cast<size_t>(ia.GetWidth()) * ia.GetHeight();
    if (memcmp(ia.GetData(), ib.GetData(), n * 3) != 0)
        return false;
    if (ia.HasAlpha() != ib.HasAlpha())
        return false;
    return !ia.HasAlpha() || memcmp(ia.GetAlpha(), ib.GetAlpha(), n) == 0;
}

bool IsBlank(const wxBitmap& bmp)
{
    wxImage image = bmp.ConvertToImage();
    if (!image.HasAlpha())
        return false;
    const unsigned char* alpha = image.GetAlpha();
    return std::all_of(alpha, alpha + image.GetWidth() * image.GetHeight(), [](unsigned char a) { return a == 0; });
}

}  // namespace

TEST_F(AppTest, ToolbarButtonsShowTheThemesPicturesOrOurOwnSymbols)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    ASSERT_TRUE(Start());
    for (const ToolbarDef& def : MainToolbars()) {
        wxAuiPaneInfo& pane = Frame()->GetDockingPaneManager().GetPane(def.name);
        auto* bar = wxDynamicCast(pane.window, wxAuiToolBar);
        ASSERT_NE(bar, nullptr) << def.name;
        for (int id : def.commands) {
            wxAuiToolBarItem* tool = id > 0 ? bar->FindTool(CommandToWxId(id)) : nullptr;
            if (!tool || tool->GetWindow() || tool->GetKind() == wxITEM_SEPARATOR)
                continue;
            const wxBitmap shown = tool->GetBitmapBundle().GetBitmap(wxSize(16, 16));
            ASSERT_TRUE(shown.IsOk()) << def.name << " " << id;
            EXPECT_FALSE(IsBlank(shown)) << def.name << " " << id;
            // The theme's picture where the theme has one of the command's names...
            wxBitmap themed;
            for (const wxString& name : ToolIconNames(id)) {
                themed = wxArtProvider::GetBitmap(name, wxART_TOOLBAR, wxSize(16, 16));
                if (themed.IsOk())
                    break;
            }
            if (themed.IsOk())
                EXPECT_TRUE(SamePixels(shown, themed)) << def.name << " " << id;
            else  // ...else a symbol drawn for it, never a generic stand-in.
                EXPECT_TRUE(HasToolSymbol(id)) << def.name << " " << id << " has no picture";
        }
    }
}

namespace {

// The commands of the main toolbars that show a symbol of our own (Save All,
// made of the theme's Save picture, is drawn at each start).
std::vector<int> DrawnToolCommands()
{
    std::vector<int> ids;
    for (const ToolbarDef& def : MainToolbars()) {
        for (int id : def.commands) {
            if (id <= 0 || !HasToolSymbol(id) || id == cmd::ID_FILE_SAVE_ALL ||
                std::find(ids.begin(), ids.end(), id) != ids.end())
                continue;
            bool themed = false;
            for (const wxString& name : ToolIconNames(id))
                themed = themed || wxArtProvider::GetBitmap(name, wxART_TOOLBAR, wxSize(16, 16)).IsOk();
            if (!themed)
                ids.push_back(id);
        }
    }
    return ids;
}

std::vector<std::string> CachedSymbolFiles(const std::string& cacheHome)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheHome + "/Quillet Editor", ec))
        files.push_back(entry.path().filename().string());
    return files;
}

}  // namespace

TEST_F(AppTest, DrawnSymbolsAreKeptInTheCacheAndReadBackUnchanged)
{
    // A size of its own, so that no other test of this process has made it yet.
    const wxSize size(20, 20);
    const std::vector<int> ids = DrawnToolCommands();
    ASSERT_FALSE(ids.empty());

    // Drawn, then written to the cache folder as one file.
    const std::string first = Path("cache-a");
    ::setenv("XDG_CACHE_HOME", first.c_str(), 1);
    std::vector<wxBitmap> drawn;
    for (int id : ids)
        drawn.push_back(GetToolIcon(id, size));
    qtest::PumpEvents();
    const std::vector<std::string> files = CachedSymbolFiles(first);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("toolbar-symbols-20x20-", 0), 0u) << files[0];

    // A later start reads the pictures from that file: given a file whose
    // pictures are upside down, the buttons show them upside down.
    const std::string copied = ReadFile(first + "/Quillet Editor/" + files[0]);
    wxImage strip;
    {
        wxMemoryInputStream in(copied.data(), copied.size());
        ASSERT_TRUE(strip.LoadFile(in, wxBITMAP_TYPE_PNG));
    }
    EXPECT_EQ(strip.GetHeight(), size.y);
    wxMemoryOutputStream flippedOut;
    ASSERT_TRUE(strip.Mirror(false).SaveFile(flippedOut, wxBITMAP_TYPE_PNG));
    std::string flipped(flippedOut.GetLength(), '\0');
    flippedOut.CopyTo(flipped.data(), flipped.size());
    const std::string second = Path("cache-b");
    WriteFile("cache-b/Quillet Editor/" + files[0], flipped);
    ::setenv("XDG_CACHE_HOME", second.c_str(), 1);
    for (size_t i = 0; i < ids.size(); ++i) {
        const wxBitmap read = GetToolIcon(ids[i], size);
        EXPECT_TRUE(SamePixels(read, wxBitmap(drawn[i].ConvertToImage().Mirror(false)))) << ids[i];
        EXPECT_FALSE(SamePixels(read, drawn[i])) << ids[i];
    }
    qtest::PumpEvents();
    EXPECT_EQ(ReadFile(second + "/Quillet Editor/" + files[0]), flipped);

    // A damaged file, or one of another program build, is drawn again and
    // replaced by a good one.
    const std::string third = Path("cache-c");
    std::filesystem::create_directories(third + "/Quillet Editor");
    WriteFile("cache-c/Quillet Editor/" + files[0], copied.substr(0, copied.size() / 2));
    WriteFile("cache-c/Quillet Editor/toolbar-symbols-20x20-000000-1.png", copied);
    ::setenv("XDG_CACHE_HOME", third.c_str(), 1);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE(SamePixels(GetToolIcon(ids[i], size), drawn[i])) << ids[i];
    qtest::PumpEvents();
    EXPECT_EQ(CachedSymbolFiles(third), files);
    EXPECT_EQ(ReadFile(third + "/Quillet Editor/" + files[0]), copied);
}

TEST_F(AppTest, CachedDrawingsAreDrawnOnceAndReadBackUnchanged)
{
    // Three pictures told apart by their colour, without transparency.
    int drawnCount = 0;
    auto draw = [&drawnCount](int i) {
        ++drawnCount;
        wxImage image(16, 15);
        image.SetRGB(wxRect(0, 0, 16, 15), static_cast<unsigned char>(40 * i), 90, static_cast<unsigned char>(200 - i));
        image.SetRGB(i, i, 255, 255, 255);
        return wxBitmap(image);
    };
    const std::string first = Path("drawings-a");
    ::setenv("XDG_CACHE_HOME", first.c_str(), 1);
    const std::vector<wxBitmap> drawn = GetCachedDrawings("test-drawings", wxSize(16, 15), 3, draw);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawnCount, 3);
    qtest::PumpEvents();
    const std::vector<std::string> files = CachedSymbolFiles(first);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("test-drawings-16x15-", 0), 0u) << files[0];

    // A later start (another cache folder holding the same file) reads them and
    // draws nothing; the pictures are the drawn ones, pixel for pixel.
    const std::string second = Path("drawings-b");
    WriteFile("drawings-b/Quillet Editor/" + files[0], ReadFile(first + "/Quillet Editor/" + files[0]));
    ::setenv("XDG_CACHE_HOME", second.c_str(), 1);
    const std::vector<wxBitmap> read = GetCachedDrawings("test-drawings", wxSize(16, 15), 3, draw);
    EXPECT_EQ(drawnCount, 3);
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_FALSE(read[i].ConvertToImage().HasAlpha()) << i;
        EXPECT_TRUE(SamePixels(read[i], drawn[i])) << i;
    }
}

TEST(ProgramIconTest, AboutBoxShowsTheProgramsIcon)
{
    // The banner's left square is the program's icon drawn over the background.
    const wxBitmap banner = GetProgramBanner(300, 80);
    ASSERT_TRUE(banner.IsOk());
    wxBitmap icon;
    icon.CopyFromIcon(GetProgramIcons().GetIcon(wxSize(72, 72), wxIconBundle::FALLBACK_NEAREST_LARGER));
    ASSERT_FALSE(IsBlank(icon));
    const wxImage image = banner.ConvertToImage();
    const wxColour background(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1));
    int drawn = 0;
    for (int y = 4; y < 76; ++y)
        for (int x = 4; x < 76; ++x)
            drawn += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != background;
    EXPECT_GT(drawn, 72 * 72 / 4);

    DlgAboutBox box("2.5.2");
    ASSERT_TRUE(box.Create(nullptr));
    EXPECT_TRUE(box.GetPicture()->GetBitmap().IsOk());
}
