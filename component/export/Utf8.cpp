#include "component/export/Utf8.h"

#include "core/TextConvert.h"

namespace exporter {

uint32_t DecodeUtf8(const std::string& text, size_t pos, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    length = 1;
    if (lead < 0x80) return lead;
    size_t need;
    uint32_t cp;
    uint32_t min;
    if (lead >= 0xC2 && lead <= 0xDF) { need = 1; cp = lead & 0x1F; min = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { need = 2; cp = lead & 0x0F; min = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { need = 3; cp = lead & 0x07; min = 0x10000; }
    else return 0xFFFD;
    if (pos + need >= text.size()) return 0xFFFD;
    for (size_t k = 1; k <= need; ++k) {
        const unsigned char c = byte(pos + k);
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    length = need + 1;
    return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    ::AppendUtf8(out, cp);
}

bool IsLegalXmlChar(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::string EscapeMarkup(const std::string& text, const char* apostrophe) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const uint32_t cp = DecodeUtf8(text, i, len);
        switch (cp) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += apostrophe; break;
        default: AppendUtf8(out, IsLegalXmlChar(cp) ? cp : 0xFFFD); break;
        }
        i += len;
    }
    return out;
}

}  // namespace exporter
