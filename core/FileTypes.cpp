/*
 * Deep-copies, fills and unassociates the file-type records of an association group. A group owns
 * its TalFileType objects through unique_ptr and hands out raw pointers to them.
 */
#include "core/FileTypes.h"

#include "core/FileAssociationManager.h"

void TalFileType::CopyFrom(const TalFileType& source)
{
    extension = source.extension;
    enable = source.enable;
    action = source.action;
}

void TalFileAssoGroup::CopyFrom(const TalFileAssoGroup& source)
{
    // Without this, clearing `types` would destroy the source's own entries before they are
    // copied.
    if (&source == this)
        return;
    name = source.name;
    types.clear();
    types.reserve(source.types.size());
    for (const auto& type : source.types) {
        auto copy = std::make_unique<TalFileType>();
        copy->CopyFrom(*type);
        types.push_back(std::move(copy));
    }
}

void TalFileAssoGroup::RemoveAssociations() const
{
    FileAssociationManager* manager = GetFileAssociationManager();
    for (const auto& type : types) {
        if (manager->IsAssociated(type->extension, type->action))
            manager->Unassociate(type->extension);
    }
}

TalFileType* TalFileAssoGroup::AddType(const wxString& extension, const wxString& action, bool enable)
{
    auto type = std::make_unique<TalFileType>();
    type->extension = extension;
    type->action = action;
    type->enable = enable;
    types.push_back(std::move(type));
    // The pointer stays valid when `types` grows, since only the unique_ptr moves; it dies when
    // the entry is removed or replaced, as CopyFrom does.
    return types.back().get();
}
