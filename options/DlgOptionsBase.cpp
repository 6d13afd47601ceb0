/*
 * Implements option pages whose items mirror settings fields in a property grid. A page declares
 * its categories and items, each with read and write closures bound to a CAppSettings field,
 * before Create. Create then builds the grid: one property per item, with each item's value read
 * into both its cell and its reference. After each change, UpdateModifiedMarks compares every cell
 * with its reference and bolds the differences. ApplySettings writes the cells back through the
 * closures and moves the references; SaveToXml applies, then writes the page's element from the
 * settings writer's own output.
 */
#include "options/DlgOptionsBase.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/TextConvert.h"
#include "controls/CustomItemSpin.h"

#include <wx/propgrid/advprops.h>
#include <wx/combo.h>
#include <wx/propgrid/manager.h>
#include <wx/sizer.h>

#include <tinyxml.h>

#include <set>

namespace {

// The grid of a page. Its messages (a value an item refuses) are the editor's
// message boxes; what the open edit of a row holds can be taken on request.
class OptionsGrid : public wxPropertyGrid {
public:
    // True when no edit is open or nothing was typed; otherwise the typed value is committed and
    // the result tells whether the grid accepted it.
    bool TakeEditorValue()
    {
        if (!GetEditorControl() || !IsEditorsValueModified())
            return true;
        // A refused value keeps the row's edit open with the value in it.
        const wxPGVFBFlags behaviour = m_permanentValidationFailureBehavior;
        // OR-ed in rather than replacing the flags, so the mark-cell and message behaviour set in
        // BuildGrid still applies; the old flags are put back right after, so only this commit
        // keeps a refused edit open.
        m_permanentValidationFailureBehavior = behaviour | wxPG_VFB_STAY_IN_PROPERTY;
        const bool taken = CommitChangesFromEditor();
        m_permanentValidationFailureBehavior = behaviour;
        return taken;
    }

protected:
    // A refused value's message goes to the application's message box; an empty message shows
    // nothing.
    void DoShowPropertyError(wxPGProperty*, const wxString& message) override
    {
        if (!message.empty())
            GetMessageBox().Report(message, wxICON_EXCLAMATION);
    }
    // Nothing to hide, since DoShowPropertyError never draws the error inside the grid.
    void DoHidePropertyError(wxPGProperty*) override {}
};

// The grid manager keeps its own record of its size and builds its
// description box at its first size event, before that record is filled, so
// GTK is handed a negative width for the box. Filling the record from the
// event first keeps that first layout true.
class GridManager : public wxPropertyGridManager {
public:
    // Default-constructed and then created, because a virtual call made from the base class's
    // constructor would not reach the CreatePropertyGrid override below.
    GridManager(wxWindow* parent, const wxPoint& pos, const wxSize& size, long style)
    {
        // Made in two steps, so that the manager's grid is one of ours.
        Create(parent, wxID_ANY, pos, size, style);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // The record is negative only until this first fill; later size events skip straight
            // to the manager's own handling.
            if (m_width < 0) {
                const wxSize client = GetClientSize();
                m_width = client.x;
                m_height = client.y;
                // Rebuilds the description box now that the recorded width and height are real.
                RecreateControls();
            }
            // Skipped so the manager's own size handling still runs after the record is filled.
            event.Skip();
        });
    }

protected:
    // Every page's grid is therefore an OptionsGrid, which DlgOptionsGridPage::TakeEditorValue
    // depends on through its dynamic_cast.
    wxPropertyGrid* CreatePropertyGrid() const override { return new OptionsGrid; }
};

}  // namespace

DlgOptionsBase::DlgOptionsBase()
{
    SetHelpTopic("OptionsSettings.html");
}

bool DlgOptionsBase::Create(wxWindow* parent, const wxRect& rect)
{
    // The page's title becomes the label of its pane.
    return DlgWizardPane::Create(parent, m_title, rect);
}

bool DlgOptionsBase::SaveToXml(TiXmlElement&)
{
    // Pages without items save nothing but report success, so the dialog's save goes on to the
    // next page.
    return true;
}

// ---------------------------------------------------------------------------

DlgOptionsGridPage::DlgOptionsGridPage(const wxString& title, const wxString& helpTopic, const std::string& element)
    : m_element(element)
{
    SetTitle(title);
    SetHelpTopic(helpTopic);
}

// The returned index is what items pass as their category; the category's property stays null
// until BuildGrid, so categories must be added before Create.
int DlgOptionsGridPage::AddCategory(const wxString& caption, const wxString& description)
{
    m_categories.push_back({caption, description, nullptr});
    return static_cast<int>(m_categories.size()) - 1;
}

// The reference points into m_items and is invalidated when a later add reallocates the vector, so
// an item must be fully configured before the next item is added.
OptionItem& DlgOptionsGridPage::AddItem(OptionItem::Kind kind, int category, const wxString& caption,
                                        const wxString& description, const std::string& attribute)
{
    OptionItem item;
    item.kind = kind;
    item.category = category;
    item.caption = caption;
    item.description = description;
    item.attribute = attribute;
    m_items.push_back(std::move(item));
    return m_items.back();
}

OptionItem& DlgOptionsGridPage::AddSwitch(int category, const wxString& caption, const wxString& description,
                                          const std::string& attribute, bool CAppSettings::*field, bool restore)
{
    OptionItem& item = AddItem(OptionItem::Kind::Switch, category, caption, description, attribute);
    // The closures hold only the pointer-to-member and reach the settings object at each call, so
    // they see the settings as they are when called, not as they were when the item was added.
    item.read = [field] { return FromBool(GetAppSettings()->*field); };
    // Any nonzero number writes true.
    item.write = [field](const OptionItem::Value& v) { GetAppSettings()->*field = v.number != 0; };
    item.restore = FromBool(restore);
    return item;
}

OptionItem& DlgOptionsGridPage::AddNumber(OptionItem::Kind kind, int category, const wxString& caption,
                                          const wxString& description, const std::string& attribute,
                                          int CAppSettings::*field, int restore)
{
    OptionItem& item = AddItem(kind, category, caption, description, attribute);
    item.read = [field] { return FromInt(GetAppSettings()->*field); };
    // The long value is narrowed back to int.
    item.write = [field](const OptionItem::Value& v) { GetAppSettings()->*field = static_cast<int>(v.number); };
    item.restore = FromInt(restore);
    return item;
}

OptionItem& DlgOptionsGridPage::AddColour(int category, const wxString& caption, const wxString& description,
                                          const std::string& attribute, wxColour CAppSettings::*field,
                                          const wxColour& restore)
{
    OptionItem& item = AddItem(OptionItem::Kind::Colour, category, caption, description, attribute);
    item.read = [field] { return FromColour(GetAppSettings()->*field); };
    item.write = [field](const OptionItem::Value& v) { GetAppSettings()->*field = ToColour(v); };
    item.restore = FromColour(restore);
    return item;
}

OptionItem& DlgOptionsGridPage::AddString(OptionItem::Kind kind, int category, const wxString& caption,
                                          const wxString& description, const std::string& attribute,
                                          wxString CAppSettings::*field, const wxString& restore)
{
    OptionItem& item = AddItem(kind, category, caption, description, attribute);
    item.read = [field] { return FromText(GetAppSettings()->*field); };
    item.write = [field](const OptionItem::Value& v) { GetAppSettings()->*field = v.text; };
    item.restore = FromText(restore);
    return item;
}

OptionItem::Value DlgOptionsGridPage::FromBool(bool value)
{
    OptionItem::Value v;
    v.number = value ? 1 : 0;
    return v;
}

OptionItem::Value DlgOptionsGridPage::FromInt(int value)
{
    OptionItem::Value v;
    v.number = value;
    return v;
}

OptionItem::Value DlgOptionsGridPage::FromColour(const wxColour& colour)
{
    OptionItem::Value v;
    // Red is widened to long before the shift; for example red 0x12, green 0x34, blue 0x56 pack to
    // 0x123456. Alpha is not kept.
    v.number = (static_cast<long>(colour.Red()) << 16) | (colour.Green() << 8) | colour.Blue();
    return v;
}

OptionItem::Value DlgOptionsGridPage::FromText(const wxString& text)
{
    OptionItem::Value v;
    v.text = text;
    return v;
}

wxColour DlgOptionsGridPage::ToColour(const OptionItem::Value& value)
{
    // Each byte is masked out, so 0x123456 gives red 0x12, green 0x34, blue 0x56; bits above the
    // low 24 are ignored.
    return wxColour((value.number >> 16) & 0xFF, (value.number >> 8) & 0xFF, value.number & 0xFF);
}

bool DlgOptionsGridPage::Create(wxWindow* parent, const wxRect& rect)
{
    if (!DlgOptionsBase::Create(parent, rect))
        return false;
    // Properties are made only for the categories and items present at this point, so a page's
    // table must be complete before Create.
    BuildGrid();
    return true;
}

void DlgOptionsGridPage::BuildGrid()
{
    // A margin of 4 dialog units, converted to pixels horizontally, is used on all four sides.
    const int border = ConvertDialogToPixels(wxSize(4, 4)).x;
    wxSize size = GetClientSize() - wxSize(2 * border, 2 * border);
    // Keeps the grid at least 50 by 50 pixels when the client area is small or not yet sized, so
    // the subtraction cannot leave a zero or negative size.
    size.IncTo(wxSize(50, 50));
    auto* manager = new GridManager(this, wxPoint(border, border), size,
                                    wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxPG_DESCRIPTION | wxPG_TOOLTIPS);
    m_grid = manager->GetGrid();
    // A value an item refuses is told in the editor's own message box.
    m_grid->SetValidationFailureBehavior(wxPG_VFB_MARK_CELL | wxPG_VFB_SHOW_MESSAGE);
    // Room for the caption and two lines of description, taken at the
    // manager's first layout: laying it out now, before it has recorded its
    // size, hands GTK a negative width.
    manager->SetDescBoxHeight(4 * GetCharHeight() + 8, false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(manager, 1, wxEXPAND | wxALL, border);
    SetSizer(sizer);

    for (size_t c = 0; c < m_categories.size(); ++c) {
        OptionCategory& category = m_categories[c];
        // Grid names are "cat0", "cat1" and so on, unique by index, so captions may repeat without
        // clashing.
        category.property = m_grid->Append(new wxPropertyCategory(category.caption, wxString::Format("cat%zu", c)));
        category.property->SetHelpString(category.description);
        for (OptionItem& item : m_items) {
            // Only top-level items are added here; AddItemProperty places each child under its
            // parent item, even when the child names another category.
            if (item.category != static_cast<int>(c) || item.parent >= 0)
                continue;
            AddItemProperty(item, category.property);
        }
        m_grid->Expand(category.property);
    }
    // Selecting the first category shows its description in the description box.
    if (!m_categories.empty())
        m_grid->SelectProperty(m_categories.front().property);
    // The grid sends its events on behalf of its manager: they reach the manager
    // and its parents, never the grid's own handlers.
    manager->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
        // Every user change recomputes the read-only states and bold marks across the whole page.
        UpdateModifiedMarks();
        // Skipped so the dialog and other parents still see the change.
        event.Skip();
    });
    // Escape with a drop-down of the grid open closes the drop-down only, and in
    // a cell being edited it ends that edit only; the dialog would take it for
    // its Cancel.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The popup is tried first; Escape is consumed only when a popup closed or an edit was
        // cancelled, and otherwise it reaches the dialog as Cancel.
        if (event.GetKeyCode() == WXK_ESCAPE && (DismissGridPopup() || CancelGridEdit(event.GetEventObject())))
            return;
        event.Skip();
    });
    // Right after building, each reference equals its cell, so this sets the initial read-only
    // states with nothing bold.
    UpdateModifiedMarks();
}

void DlgOptionsGridPage::AddItemProperty(OptionItem& item, wxPGProperty* under)
{
    // The grid name is the explicit name, else the attribute, else the caption; an item with
    // attribute "width" and no name is named "width".
    const wxString name = !item.name.empty() ? item.name : item.attribute.empty() ? item.caption : wxString(item.attribute);
    wxPGProperty* property = nullptr;
    switch (item.kind) {
    case OptionItem::Kind::Switch:
        property = new wxBoolProperty(item.caption, name);
        property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
        break;
    case OptionItem::Kind::List: {
        wxPGChoices choices;
        // Each constraint's value becomes the choice's value; ShowValue and GetItemValue still map
        // by position in constraints.
        for (const auto& [text, value] : item.constraints)
            choices.Add(text, value);
        property = new wxEnumProperty(item.caption, name, choices);
        break;
    }
    case OptionItem::Kind::Colour:
        property = new wxColourProperty(item.caption, name);
        break;
    case OptionItem::Kind::Spin:
        property = new CCustomItemSpin(item.caption, name, item.minimum, item.minimum, item.maximum);
        break;
    case OptionItem::Kind::Number:
        property = new wxIntProperty(item.caption, name);
        break;
    case OptionItem::Kind::Text:
        property = new wxStringProperty(item.caption, name);
        break;
    case OptionItem::Kind::EditList: {
        wxArrayString labels;
        for (const wxString& choice : item.choices)
            labels.push_back(choice);
        // The suggestions carry no values, and the cell starts empty until ShowValue below.
        property = new wxEditEnumProperty(item.caption, name, labels, wxArrayInt(), wxString());
        break;
    }
    case OptionItem::Kind::Folder:
        property = new wxDirProperty(item.caption, name);
        property->SetAttribute(wxPG_DIALOG_TITLE, "Select Path");
        break;
    case OptionItem::Kind::File:
        property = new wxFileProperty(item.caption, name);
        property->SetAttribute(wxPG_DIALOG_TITLE, "Select Path");
        // The whole path is shown and what is typed is the path: with only the
        // name shown, a typed path would be joined to the old folder.
        property->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
        break;
    }
    property->SetHelpString(item.description);
    m_grid->AppendIn(under, property);
    item.property = property;
    // The reference is read from the settings when the grid is built, so every item starts
    // unmodified.
    item.reference = item.read();
    ShowValue(item, item.reference);
    // Children follow their parent item.
    const int index = static_cast<int>(&item - m_items.data());
    for (OptionItem& child : m_items) {
        if (child.parent == index)
            AddItemProperty(child, property);
    }
    // Switches are expanded so that any child items under them are visible.
    if (item.kind == OptionItem::Kind::Switch)
        m_grid->Expand(property);
}

void DlgOptionsGridPage::ShowValue(OptionItem& item, const OptionItem::Value& value)
{
    wxPGProperty* property = item.property;
    // Items without a property (before BuildGrid) keep nothing to show.
    if (!property)
        return;
    switch (item.kind) {
    case OptionItem::Kind::Switch:
        property->SetValue(wxVariant(value.number != 0));
        break;
    case OptionItem::Kind::List: {
        int index = -1;
        // Found by value, not position: with constraints ("A", 0) and ("B", 5), number 5 selects
        // index 1; a none value, or a number that no constraint has, leaves the cell unspecified.
        for (size_t i = 0; !value.none && i < item.constraints.size(); ++i) {
            if (item.constraints[i].second == value.number) {
                index = static_cast<int>(i);
                break;
            }
        }
        if (index < 0)
            property->SetValueToUnspecified();
        else
            property->SetChoiceSelection(index);
        break;
    }
    case OptionItem::Kind::Colour: {
        wxVariant variant;
        // The colour is stored through the variant's wxColour streaming operator.
        variant << ToColour(value);
        property->SetValue(variant);
        break;
    }
    case OptionItem::Kind::Spin:
    case OptionItem::Kind::Number:
        property->SetValue(wxVariant(value.number));
        break;
    case OptionItem::Kind::Text:
    case OptionItem::Kind::EditList:
    case OptionItem::Kind::Folder:
    case OptionItem::Kind::File:
        property->SetValue(wxVariant(value.text));
        break;
    }
}

OptionItem::Value DlgOptionsGridPage::GetItemValue(const OptionItem& item) const
{
    OptionItem::Value value;
    wxPGProperty* property = item.property;
    // Before the grid exists, an item's value is whatever the settings hold.
    if (!property)
        return item.read();
    const wxVariant variant = property->GetValue();
    switch (item.kind) {
    case OptionItem::Kind::Switch:
        // A null variant counts as off.
        value.number = !variant.IsNull() && variant.GetBool() ? 1 : 0;
        break;
    case OptionItem::Kind::List: {
        // An unspecified cell or an out-of-range selection gives none, which ApplySettings then
        // leaves unwritten.
        int index = property->IsValueUnspecified() ? -1 : property->GetChoiceSelection();
        if (index < 0 || index >= static_cast<int>(item.constraints.size()))
            value.none = true;
        else
            value.number = item.constraints[index].second;
        break;
    }
    case OptionItem::Kind::Colour: {
        wxColour colour;
        // A colour cell may hold a wxColourPropertyValue or a plain wxColour, and both are read;
        // packing through FromColour drops alpha.
        if (variant.GetType() == "wxColourPropertyValue") {
            wxColourPropertyValue cpv;
            cpv << variant;
            colour = cpv.m_colour;
        } else {
            colour << variant;
        }
        value = FromColour(colour);
        break;
    }
    case OptionItem::Kind::Spin:
    case OptionItem::Kind::Number:
        // A null variant reads as 0.
        value.number = variant.IsNull() ? 0 : variant.GetLong();
        break;
    case OptionItem::Kind::Text:
    case OptionItem::Kind::EditList:
    case OptionItem::Kind::Folder:
    case OptionItem::Kind::File:
        // A null variant reads as empty text.
        value.text = variant.IsNull() ? wxString() : variant.GetString();
        break;
    }
    return value;
}

OptionItem* DlgOptionsGridPage::FindItem(const wxString& caption)
{
    // The first item with an exactly equal caption wins; the pointer stays valid only while
    // m_items does not grow.
    for (OptionItem& item : m_items) {
        if (item.caption == caption)
            return &item;
    }
    return nullptr;
}

void DlgOptionsGridPage::SetItemValue(OptionItem& item, const OptionItem::Value& value)
{
    ShowValue(item, value);
    // The marks are refreshed here, because this path does not go through the manager's change
    // handler bound in BuildGrid.
    UpdateModifiedMarks();
}

bool DlgOptionsGridPage::SelectConstraintByText(OptionItem& item, const wxString& text)
{
    // The first constraint whose text matches, ignoring case, is selected by its value.
    for (const auto& [caption, value] : item.constraints) {
        if (caption.CmpNoCase(text) == 0) {
            SetItemValue(item, FromInt(value));
            return true;
        }
    }
    return false;
}

bool DlgOptionsGridPage::IsModified(const OptionItem& item) const
{
    // Two none values compare equal whatever their number or text; otherwise both number and text
    // must match.
    return GetItemValue(item) != item.reference;
}

bool DlgOptionsGridPage::IsCategoryModified(int category) const
{
    for (const OptionItem& item : m_items) {
        // Counts every item of the category, children included.
        if (item.category == category && IsModified(item))
            return true;
    }
    return false;
}

void DlgOptionsGridPage::SetItemReadOnly(OptionItem& item, bool readOnly)
{
    // Does nothing before the grid is built.
    if (m_grid && item.property)
        m_grid->SetPropertyReadOnly(item.property, readOnly);
}

bool DlgOptionsGridPage::IsItemReadOnly(const OptionItem& item) const
{
    return item.property && item.property->HasFlag(wxPG_PROP_READONLY);
}

bool DlgOptionsGridPage::DismissGridPopup()
{
    // Only combo-based editors have a popup; any other editor, or no editor, gives false.
    auto* combo = m_grid ? wxDynamicCast(m_grid->GetEditorControl(), wxComboCtrl) : nullptr;
    if (!combo || !combo->IsPopupShown())
        return false;
    combo->Dismiss();
    return true;
}

bool DlgOptionsGridPage::CancelGridEdit(wxObject* keyTarget)
{
    wxPGProperty* selected = m_grid ? m_grid->GetSelection() : nullptr;
    wxWindow* editor = m_grid ? m_grid->GetEditorControl() : nullptr;
    auto* target = wxDynamicCast(keyTarget, wxWindow);
    // The key must come from the editor itself or one of its child windows; otherwise Escape is
    // left to the dialog.
    if (!selected || !editor || !target || (target != editor && !editor->IsDescendant(target)))
        return false;
    // The item's own value back in the cell (also after a value the item
    // refused), then the keyboard back to the grid: nothing typed is kept.
    m_grid->OnValidationFailureReset(selected);
    m_grid->RefreshEditor();
    m_grid->UnfocusEditor();
    return true;
}

bool DlgOptionsGridPage::TakeEditorValue()
{
    auto* grid = dynamic_cast<OptionsGrid*>(m_grid);
    // With no grid yet there is nothing to take, so the result is true.
    return !grid || grid->TakeEditorValue();
}

void DlgOptionsGridPage::UpdateModifiedMarks()
{
    // Read-only states are set first, so a page sees the new values before the marks are redrawn.
    UpdateItemStates();
    for (OptionItem& item : m_items) {
        if (item.property)
            item.property->SetModifiedStatus(IsModified(item));
    }
    if (m_grid)
        m_grid->Refresh();
}

void DlgOptionsGridPage::RestoreDefaults()
{
    // Only the cells change; the settings are untouched until ApplySettings, and the marks compare
    // against the unchanged references.
    for (OptionItem& item : m_items)
        ShowValue(item, item.restore);
    UpdateModifiedMarks();
}

void DlgOptionsGridPage::ResetItems()
{
    for (OptionItem& item : m_items)
        ShowValue(item, item.reference);
    UpdateModifiedMarks();
}

// References stay put, so items whose settings changed since the last apply show as modified.
void DlgOptionsGridPage::LoadFromSettings()
{
    for (OptionItem& item : m_items)
        ShowValue(item, item.read());
    UpdateModifiedMarks();
}

bool DlgOptionsGridPage::AffectsEditorViews()
{
    // Only category 0 counts; changes in later categories never trigger a re-apply of the views.
    return m_affectsViews && IsCategoryModified(0);
}

void DlgOptionsGridPage::ApplySettings()
{
    // One flag per item, in the same order as m_items, so index i of modified describes
    // m_items[i].
    std::vector<bool> modified;
    modified.reserve(m_items.size());
    for (OptionItem& item : m_items) {
        const OptionItem::Value value = GetItemValue(item);
        // Each flag is taken before anything is written, by comparing with the reference from the
        // last apply.
        modified.push_back(value != item.reference);
        // A list without a current constraint leaves its setting as it is.
        if (!value.none)
            item.write(value);
    }
    // Runs only after every item has been written, so live effects see the complete new settings.
    OnApplied(modified);
    for (OptionItem& item : m_items)
        item.reference = GetItemValue(item);
    UpdateModifiedMarks();
}

bool DlgOptionsGridPage::SaveToXml(TiXmlElement& options)
{
    // Applied first, so that the settings writer serializes the new values.
    ApplySettings();
    if (!m_element.empty()) {
        // The element as the settings writer builds it, with the page's attributes
        // first, in the page's order.
        TiXmlElement built("options");
        // The writer builds into a scratch options element; fromSettings is null when the writer
        // produces no element of that name.
        GetAppSettings()->AppendOptionsChild(built, m_element);
        const TiXmlElement* fromSettings = built.FirstChildElement(m_element);

        std::vector<std::string> order = m_attributeOrder;
        if (order.empty()) {
            for (const OptionItem& item : m_items) {
                if (!item.attribute.empty())
                    order.push_back(item.attribute);
            }
        }
        TiXmlElement element(m_element);
        std::set<std::string> written;
        for (const std::string& name : order) {
            // A name listed twice is written only once.
            if (!written.insert(name).second)
                continue;
            // The writer's text takes precedence over the page's own formatting.
            if (const char* value = fromSettings ? fromSettings->Attribute(name.c_str()) : nullptr) {
                element.SetAttribute(name, value);
                continue;
            }
            // An item whose field the settings writer does not know.
            for (const OptionItem& item : m_items) {
                if (item.attribute == name)
                    element.SetAttribute(name, FormatValue(item, item.read()));
            }
        }
        if (fromSettings) {
            // The writer's remaining attributes follow the ordered ones, in the writer's own
            // order.
            for (const TiXmlAttribute* a = fromSettings->FirstAttribute(); a; a = a->Next()) {
                if (!written.count(a->Name()))
                    element.SetAttribute(a->Name(), a->Value());
            }
        }
        options.InsertEndChild(element);
    }
    // Extra elements are appended by the settings writer directly, after the page's own element.
    for (const std::string& name : m_extraElements)
        GetAppSettings()->AppendOptionsChild(options, name);
    return true;
}

std::string DlgOptionsGridPage::FormatValue(const OptionItem& item, const OptionItem::Value& value)
{
    switch (item.kind) {
    case OptionItem::Kind::Switch:
        return value.number ? "1" : "0";
    case OptionItem::Kind::Colour:
        // A colour is written in HTML hex notation from its packed red, green and blue.
        return ColorToHtmlHex(ToColour(value));
    case OptionItem::Kind::Text:
    case OptionItem::Kind::EditList:
    case OptionItem::Kind::Folder:
    case OptionItem::Kind::File:
        return CStringToUtf8(value.text);
    default:
        // Spins, plain numbers and lists are written as their decimal number.
        return std::to_string(value.number);
    }
}
