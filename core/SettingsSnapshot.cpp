/*
 * Saves and restores the settings values that the option table reaches, along with the
 * file-association groups, the print header and footer items and the ctags folder history. Option
 * values are kept by position, the n-th Value for the n-th table row, so both directions walk the
 * table in the same order.
 */
#include "core/SettingsSnapshot.h"

#include "core/AppSettingsTable.h"

using settings::Kind;
using settings::OptionRow;

CSettingsSnapshot::CSettingsSnapshot(const CAppSettings& constSettings)
{
    // The rows hand out writable fields; the snapshot only reads through them.
    CAppSettings& s = const_cast<CAppSettings&>(constSettings);
    for (const OptionRow& row : settings::GetOptionTable()) {
        Value value;
        switch (row.kind) {
        case Kind::Bool: value.flag = *row.boolField(s); break;
        case Kind::Int: value.number = *row.intField(s); break;
        case Kind::Colour: value.colour = *row.colourField(s); break;
        case Kind::Text: value.text = *row.textField(s); break;
        }
        m_rows.push_back(value);
    }
    // Each group is copied into a new object through CopyFrom, so the snapshot owns its groups and
    // later edits to the settings do not reach it.
    for (const auto& group : s.fileAssoGroups) {
        auto copy = std::make_unique<TalFileAssoGroup>();
        copy->CopyFrom(*group);
        m_groups.push_back(std::move(copy));
    }
    m_headers = s.printHeaders;
    m_footers = s.printFooters;
    m_ctagsHistory = s.ctagsSourceDirHistory;
}

CSettingsSnapshot::~CSettingsSnapshot() = default;

void CSettingsSnapshot::Restore(CAppSettings& s) const
{
    const auto& table = settings::GetOptionTable();
    // Stops at the shorter of the table and the stored rows, so every index stays in range.
    for (size_t i = 0; i < table.size() && i < m_rows.size(); ++i) {
        const OptionRow& row = table[i];
        const Value& value = m_rows[i];
        switch (row.kind) {
        case Kind::Bool: *row.boolField(s) = value.flag; break;
        case Kind::Int: *row.intField(s) = value.number; break;
        case Kind::Colour: *row.colourField(s) = value.colour; break;
        case Kind::Text: *row.textField(s) = value.text; break;
        }
    }
    // The current groups are dropped first, and fresh copies are made, so the snapshot keeps its
    // own groups and Restore can run again.
    s.fileAssoGroups.clear();
    for (const auto& group : m_groups) {
        auto copy = std::make_unique<TalFileAssoGroup>();
        copy->CopyFrom(*group);
        s.fileAssoGroups.push_back(std::move(copy));
    }
    s.printHeaders = m_headers;
    s.printFooters = m_footers;
    s.ctagsSourceDirHistory = m_ctagsHistory;
}
