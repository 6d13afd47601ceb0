#include "component/lexers/ComponentDocument.h"

#include <wx/stc/stc.h>
#include <wx/version.h>

#include <cstddef>
#include <cstring>
#include <typeinfo>

// The layout below is that of the component inside wxWidgets 3.2, built by a
// compiler of the common (Itanium) C++ ABI; elsewhere the messages are used.
#if defined(__GXX_ABI_VERSION) && wxCHECK_VERSION(3, 2, 0) && !wxCHECK_VERSION(3, 3, 0)
#define QUILLET_COMPONENT_DOCUMENT 1
#include <cxxabi.h>
#endif

namespace lexers {

namespace {
bool g_enabled = true;
}  // namespace

void EnableComponentDocument(bool enable) { g_enabled = enable; }

#if QUILLET_COMPONENT_DOCUMENT
namespace {

constexpr int kInterfaceVersion = 1;

// Where the interface sits inside the document object, read from the object's
// type information; -1 when the object is not the component's document. The
// first word of a polymorphic object points into its virtual table; the table's
// word before holds the type information of the whole object and the word before
// that the distance from this part to the whole object's start.
std::ptrdiff_t InterfaceOffset(const void* object) {
    void* const* table = *static_cast<void* const* const*>(object);
    if (!table || reinterpret_cast<std::ptrdiff_t>(table[-2]) != 0) return -1;
    const auto* type = static_cast<const std::type_info*>(table[-1]);
    if (!type || std::strcmp(type->name(), "8Document") != 0) return -1;
    const auto* bases = dynamic_cast<const abi::__vmi_class_type_info*>(type);
    if (!bases) return -1;
    for (unsigned i = 0; i < bases->__base_count; ++i) {
        const abi::__base_class_type_info& base = bases->__base_info[i];
        if (base.__is_virtual_p() || !base.__is_public_p() || !base.__base_type) continue;
        const char* name = base.__base_type->name();
        // The extended interface starts with the plain one.
        if (std::strcmp(name, "20IDocumentWithLineEnd") == 0 || std::strcmp(name, "9IDocument") == 0)
            return base.__offset();
    }
    return -1;
}

}  // namespace

ComponentDocument* ComponentDocumentOf(wxStyledTextCtrl& stc) {
    if (!g_enabled) return nullptr;
    void* object = stc.GetDocPointer();
    if (!object) return nullptr;
    const std::ptrdiff_t offset = InterfaceOffset(object);
    if (offset < 0) return nullptr;
    auto* doc = reinterpret_cast<ComponentDocument*>(static_cast<char*>(object) + offset);
    if (doc->Version() != kInterfaceVersion || doc->Length() != stc.GetLength()) return nullptr;
    return doc;
}

#else

ComponentDocument* ComponentDocumentOf(wxStyledTextCtrl&) { return nullptr; }

#endif

}  // namespace lexers
