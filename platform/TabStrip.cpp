#include "platform/TabStrip.h"

#include <gtk/gtk.h>

namespace platform {

namespace {

// The title of a tab: the label itself, or the first label in the box the
// toolkit's wrapper puts an icon and the title in.
GtkLabel* TitleLabel(GtkWidget* tab)
{
    if (!tab)
        return nullptr;
    if (GTK_IS_LABEL(tab))
        return GTK_LABEL(tab);
    if (!GTK_IS_CONTAINER(tab))
        return nullptr;
    GtkLabel* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(tab));
    for (GList* it = children; it && !found; it = it->next)
        found = TitleLabel(GTK_WIDGET(it->data));
    g_list_free(children);
    return found;
}

}  // namespace

void FitTabsToWidth(void* nativeNotebook)
{
    if (!nativeNotebook || !GTK_IS_NOTEBOOK(nativeNotebook))
        return;
    GtkNotebook* notebook = GTK_NOTEBOOK(nativeNotebook);
    gtk_notebook_set_scrollable(notebook, FALSE);
    // Narrow side margins in the tabs leave the titles more of a narrow bar.
    static GtkCssProvider* narrowTabs = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, "tab { padding-left: 4px; padding-right: 4px; }", -1, nullptr);
        return provider;
    }();
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(notebook));
    gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(narrowTabs));
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(narrowTabs), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    const int pages = gtk_notebook_get_n_pages(notebook);
    for (int i = 0; i < pages; ++i) {
        GtkWidget* page = gtk_notebook_get_nth_page(notebook, i);
        // Every tab takes an equal share of what the titles leave over, so a
        // wide bar shows them whole and a narrow one shortens them alike.
        gtk_container_child_set(GTK_CONTAINER(notebook), page, "tab-expand", TRUE, "tab-fill", TRUE, nullptr);
        if (GtkLabel* label = TitleLabel(gtk_notebook_get_tab_label(notebook, page))) {
            gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_END);
            // The title takes its whole tab, centred in it.
            gtk_widget_set_hexpand(GTK_WIDGET(label), TRUE);
            gtk_label_set_xalign(label, 0.5f);
        }
    }
}

std::vector<TabTitlePlace> TabTitlePlaces(void* nativeNotebook)
{
    std::vector<TabTitlePlace> places;
    if (!nativeNotebook || !GTK_IS_NOTEBOOK(nativeNotebook))
        return places;
    GtkNotebook* notebook = GTK_NOTEBOOK(nativeNotebook);
    GtkAllocation book;
    gtk_widget_get_allocation(GTK_WIDGET(notebook), &book);
    if (book.width <= 1)
        return places;
    const int pages = gtk_notebook_get_n_pages(notebook);
    for (int i = 0; i < pages; ++i) {
        GtkWidget* tab = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, i));
        GtkLabel* label = TitleLabel(tab);
        if (!label || !gtk_widget_get_mapped(GTK_WIDGET(label)))
            continue;
        // The notebook draws on its parent's window: the tabs' allocations are
        // in the same space as its own.
        GtkAllocation at;
        gtk_widget_get_allocation(GTK_WIDGET(label), &at);
        TabTitlePlace place;
        place.text = gtk_label_get_text(label);
        place.x = at.x - book.x;
        place.width = at.width;
        place.shortened = pango_layout_is_ellipsized(gtk_label_get_layout(label));
        places.push_back(place);
    }
    return places;
}

}  // namespace platform
