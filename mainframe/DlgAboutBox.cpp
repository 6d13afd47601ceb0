/*
 * Builds the About dialog: a drawn banner, name and link labels, and a read-only box of system
 * information that can be copied to the clipboard. Create lays the controls out in dialog units on
 * a fixed light blue ground and fills the box. GetSystemInformationText joins its lines with CR
 * LF. The dialog keeps that text for the clipboard and shows a copy with LF line ends. DoModal
 * runs Create only while the controls have not been built yet.
 */
#include "mainframe/DlgAboutBox.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/FileSystem.h"
#include "mainframe/Icons.h"
#include "res/ResStrings.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/intl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// The box keeps its light blue ground under any theme, so its texts and links
// keep dark colours of their own instead of the theme's.
const wxColour kBackground(214, 228, 238);
const wxColour kText(0, 0, 0);
const wxColour kLink(0, 60, 160);
const wxColour kVisitedLink(85, 26, 139);

// The toolkit's name for the system language. When there is none, it takes LC_ALL, then LANG, then
// "C", and cuts the result to 512 characters.
wxString SystemLocaleName()
{
    const int language = wxLocale::GetSystemLanguage();
    wxString name;
    if (language != wxLANGUAGE_UNKNOWN && language != wxLANGUAGE_DEFAULT)
        name = wxLocale::GetLanguageName(language);
    if (name.empty()) {
        // The C locale has no language name; show what the environment says.
        wxString value;
        // A variable that is set but empty counts as unset and passes on to the next choice.
        if (!wxGetEnv("LC_ALL", &value) || value.empty())
            if (!wxGetEnv("LANG", &value) || value.empty())
                value = "C";
        name = value;
    }
    return name.Left(512);
}

// A link shows its address without the scheme.
wxString LinkLabel(const wxString& url)
{
    wxString label = url;
    // StartsWith stores the rest in label only on a match, so any other scheme, or none, leaves
    // the text whole.
    label.StartsWith("https://", &label);
    return label;
}

}  // namespace

wxBitmap GetProgramBanner(int width, int height)
{
    // Sizes below 1 are raised to 1 so that the bitmap can always be made.
    wxBitmap bitmap(std::max(1, width), std::max(1, height), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    // The icon fills the height less 8 pixels, but at most a third of the width and at least 16.
    // For 600 by 104 that is min(96, 200), so 96.
    const int side = std::max(16, std::min(height - 8, width / 3));
    const wxIcon icon = GetProgramIcons().GetIcon(wxSize(side, side), wxIconBundle::FALLBACK_NEAREST_LARGER);
    wxBitmap picture;
    picture.CopyFromIcon(icon);
    // The bundle may give a larger icon than asked for, so it is scaled down to exactly side by
    // side.
    if (picture.IsOk() && picture.GetHeight() != side) {
        wxImage scaled = picture.ConvertToImage().Scale(side, side, wxIMAGE_QUALITY_HIGH);
        picture = wxBitmap(scaled);
    }
    if (picture.IsOk())
        dc.DrawBitmap(picture, 4, (height - side) / 2, true);
    // The title font is a third of the icon's side, at least 8: 32 for a side of 96.
    wxFont font(wxFontInfo(std::max(8, side / 3)).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(38, 94, 160));
    const wxString name = LoadResString(IDS_APP_TITLE);
    const wxSize text = dc.GetTextExtent(name);
    // The title starts 12 pixels right of the icon, which begins at x = 4, and is centred
    // vertically.
    dc.DrawText(name, side + 16, (height - text.y) / 2);
    // Deselecting the bitmap from the DC before returning it lets the caller draw it elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

const char* const DlgAboutBox::kWebSite = "https://quillet-editor.example.org/";
const char* const DlgAboutBox::kSupportSite = "https://quillet-editor.example.org/support";

wxString GetSystemInformationText(const wxString& version)
{
    wxString text;
    // Each label has its own tab count, and the last line has no CR LF after it.
    text << LoadResString(IDS_ABOUT_BUILD) << ":\t\t\t" << version << "\r\n";
    text << LoadResString(IDS_ABOUT_OS) << "\t\t\t" << wxString::FromUTF8(platform::OsDescription().c_str()) << "\r\n";
    text << LoadResString(IDS_ABOUT_ENV_PATH) << "\t" << wxString::FromUTF8(platform::SystemFolder().c_str()) << "\r\n";
    text << LoadResString(IDS_ABOUT_INSTALL_PATH) << "\t" << GetProgramFolder() << "\r\n";
    text << LoadResString(IDS_ABOUT_LOCALE) << "\t\t" << SystemLocaleName();
    return text;
}

DlgAboutBox::DlgAboutBox(const wxString& version) : m_version(version) {}

bool DlgAboutBox::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "About " + LoadResString(IDS_APP_TITLE)))
        return false;
    SetBackgroundColour(kBackground);
    const int fixed = ANCHOR_LEFT | ANCHOR_TOP;
    const int stretch = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;

    // The bitmap is drawn at the pixel size of the 300 by 52 unit slot it is placed in below, so
    // it is never stretched.
    const wxSize banner = ConvertDialogToPixels(wxSize(300, 52));
    m_picture = new wxStaticBitmap(this, wxID_ANY, GetProgramBanner(banner.x, banner.y));
    auto* product = new wxStaticText(this, wxID_ANY, LoadResString(IDS_APP_TITLE), wxDefaultPosition,
                                     wxDefaultSize, wxST_NO_AUTORESIZE);
    auto* maker = new wxStaticText(this, wxID_ANY, LoadResString(IDS_MAKER_NAME));
    auto* rights = new wxStaticText(this, wxID_ANY, LoadResString(IDS_RIGHTS_NOTICE));
    auto* webLabel = new wxStaticText(this, wxID_ANY, "WebSite:");
    m_webSite = new wxGenericHyperlinkCtrl(this, wxID_ANY, LinkLabel(kWebSite), kWebSite, wxDefaultPosition,
                                           wxDefaultSize, wxHL_CONTEXTMENU | wxNO_BORDER | wxHL_ALIGN_LEFT);
    auto* supportLabel = new wxStaticText(this, wxID_ANY, "Support:");
    m_support = new wxGenericHyperlinkCtrl(this, wxID_ANY, LinkLabel(kSupportSite), kSupportSite, wxDefaultPosition,
                                           wxDefaultSize, wxHL_CONTEXTMENU | wxNO_BORDER | wxHL_ALIGN_LEFT);
    auto* infoLabel = new wxStaticText(this, wxID_ANY, "System Information:", wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE);
    m_info = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    auto* copy = new wxButton(this, wxID_ANY, "Copy to Clipboard");
    auto* close = new wxButton(this, wxID_OK, "Close");
    // Escape ends the dialog with the same id as Close.
    SetEscapeId(wxID_OK);

    // Only the information box is placed so that its stretch anchors let it grow with the dialog.
    SetClientSizeDlu(300, 220);
    PlaceControlDlu(m_picture, 0, 0, 300, 52, fixed);
    PlaceControlDlu(product, 4, 55, 200, 10, fixed);
    PlaceControlDlu(maker, 4, 65, 150, 8, fixed);
    PlaceControlDlu(rights, 4, 73, 150, 8, fixed);
    PlaceControlDlu(webLabel, 4, 81, 36, 8, fixed);
    PlaceControlDlu(m_webSite, 40, 81, 160, 8, fixed);
    PlaceControlDlu(supportLabel, 4, 89, 36, 8, fixed);
    PlaceControlDlu(m_support, 40, 89, 160, 8, fixed);
    PlaceControlDlu(infoLabel, 4, 105, 200, 10, fixed);
    PlaceControlDlu(m_info, 4, 115, 292, 83, stretch);
    PlaceControlDlu(close, 216, 202, 80, 14, stretch);
    PlaceControlDlu(copy, 132, 202, 80, 14, stretch);
    CentreOnParent();

    // If the named face cannot be made, the same font is made without a face name.
    wxFont bold(wxFontInfo(10).Bold().Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    if (!bold.IsOk())
        bold = wxFont(wxFontInfo(10).Bold().Family(wxFONTFAMILY_SWISS));
    product->SetFont(bold);
    infoLabel->SetFont(bold);
    wxFont mono(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New"));
    if (!mono.IsOk())
        mono = wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    m_info->SetFont(mono);

    for (wxStaticText* label : {product, maker, rights, webLabel, supportLabel, infoLabel})
        label->SetForegroundColour(kText);
    // The drawn links, not the toolkit's own: those take the theme's link
    // colour whatever they are given.
    for (wxGenericHyperlinkCtrl* link : {m_webSite, m_support}) {
        link->SetNormalColour(kLink);
        link->SetHoverColour(kLink);
        link->SetVisitedColour(kVisitedLink);
    }

    // m_infoText keeps the CR LF form, which is the one that is copied.
    m_infoText = GetSystemInformationText(m_version);
    // The box shows one line per CR LF.
    wxString shown = m_infoText;
    shown.Replace("\r\n", "\n");
    m_info->ChangeValue(shown);

    copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopyToClipboard(); });
    return true;
}

bool DlgAboutBox::OnCopyToClipboard()
{
    // The locker opens the clipboard and closes it on return. If the clipboard cannot be opened,
    // this gives false without a message.
    wxClipboardLocker locker;
    if (!locker)
        return false;
    wxTheClipboard->Clear();
    // SetData takes ownership of the data object whether or not it succeeds.
    if (!wxTheClipboard->SetData(new wxTextDataObject(m_infoText))) {
        GetMessageBox().Report(LoadResString(IDS_CLIPBOARD_SET_FAILED), wxICON_ERROR);
        return false;
    }
    return true;
}

int DlgAboutBox::DoModal(wxWindow* parent)
{
    // A non-null m_info means Create has built the controls, so a second DoModal reuses them.
    if (!m_info && !Create(parent))
        return wxID_CANCEL;
    return RunDialog();
}
