/*
 * Runs the Highlight Settings dialog. CStyleListBox draws each row of a style list in that style's
 * own font and colours, using pointers the dialog gives it. DlgSyntaxColor keeps a working copy,
 * m_work, of the chosen language's styles, and the list rows point at its named entries. Every
 * control edit goes through EditSelectedStyles to all selected rows and sets m_modified. m_filling
 * is raised while the dialog sets its controls itself, so their handlers change nothing.
 * SaveCustomStyles copies the working copy and the extensions into the language record, restyles
 * open editors, stores the language check boxes and writes the style file.
 */
#include "options/DlgSyntaxColor.h"

#include "core/LanguageFileWriters.h"
#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"
#include "options/OptionsHost.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {


// The size range used to clamp every size that is drawn, shown in the spin box or stored.
constexpr int kMinSize = kMinStyleFontSize;
constexpr int kMaxSize = kMaxStyleFontSize;

// Each selected row is framed in red.
const wxColour kSelectionFrame(255, 0, 0);

}  // namespace

// ---------------------------------------------------------------------------
// CStyleListBox

CStyleListBox::CStyleListBox(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxLB_MULTIPLE | wxBORDER_SUNKEN)
{
}

// The pointers refer to storage the caller owns (the dialog's working copy) and must stay valid
// while the list shows them. The selection is cleared before the row count changes.
void CStyleListBox::SetStyles(const std::vector<LexerStyle*>& styles)
{
    m_styles = styles;
    DeselectAll();
    SetItemCount(m_styles.size());
    RefreshAll();
}

std::vector<size_t> CStyleListBox::SelectedRows() const
{
    std::vector<size_t> rows;
    // The cookie walks the selected rows of the multiple-selection list in order.
    unsigned long cookie = 0;
    for (int row = GetFirstSelected(cookie); row != wxNOT_FOUND; row = GetNextSelected(cookie))
        rows.push_back(static_cast<size_t>(row));
    return rows;
}

void CStyleListBox::SelectAllRows()
{
    // The guard keeps size() - 1 from wrapping around when there are no styles.
    if (!m_styles.empty())
        SelectRange(0, m_styles.size() - 1);
}

wxFont CStyleListBox::FontOf(const LexerStyle& style) const
{
    // A stored size outside the range is clamped, so a size of 200 is drawn at kMaxSize. The face
    // is stored as UTF-8 and converted here, with roman as the font family.
    wxFontInfo info(static_cast<double>(std::clamp(style.fontSize, kMinSize, kMaxSize)));
    info.FaceName(Utf8ToCString(style.fontFace.c_str())).Family(wxFONTFAMILY_ROMAN);
    info.Bold(style.bold).Italic(style.italic).Underlined(style.underline);
    return wxFont(info);
}

void CStyleListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    const LexerStyle* style = StyleOfRow(row);
    if (!style)
        return;
    dc.SetFont(FontOf(*style));
    wxSize text = dc.GetTextExtent(style->name);
    // The box fits the text plus 2 pixels on each side. Only this box is filled with the style's
    // background.
    wxRect box(rect.GetLeft(), rect.GetTop(), text.x + 4, text.y + 4);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(style->backColor));
    dc.DrawRectangle(box);
    dc.SetTextForeground(style->foreColor);
    dc.SetTextBackground(style->backColor);
    dc.DrawText(style->name, box.GetLeft() + 2, box.GetTop() + 2);
    // A selected row is marked by a red frame drawn around the same box.
    if (IsSelected(row)) {
        dc.SetPen(wxPen(kSelectionFrame));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(box);
    }
}

wxCoord CStyleListBox::OnMeasureItem(size_t row) const
{
    const LexerStyle* style = StyleOfRow(row);
    if (!style)
        return 1;
    // wxClientDC takes a non-const window, hence the cast. The row is measured with the same font
    // that drawing uses.
    wxClientDC dc(const_cast<CStyleListBox*>(this));
    dc.SetFont(FontOf(*style));
    // "X" gives an unnamed style a text height, and the 4 matches the 2 pixels of padding drawn
    // above and below the text. A row with no style is 1 pixel high.
    return dc.GetTextExtent(style->name.empty() ? wxString("X") : style->name).y + 4;
}

// ---------------------------------------------------------------------------
// DlgSyntaxColor


DlgSyntaxColor::DlgSyntaxColor()
{
    SetHelpTopic("HighlightSet.html");
}

int DlgSyntaxColor::DoModal(wxWindow* parent)
{
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    return RunModal(*this);
}

bool DlgSyntaxColor::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Highlight Settings"))
        return false;
    m_languageList = new wxCheckListBox(this, wxID_ANY);
    m_selectAllLanguages = new wxCheckBox(this, wxID_ANY, "Select All", wxDefaultPosition, wxDefaultSize,
                                          wxCHK_3STATE);
    auto* restore = new wxButton(this, wxID_ANY, "Restore to Default");
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* apply = new wxButton(this, wxID_APPLY, "Apply");
    m_settingGroup = new wxStaticBox(this, wxID_ANY, "Setting");
    auto* extensionLabel = new wxStaticText(this, wxID_ANY, "Extension");
    m_extensionBox = new wxTextCtrl(this, wxID_ANY);
    m_autoApply = new wxCheckBox(this, wxID_ANY, "Auto apply the style on the files with these extension(s)");
    auto* styleGroup = new wxStaticBox(this, wxID_ANY, "Style");
    m_styleList = new CStyleListBox(this, wxID_ANY);
    auto* selectAllStyles = new wxButton(this, wxID_ANY, "Select All");
    auto* fontLabel = new wxStaticText(this, wxID_ANY, "Font");
    m_fontBox = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_DROPDOWN | wxCB_SORT);
    auto* sizeLabel = new wxStaticText(this, wxID_ANY, "Size");
    m_sizeBox = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                               kMinSize, kMaxSize, 11);
    auto* foreLabel = new wxStaticText(this, wxID_ANY, "Foreground Color:");
    m_forePicker = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
    auto* backLabel = new wxStaticText(this, wxID_ANY, "Background Color:");
    m_backPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxWHITE);
    m_bold = new wxCheckBox(this, wxID_ANY, "Bold");
    m_italic = new wxCheckBox(this, wxID_ANY, "Italic");
    m_underline = new wxCheckBox(this, wxID_ANY, "Underline");

    // Rectangles as left, top, right, bottom in dialog units.
    SetClientSizeDlu(400, 200);
    const int all = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    // Every control is anchored on all four sides. The settings group at 108..392 becomes 284
    // units wide.
    auto place = [&](wxWindow* control, int left, int top, int right, int bottom) {
        PlaceControlDlu(control, left, top, right - left, bottom - top, all);
    };
    place(m_languageList, 4, 4, 104, 142);
    place(m_selectAllLanguages, 4, 142, 104, 156);
    place(restore, 4, 156, 104, 170);
    place(separator, 4, 170, 396, 182);
    place(ok, 238, 182, 288, 196);
    place(cancel, 292, 182, 342, 196);
    place(apply, 346, 182, 396, 196);
    place(m_settingGroup, 108, 4, 392, 170);
    place(extensionLabel, 116, 16, 166, 30);
    place(m_extensionBox, 170, 16, 388, 30);
    place(m_autoApply, 170, 30, 388, 44);
    place(styleGroup, 112, 44, 388, 166);
    place(m_styleList, 116, 56, 212, 146);
    place(selectAllStyles, 116, 148, 212, 162);
    place(fontLabel, 220, 56, 290, 70);
    place(m_fontBox, 290, 56, 384, 70);
    place(sizeLabel, 220, 72, 290, 86);
    place(m_sizeBox, 290, 72, 384, 86);
    place(foreLabel, 220, 88, 290, 102);
    place(m_forePicker, 290, 88, 340, 102);
    place(backLabel, 220, 104, 290, 118);
    place(m_backPicker, 290, 104, 340, 118);
    place(m_bold, 220, 118, 300, 128);
    place(m_italic, 220, 128, 300, 138);
    place(m_underline, 220, 138, 300, 148);
    m_styleList->SetToolTip("style list box");
    // Over a row the tip names its style.
    m_styleList->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        // Skip lets the list's own mouse handling run. The tip is reset only when the pointer
        // enters another row or leaves the rows, and off the rows it becomes empty.
        event.Skip();
        int row = m_styleList->VirtualHitTest(event.GetPosition().y);
        if (row == m_tipRow)
            return;
        m_tipRow = row;
        const LexerStyle* style = row == wxNOT_FOUND ? nullptr : m_styleList->StyleOfRow(row);
        m_styleList->SetToolTip(style ? style->name : wxString());
    });

    // The font faces of the system, in alphabetical order.
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    // The faces are sorted in case-insensitive order.
    faces.Sort([](const wxString& a, const wxString& b) { return a.CmpNoCase(b); });
    m_fontBox->Append(faces);

    m_languageList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowLanguage(); });
    m_languageList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { OnLanguageCheck(event.GetInt()); });
    m_styleList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnStyleSelection(); });
    m_bold->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFontAttributes(); });
    m_italic->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFontAttributes(); });
    m_underline->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFontAttributes(); });
    m_sizeBox->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnSizeChanged(); });
    m_fontBox->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFaceChosen(); });
    m_fontBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFaceTyped(); });
    m_forePicker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { OnColourChosen(true); });
    m_backPicker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { OnColourChosen(false); });
    m_extensionBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnExtensionEdited(); });
    m_autoApply->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnExtensionEdited(); });
    m_selectAllLanguages->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSelectAllLanguages(); });
    selectAllStyles->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAllStyles(); });
    restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreLanguageDefaults(); });
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveCustomStyles(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });

    FillLanguageList();
    ShowLanguage();
    return true;
}

void DlgSyntaxColor::FillLanguageList()
{
    CAppSettings* settings = GetAppSettings();
    std::vector<int> ids;
    for (int id = 0; id < kLanguageCount; ++id) {
        if (id != kGeneralLanguageId && !settings->lexers[id].name.empty())
            ids.push_back(id);
    }
    std::stable_sort(ids.begin(), ids.end(), [settings](int a, int b) {
        return settings->lexers[a].name.CmpNoCase(settings->lexers[b].name) < 0;
    });
    // The general language goes first, at row 0, after the others are sorted, whatever its name.
    ids.insert(ids.begin(), kGeneralLanguageId);
    m_languageRows = ids;
    m_languageList->Clear();
    bool allChecked = true;
    for (size_t row = 0; row < ids.size(); ++row) {
        const ScintillaLexer& lexer = settings->lexers[ids[row]];
        wxString name = lexer.name.empty() ? wxString("General") : lexer.name;
        m_languageList->Append(name);
        m_languageList->Check(row, lexer.shown);
        // Row 0 is left out of the all-checked test. Select All therefore starts checked or
        // undetermined, never unchecked.
        if (row > 0 && !lexer.shown)
            allChecked = false;
    }
    // Selecting row 0 makes Create's ShowLanguage show the general language.
    m_languageList->SetSelection(0);
    m_selectAllLanguages->Set3StateValue(allChecked ? wxCHK_CHECKED : wxCHK_UNDETERMINED);
}

int DlgSyntaxColor::RowOfLanguage(int id) const
{
    auto it = std::find(m_languageRows.begin(), m_languageRows.end(), id);
    return it == m_languageRows.end() ? -1 : static_cast<int>(it - m_languageRows.begin());
}

void DlgSyntaxColor::SelectLanguageRow(int row)
{
    m_languageList->SetSelection(row);
    ShowLanguage();
}

void DlgSyntaxColor::ShowLanguage()
{
    int row = m_languageList->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(m_languageRows.size()))
        return;
    // Reselecting the language already shown asks nothing and reloads nothing.
    if (m_language && row == m_languageRow)
        return;
    if (m_modified && m_language) {
        int answer = GetMessageBox().Ask("Save modified setting?", wxString(), wxICON_QUESTION,
                                         {"Save", "Don't Save"});
        // Answer 0 is "Save".
        if (answer == 0)
            SaveCustomStyles();
        // Otherwise the working copy, and with it the customised mark, is dropped.
    }
    CAppSettings* settings = GetAppSettings();
    m_languageRow = row;
    // m_language points into the live settings, but edits stay in m_work until ApplyStylesToViews.
    // Clearing m_restored forgets any defaults loaded for the previous language.
    m_language = &settings->lexers[m_languageRows[row]];
    m_restored = false;
    m_work = m_language->styles;
    m_workCustomized = m_language->customized;

    // Raised while the controls are filled, so their handlers do not mark the new language as
    // edited.
    m_filling = true;
    const bool general = m_languageRows[row] == kGeneralLanguageId;
    m_extensionBox->SetEditable(!general);
    // The general language has no extensions or auto apply. Its extension box is read-only, and
    // the auto-apply box is unticked and disabled.
    m_autoApply->SetValue(!general && m_language->aa);
    m_autoApply->Enable(!general);
    FillStyleList();
    m_settingGroup->SetLabel("Setting for " + m_languageList->GetString(row));
    m_filling = false;
    m_modified = false;
}

void DlgSyntaxColor::FillStyleList()
{
    std::vector<LexerStyle*> rows;
    for (LexerStyle& style : m_work) {
        // Unnamed styles get no row, so row numbers are not indexes into m_work.
        if (!style.name.empty())
            rows.push_back(&style);
    }
    m_styleList->SetStyles(rows);
    m_style = nullptr;
    if (!rows.empty()) {
        m_styleList->SetSelection(0);
        m_style = rows[0];
    }
    ShowCurrentStyle();
    // The same extensions the record has, or the restored defaults' ones.
    const ScintillaLexer& source = m_restored ? m_defaults : *m_language;
    wxString extensions;
    // Each extension is followed by a space, so {"c","h"} becomes "c h ".
    for (const wxString& extension : source.extensions)
        extensions += extension + " ";
    // m_filling is saved and restored so it stays raised when ShowLanguage or
    // RestoreLanguageDefaults called this with it set.
    bool filling = m_filling;
    m_filling = true;
    m_extensionBox->ChangeValue(extensions);
    m_filling = filling;
    m_extensionBox->Enable();
}

int DlgSyntaxColor::RowOfStyle(int sid) const
{
    for (size_t row = 0; row < m_styleList->GetItemCount(); ++row) {
        // sid indexes m_work. A style with no row (no name) gives -1.
        if (m_styleList->StyleOfRow(row) == &m_work[sid])
            return static_cast<int>(row);
    }
    return -1;
}

void DlgSyntaxColor::SelectStyleRows(const std::vector<size_t>& rows)
{
    m_styleList->DeselectAll();
    for (size_t row : rows)
        m_styleList->Select(row, true);
    // The controls are updated as after a click.
    OnStyleSelection();
}

void DlgSyntaxColor::ShowCurrentStyle()
{
    bool filling = m_filling;
    m_filling = true;
    if (m_style) {
        m_backPicker->SetColour(m_style->backColor);
        m_forePicker->SetColour(m_style->foreColor);
        m_bold->SetValue(m_style->bold);
        m_italic->SetValue(m_style->italic);
        m_underline->SetValue(m_style->underline);
        wxString face = Utf8ToCString(m_style->fontFace.c_str());
        // Tries the exact face first, then the first entry that starts with it, ignoring case. For
        // example, a stored "courier" picks "Courier New" if that is the first such entry.
        // Otherwise the stored text itself is put in the box.
        int found = m_fontBox->FindString(face);
        if (found == wxNOT_FOUND) {
            for (unsigned int row = 0; row < m_fontBox->GetCount(); ++row) {
                if (m_fontBox->GetString(row).Lower().StartsWith(face.Lower())) {
                    found = static_cast<int>(row);
                    break;
                }
            }
        }
        if (found != wxNOT_FOUND)
            m_fontBox->SetSelection(found);
        else
            m_fontBox->ChangeValue(face);
        m_sizeBox->SetValue(std::clamp(m_style->fontSize, kMinSize, kMaxSize));
    } else {
        m_backPicker->SetColour(*wxWHITE);
        m_forePicker->SetColour(*wxWHITE);
        m_bold->SetValue(false);
        m_italic->SetValue(false);
        m_underline->SetValue(false);
    }
    m_filling = filling;
}

void DlgSyntaxColor::OnStyleSelection()
{
    std::vector<size_t> rows = m_styleList->SelectedRows();
    // The controls show a style only when exactly one row is selected, but edits still go to every
    // selected row.
    m_style = rows.size() == 1 ? m_styleList->StyleOfRow(rows[0]) : nullptr;
    ShowCurrentStyle();
    m_styleList->RefreshAll();
}

void DlgSyntaxColor::MarkEdited()
{
    m_modified = true;
    // The customised mark is copied into the record on apply, and restoring defaults clears it.
    m_workCustomized = true;
}

void DlgSyntaxColor::EditSelectedStyles(const std::function<void(LexerStyle&)>& edit)
{
    // Skips while filling, so controls set by the dialog never edit styles. The rows point into
    // m_work, so only the working copy changes, and with no rows selected nothing is marked.
    if (!m_language || m_filling)
        return;
    bool edited = false;
    for (size_t row : m_styleList->SelectedRows()) {
        if (LexerStyle* style = m_styleList->StyleOfRow(row)) {
            edit(*style);
            edited = true;
        }
    }
    if (!edited)
        return;
    MarkEdited();
    m_styleList->RefreshAll();
}

void DlgSyntaxColor::OnFontAttributes()
{
    // All three attributes are read and written together. With two styles selected the boxes show
    // unticked, so ticking Italic makes both styles italic, not bold and not underlined, whatever
    // they had before.
    const bool bold = m_bold->GetValue(), italic = m_italic->GetValue(), underline = m_underline->GetValue();
    EditSelectedStyles([&](LexerStyle& style) {
        style.bold = bold;
        style.italic = italic;
        style.underline = underline;
    });
}

void DlgSyntaxColor::OnSizeChanged()
{
    // Clamped again, so a typed size beyond the range is stored within kMinSize..kMaxSize.
    const int size = std::clamp(m_sizeBox->GetValue(), kMinSize, kMaxSize);
    EditSelectedStyles([size](LexerStyle& style) { style.fontSize = size; });
}

void DlgSyntaxColor::OnFaceChosen()
{
    // A face only comes from a chosen row; with none chosen nothing changes.
    int row = m_fontBox->GetSelection();
    if (row == wxNOT_FOUND)
        return;
    // Stored faces are UTF-8, so the chosen name is converted.
    const std::string face = CStringToUtf8(m_fontBox->GetString(row));
    EditSelectedStyles([&face](LexerStyle& style) { style.fontFace = face; });
}

void DlgSyntaxColor::OnFaceTyped()
{
    // Completes a typed beginning with the next face that starts with it; the
    // styles change only when a face is chosen.
    if (m_filling)
        return;
    wxString typed = m_fontBox->GetValue();
    if (typed.empty() || m_fontBox->FindString(typed) != wxNOT_FOUND)
        return;
    const wxString lower = typed.Lower();
    const int count = static_cast<int>(m_fontBox->GetCount());
    // The search starts after the current selection and wraps around; with nothing selected it
    // starts at row 0. An empty list runs no steps, so the modulo is never by zero.
    const int start = std::max(m_fontBox->GetSelection(), -1) + 1;
    for (int step = 0; step < count; ++step) {
        int row = (start + step) % count;
        wxString face = m_fontBox->GetString(row);
        if (face.Lower().StartsWith(lower)) {
            m_filling = true;
            m_fontBox->SetSelection(row);
            // The completed tail is left selected so the next key typed replaces it. m_filling
            // keeps the text events this raises from starting another completion.
            m_fontBox->SetSelection(static_cast<long>(typed.length()), static_cast<long>(face.length()));
            m_filling = false;
            return;
        }
    }
}

void DlgSyntaxColor::OnColourChosen(bool foreground)
{
    const wxColour colour = (foreground ? m_forePicker : m_backPicker)->GetColour();
    EditSelectedStyles([&](LexerStyle& style) { (foreground ? style.foreColor : style.backColor) = colour; });
}

void DlgSyntaxColor::OnExtensionEdited()
{
    // Only marks the language as edited. The extension text and the auto-apply box are read when
    // the styles are applied.
    if (!m_language || m_filling)
        return;
    MarkEdited();
}

void DlgSyntaxColor::OnLanguageCheck(int row)
{
    m_checksChanged = true;
    if (row == 0 && !m_languageList->IsChecked(0))
        m_languageList->Check(0, true);  // the general language cannot be switched off
    const bool checked = m_languageList->IsChecked(row);
    const bool allChecked = m_selectAllLanguages->Get3StateValue() == wxCHK_CHECKED;
    // Example: with Select All checked, unchecking a row makes it undetermined. While it is
    // undetermined, no check here changes it.
    if (checked != allChecked)
        m_selectAllLanguages->Set3StateValue(wxCHK_UNDETERMINED);
}

void DlgSyntaxColor::OnSelectAllLanguages()
{
    m_checksChanged = true;
    // An undetermined state reached by clicking becomes unchecked, so clicks give only checked or
    // unchecked. Row 0 is never changed.
    if (m_selectAllLanguages->Get3StateValue() == wxCHK_UNDETERMINED)
        m_selectAllLanguages->Set3StateValue(wxCHK_UNCHECKED);
    const bool on = m_selectAllLanguages->Get3StateValue() == wxCHK_CHECKED;
    for (unsigned int row = 1; row < m_languageList->GetCount(); ++row)
        m_languageList->Check(row, on);
}

void DlgSyntaxColor::OnSelectAllStyles()
{
    m_styleList->SelectAllRows();
    m_styleList->RefreshAll();
}

void DlgSyntaxColor::ApplyStylesToViews()
{
    if (!m_language)
        return;
    ScintillaLexer& lexer = *m_language;
    // Name, style bits and ctags language are taken from the defaults only after a restore.
    if (m_restored) {
        lexer.name = m_defaults.name;
        lexer.styleBits = m_defaults.styleBits;
        lexer.ctagsLanguage = m_defaults.ctagsLanguage;
        m_restored = false;
    }
    lexer.extensions.clear();
    // The text is split on spaces, dropping empty pieces and repeats: "c  h c" gives c and h.
    for (const wxString& piece : wxSplit(m_extensionBox->GetValue(), ' ', '\0')) {
        if (!piece.empty() && std::find(lexer.extensions.begin(), lexer.extensions.end(), piece) == lexer.extensions.end())
            lexer.extensions.push_back(piece);
    }
    // The general language's auto-apply value is left as it is.
    if (m_languageRows[m_languageRow] != kGeneralLanguageId)
        lexer.aa = m_autoApply->GetValue();
    lexer.styles = m_work;
    lexer.customized = m_workCustomized;

    const int id = m_languageRows[m_languageRow];
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        auto* editor = wxDynamicCast(view, CQuilletEditorView);
        if (!editor)
            continue;
        const int viewLexer = editor->GetLexer();
        // A general change restyles every editor and also applies the predefined styles. Any other
        // language restyles only the editors whose lexer matches its id.
        if (id == kGeneralLanguageId) {
            editor->ApplyLanguageStyles(viewLexer);
            editor->ApplyPredefinedStyles();
            editor->ApplyDefaultStyle(viewLexer);
            editor->ApplyScriptBackground(viewLexer);
        } else if (viewLexer == id) {
            editor->ApplyLanguageStyles(viewLexer);
            editor->ApplyDefaultStyle(viewLexer);
            editor->ApplyScriptBackground(viewLexer);
        }
    }
    m_modified = false;
}

bool DlgSyntaxColor::SaveCustomStyles()
{
    // A size typed into its box and not taken yet (no Enter, the box not left)
    // counts as chosen.
    if (m_style && m_sizeBox->IsEnabled() && std::clamp(m_sizeBox->GetValue(), kMinSize, kMaxSize) != m_style->fontSize)
        OnSizeChanged();
    // With no edit and no check change, it returns true without writing the file. Otherwise, after
    // a check change, every row's check (row 0 included) is stored as that language's shown flag.
    if (m_modified)
        ApplyStylesToViews();
    else if (!m_checksChanged)
        return true;
    if (m_checksChanged) {
        CAppSettings* settings = GetAppSettings();
        for (size_t row = 0; row < m_languageRows.size(); ++row)
            settings->lexers[m_languageRows[row]].shown = m_languageList->IsChecked(row);
    }
    return SaveCustomStyleFile();
}

void DlgSyntaxColor::RestoreLanguageDefaults()
{
    if (!m_language)
        return;
    int answer = GetMessageBox().Ask("Restore default setting for current language?", wxString(), wxICON_QUESTION,
                                     {"Restore", "Cancel"});
    if (answer != 0)
        return;
    // The defaults are read into a copy; the record changes only on Apply or OK.
    m_defaults = *m_language;
    for (LexerStyle& style : m_defaults.styles)
        style.Reset();
    langdata::LoadLexerStylesFrom(*GetAppSettings(), GetProgramFolder() + langdata::kStyleFileName, false,
                                  &m_defaults);
    m_restored = true;
    m_work = m_defaults.styles;
    m_workCustomized = false;
    m_modified = true;
    // Raised so no handler can set m_workCustomized back to true while the restored styles are
    // shown.
    m_filling = true;
    if (m_languageRows[m_languageRow] != kGeneralLanguageId)
        m_autoApply->SetValue(m_defaults.aa);
    FillStyleList();
    m_filling = false;
}

void DlgSyntaxColor::OnOK()
{
    // The dialog closes with OK whatever SaveCustomStyles returns. The host's language list is
    // rebuilt only when a language check changed.
    bool checksChanged = m_checksChanged;
    SaveCustomStyles();
    if (checksChanged) {
        if (IOptionsHost* host = GetOptionsHost())
            host->RebuildLanguageList();
    }
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
