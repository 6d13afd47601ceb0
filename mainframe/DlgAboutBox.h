// The About box: the program's picture, name, maker and rights notice, links to
// the web site and support, and the system information, which can be copied.
#pragma once

#include "controls/TovDialog.h"

#include <wx/bitmap.h>

class wxGenericHyperlinkCtrl;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The program's picture on a `width` x `height` banner: its icon on the About
// box's background with the product name beside it (the About box and the
// splash window show it).
wxBitmap GetProgramBanner(int width, int height);

// Five lines joined by CR LF: the build (the version), the OS, the system folder,
// the program folder and the system locale.
wxString GetSystemInformationText(const wxString& version);

class DlgAboutBox : public TovDialog {
public:
    explicit DlgAboutBox(const wxString& version);

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);

    // "Copy to Clipboard": the system information as text. False (after telling
    // the user) when the clipboard took nothing.
    bool OnCopyToClipboard();

    wxTextCtrl* GetInfoBox() const { return m_info; }
    wxStaticBitmap* GetPicture() const { return m_picture; }
    wxGenericHyperlinkCtrl* GetWebSiteLink() const { return m_webSite; }
    wxGenericHyperlinkCtrl* GetSupportLink() const { return m_support; }
    const wxString& GetInfoText() const { return m_infoText; }

    static const char* const kWebSite;
    static const char* const kSupportSite;

private:
    wxString m_version;
    wxString m_infoText;
    wxStaticBitmap* m_picture = nullptr;
    wxTextCtrl* m_info = nullptr;
    wxGenericHyperlinkCtrl* m_webSite = nullptr;
    wxGenericHyperlinkCtrl* m_support = nullptr;
};
