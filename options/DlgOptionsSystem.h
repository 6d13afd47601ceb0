// The pages under "System": general behaviour, folders and bookmarks.
#pragma once

#include "options/DlgOptionsBase.h"

class DlgOptionsSystemGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsSystemGeneral();
    bool Create(wxWindow* parent, const wxRect& rect = wxRect()) override;

protected:
    void OnApplied(const std::vector<bool>& modified) override;
};

class DlgOptionsSystemDirectories : public DlgOptionsGridPage {
public:
    DlgOptionsSystemDirectories();
    void ApplySettings() override;
    void RestoreDefaults() override;

protected:
    // "Customised Explorer Root Path" is read-only while "Use Default Root Path" is on.
    void UpdateItemStates() override;
};

class DlgOptionsSystemBookmark : public DlgOptionsGridPage {
public:
    DlgOptionsSystemBookmark();
};
