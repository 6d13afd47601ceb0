/*
 * Keeps the process-wide association manager in a function-local static slot, filled on first use
 * with a do-nothing manager that reports no association, refuses Associate and accepts
 * Unassociate.
 */
#include "core/FileAssociationManager.h"

#include "core/DesktopAssociations.h"

namespace {

class NullFileAssociationManager : public FileAssociationManager {
public:
    bool IsAssociated(const wxString&, const wxString&) override { return false; }
    bool Associate(const wxString&, const wxString&, bool) override { return false; }
    bool Unassociate(const wxString&) override { return true; }
};

std::unique_ptr<FileAssociationManager>& Slot()
{
    static std::unique_ptr<FileAssociationManager> manager;
    return manager;
}

}  // namespace

FileAssociationManager* GetFileAssociationManager()
{
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<NullFileAssociationManager>();
    return slot.get();
}

std::unique_ptr<FileAssociationManager> SetFileAssociationManager(std::unique_ptr<FileAssociationManager> manager)
{
    // The old manager is moved out before the new one goes in, so the caller gets it back.
    auto previous = std::move(Slot());
    Slot() = std::move(manager);
    return previous;
}

void InstallDesktopFileAssociations()
{
    auto& slot = Slot();
    // Only an empty slot or the do-nothing manager is replaced; the ProgID and description set on
    // that manager carry over to the desktop store.
    if (slot && !dynamic_cast<NullFileAssociationManager*>(slot.get()))
        return;
    std::unique_ptr<FileAssociationManager> manager = std::make_unique<DesktopAssociations>();
    if (slot) {
        manager->SetProgId(slot->GetProgId());
        manager->SetDescription(slot->GetDescription());
    }
    slot = std::move(manager);
}
