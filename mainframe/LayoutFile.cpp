/*
 * Reads and writes the window-layout XML file. ReadLayoutFile parses it into a WindowLayout,
 * WriteLayoutFile turns one back into the same elements and attributes, and SameLayout compares
 * two layouts field by field, which tells a caller whether writing would change the file.
 * Attributes the reader finds missing are read as zero, false or empty, the same values the writer
 * leaves out or writes by default.
 */
#include "mainframe/LayoutFile.h"

#include "core/Paths.h"
#include "core/XmlFile.h"
#include "platform/AtomicFile.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <tinyxml.h>

namespace {

const char* const kVersionText = "2.5.2";

}  // namespace

wxString GetLayoutFilePath()
{
    // For example "<data folder>/layout_2.5.2.xml": the version text is part of the file name.
    return GetAppDataFolder(false) + "/layout_" + kVersionText + ".xml";
}

bool SameLayout(const WindowLayout& a, const WindowLayout& b)
{
    // The sizes are checked first, so the loops below can index both layouts with the same i.
    if (a.dockingPerspective != b.dockingPerspective || a.toolbars.size() != b.toolbars.size() ||
        a.groups.size() != b.groups.size())
        return false;
    // Order matters: the same groups in another order count as a different layout.
    for (size_t i = 0; i < a.groups.size(); ++i) {
        const PaneGroupLayout& x = a.groups[i];
        const PaneGroupLayout& y = b.groups[i];
        if (x.name != y.name || x.members != y.members || x.shown != y.shown || x.selected != y.selected)
            return false;
    }
    for (size_t i = 0; i < a.toolbars.size(); ++i) {
        const ToolbarLayout& x = a.toolbars[i];
        const ToolbarLayout& y = b.toolbars[i];
        if (x.name != y.name || x.id != y.id || x.paneInfo != y.paneInfo || x.controls != y.controls ||
            x.user != y.user)
            return false;
    }
    return true;
}

bool ReadLayoutFile(const wxString& path, WindowLayout& layout)
{
    std::string bytes;
    if (!platform::ReadWholeFile(path.utf8_string(), bytes))
        return false;
    TiXmlDocument doc;
    if (!app::ParseXmlText(bytes, doc))
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "Layout")
        return false;
    const TiXmlElement* docking = root->FirstChildElement("DockingPane");
    if (!docking || !docking->Attribute("perspective"))
        return false;

    // Filled in a local and moved into `layout` only at the end, so every early return leaves the
    // caller's layout untouched.
    WindowLayout result;
    result.dockingPerspective = wxString::FromUTF8(docking->Attribute("perspective"));
    for (const TiXmlElement* group = docking->FirstChildElement("Group"); group;
         group = group->NextSiblingElement("Group")) {
        PaneGroupLayout g;
        if (const char* name = group->Attribute("name"))
            g.name = wxString::FromUTF8(name);
        // A group without "selected" keeps 0, and a pane without "id" or "shown" is read as id 0
        // and hidden, so members and shown always stay the same length.
        group->QueryIntAttribute("selected", &g.selected);
        for (const TiXmlElement* pane = group->FirstChildElement("Pane"); pane;
             pane = pane->NextSiblingElement("Pane")) {
            int id = 0;
            int shown = 0;
            pane->QueryIntAttribute("id", &id);
            pane->QueryIntAttribute("shown", &shown);
            g.members.push_back(id);
            g.shown.push_back(shown != 0);
        }
        result.groups.push_back(std::move(g));
    }
    // CommandBars is optional: without it the layout has no toolbars but still reads as valid.
    if (const TiXmlElement* bars = root->FirstChildElement("CommandBars")) {
        for (const TiXmlElement* bar = bars->FirstChildElement("ToolBar"); bar;
             bar = bar->NextSiblingElement("ToolBar")) {
            ToolbarLayout tb;
            if (const char* name = bar->Attribute("name"))
                tb.name = wxString::FromUTF8(name);
            bar->QueryIntAttribute("id", &tb.id);
            int user = 0;
            bar->QueryIntAttribute("user", &user);
            tb.user = user != 0;
            if (const char* pane = bar->Attribute("pane"))
                tb.paneInfo = wxString::FromUTF8(pane);
            if (const char* controls = bar->Attribute("controls")) {
                // Tokens that are not numbers are skipped. For example "57600 x 0" gives {57600,
                // 0}, with 0 kept as a separator.
                wxStringTokenizer tok(wxString::FromUTF8(controls), " ");
                while (tok.HasMoreTokens()) {
                    long v = 0;
                    if (tok.GetNextToken().ToLong(&v))
                        tb.controls.push_back(static_cast<int>(v));
                }
            }
            // A toolbar without a name is dropped, since toolbars are matched by name.
            if (!tb.name.empty())
                result.toolbars.push_back(std::move(tb));
        }
    }
    layout = std::move(result);
    return true;
}

bool WriteLayoutFile(const wxString& path, const WindowLayout& layout, wxString* error)
{
    TiXmlDocument doc;
    // LinkEndChild hands each new element to the document, which deletes them when it goes out of
    // scope.
    auto* root = new TiXmlElement("Layout");
    doc.LinkEndChild(root);
    auto* bars = new TiXmlElement("CommandBars");
    root->LinkEndChild(bars);
    for (const auto& tb : layout.toolbars) {
        auto* bar = new TiXmlElement("ToolBar");
        bar->SetAttribute("name", tb.name.utf8_string());
        bar->SetAttribute("id", tb.id);
        // "user" is written only when set; the reader takes its absence as false.
        if (tb.user)
            bar->SetAttribute("user", 1);
        bar->SetAttribute("pane", tb.paneInfo.utf8_string());
        wxString controls;
        for (int id : tb.controls) {
            if (!controls.empty())
                controls += ' ';
            controls << id;
        }
        bar->SetAttribute("controls", controls.utf8_string());
        bars->LinkEndChild(bar);
    }
    auto* docking = new TiXmlElement("DockingPane");
    docking->SetAttribute("perspective", layout.dockingPerspective.utf8_string());
    for (const auto& g : layout.groups) {
        auto* group = new TiXmlElement("Group");
        group->SetAttribute("name", g.name.utf8_string());
        group->SetAttribute("selected", g.selected);
        for (size_t i = 0; i < g.members.size(); ++i) {
            auto* pane = new TiXmlElement("Pane");
            pane->SetAttribute("id", g.members[i]);
            // A member without an entry in `shown` is written as hidden.
            pane->SetAttribute("shown", i < g.shown.size() && g.shown[i] ? 1 : 0);
            group->LinkEndChild(pane);
        }
        docking->LinkEndChild(group);
    }
    // DockingPane is linked after CommandBars; the reader looks both up by name, so their order
    // does not matter.
    root->LinkEndChild(docking);

    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    std::string cause;
    if (!app::SaveXmlFile(path.utf8_string(), doc, &cause)) {
        // `error` is optional and is set only when saving fails.
        if (error)
            *error = wxString::FromUTF8(cause);
        return false;
    }
    return true;
}
