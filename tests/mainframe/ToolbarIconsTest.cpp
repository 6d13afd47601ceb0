// The pictures of the toolbar buttons and of the About box.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "mainframe/Icons.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>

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

TEST(ProgramIconTest, AboutBoxShowsTheProgramsIcon)
{
    wxAboutDialogInfo info = CQuilletEditorApp::GetAboutInfo();
    ASSERT_TRUE(info.HasIcon());
    EXPECT_TRUE(info.GetIcon().IsOk());
    EXPECT_EQ(info.GetIcon().GetWidth(), 64);
    wxBitmap picture;
    picture.CopyFromIcon(info.GetIcon());
    EXPECT_FALSE(IsBlank(picture));
}
