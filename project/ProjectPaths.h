// Full paths of the files a project names. File names in the project's entries are
// relative to the project file's own folder (never to the process's current folder).
// Project files written on Windows separate folders with '\': in an entry it is read as
// '/'. "." and ".." are resolved by the text of the path, as full-path names are made
// without visiting the folders.
#pragma once

#include <string>

// The project file's folder as an absolute path ending in '/'. A relative project path
// is taken against the current folder, where that file is.
std::string ProjectFolder(const char* a_zProjectPath);

// The full path of an entry's file name against a_strFolder (from ProjectFolder). A name
// that begins with a separator is already absolute.
std::string EntryFullPath(const std::string& a_strFolder, const std::string& a_strName);

// Removes "." parts, empty parts and ".." parts with the part before them.
std::string NormalizePath(const std::string& a_strPath);
