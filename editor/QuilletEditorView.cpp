#include "editor/QuilletEditorView.h"

#include "editor/QuilletEditorDoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CQuilletEditorView, TovView);

CQuilletEditorView::CQuilletEditorView() = default;
CQuilletEditorView::~CQuilletEditorView() = default;

CQuilletEditorDoc* CQuilletEditorView::GetQuilletDoc() const { return wxDynamicCast(GetDocument(), CQuilletEditorDoc); }
