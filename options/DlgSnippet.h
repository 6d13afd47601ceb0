// The Snippet Editor: the snippets of one language at a time, each with a name,
// an abbreviation and a text. Apply and OK commit the language shown and write
// the user's snippet file; Cancel commits nothing (Restore to Default included).
#pragma once

#include "controls/TovDialog.h"
#include "core/AppSettings.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class wxButton;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class DlgSnippet : public TovDialog {
public:
    using SnippetList = std::vector<std::unique_ptr<Snippet>>;

    DlgSnippet();

    bool Create(wxWindow* parent);
    // Creates the dialog when needed and runs it modally: wxID_OK or wxID_CANCEL.
    int DoModal(wxWindow* parent);

    // The language box's choice: leaves the language shown (asking whether to keep
    // its edits) and shows the chosen one. Choosing the one shown does nothing.
    void OnLanguageChosen();
    // Shows the snippet of the selected row, keeping the boxes' edits of the one
    // shown until now.
    void ShowSnippet();
    // "+": asks for a name and adds an empty snippet of that name; a cancelled or
    // empty name adds nothing.
    void AddSnippet();
    // A double-click on a row: asks for a new name.
    void RenameSnippet(int row);
    // "-": removes the snippet of the selected row.
    void RemoveSnippet();
    // Asks, then puts the shipped snippets of every language in the dialog.
    void RestoreDefaults();
    // Commits the language shown to the language table and writes the user's
    // snippet file; false when it could not be written (the user is told).
    bool SaveSnippets();
    void OnOK();

    // The snippets shown, in row order.
    const SnippetList& GetWorkingList() const { return m_work; }
    Snippet* CurrentSnippet() const { return m_current; }
    bool IsModified() const { return m_modified; }
    // Row of the language box showing language `id`, or -1.
    int RowOfLanguage(int id) const;
    int LanguageOfRow(int row) const;
    // Chooses language row `row` as the user does.
    void ChooseLanguageRow(int row);
    // Selects snippet row `row` as a click does.
    void SelectSnippetRow(int row);
    // Row of the snippet list named `name`, or -1.
    int RowOfSnippet(const wxString& name) const;
    // The snippet a row stands for.
    Snippet* SnippetOfRow(int row) const;

    wxChoice* GetLanguageBox() const { return m_languageBox; }
    wxListBox* GetSnippetList() const { return m_snippetList; }
    wxTextCtrl* GetCodeBox() const { return m_codeBox; }
    wxTextCtrl* GetAbbreviationBox() const { return m_abbreviationBox; }

    // True when every character may stand in an abbreviation (letters, digits, "_").
    static bool IsValidAbbreviation(const wxString& text);

    // Replaces the modal run (tests drive the dialog this way); empty restores it.
    using ModalRunner = std::function<int(DlgSnippet& dialog)>;
    static void SetModalRunner(ModalRunner runner);
    // Replaces the prompt for a snippet's name: given the name to start from, the
    // answer is the name typed, empty when cancelled. Empty restores the real one.
    using NamePrompt = std::function<wxString(const wxString& initial)>;
    static void SetNamePrompt(NamePrompt prompt);

private:
    void FillLanguageBox();
    void ShowSnippetLanguage();
    void LeaveLanguage();
    // Puts the boxes' texts into the snippet shown; true when one changed.
    void StoreBoxes();
    // Refills the rows from the working list and selects `select` (may be null).
    void FillRows(const Snippet* select);
    void ShowBoxes();
    void SortWorkingList();
    void CommitWorkingList();
    void OnAbbreviationEdited();
    wxString AskName(const wxString& initial);

    wxChoice* m_languageBox = nullptr;
    wxListBox* m_snippetList = nullptr;
    wxTextCtrl* m_codeBox = nullptr;
    wxTextCtrl* m_abbreviationBox = nullptr;

    std::vector<int> m_languageRows;   // language id of each row of the language box
    int m_languageRow = -1;            // the row whose snippets are in the working list
    // Every language's snippets as the dialog will commit them (the records' at
    // opening, the shipped ones after Restore to Default).
    std::array<SnippetList, kLanguageCount> m_table;
    bool m_restored = false;           // the table holds the defaults, not yet committed
    SnippetList m_work;                // the language shown, in row order
    Snippet* m_current = nullptr;      // the snippet in the boxes
    wxString m_shownCode;              // the code box's text as the dialog set it
    bool m_modified = false;
};
