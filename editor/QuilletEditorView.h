// CQuilletEditorView: the view class of the application's document template. The
// language, notification, code-assistance and export behaviour of the editor view
// is added here on top of TovView.
#pragma once

#include "editor/TovView.h"

class CQuilletEditorDoc;

class CQuilletEditorView : public TovView {
    wxDECLARE_DYNAMIC_CLASS(CQuilletEditorView);

public:
    CQuilletEditorView();
    ~CQuilletEditorView() override;

    CQuilletEditorDoc* GetQuilletDoc() const;

    // ---- Notifications: re-indentation after typing, margin clicks
    // (QuilletEditorViewNotify.cpp) -------------------------------------------
public:
    void OnStyleNeeded(wxStyledTextEvent& event) override;
    void OnCharAdded(wxStyledTextEvent& event) override;
    void OnMarginClick(wxStyledTextEvent& event) override;
    // Collapses the header and every nested header when it was expanded, else
    // expands them all.
    void ToggleFoldBlock(int line);
    bool IsReindentPending() const { return m_reindentPending; }
    bool IsUnindentPending() const { return m_unindentPending; }
    bool IsMarkupLanguage();
protected:
    bool m_reindentPending = false;
    bool m_unindentPending = false;
};
