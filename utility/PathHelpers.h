// Path helpers: the folder of a path, the folder of the running program, and the
// trailing folder separator.
//
// On this platform '/' separates folders, so where the system's paths end a folder in a
// backslash these helpers use '/': GetFolder("/work/demo.prj") is "/work/" and
// SetTrailingBackslash adds or removes a trailing '/'. There are no drive letters, so
// "C:demo.prj" is a plain file name in the current folder and has no folder part.
#pragma once

#include <string>

constexpr char FOLDER_SEPARATOR = '/';

// Everything up to and including the last '/', or the empty text when the path has
// none. A null path is a programming error.
std::string GetFolder(const char* a_zPath);

// GetFolder of the running program's full path (/proc/self/exe); the empty text when
// the platform cannot tell that path.
std::string GetModuleFolder();

// a_nFlag 1: append one '/' unless the path already ends in one; any other flag: remove
// one trailing '/' if present.
void SetTrailingBackslash(std::string& a_strPath, int a_nFlag);
