/*
 * Shows a path's name, location, content type, size, modification time and access rights as a
 * two-column table of labels and values. The rows are kept in m_rows, so GetValue can return the
 * text shown for a label.
 */
#include "mainframe/DlgFileProperties.h"

#include "platform/FileNames.h"
#include "platform/ShellItems.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

DlgFileProperties::DlgFileProperties(wxWindow* parent, const wxString& path)
    : wxDialog(parent, wxID_ANY, platform::DisplayPath(wxFileName(path).GetFullName()) + " Properties")
{
    wxFileName fn(path);
    // Keeps wx log messages from the file queries below from reaching the user while the dialog is
    // built.
    wxLogNull quiet;
    const bool folder = wxFileName::DirExists(path);
    const std::string type = platform::ContentTypeOfFile(platform::PathBytes(path), folder);
    wxString typeText = wxString::FromUTF8(platform::DescriptionOfContentType(type).c_str());
    if (!type.empty())
        typeText += (typeText.empty() ? "" : " ") + ("(" + wxString::FromUTF8(type.c_str()) + ")");
    // Folders get no size, and the size row is left blank for them or when the size cannot be
    // read.
    wxULongLong size = folder ? wxULongLong(0) : fn.GetSize();
    wxDateTime modified = fn.GetModificationTime();
    wxString rights;
    // Rights are joined with commas in the order read, write, execute; a readable, writable file
    // reads "read, write".
    if (fn.IsFileReadable() || wxFileName::IsDirReadable(path))
        rights += "read";
    if (fn.IsFileWritable() || wxFileName::IsDirWritable(path))
        rights += rights.empty() ? "write" : ", write";
    if (fn.IsFileExecutable())
        rights += rights.empty() ? "execute" : ", execute";

    m_rows = {
        {"Name:", platform::DisplayPath(fn.GetFullName())},
        {"Location:", platform::DisplayPath(fn.GetPath())},
        {"Type:", typeText},
        {"Size:", folder || size == wxInvalidSize ? wxString() : size.ToString() + " bytes"},
        {"Modified:", modified.IsValid() ? modified.FormatDate() + " " + modified.FormatTime() : wxString()},
        {"Access:", rights},
    };
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    for (const auto& row : m_rows) {
        grid->Add(new wxStaticText(this, wxID_ANY, row.first));
        grid->Add(new wxStaticText(this, wxID_ANY, row.second));
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxALL | wxEXPAND, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    CentreOnParent();
}

wxString DlgFileProperties::GetValue(const wxString& label) const
{
    for (const auto& row : m_rows)
        if (row.first == label)
            return row.second;
    return wxString();
}
