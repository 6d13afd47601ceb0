// What the option pages change in the main window at once. The frame implements
// it and installs itself; without a host (tests of a lone dialog) the values are
// only stored.
#pragma once

class IOptionsHost {
public:
    virtual ~IOptionsHost() = default;

    // The document tabs take the tab settings (colours, icons) again.
    virtual void ApplyTabSettings() = 0;
    // The frame's title is composed again (full path or file name).
    virtual void RefreshFrameTitle() = 0;
    // The toolbars follow the customisation switch.
    virtual void ApplyToolbarCustomization(bool on) = 0;
    // The Explorer pane's file list refills itself (icons, hidden extensions).
    virtual void RefreshFileList() = 0;
    // The Explorer pane's folder tree starts again at its root folder.
    virtual void ShowExplorerStartFolder() = 0;
    // The Language menu lists the languages switched on, anew.
    virtual void RebuildLanguageList() = 0;
    // The docking panes show their pictures on their tabs and captions, or not.
    virtual void ApplyPaneIcons() = 0;
};

IOptionsHost* GetOptionsHost();
void SetOptionsHost(IOptionsHost* host);
