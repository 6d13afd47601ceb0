// The "File Association" page: the file types of the settings in named groups,
// each with the action the desktop runs and whether the editor is its handler.
// The page edits a working copy; only Apply and OK change the desktop's
// associations and the settings.
#pragma once

#include "core/FileTypes.h"
#include "options/DlgOptionsBase.h"

#include <memory>
#include <vector>

class TovFileAssociationListCtrl;
class wxButton;
class wxListBox;

class DlgOptionsFileAssociation : public DlgOptionsBase {
public:
    DlgOptionsFileAssociation();

    bool Create(wxWindow* parent, const wxRect& rect = wxRect()) override;

    bool SaveToXml(TiXmlElement& options) override;
    void RestoreDefaults() override;
    void ResetItems() override;
    void LoadFromSettings() override { ResetItems(); }
    void ApplySettings() override;

    // The group shown, the rows of its types.
    void SelectGroup(const wxString& name);
    TalFileAssoGroup* SelectedGroup() const;
    int FindRow(const wxString& extension) const;
    void SetRowChecked(int row, bool checked);
    void SelectRow(int row);
    // Picks the action in the row's drop-down.
    void SetRowAction(int row, const wxString& action);
    // The action the row's drop-down shows.
    wxString GetRowAction(int row) const;
    // Add (asks for the extension), Remove (the selected row), Select All, Disselect All.
    void OnAdd();
    void OnRemove();
    void CheckAll(bool checked);

    const std::vector<std::unique_ptr<TalFileAssoGroup>>& GetWorkingCopy() const { return m_groups; }
    wxListBox* GetGroupList() const { return m_groupList; }
    TovFileAssociationListCtrl* GetExtensionList() const { return m_list; }

private:
    void LoadGroups(const std::vector<std::unique_ptr<TalFileAssoGroup>>& from);
    void ShowSelectedGroup();
    void AddRow(TalFileType* type);
    int SelectedRow() const;

    std::vector<std::unique_ptr<TalFileAssoGroup>> m_groups;  // the working copy
    wxListBox* m_groupList = nullptr;
    TovFileAssociationListCtrl* m_list = nullptr;
    bool m_ready = false;
};
