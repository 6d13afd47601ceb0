// The editor view in its document window: files taken as binary data at load,
// and the overview ruler that follows the view's scroll state.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "editor/ChildFrame.h"
#include "editor/Encoding.h"
#include "editor/OverviewRuler.h"
#include "editor/TovDoc.h"

#include <algorithm>

namespace {

bool IsBinaryByte(unsigned char b) { return b <= 8 || (b >= 14 && b <= 31); }
}  // namespace

bool CQuilletEditorView::CanLoadAsText(const wxString& path, const char* firstBlock, size_t length, int encoding)
{
    CAppSettings* settings = GetAppSettings();
    if (!settings || !settings->OpenHexViewForBinary)
        return true;
    // A byte-order mark makes it text whatever follows.
    if (encoding != kEncodingAnsi && encoding != kEncodingUtf8NoMark)
        return true;
    TovDoc* doc = GetTovDoc();
    if (!doc || !firstBlock)
        return true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(firstBlock);
    if (std::none_of(bytes, bytes + length, IsBinaryByte))
        return true;
    // The whole file, from this block on, for the hex view.
    doc->ClearRawBytes();
    doc->AppendRawBytes(firstBlock, length, path);
    doc->SetBinary(true);
    Send(SCI_SETREADONLY, 1);
    return false;
}

void CQuilletEditorView::OnSetScrollInfo(int)
{
    if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) {
        if (TovOverviewRuler* ruler = frame->GetRuler())
            ruler->Redraw();
    }
}
