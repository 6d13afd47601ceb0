// A window whose theme font and colours are asked for once.
//
// Every drawing context made on a window without a font or colours of its own
// (each paint and each background erase) reads them through
// GetDefaultAttributes(), and on GTK that is a style lookup in the toolkit's
// theme each time, costlier than the paint itself for a window that has
// nothing to draw. The windows a keystroke repaints through (the frames and
// the status bar) keep the answer until the system's colours change.
#pragma once

#include <wx/event.h>
#include <wx/window.h>

#include <optional>
#include <utility>

template <class Base>
class ThemeAttributes : public Base {
public:
    template <class... Args>
    explicit ThemeAttributes(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_SYS_COLOUR_CHANGED, &ThemeAttributes::OnThemeChanged, this);
    }

    wxVisualAttributes GetDefaultAttributes() const override
    {
        // Not kept before the window exists: its theme is not known yet.
        if (!m_attributes && this->GetHandle())
            m_attributes = Base::GetDefaultAttributes();
        return m_attributes ? *m_attributes : Base::GetDefaultAttributes();
    }

private:
    void OnThemeChanged(wxSysColourChangedEvent& event)
    {
        m_attributes.reset();
        event.Skip();
    }

    mutable std::optional<wxVisualAttributes> m_attributes;
};
