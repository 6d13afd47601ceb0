// The pages under the root "Editor": caret, code completion and reformat.
#pragma once

#include "options/DlgOptionsBase.h"

class DlgOptionsEditorCaret : public DlgOptionsGridPage {
public:
    DlgOptionsEditorCaret();
};

class DlgOptionsAutoC : public DlgOptionsGridPage {
public:
    DlgOptionsAutoC();
};

class DlgOptionsReformatGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsReformatGeneral();

protected:
    // "Remove Duplicated Blank Line" is read-only while "Remove Blank Line" is on.
    void UpdateItemStates() override;
};
