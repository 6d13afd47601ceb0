/*
 * Builds a real editing control inside a frame of its own and fills it either without lexing or
 * through the C lexer, with every style taken from one fixed table. The constructor creates the
 * frame and then the control in it. The destructor releases the control first, then asks the frame
 * to destroy itself and pumps pending events so the frame's deferred destruction runs before the
 * next test. Both text setters pick the lexer, then apply the styles, then set the text.
 */
#include "tests/export/ExportFixture.h"

namespace exporttest {

StyledControl::StyledControl() {
    m_frame = new wxFrame(nullptr, wxID_ANY, "export", wxDefaultPosition, wxSize(600, 400));
    m_ctrl = std::make_unique<CScintillaCtrl>();
    m_ctrl->Create(m_frame);
}

StyledControl::~StyledControl() {
    m_ctrl.reset();
    m_frame->Destroy();
    qtest::PumpEvents(2);
}

namespace {

struct StyleRow {
    int style;
    const char* font;
    int size;
    uint32_t fore;
    uint32_t back;
    bool bold;
    bool italic;
};

// Colours are 0x00BBGGRR.
const StyleRow kCStyles[] = {
    {32, "Courier New", 10, 0x000000, 0xFFFFFF, false, false},  // default
    {0, "Courier New", 10, 0x000000, 0xFFFFFF, false, false},   // whitespace
    {1, "courier new", 10, 0x008000, 0xFFFFFF, false, true},    // comment (face in other case)
    {2, "Courier New", 10, 0x008000, 0xFFFFFF, false, true},    // line comment
    {4, "Courier New", 10, 0x0000FF, 0xFFFFFF, false, false},   // number
    {5, "DejaVu Sans Mono", 10, 0xFF0000, 0xFFFFFF, true, false},  // keyword
    {6, "Courier New", 10, 0x808080, 0xF0F0F0, false, false},   // string
    {9, "Courier New", 10, 0x800080, 0xFFFFFF, false, false},   // preprocessor
    {10, "Courier New", 10, 0x000080, 0xFFFFFF, true, false},   // operator
    {11, "Courier New", 10, 0x000000, 0xFFFFFF, false, false},  // identifier
};

}  // namespace

// Row 32 comes first because SCI_STYLECLEARALL copies style 32 onto every style; any row applied
// before it would be overwritten.
void StyledControl::ApplyCStyles() {
    for (const StyleRow& row : kCStyles) {
        const uptr_t s = static_cast<uptr_t>(row.style);
        m_ctrl->Call(SCI_STYLESETFONT, s, reinterpret_cast<sptr_t>(row.font));
        m_ctrl->Call(SCI_STYLESETSIZE, s, row.size);
        m_ctrl->Call(SCI_STYLESETFORE, s, static_cast<sptr_t>(row.fore));
        m_ctrl->Call(SCI_STYLESETBACK, s, static_cast<sptr_t>(row.back));
        m_ctrl->Call(SCI_STYLESETBOLD, s, row.bold);
        m_ctrl->Call(SCI_STYLESETITALIC, s, row.italic);
        m_ctrl->Call(SCI_STYLESETDEFINED, s, 1);
        if (row.style == 32) m_ctrl->Call(SCI_STYLECLEARALL);
    }
}

void StyledControl::SetPlain(const std::string& utf8) {
    m_ctrl->Call(SCI_SETLEXER, 1);  // null lexer: everything in style 0
    ApplyCStyles();
    m_ctrl->SetText(utf8);
}

void StyledControl::SetC(const std::string& utf8) {
    // Keywords go into set 0 before the text arrives, so int, return, void and char come out in
    // the keyword style, row 5 of the table; the tab width of 4 is the one the expected export
    // files are built with.
    m_ctrl->Call(SCI_SETLEXER, kLexerCpp);
    m_ctrl->SetKeyWords(0, "int return void char");
    ApplyCStyles();
    m_ctrl->Call(SCI_SETTABWIDTH, 4);
    m_ctrl->SetText(utf8);
}

void StyledControl::SetProperty(const char* name, const char* value) {
    // Name and value both travel as pointers through the message's two integer parameters.
    m_ctrl->Call(SCI_SETPROPERTY, reinterpret_cast<uptr_t>(name), reinterpret_cast<sptr_t>(value));
}

}  // namespace exporttest
