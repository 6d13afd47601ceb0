#pragma once
// Tests drive modal dialogs without a nested event loop: a runner set for a
// dialog class is called instead of ShowModal, with the created dialog, and
// what it returns is the dialog's result. An empty runner restores ShowModal.

#include <functional>
#include <utility>

template <class Dialog>
class ModalRunnerHook {
public:
    using ModalRunner = std::function<int(Dialog& dialog)>;
    static void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

protected:
    static ModalRunner& Runner()
    {
        static ModalRunner runner;
        return runner;
    }
    static int RunModal(Dialog& dialog) { return Runner() ? Runner()(dialog) : dialog.ShowModal(); }
};
