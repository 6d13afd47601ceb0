// The editing component's own document interface: the calls its built-in
// lexers make on a document while they colour and fold it.
//
// Our lexers reach a document through the control's messages, and a message
// does more than the lexer needs: setting a fold level through the control also
// repaints the whole fold margin, once per changed line, on top of what the
// document itself does. Going through the document interface, our lexers pay
// exactly what the component's own lexers pay.
//
// The component hands out its document only as an untyped pointer. The
// interface is found in it through the C++ run-time type information of that
// object, and is used only when the object is the component's document of the
// interface version this code knows (checked on every lookup); otherwise the
// lookup gives null and the callers keep to the messages.
#pragma once

class wxStyledTextCtrl;

namespace lexers {

// The document interface of the component's lexers (version 1), in its order.
class ComponentDocument {
public:
    virtual int Version() const = 0;
    virtual void SetErrorStatus(int status) = 0;
    virtual int Length() const = 0;
    virtual void GetCharRange(char* buffer, int position, int lengthRetrieve) const = 0;
    virtual char StyleAt(int position) const = 0;
    virtual int LineFromPosition(int position) const = 0;
    virtual int LineStart(int line) const = 0;
    virtual int GetLevel(int line) const = 0;
    virtual int SetLevel(int line, int level) = 0;
    virtual int GetLineState(int line) const = 0;
    virtual int SetLineState(int line, int state) = 0;
    virtual void StartStyling(int position, char mask) = 0;
    virtual bool SetStyleFor(int length, char style) = 0;
    virtual bool SetStyles(int length, const char* styles) = 0;
    virtual void DecorationSetCurrentIndicator(int indicator) = 0;
    virtual void DecorationFillRange(int position, int value, int fillLength) = 0;
    virtual void ChangeLexerState(int start, int end) = 0;
    virtual int CodePage() const = 0;
    virtual bool IsDBCSLeadByte(char ch) const = 0;
    virtual const char* BufferPointer() = 0;
    virtual int GetLineIndentation(int line) = 0;

protected:
    ~ComponentDocument() = default;
};

// The document interface of the control's current document, or null when it
// cannot be found safely (another component version or C++ ABI) or is turned off.
ComponentDocument* ComponentDocumentOf(wxStyledTextCtrl& stc);

// Turns the direct path on (the default) or off, so that the message path,
// which other builds take, can be checked here too.
void EnableComponentDocument(bool enable);

}  // namespace lexers
