// The window-layout file: "layout_" + version + ".xml" in the user data folder.
//
//   <Layout>
//     <CommandBars>
//       <ToolBar name="File" id="219" pane="...AUI pane info..." controls="57600 10186 0 ..."/>
//       <ToolBar name="Mine" id="1001" user="1" pane="..." controls="..."/>
//       ...
//     </CommandBars>
//     <DockingPane perspective="...AUI perspective...">
//       <Group name="PaneGroup0" selected="210">
//         <Pane id="210" shown="1"/>
//         ...
//       </Group>
//       ...
//     </DockingPane>
//   </Layout>
//
// The pane info and perspective strings are the docking manager's own format; the
// "controls" list keeps the toolbar's command ids in order (0 a separator); a
// toolbar the user made is marked "user" (a file without the mark has none). Each
// group lists its panes in tab order, whether each has a tab, and the selected one.
#pragma once

#include <wx/string.h>

#include <vector>

struct ToolbarLayout {
    wxString name;
    int id = 0;
    wxString paneInfo;
    std::vector<int> controls;
    bool user = false;  // made by the user in the Customize dialog
};

struct PaneGroupLayout {
    wxString name;
    std::vector<int> members;
    std::vector<bool> shown;  // one per member
    int selected = 0;
};

struct WindowLayout {
    std::vector<ToolbarLayout> toolbars;
    wxString dockingPerspective;
    std::vector<PaneGroupLayout> groups;
};

// True when both would be written as the same file.
bool SameLayout(const WindowLayout& a, const WindowLayout& b);

// "<user data folder>/layout_2.5.2.xml".
wxString GetLayoutFilePath();

// Reads the file. False (and `layout` untouched) when it is missing, unreadable,
// not XML, or lacks the "Layout" root or its "DockingPane" section (a file from
// before panes were grouped has no groups: its toolbars still count). A file that is
// not XML is left where it is: the caller falls back to the default layout and the
// next save replaces it.
bool ReadLayoutFile(const wxString& path, WindowLayout& layout);

// Writes the file atomically (creating the folder); false with a cause on failure.
bool WriteLayoutFile(const wxString& path, const WindowLayout& layout, wxString* error = nullptr);
