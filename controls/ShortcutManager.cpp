/*
 * Converts keyboard shortcuts between wx key codes and the stored form (virtual-key code plus
 * accelerator flags), formats them as text, and keeps the live table with its binary profile.
 * Letters, digits and F-keys are converted by arithmetic, and every other key goes through kKeys;
 * ShortcutFromWx and ShortcutToWx build on these two conversions. CShortcutManager holds the
 * original and live tables, and each method that replaces the live table ends in Changed, so the
 * listener also hears of a profile load.
 */
#include "controls/ShortcutManager.h"

#include <wx/buffer.h>
#include <wx/config.h>
#include <wx/event.h>

namespace {

// One row of the key table: the wx key code, the virtual-key code it is stored as, and the text
// FormatKey shows for it.
struct KeyPair {
    int wxKey;
    int virtualKey;
    const char* name;
};

// Keys other than letters and digits (which share their codes). The first row of
// a virtual key is its wx key when converting back.
const KeyPair kKeys[] = {
    {WXK_BACK, 0x08, "Back"},
    {WXK_TAB, 0x09, "Tab"},
    {WXK_RETURN, 0x0D, "Enter"},
    {WXK_NUMPAD_ENTER, 0x0D, "Enter"},
    {WXK_PAUSE, 0x13, "Pause"},
    {WXK_ESCAPE, 0x1B, "Esc"},
    {WXK_SPACE, 0x20, "Space"},
    {WXK_PAGEUP, 0x21, "PgUp"},
    {WXK_PAGEDOWN, 0x22, "PgDn"},
    {WXK_END, 0x23, "End"},
    {WXK_HOME, 0x24, "Home"},
    {WXK_LEFT, 0x25, "Left"},
    {WXK_UP, 0x26, "Up"},
    {WXK_RIGHT, 0x27, "Right"},
    {WXK_DOWN, 0x28, "Down"},
    {WXK_INSERT, 0x2D, "Ins"},
    {WXK_DELETE, 0x2E, "Del"},
    {WXK_NUMPAD0, 0x60, "Num 0"},
    {WXK_NUMPAD1, 0x61, "Num 1"},
    {WXK_NUMPAD2, 0x62, "Num 2"},
    {WXK_NUMPAD3, 0x63, "Num 3"},
    {WXK_NUMPAD4, 0x64, "Num 4"},
    {WXK_NUMPAD5, 0x65, "Num 5"},
    {WXK_NUMPAD6, 0x66, "Num 6"},
    {WXK_NUMPAD7, 0x67, "Num 7"},
    {WXK_NUMPAD8, 0x68, "Num 8"},
    {WXK_NUMPAD9, 0x69, "Num 9"},
    {WXK_NUMPAD_MULTIPLY, 0x6A, "Num *"},
    {WXK_NUMPAD_ADD, 0x6B, "Num +"},
    {WXK_NUMPAD_SUBTRACT, 0x6D, "Num -"},
    {WXK_NUMPAD_DECIMAL, 0x6E, "Num Del"},
    {WXK_NUMPAD_DIVIDE, 0x6F, "Num /"},
    {';', 0xBA, ";"},
    {':', 0xBA, ";"},
    {'=', 0xBB, "="},
    {'+', 0xBB, "="},
    {',', 0xBC, ","},
    {'<', 0xBC, ","},
    {'-', 0xBD, "-"},
    {'_', 0xBD, "-"},
    {'.', 0xBE, "."},
    {'>', 0xBE, "."},
    {'/', 0xBF, "/"},
    {'?', 0xBF, "/"},
    {'`', 0xC0, "`"},
    {'~', 0xC0, "`"},
    {'[', 0xDB, "["},
    {'{', 0xDB, "["},
    {'\\', 0xDC, "\\"},
    {'|', 0xDC, "\\"},
    {']', 0xDD, "]"},
    {'}', 0xDD, "]"},
    {'\'', 0xDE, "'"},
    {'"', 0xDE, "'"},
};

constexpr int kVkF1 = 0x70;
// F1 to F24 run in order on both sides, so F3 is kVkF1 + 2 on one side and WXK_F1 + 2 on the
// other.
constexpr int kFunctionKeys = 24;

}  // namespace

const char* const CShortcutManager::kProfileSection = "QuEditorShortcutProfile";
const char* const CShortcutManager::kProfileValue = "Accelerators";

int WxKeyToVirtualKey(int wxKey)
{
    // A lower-case letter is stored as its capital, so 'a' and 'A' give the same key, and
    // converting back always gives the capital.
    if (wxKey >= 'a' && wxKey <= 'z')
        return wxKey - 'a' + 'A';
    if ((wxKey >= 'A' && wxKey <= 'Z') || (wxKey >= '0' && wxKey <= '9'))
        return wxKey;
    if (wxKey >= WXK_F1 && wxKey < WXK_F1 + kFunctionKeys)
        return kVkF1 + (wxKey - WXK_F1);
    // The first matching row wins. A shifted symbol such as ':' has its own row, sharing the
    // virtual key of the unshifted one, and an unlisted key gives 0.
    for (const KeyPair& pair : kKeys) {
        if (pair.wxKey == wxKey)
            return pair.virtualKey;
    }
    return 0;
}

int VirtualKeyToWxKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= kVkF1 && virtualKey < kVkF1 + kFunctionKeys)
        return WXK_F1 + (virtualKey - kVkF1);
    // A virtual key shared by two rows goes back to the earlier row: Enter's goes to WXK_RETURN,
    // not the numpad key, and the one of ';' and ':' goes to ';'.
    for (const KeyPair& pair : kKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.wxKey;
    }
    return 0;
}

ShortcutEntry ShortcutFromWx(int wxFlags, int wxKey, int command)
{
    ShortcutEntry entry;
    // Every stored entry gets both of these flags whatever the wx flags are; a key with no
    // virtual-key code is stored as 0, which FormatKey shows as empty.
    entry.flags = ACCEL_FVIRTKEY | ACCEL_FNOINVERT;
    if (wxFlags & wxACCEL_SHIFT)
        entry.flags |= ACCEL_FSHIFT;
    if (wxFlags & wxACCEL_CTRL)
        entry.flags |= ACCEL_FCONTROL;
    if (wxFlags & wxACCEL_ALT)
        entry.flags |= ACCEL_FALT;
    entry.key = static_cast<std::uint16_t>(WxKeyToVirtualKey(wxKey));
    entry.command = static_cast<std::uint16_t>(command);
    return entry;
}

wxAcceleratorEntry ShortcutToWx(const ShortcutEntry& entry)
{
    int flags = wxACCEL_NORMAL;
    if (entry.flags & ACCEL_FSHIFT)
        flags |= wxACCEL_SHIFT;
    if (entry.flags & ACCEL_FCONTROL)
        flags |= wxACCEL_CTRL;
    if (entry.flags & ACCEL_FALT)
        flags |= wxACCEL_ALT;
    return wxAcceleratorEntry(flags, VirtualKeyToWxKey(entry.key), entry.command);
}

ShortcutEntry ShortcutFromKeyEvent(const wxKeyEvent& event)
{
    int code = event.GetKeyCode();
    switch (code) {
    // A modifier pressed alone is not a key, so its code becomes 0.
    case WXK_SHIFT: case WXK_CONTROL: case WXK_ALT: case WXK_WINDOWS_LEFT: case WXK_WINDOWS_RIGHT:
        code = 0;
        break;
    default:
        break;
    }
    int flags = wxACCEL_NORMAL;
    if (event.ShiftDown())
        flags |= wxACCEL_SHIFT;
    // RawControlDown is the physical Ctrl key and ControlDown is Cmd on macOS, so either one
    // counts as Ctrl.
    if (event.RawControlDown() || event.ControlDown())
        flags |= wxACCEL_CTRL;
    if (event.AltDown())
        flags |= wxACCEL_ALT;
    ShortcutEntry entry = ShortcutFromWx(flags, code, 0);
    // Without a key the modifier flags are dropped as well, so Shift alone gives the same entry as
    // no press at all.
    if (entry.key == 0)
        entry.flags = ACCEL_FVIRTKEY | ACCEL_FNOINVERT;
    return entry;
}

void CShortcutManager::SetOriginalTable(const std::vector<ShortcutEntry>& table)
{
    m_original = table;
    m_table = table;
    Changed();
}

void CShortcutManager::SetTable(const std::vector<ShortcutEntry>& table)
{
    m_table = table;
    Changed();
}

void CShortcutManager::ResetToOriginal()
{
    m_table = m_original;
    Changed();
}

void CShortcutManager::Changed()
{
    if (m_onChange)
        m_onChange();
}

wxString CShortcutManager::FormatKey(const ShortcutEntry& entry)
{
    if (entry.key == 0)
        return wxString();
    wxString text;
    // Modifiers are written in the fixed order Ctrl, Shift, Alt: Control and Shift on key kVkF1 +
    // 2 give "Ctrl+Shift+F3".
    if (entry.flags & ACCEL_FCONTROL)
        text += "Ctrl+";
    if (entry.flags & ACCEL_FSHIFT)
        text += "Shift+";
    if (entry.flags & ACCEL_FALT)
        text += "Alt+";
    const int key = entry.key;
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return text + wxUniChar(key);
    if (key >= kVkF1 && key < kVkF1 + kFunctionKeys)
        return text + wxString::Format("F%d", key - kVkF1 + 1);
    for (const KeyPair& pair : kKeys) {
        if (pair.virtualKey == key)
            return text + pair.name;
    }
    // A code found nowhere is shown as a number, such as "#255" for 255.
    return text + wxString::Format("#%d", key);
}

wxString CShortcutManager::FindKeyText(int command) const
{
    // Only the first entry of the command counts; any further shortcut for it is not shown.
    for (const ShortcutEntry& entry : m_table) {
        if (entry.command == command)
            return FormatKey(entry);
    }
    return wxString();
}

bool CShortcutManager::LoadProfile(wxConfigBase* config)
{
    if (!config)
        return false;
    wxMemoryBuffer buffer;
    const wxString path = wxString::Format("/%s/%s", kProfileSection, kProfileValue);
    if (!config->HasEntry(path) || !config->Read(path, &buffer))
        return false;
    // A profile from which the user removed every shortcut is an empty table.
    const size_t count = buffer.GetDataLen() / 6;
    // Bytes after the last whole 6-byte record are ignored, so 14 bytes give 2 entries.
    const auto* bytes = static_cast<const unsigned char*>(buffer.GetData());
    std::vector<ShortcutEntry> table;
    table.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = bytes + i * 6;
        ShortcutEntry entry;
        // Byte 1 is padding and is not read. Key and command are little endian, so the bytes 0x41,
        // 0x00 give key 0x41.
        entry.flags = record[0];
        entry.key = static_cast<std::uint16_t>(record[2] | (record[3] << 8));
        entry.command = static_cast<std::uint16_t>(record[4] | (record[5] << 8));
        table.push_back(entry);
    }
    // The load goes through SetTable, so a successful one also notifies the change handler, even
    // when the profile is empty.
    SetTable(table);
    return true;
}

bool CShortcutManager::SaveProfile(wxConfigBase* config) const
{
    if (!config)
        return false;
    wxMemoryBuffer buffer;
    for (const ShortcutEntry& entry : m_table) {
        // This is the layout LoadProfile reads: padding is written as 0, and key and command are
        // split low byte first.
        const unsigned char record[6] = {
            entry.flags, 0,
            static_cast<unsigned char>(entry.key & 0xFF), static_cast<unsigned char>(entry.key >> 8),
            static_cast<unsigned char>(entry.command & 0xFF), static_cast<unsigned char>(entry.command >> 8),
        };
        buffer.AppendData(record, sizeof record);
    }
    const wxString path = wxString::Format("/%s/%s", kProfileSection, kProfileValue);
    if (!config->Write(path, buffer))
        return false;
    // The return value is the result of Flush, so a value that is written but not stored counts as
    // a failure.
    return config->Flush();
}
