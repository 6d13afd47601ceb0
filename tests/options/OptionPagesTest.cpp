// Every option page driven through the configuration dialog: it shows the
// current values, a change is written to settings.xml under the settings file's
// element and attribute names and read back at the next start; the pages' own
// rules (read-only items, views re-applied, lists without a match, the ctags
// history, the print lines) on top.
#include "tests/options/OptionsFixture.h"

#include "core/FileAssociationManager.h"

#include "platform/KeyInput.h"

#include <wx/combo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

namespace {

using Value = OptionItem::Value;

// A Value with only number set; checks, switches and lists take it, e.g. Int(0) turns a switch
// off.
Value Int(long n)
{
    Value v;
    v.number = n;
    return v;
}

// A Value with only text set, converted from UTF-8.
Value Text(const char* text)
{
    Value v;
    v.text = wxString::FromUTF8(text);
    return v;
}

// Walks the page tree along a path such as "System > Directories". Each part is trimmed on both
// sides and must match the text of a child of the previous item. When several children share the
// text, the last one wins. Returns null if a part has no match or the page is not a grid page. The
// item is selected in the tree before the dialog is asked for its page.
DlgOptionsGridPage* PageAt(DlgOptions& dialog, const wxString& path)
{
    wxTreeCtrl* tree = dialog.GetTree();
    wxTreeItemId parent = tree->GetRootItem();
    wxTreeItemId found;
    for (wxString rest = path; !rest.empty();) {
        const wxString head = rest.BeforeFirst('>').Trim().Trim(false);
        rest = rest.AfterFirst('>');
        // Reset at each level, so a match from the level above is never taken as a match here.
        found = wxTreeItemId();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            if (tree->GetItemText(item) == head)
                found = item;
        }
        if (!found.IsOk())
            return nullptr;
        parent = found;
    }
    tree->SelectItem(found);
    return dynamic_cast<DlgOptionsGridPage*>(dialog.PageOfItem(found));
}

// Pumps events until `done` or about `rounds` * 10 ms have gone.
void Settle(const std::function<bool()>& done, int rounds = 200)
{
    // Stops as soon as done returns true; with the default 200 rounds the limit is about 2
    // seconds.
    for (int i = 0; i < rounds && !done(); ++i) {
        qtest::PumpEvents();
        wxMilliSleep(10);
    }
}

// Selects the item of a page in the shown dialog; the grid's editor of that
// item is then up. Null (with a failure) when there is no such item.
OptionItem* SelectItem(DlgOptions& dialog, const wxString& pagePath, const wxString& name, DlgOptionsGridPage** page)
{
    *page = PageAt(dialog, pagePath);
    // A missing page and a missing item both end in a single failure naming the item. *page is
    // still written for the caller.
    OptionItem* item = *page ? (*page)->FindItem(name) : nullptr;
    if (!item) {
        ADD_FAILURE() << "no item " << name;
        return nullptr;
    }
    (*page)->GetGrid()->SelectProperty(item->property, true);
    return item;
}

// Escape pressed on the page tree, out of the grid: the dialog's Cancel.
void EscapeOnTheTreeCancels(DlgOptions& dialog)
{
    // Focus goes to the tree first, so the Escape is handled outside any grid editor.
    dialog.GetTree()->SetFocus();
    qtest::PumpEvents();
    platform::SendKeyPress(dialog.GetTree(), WXK_ESCAPE);
    // Waits up to about 2 seconds for the dialog to hide.
    Settle([&] { return !dialog.IsShown(); });
    EXPECT_FALSE(dialog.IsShown());
}

// One item of one page: the value it shows on a fresh start, the value given,
// where settings.xml keeps it and how the settings object reads it back.
struct PageCase {
    const char* page;
    const char* item;
    // The value the item must display on a fresh start; given is the value then set through the
    // page.
    Value shown;
    Value given;
    const char* element;  // "A/B": the first B inside A
    const char* attribute;
    // The attribute text expected in settings.xml; a colour given as 0x0A141E is written as
    // "#0a141e".
    const char* text;
    // Run on the settings after a restart, to check the value was read back from settings.xml.
    std::function<bool(CAppSettings&)> readBack;
};

std::vector<PageCase> Cases()
{
    // Checks and numbers use Int, with 1 and 0 for on and off. The colour item takes 0xRRGGBB, so
    // 0x0A141E must read back as wxColour(10, 20, 30). The FTP case is read back from the global
    // g_ftpAutoReconnect, not from CAppSettings.
    return {
        {"System", "Recent History Num", Int(16), Int(5), "systemGeneral", "recentFileNum", "5",
         [](CAppSettings& s) { return s.recentFileNum == 5; }},
        {"System", "Extensions to be Ignored ", Text(""), Text("ini,cvs,tmp"), "systemGeneral",
         "ignoreExtensionList", "ini,cvs,tmp", [](CAppSettings& s) { return s.ignoreExtensionList == "ini,cvs,tmp"; }},
        {"System > Directories", "Use Default Root Path", Int(1), Int(0), "systemDir", "defaultexplorerpath", "0",
         [](CAppSettings& s) { return !s.defaultexplorerpath; }},
        {"System > Bookmark", "Save Bookmark on Document Close", Int(1), Int(0), "systemBM", "saveBmExitDoc", "0",
         [](CAppSettings& s) { return !s.saveBmExitDoc; }},
        {"Appearance", "Docking Theme", Int(2), Int(9), "appearanceGeneral", "dockingTheme", "9",
         [](CAppSettings& s) { return s.dockingTheme == 9; }},
        {"Appearance", "Show Full Path Caption", Int(0), Int(1), "appearanceGeneral", "showFullPath", "1",
         [](CAppSettings& s) { return s.showFullPath; }},
        {"Appearance > Menu", "Popup Style", Int(4), Int(5), "appearMenu", "popoupStyle", "5",
         [](CAppSettings& s) { return s.popoupStyle == 5; }},
        {"Appearance > Toolbar", "Icon Animation", Int(1), Int(0), "appearToolbar", "iconAntimation", "0",
         [](CAppSettings& s) { return !s.iconAntimation; }},
        {"Appearance > View", "Transparent Floating Panes", Int(200), Int(255), "appearPane",
         "transparentFloatingPanes", "255", [](CAppSettings& s) { return s.transparentFloatingPanes == 255; }},
        {"Appearance > Editor", "Remote Tab Color", Int(0xE6B414), Int(0x0A141E), "appearEditor", "remoteTabColor",
         "#0a141e", [](CAppSettings& s) { return s.remoteTabColor == wxColour(10, 20, 30); }},
        {"Appearance > Editor", "Title Icon", Int(0), Int(1), "appearEditor", "showtitleicon", "1",
         [](CAppSettings& s) { return s.showtitleicon; }},
        {"Editor", "Indent Width", Int(4), Int(2), "editorGeneral", "indentWidth", "2",
         [](CAppSettings& s) { return s.GetEditorSettings()->indentWidth == 2; }},
        {"Editor > Caret", "Caret Width (pixels)", Int(1), Int(3), "editorCaret", "caretWidth", "3",
         [](CAppSettings& s) { return s.caretWidth == 3; }},
        {"Editor > Code Completion", "Completion Fill-up ", Text(" .(["), Text("."), "autoc", "fillup", ".",
         [](CAppSettings& s) { return s.GetAutocFillUp() == "."; }},
        {"Editor > Reformat", "Space Tab Conversion", Int(0), Int(2), "reformatGeneral", "spaceTabConversion", "2",
         [](CAppSettings& s) { return s.spaceTabConversion == 2; }},
        {"Print", "Text", Text(""), Text("Page %P of %f"), "PrintHeaders/PrintHeader", "string", "Page %P of %f",
         [](CAppSettings& s) { return s.printHeaders[0].text == "Page %P of %f"; }},
        {"Ctags", "Argument", Text("-R"), Text("-R --fields=+n"), "ctagsGeneral", "parameter", "-R --fields=+n",
         [](CAppSettings& s) { return s.GetCtagsParameter() == "-R --fields=+n"; }},
        {"FTP", "Auto-Reconnect", Int(1), Int(0), "ftpGeneral", "autoReconnect", "0",
         [](CAppSettings&) { return !g_ftpAutoReconnect; }},
    };
}

// Starts at the root <settings> element, then <options>, then follows each '/'-separated name,
// taking the first child of that name. "PrintHeaders/PrintHeader" gives the first PrintHeader
// inside options' PrintHeaders.
const TiXmlElement* OptionsChild(const TiXmlDocument& doc, const std::string& path)
{
    const TiXmlElement* element = doc.FirstChildElement("settings");
    element = element ? element->FirstChildElement("options") : nullptr;
    // The loop stops once element is null, so a missing step returns null instead of going
    // further.
    for (wxString rest = path; element && !rest.empty(); rest = rest.AfterFirst('/'))
        element = element->FirstChildElement(rest.BeforeFirst('/').utf8_string().c_str());
    return element;
}

}  // namespace

TEST_F(OptionsTest, EveryPageShowsSavesAndRereadsItsValues)
{
    // A view is open so the caret width change can be checked on a live editor.
    CQuilletEditorView* view = OpenView("a.c", "int a;\n");
    ASSERT_NE(view, nullptr);
    const std::vector<PageCase> cases = Cases();
    // In one dialog session, every case is checked for its shown value, then set and checked as
    // modified. OK then saves them all together.
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        for (const PageCase& c : cases) {
            DlgOptionsGridPage* page = PageAt(dialog, c.page);
            OptionItem* item = page ? page->FindItem(c.item) : nullptr;
            if (!item) {
                ADD_FAILURE() << c.page << " / " << c.item;
                continue;
            }
            EXPECT_EQ(page->GetItemValue(*item), c.shown) << c.item;
            page->SetItemValue(*item, c.given);
            EXPECT_TRUE(page->IsModified(*item)) << c.item;
        }
        // PressId with wxID_OK saves and closes; the dialog's return code becomes the runner's
        // result.
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });

    // The caret page's change reached the open view.
    EXPECT_EQ(view->GetStc()->GetCaretWidth(), 3);

    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    for (const PageCase& c : cases) {
        const TiXmlElement* element = OptionsChild(doc, c.element);
        ASSERT_NE(element, nullptr) << c.element;
        EXPECT_STREQ(element->Attribute(c.attribute), c.text) << c.element << " " << c.attribute;
    }
    // Written with their element although no item shows them.
    EXPECT_NE(OptionsChild(doc, "appearEditor")->Attribute("showCloseBtn"), nullptr);
    EXPECT_NE(OptionsChild(doc, "appearEditor")->Attribute("showtitleindex"), nullptr);

    Exit();
    // Set to the opposite of the given value before Start, so the FTP read-back only passes if
    // Start reads it from settings.xml.
    g_ftpAutoReconnect = true;
    ASSERT_TRUE(Start());
    for (const PageCase& c : cases)
        EXPECT_TRUE(c.readBack(*GetAppSettings())) << c.element << " " << c.attribute;
}

namespace {

// Switches and the items they make read-only while they are on.
struct GoverningRule {
    const char* page;
    const char* governing;
    const char* governed;
};
// In both rules the governing switch starts on, so the governed item starts read-only.
const GoverningRule kGoverningRules[] = {
    {"Editor > Reformat", "Remove Blank Line", "Remove Duplicated Blank Line"},
    {"System > Directories", "Use Default Root Path", "Customised Explorer Root Path"},
};

}  // namespace

TEST_F(OptionsTest, ItemsFollowTheSwitchesThatGovernThem)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        for (const GoverningRule& r : kGoverningRules) {
            DlgOptionsGridPage* page = PageAt(dialog, r.page);
            OptionItem* governing = page->FindItem(r.governing);
            OptionItem* governed = page->FindItem(r.governed);
            EXPECT_TRUE(page->IsItemReadOnly(*governed)) << r.governed;
            // Turning the switch off through the page frees the governed item right away, before
            // anything is applied.
            page->SetItemValue(*governing, Int(0));
            EXPECT_FALSE(page->IsItemReadOnly(*governed)) << r.governed;
            // Reload brings back the saved value of the switch, and with it the read-only state.
            Press(&dialog, dialog.GetReloadButton());
            EXPECT_TRUE(page->IsItemReadOnly(*governed)) << r.governed;
        }
        // Returned without pressing a button, so nothing is saved.
        return wxID_CANCEL;
    });
}

// What the user changes in a grid reaches the page at once: the items it
// governs follow, and a value changed back to its original is no longer drawn
// as changed. The grid changes the values itself and sends its own events.
TEST_F(OptionsTest, ChangesMadeInTheGridReachThePageAtOnce)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        for (const GoverningRule& r : kGoverningRules) {
            SCOPED_TRACE(r.page);
            DlgOptionsGridPage* page = PageAt(dialog, r.page);
            if (!page) {
                ADD_FAILURE() << "no page";
                return wxID_CANCEL;
            }
            OptionItem* governing = page->FindItem(r.governing);
            OptionItem* governed = page->FindItem(r.governed);
            wxPropertyGrid* grid = page->GetGrid();
            EXPECT_TRUE(grid->IsPropertyEnabled(governing->property));
            EXPECT_TRUE(page->IsItemReadOnly(*governed));

            // ChangePropertyValue sets the value as the user would, and the grid sends its own
            // change events. SetItemValue would call the page directly.
            EXPECT_TRUE(grid->ChangePropertyValue(governing->property, wxVariant(false)));
            EXPECT_FALSE(page->IsItemReadOnly(*governed)) << "switching it off frees the item at once";
            EXPECT_TRUE(governing->property->HasFlag(wxPG_PROP_MODIFIED)) << "drawn in bold";

            EXPECT_TRUE(grid->ChangePropertyValue(governing->property, wxVariant(true)));
            EXPECT_TRUE(page->IsItemReadOnly(*governed));
            EXPECT_FALSE(governing->property->HasFlag(wxPG_PROP_MODIFIED)) << "back to its value: not bold";
        }

        // The explorer root path, once free, takes a typed path.
        DlgOptionsGridPage* folders = PageAt(dialog, "System > Directories");
        OptionItem* custom = folders->FindItem("Customised Explorer Root Path");
        wxPropertyGrid* grid = folders->GetGrid();
        // The switch must go off first, because the path item is read-only while it is on.
        EXPECT_TRUE(grid->ChangePropertyValue(folders->FindItem("Use Default Root Path")->property, wxVariant(false)));
        EXPECT_TRUE(grid->ChangePropertyValue(custom->property, wxVariant(wxString("/srv/www"))));
        // The page reads the typed path back from the grid at once, with nothing applied.
        EXPECT_EQ(folders->GetItemValue(*custom).text, "/srv/www");
        EXPECT_TRUE(custom->property->HasFlag(wxPG_PROP_MODIFIED));
        return wxID_CANCEL;
    });
}

// Escape pressed on the keyboard while a drop-down of the grid is open closes
// the drop-down, not the dialog; the next Escape is the dialog's Cancel.
TEST_F(OptionsTest, EscapeInAGridDropDownClosesOnlyTheDropDown)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        // Shown, so the popup and the key press can really appear on screen.
        dialog.Show();
        DlgOptionsGridPage* page = nullptr;
        if (!SelectItem(dialog, "Editor > Reformat", "Space Tab Conversion", &page))
            return wxID_CANCEL;
        wxPropertyGrid* grid = page->GetGrid();
        // Null when the editor is not a combo control, for example when no editor was opened for
        // the item.
        auto* dropDown = wxDynamicCast(grid->GetEditorControl(), wxComboCtrl);
        if (!dropDown) {
            ADD_FAILURE() << "the list item has no drop-down editor";
            return wxID_CANCEL;
        }
        dropDown->SetFocus();
        dropDown->ShowPopup();
        // Waits up to 100 rounds, about one second, for the popup to open.
        Settle([&] { return dropDown->IsPopupShown(); }, 100);
        EXPECT_TRUE(dropDown->IsPopupShown());

        platform::SendKeyPress(dropDown, WXK_ESCAPE);
        // Also stops if the dialog closed, so an Escape that reached the dialog is reported
        // without waiting the full second.
        Settle([&] { return !dropDown->IsPopupShown() || !dialog.IsShown(); }, 100);
        EXPECT_FALSE(dropDown->IsPopupShown());
        EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open";

        // Elsewhere in the dialog, Escape is its Cancel.
        EscapeOnTheTreeCancels(dialog);
        // After Escape on the tree, this is the dialog's Cancel result.
        return dialog.GetReturnCode();
    });
}

TEST_F(OptionsTest, AListValueWithoutAMatchIsLeftAsItIs)
{
    // Stops the frame so settings.xml can be replaced on disk before Start reads it.
    Exit();
    WriteFile(UserFile("settings.xml"),
              "<settings><options><appearanceGeneral dockingTheme=\"4\" /></options>"
              "<displays><view hideAllPanes=\"1\" /></displays></settings>\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(GetAppSettings()->dockingTheme, 4);
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = PageAt(dialog, "Appearance");
        // none is set when the stored number matches no entry of the list, as 4 does here.
        EXPECT_TRUE(page->GetItemValue(*page->FindItem("Docking Theme")).none);
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });
    // OK with the item unmatched keeps 4 in the settings object and writes it back unchanged.
    EXPECT_EQ(GetAppSettings()->dockingTheme, 4);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    EXPECT_STREQ(OptionsChild(doc, "appearanceGeneral")->Attribute("dockingTheme"), "4");
}

TEST_F(OptionsTest, TheCtagsPageKeepsTheSourceFolderAndNineHistoryEntries)
{
    CAppSettings* settings = GetAppSettings();
    settings->SetCtagsSourceDir("/src/project");
    settings->ctagsSourceDirHistory.clear();
    // Twelve history entries, /src/0 to /src/11, go in; only nine may be written.
    for (int i = 0; i < 12; ++i)
        settings->ctagsSourceDirHistory.push_back(wxString::Format("/src/%d", i));
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        // Nothing is changed in the dialog; OK alone writes settings.xml from the current
        // settings.
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });
    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    const TiXmlElement* general = OptionsChild(doc, "ctagsGeneral");
    ASSERT_NE(general, nullptr);
    // sourceDir must be the first attribute of ctagsGeneral, not only present.
    EXPECT_STREQ(general->FirstAttribute()->Name(), "sourceDir");
    EXPECT_STREQ(general->Attribute("sourceDir"), "/src/project");
    const TiXmlElement* history = OptionsChild(doc, "ctagsSourceDirHistory");
    ASSERT_NE(history, nullptr);
    // number holds the count written: 9 of the 12.
    EXPECT_STREQ(history->Attribute("number"), "9");
    int children = 0;
    // Counts from the first ctagsSourceDir through every following sibling element, whatever its
    // name.
    for (const TiXmlElement* e = history->FirstChildElement("ctagsSourceDir"); e; e = e->NextSiblingElement())
        ++children;
    EXPECT_EQ(children, 9);
    // Entries are kept from the front of the list, so the first child is /src/0.
    EXPECT_STREQ(history->FirstChildElement()->Attribute("path"), "/src/0");
}

TEST_F(OptionsTest, ThePrintPageRestoresSixPlainLinesAndKeepsAppliedChecks)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = PageAt(dialog, "Print");
        OptionItem* left = page->FindItem("Left");
        // A check applied stays after Reload from Saved.
        page->SetItemValue(*left, Int(1));
        // Apply saves the check and clears its modified mark.
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_FALSE(page->IsModified(*left));
        Press(&dialog, dialog.GetReloadButton());
        // After Reload the check still shows 1, because Apply had already saved it.
        EXPECT_EQ(page->GetItemValue(*left).number, 1);

        // Restore puts back the default print lines, and OK writes them to settings.xml.
        Press(&dialog, dialog.GetRestoreButton());
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });
    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    for (const char* list : {"PrintHeaders", "PrintFooters"}) {
        const TiXmlElement* parent = OptionsChild(doc, list);
        ASSERT_NE(parent, nullptr);
        int align = 0;
        // align counts the children, so the n-th line must have align n. When the loop ends, align
        // is the number of lines.
        for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement(), ++align) {
            EXPECT_STREQ(e->Attribute("enable"), "0");
            EXPECT_EQ(std::atoi(e->Attribute("align")), align);
            EXPECT_STREQ(e->Attribute("string"), "");
            EXPECT_STREQ(e->Attribute("fontface"), "Courier New");
            EXPECT_STREQ(e->Attribute("fontsize"), "10");
        }
        // Three lines in each list, six in all.
        EXPECT_EQ(align, 3) << list;
    }
}

// The Ctags Program Path item shows the whole path and stores exactly what was
// typed into its own editor, whatever the old folder was.
TEST_F(OptionsTest, TheCtagsProgramPathStoresWhatWasTyped)
{
    // The cases include a path with a space and the empty string, which is entered with Delete
    // instead of being typed.
    const char* typed[] = {"/opt/uctags/bin/ctags", "/home/user/My Tools/ctags", "/usr/local/bin/ctags",
                           "/usr/bin/universal-ctags", ""};
    for (const char* path : typed) {
        SCOPED_TRACE(path);
        // Each case starts from the same stored path, so the editor shows /usr/bin/ctags before
        // typing.
        GetAppSettings()->SetCtagsExecutionPath("/usr/bin/ctags");
        WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
            dialog.Show();
            DlgOptionsGridPage* page = PageAt(dialog, "Ctags");
            OptionItem* item = page ? page->FindItem("Ctags Program Path") : nullptr;
            if (!item) {
                ADD_FAILURE() << "no item";
                return wxID_CANCEL;
            }
            EXPECT_EQ(item->property->GetValueAsString(), "/usr/bin/ctags");
            wxPropertyGrid* grid = page->GetGrid();
            grid->SelectProperty(item->property, true);
            auto* text = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
            if (!text) {
                ADD_FAILURE() << "the item has no text editor";
                return wxID_CANCEL;
            }
            EXPECT_EQ(text->GetValue(), "/usr/bin/ctags");
            // The value selected, then typed over, as the user does.
            text->SetFocus();
            // SelectAll makes the typed text replace the old path instead of being inserted into
            // it.
            text->SelectAll();
            if (*path)
                EXPECT_TRUE(platform::SendText(text, wxString::FromUTF8(path)));
            else
                EXPECT_TRUE(platform::SendKeyPress(text, WXK_DELETE));
            // Return commits the edit, and the page value is checked only after the events are
            // pumped.
            EXPECT_TRUE(platform::SendKeyPress(text, WXK_RETURN));
            qtest::PumpEvents();
            EXPECT_EQ(page->GetItemValue(*item).text, wxString::FromUTF8(path));
            PressId(&dialog, wxID_OK);
            return dialog.GetReturnCode();
        });
        // After OK, both the setting and the executionPath attribute hold exactly what was typed,
        // the empty string included.
        EXPECT_EQ(GetAppSettings()->GetCtagsExecutionPath(), wxString::FromUTF8(path));
        TiXmlDocument doc;
        ASSERT_TRUE(LoadSettingsDocument(doc));
        const TiXmlElement* general = OptionsChild(doc, "ctagsGeneral");
        ASSERT_NE(general, nullptr);
        EXPECT_STREQ(general->Attribute("executionPath"), path);
    }
}

// Escape while a cell is being edited ends that edit only: the dialog stays, the
// item keeps its value, and the next Escape is the dialog's Cancel.
TEST_F(OptionsTest, EscapeInAGridCellEndsThatEditOnly)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        dialog.Show();
        DlgOptionsGridPage* page = nullptr;
        OptionItem* item = SelectItem(dialog, "Ctags", "Argument", &page);
        if (!item)
            return wxID_CANCEL;
        // The value before editing, which the item must still hold after Escape.
        const wxString before = page->GetItemValue(*item).text;
        wxPropertyGrid* grid = page->GetGrid();
        auto* text = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
        if (!text) {
            ADD_FAILURE() << "the item has no text editor";
            return wxID_CANCEL;
        }
        // A value typed without Enter, then Escape.
        text->SetFocus();
        text->SelectAll();
        EXPECT_TRUE(platform::SendText(text, "--totals"));
        // The editor shows the typed text, so the edit is open and not yet committed when Escape
        // is sent.
        EXPECT_EQ(text->GetValue(), "--totals");
        EXPECT_TRUE(platform::SendKeyPress(text, WXK_ESCAPE));
        // Waits up to about 2 seconds for the dialog to hide. Because the dialog is expected to
        // stay open, this wait normally runs to its limit.
        Settle([&] { return !dialog.IsShown(); });
        EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open";
        EXPECT_EQ(page->GetItemValue(*item).text, before);
        EXPECT_EQ(item->property->GetValueAsString(), before);
        // The editor control may be gone after Escape; its text is only checked when it is still a
        // text control.
        if (wxWindow* editor = grid->GetEditorControl()) {
            if (auto* shown = wxDynamicCast(editor, wxTextCtrl)) {
                EXPECT_EQ(shown->GetValue(), before);
            }
        }

        // Out of the cell, Escape is the dialog's Cancel.
        EscapeOnTheTreeCancels(dialog);
        return dialog.GetReturnCode();
    });
}
