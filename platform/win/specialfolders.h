#pragma once
// Shell special folders (CSIDL numbers) mapped to the XDG folders of the
// desktop. Every folder is taken from the environment first, so tests and
// users can point it elsewhere: $XDG_DATA_HOME, $XDG_CONFIG_HOME,
// $XDG_CACHE_HOME, and the user folders $XDG_DESKTOP_DIR, $XDG_DOCUMENTS_DIR,
// $XDG_PICTURES_DIR, $XDG_MUSIC_DIR, $XDG_VIDEOS_DIR, $XDG_TEMPLATES_DIR
// (then $XDG_CONFIG_HOME/user-dirs.dirs, then the usual defaults under $HOME).

#include <QString>

namespace win {

enum : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PROGRAMS = 0x0002,
    CSIDL_PERSONAL = 0x0005,
    CSIDL_STARTUP = 0x0007,
    CSIDL_MYMUSIC = 0x000D,
    CSIDL_MYVIDEO = 0x000E,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_DRIVES = 0x0011,
    CSIDL_FONTS = 0x0014,
    CSIDL_TEMPLATES = 0x0015,
    CSIDL_APPDATA = 0x001A,
    CSIDL_LOCAL_APPDATA = 0x001C,
    CSIDL_INTERNET_CACHE = 0x0020,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_WINDOWS = 0x0024,
    CSIDL_SYSTEM = 0x0025,
    CSIDL_PROGRAM_FILES = 0x0026,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,
    CSIDL_FLAG_CREATE = 0x8000,
};

// The folder of a CSIDL number (CSIDL_FLAG_CREATE may be or-ed in, as may
// create), without a trailing "/"; created with its missing parents when
// asked and missing. Empty, with the last error set, for a number that has
// no folder here or a folder that cannot be created.
QString specialFolder(int csidl, bool create);

// The folder of the system's shared libraries (where the C library lives):
// what the Windows system folder is to a Windows program.
QString systemFolder();
// The general library folder "/usr/lib": the Windows folder's role in the
// library search.
QString windowsFolder();
// The temporary-files folder: $TMPDIR, else "/tmp"; with a trailing "/" as
// the system gives it.
QString tempFolder();
// The user's home folder: $HOME, else the account's.
QString homeFolder();

} // namespace win
