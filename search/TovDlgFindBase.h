// The modeless "Search" dialog: a tab control holding the Find Text and the
// Replace Text pages. Both pages edit the main window's current SearchOptions
// record and drive the search engine. The dialog is created once and only hidden
// by Cancel; the main window shows it with the Find or the Replace tab.
#pragma once

#include "controls/TovDialog.h"

#include <wx/panel.h>

#include <wx/string.h>

#include <vector>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxNotebook;
class SearchTxtUtil;
class TovDlgFindBase;
struct SearchOptions;

// A page of the Search dialog: the controls both pages have and the rules
// they share. Pages are laid out in dialog units of their host.
class TovDlgFindPage : public wxPanel {
public:
    TovDlgFindPage(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine, const wxString& title,
                   const wxString& helpTopic);

    const wxString& GetHelpTopic() const { return m_helpTopic; }
    TovDlgFindBase* GetHost() const { return m_host; }
    bool IsPageShown() const { return m_pageShown; }
    SearchOptions& Options() { return *m_options; }
    SearchTxtUtil* GetEngine() const { return m_engine; }

    // Hand-over with the host when the page becomes the visible one or stops
    // being it.
    void PageShown();
    void PageHidden();

    // Record -> controls and controls -> record.
    virtual void WriteControls();
    virtual void ReadControls();

    // Find Next (the button and Enter).
    void OnFindNext();
    // Fills the engine's targets from the engine's options, by scope.
    virtual void CollectTargets(SearchTxtUtil* engine);
    // Fills the look-in and the file-type lists.
    virtual void FillCombos();
    // Remembers the find text (and a new look-in path) in the lists.
    virtual void UpdateHistory();
    // Cancel: hides the dialog.
    virtual void OnCancel();

    // Rules run on control changes (public so the changes can be driven).
    void OnFindWhatChanged();
    void OnRegularExpressionClicked();
    virtual void OnLookInSelected();
    virtual void OnLookInKillFocus() = 0;
    // The folder chosen in the browse dialog, as if typed into the look-in box.
    void TakeBrowsedPath(const wxString& path);

    wxComboBox* FindWhatBox() const { return m_findWhat; }
    wxComboBox* LookInBox() const { return m_lookIn; }
    wxComboBox* FileTypesBox() const { return m_fileTypes; }
    wxCheckBox* IncludeSubfoldersBox() const { return m_includeSub; }
    wxButton* BrowseButton() const { return m_browse; }
    wxCheckBox* WholeWordBox() const { return m_wholeWord; }
    wxCheckBox* MatchCaseBox() const { return m_matchCase; }
    wxCheckBox* RegularExpressionBox() const { return m_regex; }
    wxCheckBox* BackwardBox() const { return m_backward; }
    wxCheckBox* WrapBox() const { return m_wrap; }
    wxButton* FindNextButton() const { return m_findNextButton; }

    // Places a control at a rectangle in dialog units (left, top, right, bottom).
    void Place(wxWindow* control, int left, int top, int right, int bottom);

protected:
    // Creates the shared controls at the rows of this page (the Replace page has
    // its replace box between the find box and the look-in box).
    void CreateCommonControls(int lookInTop, int optionTop);
    // Buttons enabled only while there is a find text.
    virtual std::vector<wxWindow*> ActionButtons() = 0;
    // Selects the look-in entry of the record's scope.
    void SelectLookInEntry();
    // True when the look-in text names an existing path; shows the scope message
    // otherwise. Enables the folder-dependent controls for a folder.
    bool CheckLookInPath(const wxString& text, bool enableFileTypes);
    // The look-in entries' scope codes.
    int ScopeOfEntry(int index) const;
    // The scope a look-in text stands for: a scope's text, a list entry, or
    // (any other text) a path; -1 for an empty text.
    int ScopeOfLookInText(const wxString& text) const;
    int EntryOfText(const wxString& text) const;
    // Whether the folder path of a folder search keeps its trailing separators.
    virtual bool KeepsTrailingSeparators() const { return false; }
    void RecordLastFind();
    // What DlgFindText and DlgReplace fill their lists and collect targets with.
    void FillStandardCombos();
    void CollectTargetsByScope(SearchTxtUtil* engine);
    // Runs the dialog's initialisation once the most derived page exists.
    virtual void InitPage() = 0;
    // Both pages take the find text, scope and folder over from the dialog and
    // hand them back when hidden.
    virtual void OnPageShown();
    virtual void OnPageHidden();
    wxWindow* ActiveViewFocusTarget();
    void AddFindHistoryEntry(const wxString& text, bool select);

    TovDlgFindBase* m_host;
    SearchOptions* m_options;
    SearchTxtUtil* m_engine;
    wxString m_helpTopic;
    bool m_pageShown = false;

    wxComboBox* m_findWhat = nullptr;
    wxComboBox* m_lookIn = nullptr;
    wxButton* m_browse = nullptr;
    wxCheckBox* m_includeSub = nullptr;
    wxComboBox* m_fileTypes = nullptr;
    wxCheckBox* m_wholeWord = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_regex = nullptr;
    wxCheckBox* m_backward = nullptr;
    wxCheckBox* m_wrap = nullptr;
    wxButton* m_findNextButton = nullptr;
    wxButton* m_cancelButton = nullptr;
};

class TovDlgFindBase : public TovDialog {
public:
    explicit TovDlgFindBase(wxWindow* parent);

    // Appends a page as a tab titled with the page's name; the page stays hidden.
    void AddPage(TovDlgFindPage* page);
    // Hides every page, then selects tab `index` (below 0: the current tab, or 0
    // when none) and shows its page.
    virtual void ShowPage(int index);
    // The page on show hands its texts over to the dialog (as when it is hidden),
    // so that a find text given after this is the one the next page shows.
    void HidePages();
    // The page of tab 0 (Find), or null when there is no tab.
    TovDlgFindPage* GetFindPage() const;
    TovDlgFindPage* GetPage(int index) const;
    TovDlgFindPage* GetCurrentPage() const;
    wxNotebook* GetTabControl() const { return m_tabs; }

    void SetInitialFindText(const wxString& text) { m_initialFindText = text; }
    const wxString& GetInitialFindText() const { return m_initialFindText; }
    void SetSavedLookIn(const wxString& text) { m_savedLookIn = text; }
    const wxString& GetSavedLookIn() const { return m_savedLookIn; }
    int GetSavedScope() const { return m_savedScope; }
    void SetSavedScope(int scope) { m_savedScope = scope; }

    // Moves the dialog aside when it covers the active view's selection.
    void MoveOffSelection();

    // The help topic of the page in the current tab.
    bool ShowHelp() override;

    bool Show(bool show = true) override;

private:
    wxNotebook* m_tabs = nullptr;
    std::vector<TovDlgFindPage*> m_pages;
    wxString m_initialFindText;
    int m_savedScope = 4;
    wxString m_savedLookIn;
    bool m_switching = false;
};
