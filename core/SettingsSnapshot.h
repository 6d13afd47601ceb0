// A copy of every value of the settings object that reading a settings file can
// change (the options, the view switches, the margins and the lists beside them),
// so that an import can be undone whole.
#pragma once

#include "core/AppSettings.h"

#include <memory>
#include <vector>

class CSettingsSnapshot {
public:
    explicit CSettingsSnapshot(const CAppSettings& settings);
    ~CSettingsSnapshot();

    // Puts every value back as it was when the snapshot was taken.
    void Restore(CAppSettings& settings) const;

private:
    struct Value {
        bool flag = false;
        int number = 0;
        wxColour colour;
        wxString text;
    };
    std::vector<Value> m_rows;  // one per row of the option table
    std::vector<std::unique_ptr<TalFileAssoGroup>> m_groups;
    std::array<PrintHeaderItem, 3> m_headers;
    std::array<PrintHeaderItem, 3> m_footers;
    std::vector<wxString> m_ctagsHistory;
};
