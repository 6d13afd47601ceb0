// Command and control ids of the FTP pane.
#pragma once

namespace ftpcmd {
constexpr int ID_FTP_PROFILE_MANAGER = 10123;
constexpr int ID_FTP_DISCONNECT = 10124;
constexpr int ID_FTP_REFRESH = 10125;
constexpr int ID_FTP_CREATE_DIRECTORY = 10126;
constexpr int ID_FTP_CREATE_FILE = 10127;
constexpr int ID_FTP_OPEN = 10128;
constexpr int ID_FTP_DOWNLOAD = 10129;
constexpr int ID_FTP_RENAME = 10130;
constexpr int ID_FTP_DELETE = 10132;
constexpr int ID_FTP_CHANGE_PERMISSIONS = 10133;
constexpr int ID_FTP_SHOW_HIDDEN = 10135;
constexpr int ID_FTP_MOVE = 10136;
constexpr int ID_FTP_HISTORY = 10155;
constexpr int ID_FTP_DEFAULT_PATH = 10156;
constexpr int ID_FTP_LOCATION_COMBO = 10141;
// 239 stands well apart from the 10123 to 10156 block that every other single id here uses.
constexpr int ID_FTP_LIST = 239;
// From 11000 to 11999 lie 1000 ids, clear of every single id above, the highest of which is 10156;
// an id added between them must keep that gap.
constexpr int ID_FTP_HISTORY_FIRST = 11000;
constexpr int ID_FTP_HISTORY_LAST = 11999;
}  // namespace ftpcmd
