// The Find Text page of the Search dialog, and DlgFindText, the page the main
// window uses (its Find All shows the Search results pane).
#pragma once

#include "search/TovDlgFindBase.h"

class wxChoice;

class TovDlgFindText : public TovDlgFindPage {
public:
    TovDlgFindText(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine,
                   const wxString& helpTopic = "FindText.html");

    void WriteControls() override;
    void ReadControls() override;

    virtual void MarkAll();
    virtual void OnFindAll();
    // Puts a text first in the engine's find history and in the find-what list,
    // selects it, and keeps the 16 newest.
    void AddFindHistory(const wxString& text);
    void UpdateHistory() override;

    void OnLookInSelected() override;
    void OnLookInKillFocus() override;
    void OnStringOnlyClicked();
    void OnQuoteSelected();

    wxCheckBox* StringOnlyBox() const { return m_stringOnly; }
    wxChoice* QuoteList() const { return m_quote; }
    wxButton* MarkAllButton() const { return m_markAll; }
    wxButton* FindAllButton() const { return m_findAll; }

protected:
    void InitPage() override;
    std::vector<wxWindow*> ActionButtons() override;

private:
    wxCheckBox* m_stringOnly = nullptr;
    wxChoice* m_quote = nullptr;
    wxButton* m_markAll = nullptr;
    wxButton* m_findAll = nullptr;
};

class DlgFindText : public TovDlgFindText {
public:
    DlgFindText(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine);

    void OnFindAll() override;
    void CollectTargets(SearchTxtUtil* engine) override;
    void FillCombos() override;
};
