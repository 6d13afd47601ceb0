// The cipher library (nettle) is loaded the first time one of its functions is
// called, not when the program starts: only FTP passwords use it.
#pragma once

namespace platform {

// Whether the cipher library could be loaded (loading it on the first call).
// When it cannot, its functions do nothing.
bool CipherLibraryLoaded();

}  // namespace platform
