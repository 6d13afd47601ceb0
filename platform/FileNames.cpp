#include "platform/FileNames.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/module.h>
#include <wx/strconv.h>

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr wchar_t kRawByteFirst = 0x100000;
constexpr wchar_t kRawByteLast = 0x1000FF;

bool IsRawByte(wxUniChar::value_type c)
{
    return c >= static_cast<wxUniChar::value_type>(kRawByteFirst) &&
           c <= static_cast<wxUniChar::value_type>(kRawByteLast);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// File names between bytes and text: every UTF-8 character is itself, every
// other byte is U+100000 + the byte. A real character of that range (F4 80 80 80
// to F4 80 83 BF) is taken as its four bytes, or it would come back as one
// byte. The toolkit's own conversion for file names decodes a value above
// U+10FFFF or an encoded surrogate as a character, which no text function
// can encode again.
class FileNameConversion : public wxMBConv {
public:
    size_t ToWChar(wchar_t* out, size_t outLength, const char* in, size_t inLength = wxNO_LEN) const override
    {
        if (!in)
            return wxCONV_FAILED;
        const bool terminated = inLength == wxNO_LEN;
        if (terminated)
            inLength = std::strlen(in) + 1;
        size_t count = 0;
        for (size_t i = 0; i < inLength;) {
            size_t length = Utf8CharacterLength(in + i, inLength - i);
            wchar_t c = 0;
            if (length == 0) {
                c = kRawByteFirst + static_cast<unsigned char>(in[i]);
                length = 1;
            } else {
                c = static_cast<wchar_t>(DecodeCharacter(reinterpret_cast<const unsigned char*>(in + i), length));
                if (c >= kRawByteFirst && c <= kRawByteLast) {
                    c = kRawByteFirst + static_cast<unsigned char>(in[i]);
                    length = 1;
                }
            }
            if (out) {
                if (count >= outLength)
                    return wxCONV_FAILED;
                out[count] = c;
            }
            ++count;
            i += length;
        }
        return count;
    }

    size_t FromWChar(char* out, size_t outLength, const wchar_t* in, size_t inLength = wxNO_LEN) const override
    {
        if (!in)
            return wxCONV_FAILED;
        if (inLength == wxNO_LEN)
            inLength = std::wcslen(in) + 1;
        size_t count = 0;
        for (size_t i = 0; i < inLength; ++i) {
            const auto c = static_cast<std::uint32_t>(in[i]);
            char bytes[4];
            size_t length = 0;
            if (c >= static_cast<std::uint32_t>(kRawByteFirst) && c <= static_cast<std::uint32_t>(kRawByteLast)) {
                bytes[length++] = static_cast<char>(c - kRawByteFirst);
            } else if (c < 0x80) {
                bytes[length++] = static_cast<char>(c);
            } else if (c < 0x800) {
                bytes[length++] = static_cast<char>(0xC0 | c >> 6);
                bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                // A lone surrogate cannot come from a name read here; written as
                // its three bytes, it reads back as those bytes.
                bytes[length++] = static_cast<char>(0xE0 | c >> 12);
                bytes[length++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
                bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
            } else if (c <= 0x10FFFF) {
                bytes[length++] = static_cast<char>(0xF0 | c >> 18);
                bytes[length++] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
                bytes[length++] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
                bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
            } else {
                return wxCONV_FAILED;
            }
            if (out) {
                if (count + length > outLength)
                    return wxCONV_FAILED;
                std::memcpy(out + count, bytes, length);
            }
            count += length;
        }
        return count;
    }

    wxMBConv* Clone() const override { return new FileNameConversion; }

private:
    static std::uint32_t DecodeCharacter(const unsigned char* p, size_t length)
    {
        switch (length) {
        case 1:
            return p[0];
        case 2:
            return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
        case 3:
            return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        default:
            return (p[0] & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        }
    }
};

const wxMBConv& FileNameConv()
{
    static FileNameConversion conv;
    return conv;
}

// Puts the conversion in the place of the toolkit's own once the toolkit has
// chosen its own (modules start after the application object is set up), so
// that wxDir, wxFileName, wxFile and the file dialogs read and give names as
// the rest of the program does.
class FileNameConversionModule : public wxModule {
public:
    bool OnInit() override
    {
        m_previous = wxConvFileName;
        wxConvFileName = const_cast<wxMBConv*>(&FileNameConv());
        return true;
    }
    void OnExit() override
    {
        if (wxConvFileName == &FileNameConv())
            wxConvFileName = m_previous;
    }

private:
    wxMBConv* m_previous = nullptr;
    wxDECLARE_DYNAMIC_CLASS(FileNameConversionModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(FileNameConversionModule, wxModule);

// Strict conversion from the locale's character set, as the toolkit converts
// the command line: empty when it fails.
bool ConvertsStrictly(const std::string& bytes, wxString& text)
{
    text = wxString(bytes.c_str(), wxConvLocal);
    return !text.empty() || bytes.empty();
}

}  // namespace

size_t Utf8CharacterLength(const char* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // The range the second byte must be in: it rules out overlong forms,
    // surrogates (ED A0-BF) and values above U+10FFFF (F4 90-BF, F5-F7).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (size < length || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(p[i]))
            return 0;
    return length;
}

std::string PathBytes(const wxString& path)
{
    if (path.empty())
        return std::string();
    const wxCharBuffer bytes = path.mb_str(FileNameConv());
    if (bytes.data())
        return std::string(bytes.data(), bytes.length());
    // Not a name read from the system (a character above U+10FFFF): its
    // characters as far as they go, each other one as U+FFFD.
    std::string result;
    for (wxUniChar c : path) {
        const wchar_t one[2] = {c.GetValue() <= 0x10FFFF ? static_cast<wchar_t>(c.GetValue()) : L'\xFFFD', 0};
        const wxCharBuffer part = wxString(one).mb_str(FileNameConv());
        if (part.data())
            result.append(part.data(), part.length());
    }
    return result;
}

wxString PathFromBytes(const std::string& bytes)
{
    return wxString(bytes.data(), FileNameConv(), bytes.size());
}

bool HasRawPathBytes(const wxString& path)
{
    for (wxUniChar c : path)
        if (IsRawByte(c.GetValue()))
            return true;
    return false;
}

wxString DisplayPath(const wxString& path)
{
    bool plain = true;
    for (wxUniChar c : path)
        if (IsRawByte(c.GetValue()) || c.GetValue() > 0x10FFFF)
            plain = false;
    if (plain)
        return path;
    wxString shown;
    shown.reserve(path.length());
    for (wxUniChar c : path)
        shown += IsRawByte(c.GetValue()) || c.GetValue() > 0x10FFFF ? wxUniChar(0xFFFD) : c;
    return shown;
}

wxString DisplayText(const std::string& bytes)
{
    return DisplayPath(PathFromBytes(bytes));
}

wxArrayString RestoreDroppedArguments(const wxArrayString& kept)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in)
        return kept;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> given;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        given.emplace_back(all, start, end - start);
        start = end + 1;
    }
    if (given.empty())
        return kept;
    // The kept arguments are those given, in order, less the toolkit's options
    // and the ones it could not convert.
    wxArrayString result;
    size_t next = 0;
    for (size_t i = 1; i < given.size(); ++i) {
        wxString text;
        const bool converted = ConvertsStrictly(given[i], text);
        const bool keptHere = converted && next < kept.size() && kept[next] == text;
        // The C library's conversion may take an encoded surrogate for a
        // character: what is no UTF-8 is a name of bytes either way.
        if (!converted || HasRawPathBytes(PathFromBytes(given[i]))) {
            result.push_back(PathFromBytes(given[i]));
            if (keptHere)
                ++next;
            continue;
        }
        if (keptHere) {
            result.push_back(kept[next]);
            ++next;
        }
    }
    if (next != kept.size())
        return kept;
    return result;
}

namespace {

// The native chooser of a file or folder dialog, or null when it has none.
GtkFileChooser* NativeChooser(const wxWindow& dialog)
{
    GtkWidget* widget = dialog.GetHandle();
    return widget && GTK_IS_FILE_CHOOSER(widget) ? GTK_FILE_CHOOSER(widget) : nullptr;
}

// The file of the folder of `chosen` whose shown name is the name `chosen`
// ends in, when `chosen` names nothing and exactly one file is shown so: a
// Save dialog fills its name box with a file's shown name when the file is
// picked in the list, and gives back a path built of that text.
std::string FileShownAs(const std::string& chosen)
{
    struct stat st;
    if (chosen.empty() || ::lstat(chosen.c_str(), &st) == 0)
        return chosen;
    const size_t slash = chosen.rfind('/');
    if (slash == std::string::npos)
        return chosen;
    const std::string shown = chosen.substr(slash + 1);
    GFile* folder = g_file_new_for_path(slash == 0 ? "/" : chosen.substr(0, slash).c_str());
    GFileEnumerator* entries =
        g_file_enumerate_children(folder, G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                                  G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr);
    std::string found;
    int matches = 0;
    while (entries) {
        GFileInfo* info = g_file_enumerator_next_file(entries, nullptr, nullptr);
        if (!info)
            break;
        const char* name = g_file_info_get_name(info);
        const char* display = g_file_info_get_display_name(info);
        if (name && display && shown == display && shown != name) {
            found = name;
            ++matches;
        }
        g_object_unref(info);
    }
    if (entries)
        g_object_unref(entries);
    g_object_unref(folder);
    return matches == 1 ? chosen.substr(0, slash + 1) + found : chosen;
}

// The key under which a Save dialog's chooser keeps the path proposed to it
// by ProposeSavePath, as bytes.
constexpr char kProposedPathKey[] = "quillet-proposed-path";

// The path the chooser gives when its name box holds the name of `proposed`
// (bytes) as DisplayPath shows it.
std::string ShownProposal(const std::string& proposed)
{
    const size_t slash = proposed.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return proposed.substr(0, start) + DisplayPath(PathFromBytes(proposed.substr(start))).utf8_string();
}

}  // namespace

wxArrayString ChosenFilePaths(const wxFileDialog& dialog)
{
    wxArrayString paths;
    GtkFileChooser* chooser = NativeChooser(dialog);
    if (!chooser) {
        dialog.GetPaths(paths);
        return paths;
    }
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* name = names; name; name = name->next) {
        paths.push_back(PathFromBytes(static_cast<const char*>(name->data)));
        g_free(name->data);
    }
    g_slist_free(names);
    return paths;
}

void ProposeSavePath(wxFileDialog& dialog, const wxString& path)
{
    GtkFileChooser* chooser = NativeChooser(dialog);
    if (!chooser || !HasRawPathBytes(path)) {
        dialog.SetPath(path);
        return;
    }
    // As the chooser gives its paths: one slash between folders.
    std::string bytes;
    for (char c : PathBytes(path))
        if (c != '/' || bytes.empty() || bytes.back() != '/')
            bytes += c;
    g_object_set_data_full(G_OBJECT(chooser), kProposedPathKey, g_strdup(bytes.c_str()), g_free);
    const size_t slash = bytes.rfind('/');
    if (slash != std::string::npos)
        gtk_file_chooser_set_current_folder(chooser, slash == 0 ? "/" : bytes.substr(0, slash).c_str());
    struct stat st;
    if (::stat(bytes.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && gtk_file_chooser_set_filename(chooser, bytes.c_str()))
        return;
    gtk_file_chooser_set_current_name(chooser, DisplayPath(path.AfterLast('/')).utf8_str());
}

wxString ChosenFilePath(const wxFileDialog& dialog, bool* byShownName)
{
    if (byShownName)
        *byShownName = false;
    GtkFileChooser* chooser = NativeChooser(dialog);
    if (!chooser)
        return dialog.GetPath();
    gchar* name = gtk_file_chooser_get_filename(chooser);
    const std::string given = name ? name : "";
    g_free(name);
    std::string chosen = given;
    bool asked = true;
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
        // The name proposed as it is shown is the proposed file; the dialog
        // asked about replacing the file of the shown name, not that one.
        const auto* proposed = static_cast<const char*>(g_object_get_data(G_OBJECT(chooser), kProposedPathKey));
        if (proposed && !given.empty() && given == ShownProposal(proposed)) {
            chosen = proposed;
            struct stat st;
            asked = ::lstat(proposed, &st) != 0;
        } else {
            chosen = FileShownAs(given);
            asked = chosen == given;
        }
    }
    if (byShownName)
        *byShownName = !asked;
    return PathFromBytes(chosen);
}

wxString PathForPasting(const wxString& path)
{
    bool plain = true;
    for (wxUniChar c : path)
        if (IsRawByte(c.GetValue()) || c.GetValue() > 0x10FFFF || c.GetValue() < 0x20 || c.GetValue() == 0x7F)
            plain = false;
    if (plain)
        return path;
    GFile* file = g_file_new_for_path(PathBytes(path).c_str());
    gchar* text = g_file_get_parse_name(file);
    const wxString pasted = text ? wxString::FromUTF8(text) : wxString();
    g_free(text);
    g_object_unref(file);
    return pasted.empty() ? DisplayPath(path) : pasted;
}

wxString ChosenFolderPath(const wxDirDialog& dialog)
{
    GtkFileChooser* chooser = NativeChooser(dialog);
    if (!chooser)
        return dialog.GetPath();
    gchar* name = gtk_file_chooser_get_filename(chooser);
    const wxString path = name ? PathFromBytes(name) : wxString();
    g_free(name);
    return path;
}

}  // namespace platform
