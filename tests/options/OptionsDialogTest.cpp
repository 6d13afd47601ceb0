// The configuration dialog opened by its menu commands: the page tree, the page
// protocol on the Editor page (Apply, OK, Cancel, Reload from Saved, Restore to
// Default), Export and Import of settings.xml and Cancel after an Import.
#include "tests/options/OptionsFixture.h"

#include "controls/CustomItemSpin.h"
#include "tests/support/ToolkitMessages.h"
#include "platform/KeyInput.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/propgrid/propgrid.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace {

// The tree's items depth first, two blanks of indent per level.
std::vector<std::string> TreeRows(wxTreeCtrl* tree)
{
    std::vector<std::string> rows;
    std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& parent, int depth) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie)) {
            rows.push_back(std::string(depth * 2, ' ') + tree->GetItemText(item).utf8_string());
            walk(item, depth + 1);
        }
    };
    walk(tree->GetRootItem(), 0);
    return rows;
}

wxTreeItemId FindTreeItem(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& path)
{
    wxString head = path.BeforeFirst('>').Trim().Trim(false);
    wxString rest = path.AfterFirst('>');
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
        if (tree->GetItemText(item) == head)
            return rest.empty() ? item : FindTreeItem(tree, item, rest);
    }
    return wxTreeItemId();
}

std::vector<std::string> ChildNames(const TiXmlElement* element)
{
    std::vector<std::string> names;
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
        names.push_back(child->Value());
    return names;
}

const std::vector<std::string> kOptionsOrder = {
    "systemGeneral", "systemDir", "systemBM", "fileAssociation", "appearanceGeneral", "appearMenu",
    "appearToolbar", "appearPane", "appearEditor", "editorGeneral", "editorCaret", "autoc", "reformatGeneral",
    "PrintHeaders", "PrintFooters", "ctagsGeneral", "ctagsSourceDirHistory", "ftpGeneral",
};

// A press and release on the row's value, given to the grid as the pointer
// gives them; answers the row's edit once it is open.
wxWindow* OpenRowEditor(wxPropertyGrid* grid, const OptionItem* row)
{
    const wxRect rect = grid->GetPropertyRect(row->property, row->property);
    const wxPoint at = grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 12, rect.y + rect.height / 2));
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent click(type);
        click.SetPosition(at);
        click.m_leftDown = type == wxEVT_LEFT_DOWN;
        click.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(click);
    }
    wxWindow* edit = nullptr;
    EXPECT_TRUE(qtest::PumpUntil(
        [&] {
            edit = grid->GetEditorControl();
            return grid->GetSelection() == row->property && edit && edit->IsShownOnScreen();
        },
        20.0));
    return edit;
}

// Opens the row's edit, selects what it shows with Ctrl+A and types `text`
// over it, as the user does; false when the text did not stay in the edit.
// The grid notes at an idle time of its own that its edit has the keyboard
// (a page shown for the first time lays its grid out again first) and then
// puts the row's value back into the edit: the typing is done again until
// the text stays.
bool TypeIntoRow(wxPropertyGrid* grid, const OptionItem* row, const wxString& text)
{
    wxWindow* edit = nullptr;
    auto value = [&] {
        auto* box = wxDynamicCast(edit, wxTextCtrl);
        return box ? box->GetValue() : wxString();
    };
    const bool typed = qtest::PumpUntil(
        [&] {
            if (edit && grid->GetEditorControl() == edit && value() == text)
                return true;
            edit = grid->GetSelection() == row->property && grid->GetEditorControl() ? grid->GetEditorControl()
                                                                                     : OpenRowEditor(grid, row);
            if (!edit)
                return false;
            edit->SetFocus();
            if (!qtest::PumpUntil([&] { return wxWindow::FindFocus() == edit; }, 20.0))
                return false;
            qtest::PumpEvents();
            platform::SendKeyPress(edit, 'A', wxMOD_CONTROL);
            platform::SendText(edit, text);
            qtest::PumpEvents();
            return grid->GetEditorControl() == edit && value() == text;
        },
        30.0);
    EXPECT_TRUE(typed) << "the edit holds " << value();
    return typed;
}

}  // namespace

TEST_F(OptionsTest, TheTreeShowsThePagesInOrderAndTheStartPage)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        const std::vector<std::string> expected = {
            "System", "  Directories", "  Bookmark", "  File Association",
            "Appearance", "  Menu", "  Toolbar", "  View", "  Editor",
            "Editor", "  Caret", "  Code Completion", "  Reformat",
            "Print", "Ctags", "FTP",
        };
        EXPECT_EQ(TreeRows(dialog.GetTree()), expected);
        EXPECT_EQ(dialog.GetOptionPages().size(), 16u);
        EXPECT_EQ(dialog.GetCaption()->GetLabel(), "System");
        EXPECT_EQ(dialog.CurrentHelpTopic(), "ConfigSystem.html");
        EXPECT_EQ(dialog.GetParent(), Frame());

        wxTreeItemId menu = FindTreeItem(dialog.GetTree(), dialog.GetTree()->GetRootItem(), "Appearance > Menu");
        if (!menu.IsOk()) {
            ADD_FAILURE() << "no Appearance > Menu item";
            return wxID_CANCEL;
        }
        dialog.GetTree()->SelectItem(menu);
        EXPECT_EQ(dialog.GetCaption()->GetLabel(), "Appearance > Menu");
        EXPECT_TRUE(dialog.SelectedPage()->IsShown());
        EXPECT_EQ(dialog.CurrentHelpTopic(), "ConfigApp.html#Menu");

        // OK and Cancel that reach a page leave the dialog up.
        DlgWizardPane* page = dialog.SelectedPage();
        PressId(page, wxID_OK);
        PressId(page, wxID_CANCEL);
        EXPECT_EQ(dialog.GetReturnCode(), 0);
        return wxID_CANCEL;
    });

    WithOptions(cmd::ID_REFORMAT_OPTION, [&](DlgOptions& dialog) -> int {
        EXPECT_EQ(dialog.GetCaption()->GetLabel(), "Editor > Reformat");
        return wxID_CANCEL;
    });

    for (const char* name : {"FTP", "Ftp", "ftp"}) {
        DlgOptions dialog;
        dialog.SetStartPage(name);
        ASSERT_TRUE(dialog.Create(Frame()));
        EXPECT_EQ(dialog.GetCaption()->GetLabel(), "FTP") << name;
    }
}

TEST_F(OptionsTest, ApplyReloadRestoreAndCancelFollowThePageProtocol)
{
    CQuilletEditorView* view = OpenView("a.c", "int a;\n");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetStc()->GetTabWidth(), 4);
    CAppSettings* settings = GetAppSettings();

    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = EditorPage(dialog);
        EXPECT_NE(page, nullptr);
        if (!page)
            return wxID_CANCEL;
        OptionItem* tab = page->FindItem("Tab Width");
        OptionItem* redundant = page->FindItem("Redundant Line Number");
        OptionItem* backspace = page->FindItem("Backspace Un-indent");

        // A change is drawn in bold; Reload from Saved takes it back.
        page->SetItemValue(*tab, DlgOptionsGridPage::FromInt(8));
        EXPECT_TRUE(tab->property->HasFlag(wxPG_PROP_MODIFIED));
        EXPECT_TRUE(page->AffectsEditorViews());
        dialog.GetTree()->SelectItem(FindTreeItem(dialog.GetTree(), dialog.GetTree()->GetRootItem(), "Editor"));
        EXPECT_EQ(dialog.GetCaption()->GetLabel(), "Editor");
        Press(&dialog, dialog.GetReloadButton());
        EXPECT_EQ(page->GetItemValue(*tab).number, 4);
        EXPECT_FALSE(tab->property->HasFlag(wxPG_PROP_MODIFIED));

        // Apply stores, re-applies the open views and clears the bold marks.
        page->SetItemValue(*tab, DlgOptionsGridPage::FromInt(8));
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_EQ(settings->GetEditorSettings()->tabWidth, 8);
        EXPECT_EQ(view->GetStc()->GetTabWidth(), 8);
        EXPECT_FALSE(tab->property->HasFlag(wxPG_PROP_MODIFIED));
        EXPECT_FALSE(page->AffectsEditorViews());

        // Only the first category counts for the views.
        page->SetItemValue(*redundant, DlgOptionsGridPage::FromInt(5));
        EXPECT_TRUE(page->IsModified(*redundant));
        EXPECT_FALSE(page->AffectsEditorViews());

        // Restore to Default changes what the page shows, nothing else.
        Press(&dialog, dialog.GetRestoreButton());
        EXPECT_EQ(page->GetItemValue(*backspace).number, 1);
        EXPECT_EQ(page->GetItemValue(*tab).number, 4);
        EXPECT_EQ(settings->GetEditorSettings()->smartBackspace, 0);

        PressId(&dialog, wxID_CANCEL);
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        return dialog.GetReturnCode();
    });

    // Cancel kept what Apply saved and dropped the rest.
    EXPECT_EQ(settings->GetEditorSettings()->tabWidth, 8);
    EXPECT_EQ(settings->GetEditorSettings()->smartBackspace, 0);
    EXPECT_EQ(settings->duplicateLineNum, 1);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    const TiXmlElement* editor = doc.FirstChildElement("settings")->FirstChildElement("options")->FirstChildElement(
        "editorGeneral");
    ASSERT_NE(editor, nullptr);
    EXPECT_STREQ(editor->Attribute("tabWidth"), "8");
    EXPECT_STREQ(editor->Attribute("duplicateLineNum"), "1");
}

TEST_F(OptionsTest, OkWritesTheElementsInPageTreeOrder)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = EditorPage(dialog);
        OptionItem* eol = page->FindItem("Default EOL");
        // A new settings file: LF, as a Linux text file has it.
        EXPECT_EQ(page->GetItemValue(*eol).number, 2);
        EXPECT_EQ(eol->property->GetValueAsString(), "Unix(LF)");
        EXPECT_TRUE(page->SelectConstraintByText(*eol, "dos(cr+lf)"));
        EXPECT_FALSE(page->SelectConstraintByText(*eol, "Unix"));
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(GetAppSettings()->defaultEOL, 0);

    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    const TiXmlElement* options = doc.FirstChildElement("settings")->FirstChildElement("options");
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->Attribute("version"), "020502");
    EXPECT_EQ(ChildNames(options), kOptionsOrder);
    EXPECT_EQ(ChildNames(GetAppSettings()->BuildOptionsElement().get()), kOptionsOrder);

    std::vector<std::string> attributes;
    const TiXmlElement* editor = options->FirstChildElement("editorGeneral");
    for (const TiXmlAttribute* a = editor->FirstAttribute(); a; a = a->Next())
        attributes.push_back(a->Name());
    const std::vector<std::string> expected = {
        "OpenHexViewForBinary", "tabWidth", "indentWidth", "smartIndent", "smartHome", "smartEnd", "smartCopy",
        "smartQuote", "searhInputUnderCursor", "insertSpaceInsteadOfTab", "smartBackspace", "autoIndent",
        "defaultMax", "bufferSizeForBinaryRead", "autoRefresh", "highlighterColor", "selEOLFilled",
        "includeTabSpace", "duplicateLineNum", "defaultEOL", "autoConvert",
    };
    EXPECT_EQ(attributes, expected);
    EXPECT_STREQ(editor->Attribute("defaultEOL"), "0");
    EXPECT_STREQ(editor->Attribute("highlighterColor"), "#ffffff");
}

TEST_F(OptionsTest, ExportAndImportRoundTripAndCancelUndoesTheImport)
{
    CAppSettings* settings = GetAppSettings();
    const std::string exported = Path("exported.xml");
    const std::string imported = Path("in.xml");

    // Export answered Yes saves the pending change first, then copies the file.
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = EditorPage(dialog);
        page->SetItemValue(*page->FindItem("Tab Width"), DlgOptionsGridPage::FromInt(6));
        DlgOptions::SetFileChooser([&](bool save, const wxString&) {
            EXPECT_TRUE(save);
            return wxString::FromUTF8(exported);
        });
        m_box.answer = 0;
        Press(&dialog, dialog.GetExportButton());

        // A copy that fails is reported, not passed over.
        DlgOptions::SetFileChooser([&](bool, const wxString&) { return wxString::FromUTF8(Path("none/settings.xml")); });
        m_box.questions.clear();
        m_box.answer = 1;  // "No": nothing saved this time
        Press(&dialog, dialog.GetExportButton());
        EXPECT_EQ(m_box.questions.size(), 2u);
        if (m_box.questions.size() == 2) {
            EXPECT_TRUE(m_box.questions[1].StartsWith("The settings could not be exported.")) << m_box.questions[1];
        }
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
    ASSERT_TRUE(Exists(exported));
    const std::string saved = SettingsText();
    EXPECT_EQ(ReadFile(exported), saved);
    EXPECT_NE(saved.find("tabWidth=\"6\""), std::string::npos);

    // The file to import: another tab width (a page value) and another recent-file
    // count and line-number switch (values of pages and views not built here).
    std::string text = saved;
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("tabWidth=\"6\"", "tabWidth=\"12\"");
    replace("recentFileNum=\"16\"", "recentFileNum=\"5\"");
    replace("hideAllPanes=\"1\"", "hideAllPanes=\"1\" showLineNumber=\"1\"");
    WriteFile("in.xml", text);
    DlgOptions::SetFileChooser([&](bool, const wxString&) { return wxString::FromUTF8(imported); });

    // Import, then Cancel: everything as before, settings.xml untouched.
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        DlgOptionsGridPage* page = EditorPage(dialog);
        OptionItem* tab = page->FindItem("Tab Width");
        Press(&dialog, dialog.GetImportButton());
        EXPECT_TRUE(dialog.IsImported());
        EXPECT_EQ(page->GetItemValue(*tab).number, 12);
        EXPECT_TRUE(tab->property->HasFlag(wxPG_PROP_MODIFIED));
        EXPECT_FALSE(page->FindItem("Smart Home")->property->HasFlag(wxPG_PROP_MODIFIED));
        EXPECT_EQ(settings->recentFileNum, 5);
        PressId(&dialog, wxID_CANCEL);
        EXPECT_EQ(page->GetItemValue(*tab).number, 6);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(settings->GetEditorSettings()->tabWidth, 6);
    EXPECT_EQ(settings->recentFileNum, 16);
    EXPECT_FALSE(settings->showLineNumber);
    EXPECT_EQ(SettingsText(), saved);

    // Import, then OK: the imported values are written.
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        Press(&dialog, dialog.GetImportButton());
        PressId(&dialog, wxID_OK);
        EXPECT_FALSE(dialog.IsImported());
        return dialog.GetReturnCode();
    });
    const std::string after = SettingsText();
    EXPECT_NE(after.find("tabWidth=\"12\""), std::string::npos);
    EXPECT_NE(after.find("recentFileNum=\"5\""), std::string::npos);
    EXPECT_EQ(settings->GetEditorSettings()->tabWidth, 12);
}

TEST_F(OptionsTest, SpinItemsStopAtTheirBounds)
{
    DlgOptions dialog;
    ASSERT_TRUE(dialog.Create(Frame()));
    DlgOptionsGridPage* page = EditorPage(dialog);
    struct Case {
        const char* item;
        int start;
        int delta;
        int expected;
    };
    const Case cases[] = {
        {"Tab Width", 30, +1, 30}, {"Tab Width", 30, -1, 29}, {"Tab Width", 1, -1, 1},
        {"Indent Width", 0, -1, 0}, {"Redundant Line Number", 100, +1, 100}, {"Redundant Line Number", 1, -1, 1},
    };
    for (const Case& c : cases) {
        OptionItem* item = page->FindItem(c.item);
        page->SetItemValue(*item, DlgOptionsGridPage::FromInt(c.start));
        auto* spin = dynamic_cast<CCustomItemSpin*>(item->property);
        ASSERT_NE(spin, nullptr) << c.item;
        EXPECT_EQ(spin->Step(c.delta), c.expected) << c.item << " " << c.start << " " << c.delta;
        EXPECT_EQ(page->GetItemValue(*item).number, c.expected);
    }
    EXPECT_EQ(dynamic_cast<CCustomItemSpin*>(page->FindItem("Read Buffer for Binary File")->property), nullptr);
}

// A click into a number row opens its spin editor in the row; the toolkit
// finds the row high enough for the spin button and says nothing.
TEST_F(OptionsTest, ASpinRowClickedOpensItsEditorWithoutToolkitWarnings)
{
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        dialog.Show();
        EXPECT_TRUE(qtest::PumpUntil([&] { return dialog.IsShownOnScreen(); }, 20.0));
        // The System page, chosen in the tree.
        wxTreeCtrl* tree = dialog.GetTree();
        wxTreeItemIdValue cookie;
        wxTreeItemId system;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (tree->GetItemText(item) == "System")
                system = item;
        }
        if (!system.IsOk()) {
            ADD_FAILURE() << "no System page";
            return wxID_CANCEL;
        }
        tree->SelectItem(system);
        auto* page = dynamic_cast<DlgOptionsGridPage*>(dialog.PageOfItem(system));
        OptionItem* item = page ? page->FindItem("Recent History Num") : nullptr;
        if (!item) {
            ADD_FAILURE() << "no Recent History Num";
            return wxID_CANCEL;
        }
        wxPropertyGrid* grid = page->GetGrid();
        EXPECT_TRUE(qtest::PumpUntil([&] { return grid->IsShownOnScreen(); }, 20.0));
        qtest::PumpEvents();

        qtest::ToolkitMessages messages;
        auto clickRow = [&](OptionItem* row) { return OpenRowEditor(grid, row); };
        wxWindow* editor = clickRow(item);
        // Drawn in its row.
        qtest::PumpEvents();
        EXPECT_EQ(messages.Collected(), std::vector<std::string>());

        // The button at the row's end, its lower half pressed: one down from 16;
        // then the Up key in the row's edit: back to 16.
        wxWindow* button = grid->GetEditorControlSecondary();
        if (!editor || !button) {
            ADD_FAILURE() << "no edit or no button in the row";
            return wxID_CANCEL;
        }
        EXPECT_LE(button->GetSize().y, grid->GetRowHeight());
        EXPECT_GE(button->GetScreenRect().GetRight(), editor->GetScreenRect().GetRight());
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent press(type);
            press.SetPosition(wxPoint(button->GetSize().x / 2, button->GetSize().y * 3 / 4));
            press.m_leftDown = type == wxEVT_LEFT_DOWN;
            press.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(press);
        }
        qtest::PumpEvents();
        EXPECT_EQ(page->GetItemValue(*item).number, 15);
        EXPECT_TRUE(page->IsModified(*item));
        editor->SetFocus();
        qtest::PumpEvents();
        platform::SendKeyPress(editor, WXK_UP);
        qtest::PumpEvents();
        EXPECT_EQ(page->GetItemValue(*item).number, 16);

        // Up and Down step the value at every press while the edit is open, in
        // this row and in the next spin row; the selection stays on the row.
        struct Keys {
            const char* row;
            int key;
        };
        for (const Keys keys : {Keys{"Recent History Num", WXK_DOWN}, Keys{"Show Prompt for Large File", WXK_UP}}) {
            SCOPED_TRACE(keys.row);
            OptionItem* row = page->FindItem(keys.row);
            if (!row) {
                ADD_FAILURE() << "no row";
                continue;
            }
            wxWindow* edit = clickRow(row);
            if (!edit)
                continue;
            edit->SetFocus();
            qtest::PumpEvents();
            const int start = page->GetItemValue(*row).number;
            for (int press = 1; press <= 3; ++press) {
                platform::SendKeyPress(edit, keys.key);
                qtest::PumpEvents();
                EXPECT_EQ(page->GetItemValue(*row).number, start + (keys.key == WXK_UP ? press : -press))
                    << "press " << press;
                EXPECT_EQ(grid->GetSelection(), row->property) << "press " << press;
            }
        }
        EXPECT_EQ(messages.Collected(), std::vector<std::string>());
        dialog.Hide();
        return wxID_CANCEL;
    });
}

// A value typed into a row and not yet taken (no Return, no other row) is
// what OK and Apply store, whichever road left the edit: the button at once,
// or Tab first. A value the row refuses gets the row's message, as Return
// gives it, and the dialog stays up with nothing written.
TEST_F(OptionsTest, WhatIsTypedInARowIsWhatOkAndApplyStore)
{
    struct Row {
        const char* page;
        const char* caption;
        std::array<const char*, 3> typed;  // one for each end
        const char* element;  // where settings.xml keeps the row
        const char* attribute;
    };
    const Row rows[] = {
        {"System", "Recent History Num", {"5", "6", "7"}, "systemGeneral", "recentFileNum"},
        {"System", "Show Prompt for Large File", {"77", "78", "79"}, "systemGeneral", "openFileSizeLimit"},
        {"System", "Extensions to be Ignored ", {"xyz", "tmp,bak", "o"}, "systemGeneral", "ignoreExtensionList"},
        {"Editor", "Tab Width", {"7", "8", "3"}, "editorGeneral", "tabWidth"},
    };
    // The attribute as settings.xml holds it on disk.
    auto stored = [this](const char* element, const char* attribute) {
        TiXmlDocument doc;
        const TiXmlElement* options = LoadSettingsDocument(doc) ? doc.RootElement()->FirstChildElement("options") : nullptr;
        const TiXmlElement* found = options ? options->FirstChildElement(element) : nullptr;
        const char* value = found ? found->Attribute(attribute) : nullptr;
        return std::string(value ? value : "(none)");
    };
    // The dialog opened by its menu command and shown, `text` typed over the
    // row on its page, then `finish`, which ends with the dialog up or not.
    auto WithRow = [this](const char* pageName, const char* caption, const char* text,
                          const std::function<void(DlgOptions&, DlgOptionsGridPage&, OptionItem&)>& finish) {
        WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
            dialog.Show();
            EXPECT_TRUE(qtest::PumpUntil([&] { return dialog.IsShownOnScreen(); }, 20.0));
            const wxTreeItemId item = FindTreeItem(dialog.GetTree(), dialog.GetTree()->GetRootItem(), pageName);
            auto* page = item.IsOk() ? dynamic_cast<DlgOptionsGridPage*>(dialog.PageOfItem(item)) : nullptr;
            OptionItem* option = page ? page->FindItem(caption) : nullptr;
            if (option) {
                dialog.GetTree()->SelectItem(item);
                EXPECT_TRUE(qtest::PumpUntil([&] { return page->GetGrid()->IsShownOnScreen(); }, 20.0));
                if (TypeIntoRow(page->GetGrid(), option, text))
                    finish(dialog, *page, *option);
            } else {
                ADD_FAILURE() << "no such row";
            }
            const int code = dialog.GetReturnCode();
            dialog.Hide();
            return code == wxID_OK ? code : wxID_CANCEL;
        });
    };
    enum class End { Ok, TabThenOk, Apply };
    for (const End end : {End::Ok, End::TabThenOk, End::Apply}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.caption) + (end == End::Ok ? " OK" : end == End::Apply ? " Apply" : " Tab OK"));
            const char* typed = row.typed[static_cast<size_t>(end)];
            ASSERT_NE(stored(row.element, row.attribute), typed);
            const size_t questions = m_box.questions.size();
            WithRow(row.page, row.caption, typed, [&](DlgOptions& dialog, DlgOptionsGridPage& page, OptionItem&) {
                if (end == End::TabThenOk) {
                    platform::SendKeyPress(page.GetGrid()->GetEditorControl(), WXK_TAB);
                    qtest::PumpEvents();
                }
                Press(&dialog, end == End::Apply ? dialog.GetApplyButton()
                                                 : wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton));
                qtest::PumpEvents();
                EXPECT_EQ(dialog.GetReturnCode(), end == End::Apply ? 0 : wxID_OK);
            });
            EXPECT_EQ(m_box.questions.size(), questions) << "a message came";
            EXPECT_EQ(stored(row.element, row.attribute), typed);
        }
    }

    // Out of the row's range: the row's message, the dialog up, nothing stored.
    struct Refused {
        const char* page;
        const char* caption;
        const char* typed;
        const char* message;
    };
    const Refused refused[] = {
        {"System", "Recent History Num", "99", "between 1 and 16"},
        {"System", "Show Prompt for Large File", "0", "between 1 and 10000"},
        {"Editor", "Tab Width", "31", "between 1 and 30"},
    };
    for (const bool viaReturn : {true, false}) {
        for (const Refused& row : refused) {
            SCOPED_TRACE(std::string(row.caption) + (viaReturn ? " Return" : " OK"));
            const std::string before = SettingsText();
            const size_t questions = m_box.questions.size();
            WithRow(row.page, row.caption, row.typed,
                    [&](DlgOptions& dialog, DlgOptionsGridPage& page, OptionItem& option) {
                const long shown = option.reference.number;
                if (viaReturn)
                    platform::SendKeyPress(page.GetGrid()->GetEditorControl(), WXK_RETURN);
                else
                    Press(&dialog, wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton));
                qtest::PumpEvents();
                EXPECT_EQ(dialog.GetReturnCode(), 0);
                EXPECT_TRUE(dialog.IsShown());
                EXPECT_EQ(page.GetItemValue(option).number, shown);
            });
            ASSERT_EQ(m_box.questions.size(), questions + 1);
            EXPECT_NE(m_box.questions.back().Find(row.message), wxNOT_FOUND) << m_box.questions.back();
            EXPECT_EQ(SettingsText(), before);
        }
    }
}

TEST_F(OptionsTest, TheCommandsRunTheDialogsModally)
{
    // The real modal runs, ended by their own buttons from inside the modal loop.
    struct Case {
        int command;
        int button;
    };
    for (const Case c : {Case{cmd::ID_CONFIGURATION, wxID_OK}, Case{cmd::ID_CONFIGURATION, wxID_CANCEL},
                         Case{cmd::ID_SHORTCUT_MAPPER, wxID_OK}}) {
        // Looked for a bounded number of times from the modal loop; the state is
        // shared so that a look left over after the run finds nothing to touch.
        auto found = std::make_shared<bool>(false);
        auto done = std::make_shared<bool>(false);
        auto look = std::make_shared<std::function<void(int)>>();
        CMainFrame* frame = Frame();
        const int button = c.button;
        std::weak_ptr<std::function<void(int)>> self = look;
        *look = [found, done, self, frame, button](int left) {
            if (*done)
                return;
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = wxDynamicCast(window, wxDialog);
                if (dialog && dialog->IsModal() && dialog->GetParent() == frame) {
                    *found = true;
                    PressId(dialog, button);
                    return;
                }
            }
            if (auto again = self.lock(); again && left > 0)
                frame->CallAfter([again, left] { (*again)(left - 1); });
        };
        frame->CallAfter([look] { (*look)(100); });
        Command(c.command);
        *done = true;
        EXPECT_TRUE(*found) << c.command;
    }
    EXPECT_TRUE(Exists(UserFile("settings.xml")));
}

TEST_F(OptionsTest, OpeningTheDialogLeavesNoToolkitWarnings)
{
    // The toolkit reports a bad layout only on stderr; read it back while the
    // dialog is built and every page is shown once.
    std::fflush(stderr);
    wxString path = wxFileName::CreateTempFileName("stderr");
    const int saved = dup(2);
    const int file = open(path.fn_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    close(file);
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        dialog.Show();
        wxTreeCtrl* tree = dialog.GetTree();
        std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& parent) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
                 item = tree->GetNextChild(parent, cookie)) {
                tree->SelectItem(item);
                wxYield();
                walk(item);
            }
        };
        walk(tree->GetRootItem());
        dialog.Hide();
        return wxID_CANCEL;
    });
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    wxString errors;
    wxFile(path).ReadAll(&errors);
    wxRemoveFile(path);
    for (const char* warning : {"-CRITICAL", "-WARNING", "assert"})
        EXPECT_EQ(errors.Find(warning), wxNOT_FOUND) << errors.Left(2000);
}
