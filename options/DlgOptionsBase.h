// The option pages of the configuration dialog and the protocol through which the
// dialog saves, restores, reloads, resets and re-applies them.
//
// Most pages are a property grid whose items mirror fields of the settings
// object. Every item carries a reference value beside its current value: the
// value in force when the page was filled or last applied. An item whose current
// value differs from it is modified and drawn in bold; Reload from Saved puts the
// reference values back.
#pragma once

#include "options/DlgWizard2.h"

#include <wx/colour.h>
#include <wx/propgrid/propgrid.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CAppSettings;
class TiXmlElement;

class DlgOptionsBase : public DlgWizardPane {
public:
    DlgOptionsBase();

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }

    // Creates the page as a child of the dialog, labelled with its title.
    // `rect`: where the page is shown (empty: the default size).
    virtual bool Create(wxWindow* parent, const wxRect& rect = wxRect());

    // What an edit still open on the page holds becomes its value, as Return
    // makes it; false when the value is refused (the user is told).
    virtual bool TakeEditorValue() { return true; }
    // Applies the page and appends its element(s) to `options`; false stops the
    // dialog's save and shows this page.
    virtual bool SaveToXml(TiXmlElement& options);
    // The items take the page's default values; nothing is applied.
    virtual void RestoreDefaults() {}
    // The items take the values of the last apply (or of the dialog's opening).
    virtual void ReloadFromSaved() { ResetItems(); }
    // Every item takes its reference value back.
    virtual void ResetItems() {}
    // True when saving this page must re-apply the editor settings to the views.
    virtual bool AffectsEditorViews() { return false; }
    // Every item takes its value from the settings object; reference values stay.
    virtual void LoadFromSettings() {}
    // Writes the items into the settings object, runs the page's live effects and
    // makes the current values the reference values.
    virtual void ApplySettings() {}

private:
    wxString m_title;
};

// One item of a grid page.
struct OptionItem {
    // List: a drop-down of `constraints`; EditList: a text with a drop-down of
    // suggestions (`choices`); Folder and File: a path with a browse button.
    enum class Kind { Switch, List, Colour, Spin, Number, Text, EditList, Folder, File };

    // The value of an item in one form for every kind: switches and numbers in
    // `number`, colours as 0xRRGGBB in `number`, texts in `text`. A list with no
    // current constraint holds `none`.
    struct Value {
        long number = 0;
        wxString text;
        bool none = false;
        bool operator==(const Value& other) const
        {
            return none == other.none && (none || (number == other.number && text == other.text));
        }
        bool operator!=(const Value& other) const { return !(*this == other); }
    };

    Kind kind = Kind::Switch;
    int category = 0;          // index into the page's categories
    int parent = -1;           // index of the item this one is a child of; -1: none
    wxString caption;
    wxString description;
    std::string attribute;     // of the page's element (and the settings field)
    wxString name;             // the grid's name of the item; empty: the attribute
    std::function<Value()> read;              // from the settings object
    std::function<void(const Value&)> write;  // into the settings object
    Value restore;                            // Restore to Default
    int minimum = 0;           // Spin
    int maximum = 0;
    std::vector<std::pair<wxString, int>> constraints;  // List: text and value, in order
    std::vector<wxString> choices;  // EditList

    // Filled while the page runs.
    wxPGProperty* property = nullptr;
    Value reference;
};

struct OptionCategory {
    wxString caption;
    wxString description;
    wxPGProperty* property = nullptr;
};

// A page that is one property grid of items.
class DlgOptionsGridPage : public DlgOptionsBase {
public:
    // `element` is the page's element inside `options` (empty: the page writes
    // only its extra elements).
    DlgOptionsGridPage(const wxString& title, const wxString& helpTopic, const std::string& element);

    bool Create(wxWindow* parent, const wxRect& rect = wxRect()) override;

    bool TakeEditorValue() override;
    bool SaveToXml(TiXmlElement& options) override;
    void RestoreDefaults() override;
    void ResetItems() override;
    void LoadFromSettings() override;
    void ApplySettings() override;
    // True when an item of the first category is modified; pages whose saving
    // never touches the views answer false.
    bool AffectsEditorViews() override;

    wxPropertyGrid* GetGrid() const { return m_grid; }
    const std::vector<OptionItem>& GetItems() const { return m_items; }
    // The item with this caption, or null.
    OptionItem* FindItem(const wxString& caption);
    // The value the item shows.
    OptionItem::Value GetItemValue(const OptionItem& item) const;
    // Sets what the item shows (as the user would) and updates the bold marks.
    void SetItemValue(OptionItem& item, const OptionItem::Value& value);
    // A list item's constraint chosen by its text, case ignored; false when none has it.
    bool SelectConstraintByText(OptionItem& item, const wxString& text);
    // Modified: the current value differs from the reference value.
    bool IsModified(const OptionItem& item) const;
    // Items the user cannot change until another item allows it.
    void SetItemReadOnly(OptionItem& item, bool readOnly);
    bool IsItemReadOnly(const OptionItem& item) const;
    bool IsCategoryModified(int category) const;
    // Closes a drop-down list of the grid that is open; false when none is.
    bool DismissGridPopup();
    // Escape in the cell being edited (the key sent to `keyTarget`): the item's
    // value is put back and the edit ends. False when no cell is being edited.
    bool CancelGridEdit(wxObject* keyTarget);

    // Attribute helpers for pages' tables.
    static OptionItem::Value FromBool(bool value);
    static OptionItem::Value FromInt(int value);
    static OptionItem::Value FromColour(const wxColour& colour);
    static OptionItem::Value FromText(const wxString& text);
    static wxColour ToColour(const OptionItem::Value& value);
    static std::string FormatValue(const OptionItem& item, const OptionItem::Value& value);
    // The items as a page's table builds them (an item's index is its place here).
    std::vector<OptionItem>& Items() { return m_items; }

protected:
    // The page's categories and items, in grid order.
    int AddCategory(const wxString& caption, const wxString& description);
    OptionItem& AddItem(OptionItem::Kind kind, int category, const wxString& caption, const wxString& description,
                        const std::string& attribute);
    // Live effects of ApplySettings, after the items were written and before the
    // reference values move; `modified` tells which items changed.
    virtual void OnApplied(const std::vector<bool>& modified) { (void)modified; }
    // After any change of what the items show (the user's, a reload, a restore):
    // read-only states that follow other items are set here.
    virtual void UpdateItemStates() {}
    // Items bound to a field of the settings object.
    OptionItem& AddSwitch(int category, const wxString& caption, const wxString& description,
                          const std::string& attribute, bool CAppSettings::*field, bool restore);
    OptionItem& AddNumber(OptionItem::Kind kind, int category, const wxString& caption, const wxString& description,
                          const std::string& attribute, int CAppSettings::*field, int restore);
    OptionItem& AddColour(int category, const wxString& caption, const wxString& description,
                          const std::string& attribute, wxColour CAppSettings::*field, const wxColour& restore);
    OptionItem& AddString(OptionItem::Kind kind, int category, const wxString& caption, const wxString& description,
                          const std::string& attribute, wxString CAppSettings::*field, const wxString& restore);
    // Whether saving the page re-applies the editor views when its first category
    // changed.
    bool m_affectsViews = false;
    // The attributes of the page's element in the order written; empty: the
    // items' order. Attributes of the element that are not listed follow.
    std::vector<std::string> m_attributeOrder;
    // Elements written after the page's own, from the settings object.
    std::vector<std::string> m_extraElements;

private:
    void BuildGrid();
    void AddItemProperty(OptionItem& item, wxPGProperty* under);
    void ShowValue(OptionItem& item, const OptionItem::Value& value);
    void UpdateModifiedMarks();

    std::string m_element;
    std::vector<OptionCategory> m_categories;
    std::vector<OptionItem> m_items;
    wxPropertyGrid* m_grid = nullptr;
};
