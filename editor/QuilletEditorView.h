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
};
