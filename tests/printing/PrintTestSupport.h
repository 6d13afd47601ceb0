// What the printing tests share: a sandbox with a hidden frame and a component,
// the print dialog answered as the user answers it, and the toolkit's failed
// assertions collected.
#pragma once

#include "core/AppSettings.h"
#include "component/ScintillaCtrl.h"
#include "editor/PrintDocument.h"
#include "tests/support/TestSupport.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace printtest {

// SetUp saves the header, footer and margin settings, resets the shared print data and gives each
// test a fresh hidden frame and control; TearDown restores the settings, removes the spool folder
// only if this test made it, then destroys the control and the frame, in that order.
class PrintToPdfTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        // A copy is taken before the test changes anything, because the settings object is shared
        // by every test in the process.
        m_saved = std::make_unique<Saved>(*GetAppSettings());
        // Resetting the shared print data stops paper and page choices from an earlier test
        // carrying over.
        editor::ApplicationPrintData() = wxPrintData();
        // The toolkit's printing spools in the temporary folder GLib took at its
        // first use, the sandbox of an earlier test, since removed: it is made
        // again for this test.
        m_spool = g_get_tmp_dir();
        std::error_code ec;
        // m_madeSpool is true only when the folder was missing and this test created it, so
        // TearDown removes only what it made.
        m_madeSpool = !std::filesystem::exists(m_spool, ec) && std::filesystem::create_directories(m_spool, ec);
        m_frame = new wxFrame(nullptr, wxID_ANY, "print", wxDefaultPosition, wxSize(600, 400));
        m_ctrl = std::make_unique<CScintillaCtrl>();
        // If Create fails, the test body is skipped, but gtest still runs TearDown.
        ASSERT_TRUE(m_ctrl->Create(m_frame));
    }
    void TearDown() override {
        m_saved->Restore(*GetAppSettings());
        if (m_madeSpool) {
            std::error_code ec;
            std::filesystem::remove_all(m_spool, ec);
            std::filesystem::remove(m_spool.parent_path(), ec);   // its sandbox, when empty
        }
        // The control is freed while its parent frame still exists.
        m_ctrl.reset();
        m_frame->Destroy();
        // Destroy on a top-level window is deferred, so events are pumped to let it finish before
        // the sandbox is torn down.
        qtest::PumpEvents(2);
        qtest::SandboxTest::TearDown();
    }

    // pdftotext's text of the file; pages are separated by form feeds.
    std::vector<std::string> PdfPages(const std::string& pdf) {
        const std::string txt = Path("out.txt");
        wxArrayString output, errors;
        // wxEXEC_SYNC waits for pdftotext to exit and returns its exit code; out.txt is
        // overwritten on every call.
        const long rc = wxExecute(wxString::Format("pdftotext -layout \"%s\" \"%s\"", pdf, txt), output, errors,
                                  wxEXEC_SYNC | wxEXEC_NODISABLE);
        EXPECT_EQ(rc, 0) << wxJoin(errors, '\n');
        std::vector<std::string> pages;
        std::stringstream all(ReadFile(txt));
        std::string page;
        // Empty pieces, such as the one after a trailing form feed, are dropped, so only pages
        // with text are counted.
        while (std::getline(all, page, '\f')) {
            if (!page.empty()) pages.push_back(page);
        }
        return pages;
    }

    struct Saved {
        explicit Saved(const CAppSettings& s)
            : headers(s.printHeaders), footers(s.printFooters),
              margins{s.marginLeft, s.marginTop, s.marginRight, s.marginBottom} {}
        void Restore(CAppSettings& s) const {
            s.printHeaders = headers;
            s.printFooters = footers;
            s.marginLeft = margins[0];
            s.marginTop = margins[1];
            s.marginRight = margins[2];
            s.marginBottom = margins[3];
        }
        std::array<PrintHeaderItem, 3> headers, footers;
        // The margins are stored in the constructor's order: left, top, right, bottom.
        int margins[4];
    };

    std::unique_ptr<Saved> m_saved;
    std::filesystem::path m_spool;
    bool m_madeSpool = false;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<CScintillaCtrl> m_ctrl;
};

// Answers the toolkit's print dialog as the user does: looks at the range it
// offers, picks a range and the "Print to File" printer writing `pdf`, then Print.
class AnswerPrintDialog : public wxModalDialogHook {
public:
    AnswerPrintDialog(GtkPrintPages range, std::string pdf) : m_range(range), m_pdf(std::move(pdf)) { Register(); }
    // "Pages:" with the page numbers typed as the user types them ("2-4", "1,3").
    AnswerPrintDialog(const std::string& pages, std::string pdf)
        : m_range(GTK_PRINT_PAGES_RANGES), m_pdf(std::move(pdf))
    {
        // "1,4-5,17" becomes {0,0}, {3,4}, {16,16}: typed pages count from 1 and GTK ranges count
        // from 0; std::stoi throws on text that is not a number.
        std::istringstream parts(pages);
        for (std::string part; std::getline(parts, part, ',');) {
            const size_t dash = part.find('-');
            const int first = std::stoi(part.substr(0, dash));
            const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
            m_pages.push_back({first - 1, last - 1});
        }
        Register();
    }
    ~AnswerPrintDialog() override { Unregister(); }

    bool seen = false;
    bool selectionOffered = false;
    // Stays at GTK_PRINT_PAGES_CURRENT until the dialog has been seen.
    GtkPrintPages preselected = GTK_PRINT_PAGES_CURRENT;

protected:
    // Called whenever wx shows a modal dialog; it starts a 50 ms poll, and returning wxID_NONE
    // lets the dialog run normally. `this` is handed over as a raw pointer, so the hook must stay
    // alive until Poll has answered.
    int Enter(wxDialog*) override
    {
        g_timeout_add(50, &AnswerPrintDialog::Poll, this);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static GtkPrintUnixDialog* FindDialog()
    {
        // If several print dialogs are visible, the last one in the list is returned.
        GtkPrintUnixDialog* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next) {
            if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
                found = GTK_PRINT_UNIX_DIALOG(item->data);
        }
        // This frees only the list; the windows themselves are not released.
        g_list_free(windows);
        return found;
    }
    static gboolean Poll(gpointer data)
    {
        auto* self = static_cast<AnswerPrintDialog*>(data);
        GtkPrintUnixDialog* dialog = FindDialog();
        if (!dialog)
            return G_SOURCE_CONTINUE;
        // The settings come back as a new reference that this function owns, hence the unref
        // below.
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        // Only the first sight records what the dialog offered, before any of the changes below.
        if (!self->seen) {
            self->seen = true;
            self->selectionOffered = gtk_print_unix_dialog_get_support_selection(dialog) &&
                                     gtk_print_unix_dialog_get_has_selection(dialog);
            self->preselected = gtk_print_settings_get_print_pages(settings);
        }
        // The choices are applied again on every poll, until the dialog has actually selected
        // "Print to File".
        gtk_print_settings_set_printer(settings, "Print to File");
        gtk_print_settings_set_print_pages(settings, self->m_range);
        if (!self->m_pages.empty())
            gtk_print_settings_set_page_ranges(settings, self->m_pages.data(), static_cast<int>(self->m_pages.size()));
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        // g_filename_to_uri needs an absolute path; m_pdf comes from the sandbox's Path().
        gchar* uri = g_filename_to_uri(self->m_pdf.c_str(), nullptr, nullptr);
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
        g_free(uri);
        gtk_print_unix_dialog_set_settings(dialog, settings);
        g_object_unref(settings);
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!printer || std::string(gtk_printer_get_name(printer)) != "Print to File")
            return G_SOURCE_CONTINUE;   // the printers are still being listed
        // Answering OK starts the print, and returning G_SOURCE_REMOVE stops the poll.
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }

    GtkPrintPages m_range;
    std::vector<GtkPageRange> m_pages;   // from 0
    std::string m_pdf;
};

// Collects the toolkit's failed assertions while it lives.
class AssertionCatcher {
public:
    // The previous handler is kept so the destructor can restore it, and the shared list is
    // cleared so each catcher starts empty.
    AssertionCatcher() : m_old(wxSetAssertHandler(&AssertionCatcher::Handle)) { Seen().clear(); }
    ~AssertionCatcher() { wxSetAssertHandler(m_old); }
    static std::vector<std::string>& Seen() {
        // Handle is a plain function with no object to reach, so the list is static and shared by
        // every catcher.
        static std::vector<std::string> seen;
        return seen;
    }

private:
    static void Handle(const wxString& file, int line, const wxString& func, const wxString& cond,
                       const wxString& msg) {
        // Each entry reads "file:line func: cond msg".
        Seen().push_back(file.ToStdString() + ":" + std::to_string(line) + " " + func.ToStdString() + ": " +
                         cond.ToStdString() + " " + msg.ToStdString());
    }
    wxAssertHandler_t m_old;
};

}  // namespace printtest
