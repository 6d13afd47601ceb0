// The Highlight Settings dialog: per language, whether it is offered in the
// language lists, its file extensions and automatic use, and the font, size,
// colours and bold/italic/underline of each of its styles.
//
// The dialog edits a working copy of one language at a time; Apply and OK commit
// it to the language table, re-apply the styles to the open editor views and
// write custom_style.xml. Cancel commits nothing (a Restore to Default included).
#pragma once

#include "controls/TovDialog.h"
#include "core/AppSettings.h"

#include <wx/vlbox.h>

#include <array>
#include <functional>
#include <vector>

class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxColourPickerCtrl;
class wxComboBox;
class wxSpinCtrl;
class wxStaticBox;
class wxTextCtrl;

// The style rows, each drawn in its own style (font, size, colours); several rows
// may be selected. A row's data is a slot of the dialog's working copy.
class CStyleListBox : public wxVListBox {
public:
    CStyleListBox(wxWindow* parent, wxWindowID id);

    // Replaces the rows by these styles (not owned; they outlive the rows).
    void SetStyles(const std::vector<LexerStyle*>& styles);
    LexerStyle* StyleOfRow(size_t row) const { return row < m_styles.size() ? m_styles[row] : nullptr; }
    // The selected rows in row order.
    std::vector<size_t> SelectedRows() const;
    void SelectAllRows();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;

private:
    wxFont FontOf(const LexerStyle& style) const;

    std::vector<LexerStyle*> m_styles;
};

class DlgSyntaxColor : public TovDialog {
public:
    DlgSyntaxColor();

    bool Create(wxWindow* parent);
    // Creates the dialog when needed and runs it modally: wxID_OK or wxID_CANCEL.
    int DoModal(wxWindow* parent);

    // Shows the language of the selected row of the language list, asking first
    // whether to keep the edits of the language shown until now.
    void ShowLanguage();
    // Commits what changed (working copy, extensions, language checks) and writes
    // custom_style.xml; false when the file could not be written (the user is told).
    bool SaveCustomStyles();
    // Commits the working copy of the current language and re-applies its styles
    // to the open editor views.
    void ApplyStylesToViews();
    // Asks, then puts the current language's defaults into the working copy.
    void RestoreLanguageDefaults();
    void OnOK();

    // The edits, as the controls report them.
    void OnFontAttributes();
    void OnSizeChanged();
    void OnFaceChosen();
    void OnColourChosen(bool foreground);
    void OnExtensionEdited();
    void OnLanguageCheck(int row);
    void OnSelectAllLanguages();
    void OnSelectAllStyles();
    void OnStyleSelection();

    // The language record shown, null before the first.
    ScintillaLexer* CurrentLanguage() const { return m_language; }
    // The working-copy style in the edit controls (null with none or several rows).
    LexerStyle* CurrentStyle() const { return m_style; }
    bool IsModified() const { return m_modified; }
    // Row of the language list showing language `id`, or -1.
    int RowOfLanguage(int id) const;
    // Selects language row `row` as a click does.
    void SelectLanguageRow(int row);
    // Selects exactly these style rows as the user does.
    void SelectStyleRows(const std::vector<size_t>& rows);
    // Row of the style list showing style slot `sid`, or -1.
    int RowOfStyle(int sid) const;

    wxCheckListBox* GetLanguageList() const { return m_languageList; }
    CStyleListBox* GetStyleList() const { return m_styleList; }
    wxColourPickerCtrl* GetForegroundPicker() const { return m_forePicker; }
    wxColourPickerCtrl* GetBackgroundPicker() const { return m_backPicker; }
    wxCheckBox* GetBoldBox() const { return m_bold; }
    wxCheckBox* GetItalicBox() const { return m_italic; }
    wxCheckBox* GetUnderlineBox() const { return m_underline; }
    wxComboBox* GetFontBox() const { return m_fontBox; }
    wxSpinCtrl* GetSizeBox() const { return m_sizeBox; }
    wxTextCtrl* GetExtensionBox() const { return m_extensionBox; }
    wxCheckBox* GetAutoApplyBox() const { return m_autoApply; }
    wxCheckBox* GetSelectAllLanguagesBox() const { return m_selectAllLanguages; }
    wxStaticBox* GetSettingGroup() const { return m_settingGroup; }

    // Replaces the modal run (tests drive the dialog this way); empty restores it.
    using ModalRunner = std::function<int(DlgSyntaxColor& dialog)>;
    static void SetModalRunner(ModalRunner runner);

private:
    void FillLanguageList();
    void FillStyleList();
    void ShowCurrentStyle();
    // Runs `edit` on every selected style of the working copy and marks the
    // language edited.
    void EditSelectedStyles(const std::function<void(LexerStyle&)>& edit);
    void MarkEdited();
    void OnFaceTyped();

    wxCheckListBox* m_languageList = nullptr;
    CStyleListBox* m_styleList = nullptr;
    wxColourPickerCtrl* m_forePicker = nullptr;
    wxColourPickerCtrl* m_backPicker = nullptr;
    wxCheckBox* m_bold = nullptr;
    wxCheckBox* m_italic = nullptr;
    wxCheckBox* m_underline = nullptr;
    wxComboBox* m_fontBox = nullptr;
    wxSpinCtrl* m_sizeBox = nullptr;
    wxTextCtrl* m_extensionBox = nullptr;
    wxCheckBox* m_autoApply = nullptr;
    wxCheckBox* m_selectAllLanguages = nullptr;
    wxStaticBox* m_settingGroup = nullptr;

    std::vector<int> m_languageRows;    // language id of each row of the language list
    int m_languageRow = -1;             // the row whose language is shown
    ScintillaLexer* m_language = nullptr;
    // The working copy: the styles, whether the language counts as customised,
    // and the record's defaults once they were restored (committed on Apply/OK).
    std::array<LexerStyle, kStylesPerLanguage> m_work;
    bool m_workCustomized = false;
    bool m_restored = false;
    ScintillaLexer m_defaults;
    LexerStyle* m_style = nullptr;
    bool m_modified = false;
    bool m_checksChanged = false;
    bool m_filling = false;             // the dialog is setting its own controls
    int m_tipRow = -1;                  // the style row the tooltip names
};
