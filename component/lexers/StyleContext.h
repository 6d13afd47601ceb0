// Character-by-character walk over a range being coloured, with the current
// state, the characters around the current position and line start/end flags.
#pragma once

#include "component/lexers/Accessor.h"

#include <string>

namespace lexers {

// Besides the space, this counts the bytes 0x09 to 0x0d (tab, line feed, vertical tab, form feed,
// carriage return).
inline bool IsASpace(int ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0d); }
inline bool IsADigit(int ch) { return ch >= '0' && ch <= '9'; }
inline bool IsALower(int ch) { return ch >= 'a' && ch <= 'z'; }
inline bool IsAnAlpha(int ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
inline bool IsOperatorChar(int ch) {
    // Bytes from 0x80 up are never operators, so the bytes of a multi-byte UTF-8 character never
    // count as one.
    if (ch >= 0x80 || IsAnAlpha(ch) || IsADigit(ch)) return false;
    switch (ch) {
        case '%': case '^': case '&': case '*': case '(': case ')': case '-': case '+':
        case '=': case '|': case '{': case '}': case '[': case ']': case ':': case ';':
        case '<': case '>': case ',': case '/': case '?': case '!': case '.': case '~':
            return true;
        default:
            return false;
    }
}

class StyleContext {
public:
    // m_endPos is one past the last position to colour; chPrev starts at 0, because nothing before
    // startPos is read.
    StyleContext(int startPos, int length, int initStyle, Accessor& styler)
        : currentPos(startPos), state(initStyle), m_styler(styler), m_endPos(startPos + length) {
        m_styler.StartAt(startPos);
        ch = Byte(currentPos);
        GetNextChar();
    }
    StyleContext(const StyleContext&) = delete;
    StyleContext& operator=(const StyleContext&) = delete;

    // Colours the last open segment, from where the last SetState left off up to the character
    // before currentPos, in the current state; call it once the loop ends.
    void Complete() { m_styler.ColourTo(currentPos - 1, state); }
    bool More() const { return currentPos < m_endPos; }
    void Forward() {
        if (currentPos < m_endPos) {
            // The character after a line end starts a line; atLineEnd still describes the previous
            // character here.
            atLineStart = atLineEnd;
            chPrev = ch;
            ++currentPos;
            ch = chNext;
            GetNextChar();
        } else {
            // Past the range, the context reports spaces and a line end, so loops that look ahead
            // stop instead of reading beyond it.
            atLineStart = false;
            chPrev = ch = chNext = ' ';
            atLineEnd = true;
        }
    }
    // The current character is not coloured here, so it opens the new state's segment;
    // ForwardSetState first moves one on, which keeps the current character (a closing quote, say)
    // in the old state.
    void SetState(int newState) {
        m_styler.ColourTo(currentPos - 1, state);
        state = newState;
    }
    void ForwardSetState(int newState) {
        Forward();
        SetState(newState);
    }
    // Relabels the whole open segment without colouring it, for example an identifier that turns
    // out to be a keyword.
    void ChangeState(int newState) { state = newState; }
    int LengthCurrent() const { return currentPos - m_styler.GetStartSegment(); }
    int GetRelative(int n) { return Byte(currentPos + n); }
    bool Match(char c0) const { return ch == static_cast<unsigned char>(c0); }
    bool Match(char c0, char c1) const {
        return ch == static_cast<unsigned char>(c0) && chNext == static_cast<unsigned char>(c1);
    }
    bool Match(const char* s) {
        for (int n = 0; s[n]; ++n)
            if (Byte(currentPos + n) != static_cast<unsigned char>(s[n])) return false;
        return true;
    }
    // Text of the current segment, at most maxLen bytes.
    std::string GetCurrent(size_t maxLen) {
        std::string s;
        m_styler.GetRange(m_styler.GetStartSegment(), currentPos, maxLen, s);
        return s;
    }

    int currentPos;
    bool atLineStart = true;
    bool atLineEnd = false;
    int state;
    int chPrev = 0;
    int ch = 0;
    int chNext = 0;

private:
    int Byte(int pos) { return static_cast<unsigned char>(m_styler.SafeGetCharAt(pos)); }
    void GetNextChar() {
        chNext = Byte(currentPos + 1);
        // For "\r\n", the '\r' is not a line end, because chNext is '\n', and the '\n' is one. A
        // lone '\r' also ends a line, and so does the last position of the range.
        atLineEnd = (ch == '\r' && chNext != '\n') || ch == '\n' || currentPos >= m_endPos;
    }

    Accessor& m_styler;
    int m_endPos;
};

}  // namespace lexers
