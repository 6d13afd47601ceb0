#pragma once

// Message numbers of the editing component that tests send directly. One place
// for them, so test files that are compiled together never define a name twice.
namespace sci {
enum : int {
    SCI_INSERTTEXT = 2003,
    SCI_GETCURRENTPOS = 2008,
    SCI_GOTOLINE = 2024,
    SCI_GOTOPOS = 2025,
    SCI_MARKERGET = 2046,
    SCI_GETFIRSTVISIBLELINE = 2152,
    SCI_GETLINECOUNT = 2154,
    SCI_POINTXFROMPOSITION = 2164,
    SCI_POINTYFROMPOSITION = 2165,
    SCI_POSITIONFROMLINE = 2167,
    SCI_SETREADONLY = 2171,
    SCI_CANUNDO = 2174,
    SCI_UNDO = 2176,
    SCI_SETTEXT = 2181,
    SCI_DOCLINEFROMVISIBLE = 2221,
    SCI_HIDELINES = 2227,
    SCI_LINESONSCREEN = 2370,
    SCI_SETFIRSTVISIBLELINE = 2613,
};
}  // namespace sci
