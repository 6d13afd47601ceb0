// The Replace Text page of the Search dialog, and DlgReplace, the page the main
// window uses.
#pragma once

#include "search/TovDlgFindBase.h"

class wxTextCtrl;

// The Replace Text page: every action reads its controls into the shared options record before it
// acts.
class TovDlgReplace : public TovDlgFindPage {
public:
    TovDlgReplace(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine,
                  const wxString& helpTopic = "ReplaceText.html");

    void WriteControls() override;
    void ReadControls() override;

    virtual void OnReplace();
    virtual void OnReplaceAll();
    void UpdateHistory() override;
    // Resets the engine's search state before the dialog hides.
    void OnCancel() override;

    void OnLookInSelected() override;
    void OnLookInKillFocus() override;

    wxTextCtrl* ReplaceWithBox() const { return m_replaceWith; }
    wxButton* ReplaceButton() const { return m_replace; }
    wxButton* ReplaceAllButton() const { return m_replaceAll; }

protected:
    void InitPage() override;
    std::vector<wxWindow*> ActionButtons() override;

private:
    wxTextCtrl* m_replaceWith = nullptr;
    wxButton* m_replace = nullptr;
    wxButton* m_replaceAll = nullptr;
};

class DlgReplace : public TovDlgReplace {
public:
    DlgReplace(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine);

    void CollectTargets(SearchTxtUtil* engine) override;
    void FillCombos() override;

protected:
    // The folder path of a folder search keeps its trailing separators for DlgReplace; DlgFindText
    // keeps the base's false.
    bool KeepsTrailingSeparators() const override { return true; }
};
