// Every XML file the editor reads, as its loader reads it through the common
// loader: settings.xml, the style, snippet and keyword files, the session files,
// the FTP accounts, the window layout and the MIME package of the associations.
// The input stands for each file in turn; a file a loader refuses is kept aside
// and reported, which must not harm anything either.
#include "app/SessionHistory.h"
#include "core/AppSettings.h"
#include "core/BookmarkList.h"
#include "core/BookmarksFile.h"
#include "core/DesktopAssociations.h"
#include "core/LanguageFiles.h"
#include "ftp/ProfileStore.h"
#include "mainframe/LayoutFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SilentMessageBox.h"

#include <wx/log.h>

#include <filesystem>

namespace {

const char* const kUserFolder = "home/.config/Quillet Editor";

std::string UserFile(const std::string& name, const std::string& bytes)
{
    return fuzz::WriteSandboxFile(std::string(kUserFolder) + "/" + name, bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    wxLog::EnableLogging(false);
    fuzz::InstallSilentMessageBox();
    langdata::SetLanguageFileReporter([](const wxString&) {});
    const std::string bytes = fuzz::Bytes(data, size);
    wxString error;

    {
        CAppSettings settings;
        const wxString path = wxString::FromUTF8(UserFile("settings.xml", bytes));
        LoadSettings(&settings, path, false);
        LoadSettings(&settings, path, true);
        LoadSettings(&settings);
    }
    {
        CAppSettings settings;
        langdata::LoadLexerStylesFrom(settings, wxString::FromUTF8(UserFile("style.xml", bytes)), false);
        langdata::LoadLexerStylesFrom(settings, wxString::FromUTF8(UserFile("custom_style.xml", bytes)), true);
        langdata::LoadSnippetsFrom(settings, wxString::FromUTF8(UserFile("snippet2.5.2.xml", bytes)),
                                   wxString::FromUTF8(UserFile("snippet.xml", bytes)), false);
        langdata::LoadKeywordsFrom(settings, wxString::FromUTF8(UserFile("keywords.xml", bytes)));
    }
    {
        UserFile("bookmarks.xml", bytes);
        BookmarkList bookmarks;
        LoadBookmarks(bookmarks, &error);
        UserFile("history.xml", bytes);
        LoadHistory([](const wxString&) -> wxDocument* { return nullptr; }, &error);
    }
    for (bool history : {false, true}) {
        UserFile("user_accounts.xml", bytes);
        TalFtpProfileArray profiles;
        LoadFtpProfiles(profiles, history, &error);
    }
    {
        WindowLayout layout;
        ReadLayoutFile(wxString::FromUTF8(UserFile("layout_2.5.2.xml", bytes)), layout);
    }
    {
        fuzz::WriteSandboxFile("home/.local/share/mime/packages/quillet-editor.xml", bytes);
        DesktopAssociations("/opt/quillet/editor").MimeTypeFor(".quillet-fuzz", false);
    }
    std::error_code ec;
    std::filesystem::remove_all(fuzz::Sandbox() + "/" + kUserFolder, ec);
    return 0;
}
