// Conversions between UI strings (wxString), UTF-8 bytes and legacy code pages,
// and a few small formatters.
//
// Code pages are Windows code-page numbers as stored in files and settings:
// 65001 UTF-8, 1200/1201 UTF-16 LE/BE, 0 the "ANSI" code page (windows-1252 unless
// changed with SetAnsiCodePage), others by their number (1250, 932, 28591, ...).
// Bytes that are not valid in the code page become U+FFFD; characters that the
// code page cannot hold become "?". No conversion ever gives up and returns an
// empty result for non-empty input.
#pragma once

#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxStyledTextCtrl;

constexpr unsigned CP_ANSI = 0;
constexpr unsigned CP_UTF8_CODEPAGE = 65001;

// UTF-8
std::string CStringToUtf8(const wxString& text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, std::uint32_t codePoint);
wxString Utf8ToCString(const char* text);
wxString Utf8ToWide(const char* text);
// `count` bytes; zero bytes inside become characters of the result.
wxString Utf8BufferToCString(const char* bytes, size_t count);

// Code pages. `utf16Length`, when given, receives the result's length in UTF-16
// units (a character outside the basic plane counts 2).
wxString MultiByteBufferToCString(unsigned codePage, const char* bytes, size_t count,
                                  size_t* utf16Length = nullptr);
wxString MultiByteToWide(const char* text, unsigned codePage, size_t* utf16Length = nullptr);
wxString StdStringToCString(const std::string& bytes, unsigned codePage);
std::string WideToMultiByte(const wxString& text, unsigned codePage, size_t* byteCount = nullptr);
std::string CStringToStdString(const wxString& text, unsigned codePage);

// The text in the code page the component reports (SCI_GETCODEPAGE; 0 means the
// ANSI code page). Empty when there is nothing to convert.
std::string WideToEditorCodePage(wxStyledTextCtrl& control, const wxString& text);

// windows-1252: the character of a byte. Latin-1 but for 0x80-0x9F; the five
// bytes the code page leaves undefined give the C1 controls of the same value,
// as on Windows, so that every byte maps to a character and back.
std::uint32_t Cp1252ToUnicode(unsigned char byte);

// The code page that stands for "ANSI" (code page 0); 1252 by default.
void SetAnsiCodePage(unsigned codePage);
unsigned GetAnsiCodePage();

// Number of UTF-16 units of a string.
size_t Utf16Length(const wxString& text);

// "#rrggbb", lower-case.
std::string ColorToHtmlHex(const wxColour& colour);
// Reads "#" followed by hex digits (0xRRGGBB); anything else gives black.
wxColour HtmlHexToColor(const char* text);

// Decimal digits, "0" for zero.
wxString UInt64ToString(std::uint64_t value);

// The local date and time now.
wxDateTime GetCurrentLocalTime();

// The component's selected text.
wxString GetSelectedText(wxStyledTextCtrl& control);
