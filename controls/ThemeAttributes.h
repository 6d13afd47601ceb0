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

// With `shared`, windows of one kind that all sit alike in the theme (the main
// window's toolbars) ask the theme once for all of them, where each toolbar
// asked again for every drawing context it made to measure its tools and for
// each paint.
template <class Base, bool shared = false>
class ThemeAttributes : public Base {
public:
    template <class... Args>
    explicit ThemeAttributes(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_SYS_COLOUR_CHANGED, &ThemeAttributes::OnThemeChanged, this);
    }

    wxVisualAttributes GetDefaultAttributes() const override
    {
        std::optional<wxVisualAttributes>& kept = Kept();
        // Not kept before the window exists: its theme is not known yet.
        if (!kept && this->GetHandle())
            kept = Base::GetDefaultAttributes();
        return kept ? *kept : Base::GetDefaultAttributes();
    }

private:
    std::optional<wxVisualAttributes>& Kept() const
    {
        if constexpr (shared) {
            static std::optional<wxVisualAttributes> attributes;
            return attributes;
        } else {
            return m_attributes;
        }
    }

    void OnThemeChanged(wxSysColourChangedEvent& event)
    {
        Kept().reset();
        event.Skip();
    }

    mutable std::optional<wxVisualAttributes> m_attributes;
};

template <class Base>
using SharedThemeAttributes = ThemeAttributes<Base, true>;
