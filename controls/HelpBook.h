// The help books are zip files of our pages, read through wx's file system.
#pragma once

// Makes the file system read inside zip files. Called once at start (later
// calls do nothing), so that F1 in any dialog finds its topic before Help >
// Contents was ever used.
void RegisterHelpBookFileSystem();
