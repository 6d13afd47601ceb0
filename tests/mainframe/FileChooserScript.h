// Answers the toolkit's own file and folder dialogs (the native chooser) as
// the user does: the steps run in turn on the shown dialog, each answering
// whether it is done (a step not yet done is tried again a moment later), so
// that every step waits for what the chooser does in the background. A dialog
// still open at the deadline is cancelled and `timedOut` set.
#pragma once

#include "platform/KeyInput.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FileChooserScript : public wxModalDialogHook {
public:
    using Step = std::function<bool(GtkFileChooser* chooser, wxDialog* dialog)>;

    explicit FileChooserScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Run(); });
        Register();
    }
    ~FileChooserScript() override { Unregister(); }

    int dialogs = 0;
    bool timedOut = false;

    // The files selected in the chooser's list, as the system names them.
    static std::set<std::string> Selected(GtkFileChooser* chooser)
    {
        std::set<std::string> selected;
        GSList* names = gtk_file_chooser_get_filenames(chooser);
        for (GSList* name = names; name; name = name->next) {
            selected.insert(static_cast<const char*>(name->data));
            g_free(name->data);
        }
        g_slist_free(names);
        return selected;
    }

    // `path` in its folder by the name the desktop shows for it.
    static std::string ShownPath(const std::string& path)
    {
        GFile* file = g_file_new_for_path(path.c_str());
        GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME,
                                            G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr);
        std::string shown = path;
        if (info) {
            shown = path.substr(0, path.rfind('/') + 1) + g_file_info_get_display_name(info);
            g_object_unref(info);
        }
        g_object_unref(file);
        return shown;
    }
    // The dialog is on the screen.
    static Step Shown()
    {
        return [](GtkFileChooser* chooser, wxDialog*) { return gtk_widget_get_mapped(GTK_WIDGET(chooser)) != 0; };
    }
    // `path` is picked in the list (the chooser goes to its folder first), and
    // is the selection.
    static Step Pick(const std::string& path)
    {
        // Asked again while it does not take: a folder the chooser is still
        // reading when it is asked may drop the pick once read.
        using Clock = std::chrono::steady_clock;
        auto asked = std::make_shared<bool>(false);
        auto last = std::make_shared<Clock::time_point>();
        return [path, asked, last](GtkFileChooser* chooser, wxDialog*) {
            if (!*asked || Clock::now() - *last > std::chrono::seconds(2)) {
                *asked = gtk_file_chooser_select_filename(chooser, path.c_str()) != 0;
                *last = Clock::now();
            }
            const std::set<std::string> selected = Selected(chooser);
            // A Save dialog gives the name in its name box, which shows the
            // picked file's name as the desktop shows it.
            return *asked && (selected == std::set<std::string>{path} ||
                              (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE &&
                               selected == std::set<std::string>{ShownPath(path)}));
        };
    }
    // The chooser shows the folder `path`.
    static Step GoTo(const std::string& path)
    {
        auto asked = std::make_shared<bool>(false);
        return [path, asked](GtkFileChooser* chooser, wxDialog*) {
            if (!*asked)
                *asked = gtk_file_chooser_set_current_folder(chooser, path.c_str()) != 0;
            gchar* now = gtk_file_chooser_get_current_folder(chooser);
            const bool there = now && path == now;
            g_free(now);
            return *asked && there;
        };
    }
    // A Save dialog's name box holds a name, which is kept in `name` (UTF-8).
    static Step NameBoxFilled(std::string* name)
    {
        return [name](GtkFileChooser* chooser, wxDialog*) {
            gchar* now = gtk_file_chooser_get_current_name(chooser);
            *name = now ? now : "";
            g_free(now);
            return !name->empty();
        };
    }
    // The dialog gets the keyboard, as a window manager gives it to a dialog it
    // shows (the list's Ctrl+A works only in the active window).
    static Step Present()
    {
        auto asked = std::make_shared<bool>(false);
        return [asked](GtkFileChooser* chooser, wxDialog*) {
            if (!*asked)
                gtk_window_present(GTK_WINDOW(chooser));
            *asked = true;
            return gtk_window_is_active(GTK_WINDOW(chooser)) != 0;
        };
    }
    // The key is pressed on the dialog.
    static Step Press(int key, int modifiers = 0)
    {
        return [key, modifiers](GtkFileChooser*, wxDialog* dialog) {
            platform::SendKeyPress(dialog, key, modifiers);
            return true;
        };
    }
    // The selection is the files `paths`.
    static Step SelectionIs(std::set<std::string> paths)
    {
        return [paths](GtkFileChooser* chooser, wxDialog*) { return Selected(chooser) == paths; };
    }
    // The dialog's OK button (Open, Save, Select) is clicked.
    static Step Accept()
    {
        return [](GtkFileChooser* chooser, wxDialog*) {
            gtk_button_clicked(
                GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT)));
            return true;
        };
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
        // The toolkit's file dialog passes here twice as it starts.
        if (!widget || !GTK_IS_FILE_CHOOSER(widget) || dialog == m_dialog)
            return wxID_NONE;
        m_dialog = dialog;
        ++dialogs;
        m_next = 0;
        m_start = std::chrono::steady_clock::now();
        m_timer.StartOnce(10);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_dialog) {
            m_dialog = nullptr;
            m_timer.Stop();
        }
    }

private:
    void Run()
    {
        if (!m_dialog)
            return;
        if (m_next < m_steps.size() && m_steps[m_next](GTK_FILE_CHOOSER(m_dialog->GetHandle()), m_dialog))
            ++m_next;
        if (!m_dialog)
            return;
        if (std::chrono::steady_clock::now() - m_start > std::chrono::seconds(60)) {
            timedOut = true;
            m_dialog->EndModal(wxID_CANCEL);
            return;
        }
        m_timer.StartOnce(20);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    wxDialog* m_dialog = nullptr;
    std::chrono::steady_clock::time_point m_start;
    wxTimer m_timer;
};
