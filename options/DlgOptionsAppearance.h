// The pages under "Appearance": themes, menu, toolbars, docking views and the
// document tab bar.
#pragma once

#include "options/DlgOptionsBase.h"

// Five grid pages of the appearance options. Four of them (all but the menu page) override
// OnApplied, so they run live effects once ApplySettings has written their items. Each receives
// one flag per item, in item order, telling whether that item changed.
class DlgOptionsAppearanceGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsAppearanceGeneral();

protected:
    void OnApplied(const std::vector<bool>& modified) override;
};

class DlgOptionsAppearanceMenu : public DlgOptionsGridPage {
public:
    DlgOptionsAppearanceMenu();
};

class DlgOptionsAppearanceToolbar : public DlgOptionsGridPage {
public:
    DlgOptionsAppearanceToolbar();

protected:
    void OnApplied(const std::vector<bool>& modified) override;
};

class DlgOptionsAppearancePane : public DlgOptionsGridPage {
public:
    DlgOptionsAppearancePane();

protected:
    void OnApplied(const std::vector<bool>& modified) override;
};

class DlgOptionsAppearanceEditor : public DlgOptionsGridPage {
public:
    DlgOptionsAppearanceEditor();

protected:
    void OnApplied(const std::vector<bool>& modified) override;
};
