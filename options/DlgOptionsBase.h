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

class TiXmlElement;

class DlgOptionsBase : public DlgWizardPane {
public:
    DlgOptionsBase();

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }

    // Creates the page as a child of the dialog, labelled with its title.
    // `rect`: where the page is shown (empty: the default size).
    virtual bool Create(wxWindow* parent, const wxRect& rect = wxRect());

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
    enum class Kind { Switch, List, Colour, Spin, Number, Text };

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
    wxString caption;
    wxString description;
    std::string attribute;     // of the page's element (and the settings field)
    std::function<Value()> read;              // from the settings object
    std::function<void(const Value&)> write;  // into the settings object
    Value restore;                            // Restore to Default
    int minimum = 0;           // Spin
    int maximum = 0;
    std::vector<std::pair<wxString, int>> constraints;  // List: text and value, in order
    bool editableList = true;  // List: a drop-down whose text can be typed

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
    // `element` is the page's element inside `options`.
    DlgOptionsGridPage(const wxString& title, const wxString& helpTopic, const std::string& element);

    bool Create(wxWindow* parent, const wxRect& rect = wxRect()) override;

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
    bool IsCategoryModified(int category) const;

    // Attribute helpers for pages' tables.
    static OptionItem::Value FromBool(bool value);
    static OptionItem::Value FromInt(int value);
    static OptionItem::Value FromColour(const wxColour& colour);
    static OptionItem::Value FromText(const wxString& text);
    static wxColour ToColour(const OptionItem::Value& value);

protected:
    // The page's categories and items, in grid order.
    int AddCategory(const wxString& caption, const wxString& description);
    OptionItem& AddItem(OptionItem::Kind kind, int category, const wxString& caption, const wxString& description,
                        const std::string& attribute);
    // Live effects of ApplySettings, after the items were written and before the
    // reference values move; `modified` tells which items changed.
    virtual void OnApplied(const std::vector<bool>& modified) { (void)modified; }
    // Whether saving the page re-applies the editor views when its first category
    // changed.
    bool m_affectsViews = false;

private:
    void BuildGrid();
    void ShowValue(OptionItem& item, const OptionItem::Value& value);
    void UpdateModifiedMarks();

    std::string m_element;
    std::vector<OptionCategory> m_categories;
    std::vector<OptionItem> m_items;
    wxPropertyGrid* m_grid = nullptr;
};

// A page that keeps its element(s) as the settings object holds them.
class DlgOptionsStoredPage : public DlgOptionsBase {
public:
    DlgOptionsStoredPage(const wxString& title, const wxString& helpTopic, std::vector<std::string> elements);
    bool SaveToXml(TiXmlElement& options) override;

private:
    std::vector<std::string> m_elements;
};
