// The live table of keyboard shortcuts of the main window.
//
// Entries are kept in their stored form: modifier flags and key as Windows
// accelerator entries (virtual-key codes), the command id. The table starts
// from the frame's default shortcuts and is then replaced by the shortcut
// profile, a binary value of 6-byte records (flags, padding, 16-bit key,
// 16-bit command, little endian) in the application's configuration.
#pragma once

#include <wx/accel.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

class wxConfigBase;
class wxKeyEvent;

// Modifier flags of a stored entry.
enum : std::uint8_t {
    ACCEL_FVIRTKEY = 0x01,
    ACCEL_FNOINVERT = 0x02,
    ACCEL_FSHIFT = 0x04,
    ACCEL_FCONTROL = 0x08,
    ACCEL_FALT = 0x10,
};

struct ShortcutEntry {
    std::uint8_t flags = 0;
    std::uint16_t key = 0;      // virtual-key code; 0: no key
    std::uint16_t command = 0;

    bool operator==(const ShortcutEntry& other) const
    {
        return flags == other.flags && key == other.key && command == other.command;
    }
};

// Virtual-key code of a wx key code (0 when the key has none), and back.
int WxKeyToVirtualKey(int wxKey);
int VirtualKeyToWxKey(int virtualKey);

// Stored entry of a wx shortcut (wxACCEL_* flags, wx key code), and back.
ShortcutEntry ShortcutFromWx(int wxFlags, int wxKey, int command);
wxAcceleratorEntry ShortcutToWx(const ShortcutEntry& entry);
// The entry a key press makes (command 0); key 0 when the press is a modifier alone.
ShortcutEntry ShortcutFromKeyEvent(const wxKeyEvent& event);

class CShortcutManager {
public:
    // The section and value of the shortcut profile.
    static const char* const kProfileSection;  // "QuEditorShortcutProfile"
    static const char* const kProfileValue;    // "Accelerators"

    // The table the frame was built with; the live table becomes a copy of it.
    void SetOriginalTable(const std::vector<ShortcutEntry>& table);
    const std::vector<ShortcutEntry>& GetOriginalTable() const { return m_original; }

    const std::vector<ShortcutEntry>& GetTable() const { return m_table; }
    // Replaces the live table and tells the listener.
    void SetTable(const std::vector<ShortcutEntry>& table);
    // The live table becomes the original table again.
    void ResetToOriginal();

    // Checks before an entry is added to or removed from the table. This
    // manager refuses nothing.
    bool CanAdd(const ShortcutEntry&) const { return true; }
    bool CanRemove(const ShortcutEntry&) const { return true; }

    // "Ctrl+Shift+F3"; empty for an entry without a key.
    static wxString FormatKey(const ShortcutEntry& entry);
    // The text of the first entry of `command` in the live table, or empty.
    wxString FindKeyText(int command) const;

    // Reads the profile from `config`; false (table unchanged) when it holds no
    // value.
    bool LoadProfile(wxConfigBase* config);
    // Writes the live table as the profile; false when the write failed.
    bool SaveProfile(wxConfigBase* config) const;

    // Called after every change of the live table.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void Changed();

    std::vector<ShortcutEntry> m_original;
    std::vector<ShortcutEntry> m_table;
    std::function<void()> m_onChange;
};
