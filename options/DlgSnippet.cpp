/*
 * Runs the Snippet Editor. Create deep-copies every language's snippets into m_table. Choosing a
 * language deep-copies its entry into the working list m_work, and the list rows point into
 * m_work. The code and abbreviation boxes show m_current. StoreBoxes must run before anything
 * changes the selection or m_work, or typed edits are lost. SaveSnippets copies m_work back into
 * m_table, copies the table into the settings and writes the user file. Because each stage is a
 * separate copy, Cancel or a "No" answer drops edits without touching the settings.
 */
#include "options/DlgSnippet.h"

#include "core/LanguageFileWriters.h"
#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace {


// A function-local static shared by every DlgSnippet. It is empty unless SetNamePrompt replaced
// it, in which case AskName calls it instead of showing a dialog.
DlgSnippet::NamePrompt& Prompt()
{
    static DlgSnippet::NamePrompt prompt;
    return prompt;
}

// The order of a language's snippets (the readers sort the same way).
bool NameLess(const std::unique_ptr<Snippet>& a, const std::unique_ptr<Snippet>& b)
{
    return a->name.CmpNoCase(b->name) < 0;
}

// Copies each snippet into a new object, so the table, the working list and the settings never
// share a Snippet. Null entries are dropped.
DlgSnippet::SnippetList DeepCopy(const DlgSnippet::SnippetList& list)
{
    DlgSnippet::SnippetList copy;
    copy.reserve(list.size());
    for (const auto& snippet : list) {
        if (snippet)
            copy.push_back(std::make_unique<Snippet>(*snippet));
    }
    return copy;
}

// The code box holds LF line ends only; a text stored with CR LF gets them back
// when it is edited, and an unedited text is never rewritten.
wxString ToBoxText(const wxString& text)
{
    wxString shown = text;
    shown.Replace("\r\n", "\n");
    return shown;
}

wxString FromBoxText(const wxString& boxText, const wxString& original)
{
    wxString text = boxText;
    // Normalising first keeps a CR LF already in the box from turning into CR CR LF. Example: an
    // original "a\r\nb" with box text "a\nb\nc" gives "a\r\nb\r\nc"; with an LF-only original the
    // result stays "a\nb\nc".
    text.Replace("\r\n", "\n");
    if (original.Find("\r\n") != wxNOT_FOUND)
        text.Replace("\n", "\r\n");
    return text;
}

}  // namespace


void DlgSnippet::SetNamePrompt(NamePrompt prompt)
{
    Prompt() = std::move(prompt);
}

DlgSnippet::DlgSnippet()
{
    SetHelpTopic("SnippetsEditor.html");
}

int DlgSnippet::DoModal(wxWindow* parent)
{
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    return RunModal(*this);
}

bool DlgSnippet::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Snippet Editor"))
        return false;
    auto* languageLabel = new wxStaticText(this, wxID_ANY, "&Language");
    m_languageBox = new wxChoice(this, wxID_ANY);
    m_snippetList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    auto* add = new wxButton(this, wxID_ANY, "+");
    auto* remove = new wxButton(this, wxID_ANY, "-");
    auto* codeLabel = new wxStaticText(this, wxID_ANY, "Co&de");
    m_codeBox = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_DONTWRAP);
    m_codeBox->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    auto* abbreviationLabel = new wxStaticText(this, wxID_ANY, "A&bbreviation");
    m_abbreviationBox = new wxTextCtrl(this, wxID_ANY);
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    auto* restore = new wxButton(this, wxID_ANY, "&Restore to Default");
    auto* ok = new wxButton(this, wxID_OK, "&OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    auto* apply = new wxButton(this, wxID_APPLY, "&Apply");

    // Rectangles as left, top, right, bottom in dialog units.
    SetClientSizeDlu(300, 200);
    const int all = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    // Turns a rectangle into position and size. The language box at 4,16,104,30 becomes 100 units
    // wide and 14 high, placed at 4,16.
    auto place = [&](wxWindow* control, int left, int top, int right, int bottom, int flags) {
        PlaceControlDlu(control, left, top, right - left, bottom - top, flags);
    };
    place(languageLabel, 4, 4, 54, 14, all);
    place(m_languageBox, 4, 16, 104, 30, all);
    place(m_snippetList, 4, 32, 104, 156, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(add, 4, 158, 52, 172, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(remove, 56, 158, 104, 172, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(codeLabel, 108, 4, 208, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(m_codeBox, 108, 16, 296, 156, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(abbreviationLabel, 108, 162, 192, 172, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(m_abbreviationBox, 196, 160, 296, 172, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(separator, 0, 176, 300, 177, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    place(restore, 4, 182, 96, 196, ANCHOR_LEFT | ANCHOR_BOTTOM);
    place(ok, 138, 182, 188, 196, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    place(cancel, 192, 182, 242, 196, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    place(apply, 246, 182, 296, 196, ANCHOR_RIGHT | ANCHOR_BOTTOM);

    m_languageBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLanguageChosen(); });
    m_snippetList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSnippet(); });
    m_snippetList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) { RenameSnippet(event.GetSelection()); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSnippet(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSnippet(); });
    m_abbreviationBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnAbbreviationEdited(); });
    restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreDefaults(); });
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveSnippets(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });

    CAppSettings* settings = GetAppSettings();
    // Only the dialog's table is filled here; the settings change only when CommitWorkingList
    // runs.
    for (int id = 0; id < kLanguageCount; ++id)
        m_table[id] = DeepCopy(settings->lexers[id].snippets);
    FillLanguageBox();
    return true;
}

void DlgSnippet::FillLanguageBox()
{
    CAppSettings* settings = GetAppSettings();
    std::vector<int> ids;
    for (int id = 0; id < kLanguageCount; ++id) {
        // The general language has no snippets of its own.
        if (id != kGeneralLanguageId && !settings->lexers[id].name.empty())
            ids.push_back(id);
    }
    // Case-insensitive name order. The sort is stable, so equal names keep their id order.
    std::stable_sort(ids.begin(), ids.end(), [settings](int a, int b) {
        return settings->lexers[a].name.CmpNoCase(settings->lexers[b].name) < 0;
    });
    m_languageRows = ids;
    m_languageBox->Clear();
    for (int id : ids)
        m_languageBox->Append(settings->lexers[id].name);
    m_languageRow = -1;
    // With no languages the selection stays unset, so ShowSnippetLanguage finds id -1 and shows an
    // empty list.
    if (!ids.empty())
        m_languageBox->SetSelection(0);
    ShowSnippetLanguage();
}

int DlgSnippet::RowOfLanguage(int id) const
{
    auto it = std::find(m_languageRows.begin(), m_languageRows.end(), id);
    return it == m_languageRows.end() ? -1 : static_cast<int>(it - m_languageRows.begin());
}

int DlgSnippet::LanguageOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_languageRows.size()) ? m_languageRows[row] : -1;
}

void DlgSnippet::ChooseLanguageRow(int row)
{
    m_languageBox->SetSelection(row);
    OnLanguageChosen();
}

void DlgSnippet::OnLanguageChosen()
{
    // Whatever way the choice was made (list, keys), the rows and the working list
    // change together here.
    int row = m_languageBox->GetSelection();
    // Choosing the row already shown neither asks the question nor reloads the list.
    if (row == m_languageRow)
        return;
    LeaveLanguage();
    ShowSnippetLanguage();
}

void DlgSnippet::LeaveLanguage()
{
    // Box edits are stored first so they count in m_modified before the question. Answer 0 is
    // "Yes". On "No", the working list is dropped while m_table keeps its earlier copy.
    StoreBoxes();
    if (m_modified && m_languageRow >= 0) {
        int answer = GetMessageBox().Ask("Save modified snippets?", wxString(), wxICON_QUESTION, {"Yes", "No"});
        if (answer == 0)
            SaveSnippets();
    }
    m_snippetList->Clear();
    m_current = nullptr;
    m_work.clear();
    m_modified = false;
}

void DlgSnippet::ShowSnippetLanguage()
{
    m_snippetList->Clear();
    m_current = nullptr;
    m_work.clear();
    m_languageRow = m_languageBox->GetSelection();
    int id = LanguageOfRow(m_languageRow);
    if (id >= 0) {
        // A copy again, so dropping the working list later leaves the table as it was.
        m_work = DeepCopy(m_table[id]);
        SortWorkingList();
    }
    // The first snippet is selected, or none when the list is empty.
    FillRows(m_work.empty() ? nullptr : m_work.front().get());
    ShowBoxes();
}

void DlgSnippet::SortWorkingList()
{
    std::stable_sort(m_work.begin(), m_work.end(), NameLess);
}

void DlgSnippet::FillRows(const Snippet* select)
{
    m_snippetList->Clear();
    for (const auto& snippet : m_work) {
        int row = m_snippetList->Append(snippet->name);
        // Each row carries a pointer into m_work. These pointers stay valid only until m_work
        // changes, which is why every change to m_work is followed by FillRows.
        m_snippetList->SetClientData(row, snippet.get());
        if (snippet.get() == select)
            m_snippetList->SetSelection(row);
    }
}

Snippet* DlgSnippet::SnippetOfRow(int row) const
{
    // Out-of-range rows, including wxNOT_FOUND when nothing is selected, give null.
    if (row < 0 || row >= static_cast<int>(m_snippetList->GetCount()))
        return nullptr;
    return static_cast<Snippet*>(m_snippetList->GetClientData(row));
}

int DlgSnippet::RowOfSnippet(const wxString& name) const
{
    for (unsigned int row = 0; row < m_snippetList->GetCount(); ++row) {
        // The match is exact and case-sensitive. When names repeat, the first row with that name
        // is returned.
        if (SnippetOfRow(static_cast<int>(row))->name == name)
            return static_cast<int>(row);
    }
    return -1;
}

void DlgSnippet::SelectSnippetRow(int row)
{
    if (row < 0)
        m_snippetList->SetSelection(wxNOT_FOUND);
    else
        m_snippetList->SetSelection(row);
    ShowSnippet();
}

void DlgSnippet::StoreBoxes()
{
    if (!m_current)
        return;
    wxString code = m_codeBox->GetValue();
    // The box text is compared with the text as it was shown, not with the snippet's stored text.
    // So a code text left untouched keeps its stored line ends even when the box changed them.
    if (code != m_shownCode) {
        m_current->text = FromBoxText(code, m_current->text);
        m_shownCode = code;
        m_modified = true;
    }
    wxString abbreviation = m_abbreviationBox->GetValue();
    if (abbreviation != m_current->abbreviation) {
        m_current->abbreviation = abbreviation;
        m_modified = true;
    }
}

void DlgSnippet::ShowBoxes()
{
    m_current = SnippetOfRow(m_snippetList->GetSelection());
    // ChangeValue sends no text event, so showing a snippet never runs OnAbbreviationEdited.
    m_codeBox->ChangeValue(m_current ? ToBoxText(m_current->text) : wxString());
    // What the box holds after the platform's own line-end handling.
    m_shownCode = m_codeBox->GetValue();
    m_abbreviationBox->ChangeValue(m_current ? m_current->abbreviation : wxString());
}

void DlgSnippet::ShowSnippet()
{
    StoreBoxes();
    ShowBoxes();
}

wxString DlgSnippet::AskName(const wxString& initial)
{
    // A replaced prompt, like the real dialog, gives an empty name on cancel, which the callers
    // treat as "do nothing".
    if (Prompt())
        return Prompt()(initial);
    wxTextEntryDialog dialog(this, "Snippet name:", "Snippet Editor", initial);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
}

void DlgSnippet::AddSnippet()
{
    if (m_languageRow < 0)
        return;
    // The boxes are stored before the prompt, since FillRows and ShowBoxes below replace their
    // contents.
    StoreBoxes();
    wxString name = AskName("newSnippet");
    name.Trim(true).Trim(false);
    if (name.empty())
        return;
    auto snippet = std::make_unique<Snippet>();
    snippet->name = name;
    Snippet* added = snippet.get();
    // upper_bound places the new snippet after any names that are equal ignoring case; duplicates
    // are allowed. Example: with "alpha" and "Beta" in the list, adding "beta" puts it third.
    auto at = std::upper_bound(m_work.begin(), m_work.end(), snippet, NameLess);
    m_work.insert(at, std::move(snippet));
    FillRows(added);
    ShowBoxes();
    m_modified = true;
}

void DlgSnippet::RenameSnippet(int row)
{
    Snippet* snippet = SnippetOfRow(row);
    if (!snippet)
        return;
    StoreBoxes();
    wxString name = AskName(snippet->name);
    name.Trim(true).Trim(false);
    // An unchanged name leaves the list as it is and does not set m_modified.
    if (name.empty() || name == snippet->name)
        return;
    snippet->name = name;
    // Re-sorting may move the snippet; FillRows reselects it by pointer.
    SortWorkingList();
    FillRows(snippet);
    ShowBoxes();
    m_modified = true;
}

void DlgSnippet::RemoveSnippet()
{
    int row = m_snippetList->GetSelection();
    Snippet* snippet = SnippetOfRow(row);
    if (!snippet)
        return;
    // Cleared before the erase, so no later StoreBoxes writes into the deleted snippet. Any edits
    // still in its boxes are dropped.
    m_current = nullptr;
    m_snippetList->Delete(row);
    m_work.erase(std::remove_if(m_work.begin(), m_work.end(),
                                [snippet](const std::unique_ptr<Snippet>& item) { return item.get() == snippet; }),
                 m_work.end());
    // The row that moves into the freed index is selected.
    if (row < static_cast<int>(m_snippetList->GetCount()))
        m_snippetList->SetSelection(row);
    ShowBoxes();
    m_modified = true;
}

bool DlgSnippet::IsValidAbbreviation(const wxString& text)
{
    // Only ASCII letters, digits and "_" pass, and an empty text is valid.
    for (wxUniChar c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

void DlgSnippet::OnAbbreviationEdited()
{
    // Reported, not refused: the text stays as typed.
    if (!IsValidAbbreviation(m_abbreviationBox->GetValue()))
        GetMessageBox().Report("Invalid abbreviation.", wxICON_NONE);
}

void DlgSnippet::RestoreDefaults()
{
    int answer = GetMessageBox().Ask("Are you sure you want to reset all snippets?", wxString(), wxICON_WARNING,
                                     {"Yes", "No"});
    if (answer != 0)
        return;
    auto defaults = std::make_unique<CAppSettings>();
    // The shipped snippets are read into a fresh settings object, leaving the live settings as
    // they are.
    langdata::LoadSnippetsFrom(*defaults, langdata::UserSnippetFilePath(),
                               GetProgramFolder() + langdata::kSnippetFileName, true);
    for (int id = 0; id < kLanguageCount; ++id)
        m_table[id] = std::move(defaults->lexers[id].snippets);
    // The defaults replace every edit made so far; Apply or OK commit them.
    m_restored = true;
    // Edits in the working list are dropped without asking. m_current is cleared before the list
    // goes, so nothing is stored into a freed snippet.
    m_current = nullptr;
    m_work.clear();
    m_modified = false;
    int row = m_languageBox->GetSelection();
    // Keeps the language shown, or row 0 when none was selected, then reloads it from the restored
    // table.
    m_languageBox->SetSelection(row >= 0 ? row : 0);
    ShowSnippetLanguage();
}

void DlgSnippet::CommitWorkingList()
{
    int id = LanguageOfRow(m_languageRow);
    if (id >= 0)
        m_table[id] = DeepCopy(m_work);
    CAppSettings* settings = GetAppSettings();
    for (int lid = 0; lid < kLanguageCount; ++lid) {
        // After Restore to Default every language goes to the settings; otherwise only the one
        // shown. Example: restoring, then applying with C++ shown, replaces every language's
        // snippets, while a plain Apply replaces only the C++ ones.
        if (m_restored || lid == id)
            settings->lexers[lid].snippets = DeepCopy(m_table[lid]);
    }
    m_restored = false;
}

bool DlgSnippet::SaveSnippets()
{
    // Box edits are stored first so the commit includes them.
    StoreBoxes();
    CommitWorkingList();
    m_modified = false;
    // m_modified is cleared whether or not the file write succeeds.
    return SaveUserSnippetFile();
}

void DlgSnippet::OnOK()
{
    // A failed write keeps the dialog open.
    if (!SaveSnippets())
        return;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
